#pragma once
// Packs a baker's pictures into one atlas no larger than a limit, with no gap between them: the
// atlas is only as large as the packed pictures need, and when they do not fit at their size
// they are scaled down (the same factor for all) until they do. Stateless.
#include <span>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Image.h"

namespace tools {

struct PackedAtlas {
    platform::Image atlas;
    std::vector<platform::Rect> uvs;  // per picture, in input order, normalised (origin lower-left)
    float scale = 1.0f;               // what the pictures were scaled by
};

class BakeAtlas {
public:
    static PackedAtlas Pack(std::span<const platform::Image> pictures, int maxSize);
    // A picture resized by box filtering (shrinking) to at least 1 x 1.
    static platform::Image Scaled(const platform::Image& image, float scale);
};

}  // namespace tools
