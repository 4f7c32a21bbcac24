#pragma once
// The resource loader: raw-bytes assets by path ("DB/TI" is the file Resources/DB/TI.bytes
// under the resource root). Missing resources return nothing; the caller decides.
// The root is set once at start-up; tests point it at the build's resource tree.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Resources {
public:
    static Resources& Instance();

    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& Root() const { return root_; }

    // The file that holds the raw-bytes asset at `path`, whether or not it exists.
    std::filesystem::path BytesFile(std::string_view path) const;
    std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path) const;

    // Root from $GAME_RESOURCES, else "../Resources" beside the running executable.
    static std::filesystem::path DefaultRoot();

private:
    Resources();
    std::filesystem::path root_;
};

}  // namespace platform
