/*
 * Keeps a texture's pixels in CPU memory and tracks which part of them has yet to be sent. Every
 * write except a read-back widens one pending rectangle, and Apply turns that rectangle into the
 * last applied region and signals a new revision through Touch. Filter and wrap changes bypass
 * this path and count in a revision of their own, so they take effect without Apply.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

// The upper limit also keeps byte counts small: the largest texture takes 8192 * 8192 * 4 =
// 268435456 bytes, which still fits an int.
void CheckSize(int width, int height) {
    if (width < 1 || height < 1 || width > Texture::MAX_SIZE || height > Texture::MAX_SIZE)
        throw std::invalid_argument("texture size must be 1.." + std::to_string(Texture::MAX_SIZE) +
                                    " a side, not " + std::to_string(width) + " x " + std::to_string(height));
}

}  // namespace

Texture::Texture(int width, int height, std::string name)
    : width_(width), height_(height), name_(std::move(name)) {
    CheckSize(width, height);
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    MarkDirty(0, 0, width_, height_);
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : width_(width), height_(height), name_(std::move(name)) {
    CheckSize(width, height);
    // The message reads name_ because the parameter was already moved from in the initializer
    // list.
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument(
            "texture '" + name_ + "' of " + std::to_string(width_) + " x " + std::to_string(height_) +
            " needs " + std::to_string(static_cast<size_t>(width) * static_cast<size_t>(height) * 4) +
            " bytes of pixels, not " + std::to_string(rgba.size()));
    pixels_ = std::move(rgba);
    MarkDirty(0, 0, width_, height_);
}

// Unlike the constructors, this also applies the pixels, so the result has nothing pending. An
// image whose pixel data does not match its width and height makes SetPixels throw.
std::shared_ptr<Texture> Texture::FromImage(const Image& image, std::string name) {
    auto texture = std::make_shared<Texture>(image.width, image.height, std::move(name));
    texture->SetPixels(image.pixels);
    texture->Apply();
    return texture;
}

// Keeps a single bounding box, so distant writes also cover what lies between them: pixels (2, 3)
// and (10, 5) give [2, 11) x [3, 6), 27 pixels for two changed. An empty box is replaced rather
// than merged, as its zeros would pull the minimum to the origin.
void Texture::MarkDirty(int x0, int y0, int x1, int y1) {
    if (changed_.Empty()) {
        changed_ = {x0, y0, x1, y1};
    } else {
        changed_.x0 = std::min(changed_.x0, x0);
        changed_.y0 = std::min(changed_.y0, y0);
        changed_.x1 = std::max(changed_.x1, x1);
        changed_.y1 = std::max(changed_.y1, y1);
    }
}

void Texture::SetPixels(std::span<const uint8_t> rgba) {
    if (rgba.size() != pixels_.size())
        throw std::invalid_argument("texture '" + name_ + "' of " + std::to_string(width_) + " x " +
                                    std::to_string(height_) + " needs " + std::to_string(pixels_.size()) +
                                    " bytes of pixels, not " + std::to_string(rgba.size()));
    std::memcpy(pixels_.data(), rgba.data(), rgba.size());
    MarkDirty(0, 0, width_, height_);
}

void Texture::SetPixels(int x, int y, int w, int h, std::span<const uint8_t> rgba) {
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_)
        throw std::out_of_range("texture '" + name_ + "': block " + std::to_string(w) + " x " +
                                std::to_string(h) + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") lies outside it");
    if (rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        throw std::invalid_argument("texture '" + name_ + "': a block of " + std::to_string(w) + " x " +
                                    std::to_string(h) + " needs " + std::to_string(w * h * 4) + " bytes");
    // An empty block is valid even at the far edge, where the indexing below would step past the
    // end of the pixels.
    if (w == 0 || h == 0) return;
    const size_t stride = static_cast<size_t>(width_) * 4;
    // Source rows are packed, while target rows are a full texture width apart. In a texture 100
    // wide, row 1 of a block 4 wide at (10, 2) goes from source byte 16 to byte 3 * 400 + 40 =
    // 1240.
    for (int row = 0; row < h; ++row)
        std::memcpy(&pixels_[static_cast<size_t>(y + row) * stride + static_cast<size_t>(x) * 4],
                    &rgba[static_cast<size_t>(row) * static_cast<size_t>(w) * 4], static_cast<size_t>(w) * 4);
    MarkDirty(x, y, x + w, y + h);
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("GetPixel outside texture '" + name_ + "'");
    const uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("SetPixel outside texture '" + name_ + "'");
    uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
    // The upper bounds are exclusive, so without the + 1 the box would count as empty and Apply
    // would skip it.
    MarkDirty(x, y, x + 1, y + 1);
}

void Texture::Fill(Color32 color) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
    MarkDirty(0, 0, width_, height_);
}

// Copies the CPU-side pixels, including writes not yet applied.
Image Texture::ToImage() const {
    Image image;
    image.width = width_;
    image.height = height_;
    image.pixels = pixels_;
    return image;
}

void Texture::Resize(int width, int height) {
    // Checked before any member changes, so a refused size leaves the texture intact.
    CheckSize(width, height);
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // The old box was measured against the old size; merged after shrinking, it could reach beyond
    // the new edges.
    changed_ = {};
    MarkDirty(0, 0, width_, height_);
    Apply();
}

void Texture::Apply() {
    // With nothing written since the last call, the revision and the last applied region both stay
    // as they are.
    if (changed_.Empty()) return;
    lastApplied_ = changed_;
    changed_ = {};
    Touch();
}

void Texture::SetFilter(FilterMode filter) {
    // Setting the current value again must not raise the revision, or the device would see a
    // change where there is none.
    if (filter_ == filter) return;
    filter_ = filter;
    ++samplerRevision_;
}

void Texture::SetWrap(WrapMode wrap) {
    if (wrap_ == wrap) return;
    wrap_ = wrap;
    ++samplerRevision_;
}

void Texture::AcceptReadBack(std::span<const uint8_t> rgba) {
    if (rgba.size() != pixels_.size())
        throw std::invalid_argument("read-back of the wrong size for '" + name_ + "'");
    // Not marked dirty, since the next Apply would then send the GPU the very pixels it just
    // delivered.
    std::memcpy(pixels_.data(), rgba.data(), rgba.size());
}

}  // namespace platform
