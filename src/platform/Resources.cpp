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
    std::ifstream in(BytesFile(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace platform
