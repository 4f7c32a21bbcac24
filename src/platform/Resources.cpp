#include "platform/Resources.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace platform {

Resources& Resources::Instance() {
    static Resources instance;
    return instance;
}

Resources::Resources() : root_(DefaultRoot()), contentRoot_(DefaultContentRoot()) {}

std::filesystem::path Resources::DefaultRoot() {
    if (const char* env = std::getenv("GAME_RESOURCES"); env != nullptr && *env != '\0') return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "Resources";
    return exe.parent_path().parent_path() / "Resources";
}

std::filesystem::path Resources::BytesFile(std::string_view path) const {
    return root_ / (std::string(path) + ".bytes");
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) const {
    // Read in one go: the icon and atlas files run to tens of megabytes.
    std::ifstream in(BytesFile(path), std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

}  // namespace platform
