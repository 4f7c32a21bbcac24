#pragma once
// Reading and writing image files: PNG and JPG out, PNG/JPG/BMP/TGA in. Stateless; any thread.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/Image.h"

namespace platform {

class ImageCodec {
public:
    static std::vector<uint8_t> EncodePng(const Image& image);
    // quality 1..100
    static std::vector<uint8_t> EncodeJpg(const Image& image, int quality = 90);
    // nullopt for bytes that are no image this codec knows.
    static std::optional<Image> Decode(std::span<const uint8_t> bytes);
    static std::optional<Image> LoadFile(const std::filesystem::path& file);
};

}  // namespace platform
