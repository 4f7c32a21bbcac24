#pragma once
// The list of built files under a resource root with their SHA-256, kept as <root>/SHA256SUMS in
// the layout sha256sum reads and writes ("<hex>  DB/TI.bytes"), so `sha256sum -c SHA256SUMS`
// checks a build by hand and `./game` finds the files to rebuild with it. The data build records
// what it writes; the resource loader checks each listed file it loads and refuses a mismatch.
// Files that are not listed are not checked. Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/Status.h"

namespace platform {

// Lower-case hex of the SHA-256 of `bytes` (libgcrypt, already resident in the process).
std::string Sha256Hex(std::span<const uint8_t> bytes);

class ResourceManifest {
public:
    static constexpr std::string_view FILE_NAME = "SHA256SUMS";

    // The manifest of `root`; empty when there is none. A line that is not "<64 hex>  <path>"
    // throws std::runtime_error naming the manifest and the line.
    static ResourceManifest Read(const std::filesystem::path& root);

    // The recorded hash of the file at `relativePath` ("DB/TI.bytes"), or null when not listed.
    const std::string* Expected(std::string_view relativePath) const;
    bool Empty() const { return entries_.empty(); }

    void Set(std::string relativePath, std::span<const uint8_t> bytes);
    // Replaces the manifest file whole (through a temporary file), entries sorted by path.
    Status Write(const std::filesystem::path& root) const;

private:
    std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace platform
