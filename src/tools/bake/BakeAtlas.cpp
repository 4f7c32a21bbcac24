/*
 * Shrinks pictures by box averaging and packs them into a single trimmed atlas. Pack tries ever
 * smaller scales, resizing all pictures with Scaled and offering their sizes to a fresh packer,
 * until everything fits. It then copies the pixels over and returns the atlas with one UV
 * rectangle per picture and the scale used.
 */
#include "tools/bake/BakeAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/render/AtlasPacker.h"

namespace tools {

platform::Image BakeAtlas::Scaled(const platform::Image& image, float scale) {
    // Only ever shrinks: a scale of 1 or more returns a plain copy.
    if (scale >= 1.0f) return image;
    const int w = std::max(1, static_cast<int>(std::floor(image.width * scale)));
    const int h = std::max(1, static_cast<int>(std::floor(image.height * scale)));
    platform::Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer bounds make neighbouring boxes meet without gap or overlap: 5 columns shrunk
            // to 2 give boxes 0-1 and 2-4.
            const int x0 = x * image.width / w, x1 = std::max(x0 + 1, (x + 1) * image.width / w);
            const int y0 = y * image.height / h, y1 = std::max(y0 + 1, (y + 1) * image.height / h);
            // Premultiplied average, so that transparent pixels lend no colour to the edges.
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const platform::Color32 c = image.At(sx, sy);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            const int n = (x1 - x0) * (y1 - y0);
            auto channel = [](double v) {
                return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            };
            // Colour is divided by the summed alpha, but alpha by the pixel count. An opaque pixel
            // with red 200 beside a transparent one gives red 200 and alpha 128. A box with no
            // alpha at all would divide by zero, hence the clear pixel.
            out.Set(x, y,
                    a > 0 ? platform::Color32{channel(r / a), channel(g / a), channel(b / a), channel(a / n)}
                          : platform::Color32{0, 0, 0, 0});
        }
    return out;
}

PackedAtlas BakeAtlas::Pack(std::span<const platform::Image> pictures, int maxSize) {
    // Tries 1, 0.92, 0.8464 and so on, 36 scales at most. Each try starts from the original
    // pictures, so the blur of repeated shrinking does not add up.
    for (float scale = 1.0f; scale > 0.05f; scale *= 0.92f) {
        std::vector<platform::Image> scaled;
        std::vector<platform::SizeInt> sizes;
        for (const platform::Image& p : pictures) {
            scaled.push_back(Scaled(p, scale));
            sizes.push_back({scaled.back().width, scaled.back().height});
        }
        platform::AtlasPacker packer(maxSize, maxSize);
        const auto placed = packer.AddAll(sizes);
        if (!placed) continue;
        // The atlas ends at the furthest right and top edges in use, not at `maxSize`.
        int width = 1, height = 1;
        for (const auto& r : *placed) {
            width = std::max(width, r.x + r.width);
            height = std::max(height, r.y + r.height);
        }
        PackedAtlas out;
        out.scale = scale;
        out.atlas = platform::Image(width, height);
        for (size_t i = 0; i < placed->size(); ++i) {
            const platform::RectInt& r = (*placed)[i];
            // Copies row by row, since the rows of atlas and picture differ in length. This relies
            // on rectangle i belonging to picture i and keeping its size.
            for (int y = 0; y < r.height; ++y)
                std::memcpy(&out.atlas.pixels[(static_cast<size_t>(r.y + y) * width + r.x) * 4],
                            &scaled[i].pixels[static_cast<size_t>(y) * r.width * 4],
                            static_cast<size_t>(r.width) * 4);
            // Divided by the trimmed size: a 64 wide picture at x 64 in a 128 wide atlas gets x
            // 0.5 and width 0.5.
            out.uvs.push_back({static_cast<float>(r.x) / width, static_cast<float>(r.y) / height,
                               static_cast<float>(r.width) / width, static_cast<float>(r.height) / height});
        }
        return out;
    }
    throw std::runtime_error("the pictures do not fit an atlas of " + std::to_string(maxSize) +
                             " even scaled down");
}

}  // namespace tools
