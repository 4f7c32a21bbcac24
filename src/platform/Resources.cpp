#include "platform/Resources.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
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

void Resources::SetRoot(std::filesystem::path root) {
    root_ = std::move(root);
    manifest_.reset();
}

const ResourceManifest& Resources::Manifest() const {
    if (!manifest_) manifest_ = ResourceManifest::Read(root_);
    return *manifest_;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) const {
    // Read in one go: the icon and atlas files run to tens of megabytes.
    const std::filesystem::path file = BytesFile(path);
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    // A changed byte that still parses (a flipped bit in a rate) would otherwise pass unseen.
    if (const std::string* expected = Manifest().Expected(std::string(path) + ".bytes")) {
        std::string actual = Sha256Hex(bytes);
        if (actual != *expected)
            throw std::runtime_error(fmt::format(
                "{}: the file {} was changed after the data build (SHA-256 {}, the build's manifest {} "
                "has {}); build the data again (./game play does)",
                path, file.string(), actual, (root_ / ResourceManifest::FILE_NAME).string(), *expected));
    }
    return bytes;
}

}  // namespace platform
