/*
 * Converts between images in memory and the bytes of image files through the stb libraries, using
 * four channels on the memory side. The encoders flip the rows and let stb write through
 * AppendBytes into a vector; Decode runs the other way, and LoadFile passes a whole file to it. An
 * empty image encodes to an empty vector.
 */
#include "platform/render/ImageCodec.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

// Files hold the top row first; images the bottom row first.
std::vector<uint8_t> FlipRows(const uint8_t* pixels, int width, int height) {
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(stride * static_cast<size_t>(height));
    // With three rows, row 0 takes source row 2, row 1 stays and row 2 takes row 0. Flipping twice
    // restores the order, so one function serves both directions.
    for (int row = 0; row < height; ++row)
        std::memcpy(&flipped[static_cast<size_t>(row) * stride],
                    pixels + static_cast<size_t>(height - 1 - row) * stride, stride);
    return flipped;
}

// Called by stb, possibly many times for one image, so it must append; `context` is the vector the
// encoder passed along.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> ImageCodec::EncodePng(const Image& image) {
    std::vector<uint8_t> out;
    if (image.Empty()) return out;
    auto rows = FlipRows(image.pixels.data(), image.width, image.height);
    // The last argument is the distance between rows in bytes; FlipRows leaves no gaps, so it is
    // width * 4.
    stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 4, rows.data(), image.width * 4);
    return out;
}

std::vector<uint8_t> ImageCodec::EncodeJpg(const Image& image, int quality) {
    std::vector<uint8_t> out;
    if (image.Empty()) return out;
    auto rows = FlipRows(image.pixels.data(), image.width, image.height);
    // Quality 0 becomes 1 and 150 becomes 100. JPG has no alpha channel, so transparency is lost.
    quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    stbi_write_jpg_to_func(AppendBytes, &out, image.width, image.height, 4, rows.data(), quality);
    return out;
}

std::optional<Image> ImageCodec::Decode(std::span<const uint8_t> bytes) {
    // stb takes the length as an int, so a larger buffer is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count.
    stbi_uc* decoded =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (decoded == nullptr) return std::nullopt;
    Image image;
    image.width = width;
    image.height = height;
    image.pixels = FlipRows(decoded, width, height);
    // The buffer belongs to stb and must go back through its own function, once FlipRows has
    // copied the pixels out.
    stbi_image_free(decoded);
    return image;
}

std::optional<Image> ImageCodec::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives the same nullopt as one that cannot be decoded.
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes);
}

}  // namespace platform
