/*
 * Builds, reads, writes and crops pictures held in one byte array. Rows follow each other without
 * gaps, so the pixel at (x, y) starts at byte (y * width + x) * 4, and the methods here share that
 * layout.
 */
#include "platform/render/Image.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace platform {

Image::Image(int w, int h, Color32 fill) : width(w), height(h) {
    if (w < 0 || h < 0) throw std::invalid_argument("image size must not be negative");
    // Multiplied as size_t because int would overflow: 30000 x 30000 x 4 is 3.6 billion bytes.
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

Color32 Image::At(int x, int y) const {
    // In an image 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p =
        &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Color32 color) {
    uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

Image Image::Crop(int x, int y, int w, int h) const {
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width || y + h > height)
        throw std::out_of_range("crop rectangle lies outside the image");
    Image part(w, h);
    // Goes row by row because source rows lie a full image width apart, while the part's rows are
    // only w pixels long.
    for (int row = 0; row < h; ++row)
        std::memcpy(
            &part.pixels[static_cast<size_t>(row) * static_cast<size_t>(w) * 4],
            &pixels[(static_cast<size_t>(y + row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4],
            static_cast<size_t>(w) * 4);
    return part;
}

}  // namespace platform
