#include "platform/ResourceManifest.h"

#include <gcrypt.h>

#include <fmt/format.h>

#include <fstream>
#include <stdexcept>

#include "platform/System.h"

namespace platform {
namespace {

constexpr size_t kHexDigits = 64;

bool IsLowerHex(std::string_view text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::string Sha256Hex(std::span<const uint8_t> bytes) {
    // Hashing needs no secure memory; the version check is the library's own initialisation.
    static const bool initialised = [] {
        if (gcry_check_version(nullptr) == nullptr) throw std::runtime_error("libgcrypt cannot start");
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    (void)initialised;
    unsigned char digest[32];
    gcry_md_hash_buffer(GCRY_MD_SHA256, digest, bytes.data(), bytes.size());
    std::string hex;
    hex.reserve(kHexDigits);
    for (unsigned char b : digest) hex += fmt::format("{:02x}", b);
    return hex;
}

ResourceManifest ResourceManifest::Read(const std::filesystem::path& root) {
    ResourceManifest manifest;
    const std::filesystem::path file = root / FILE_NAME;
    std::ifstream in(file);
    if (!in) return manifest;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        // sha256sum writes two spaces, or a space and '*' for binary mode.
        bool wellFormed = line.size() > kHexDigits + 2 && line[kHexDigits] == ' ' &&
                          (line[kHexDigits + 1] == ' ' || line[kHexDigits + 1] == '*') &&
                          IsLowerHex(std::string_view(line).substr(0, kHexDigits));
        if (!wellFormed)
            throw std::runtime_error(
                fmt::format("{}: line {} is not '<SHA-256>  <path>'", file.string(), number));
        manifest.entries_.insert_or_assign(line.substr(kHexDigits + 2), line.substr(0, kHexDigits));
    }
    return manifest;
}

const std::string* ResourceManifest::Expected(std::string_view relativePath) const {
    auto it = entries_.find(relativePath);
    return it == entries_.end() ? nullptr : &it->second;
}

void ResourceManifest::Set(std::string relativePath, std::span<const uint8_t> bytes) {
    entries_.insert_or_assign(std::move(relativePath), Sha256Hex(bytes));
}

Status ResourceManifest::Write(const std::filesystem::path& root) const {
    std::string text;
    for (const auto& [path, hash] : entries_) text += fmt::format("{}  {}\n", hash, path);
    return System::WriteWholeFile(root / FILE_NAME, text);
}

}  // namespace platform
