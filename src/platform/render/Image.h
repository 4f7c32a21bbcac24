#pragma once
// A picture in memory: width x height RGBA pixels, 8 bits a channel, row 0 at the bottom (the
// texture convention; image files store the top row first and the codec flips). A plain value.
#include <cstdint>
#include <vector>

#include "platform/render/Color32.h"

namespace platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    Image() = default;
    // Filled with `fill` (transparent black by default).
    Image(int w, int h, Color32 fill = {0, 0, 0, 0});

    bool Empty() const { return width <= 0 || height <= 0; }
    // Preconditions: 0 <= x < width, 0 <= y < height (y = 0 is the bottom row).
    Color32 At(int x, int y) const;
    void Set(int x, int y, Color32 color);
    // A copy of a part; the rectangle must lie inside the image.
    Image Crop(int x, int y, int w, int h) const;
};

}  // namespace platform
