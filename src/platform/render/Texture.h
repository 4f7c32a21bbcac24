#pragma once
// An RGBA texture, 8 bits a channel, no mipmaps: the pixels live on the CPU side and go to the
// GPU when a draw needs them after Apply(). Row 0 is the bottom row; texture coordinates start at
// the lower-left corner. Shared through std::shared_ptr (materials hold it); main thread only.
// The colour texture of a render target is a Texture too: draws sample what the target holds,
// and the renderer's read-back brings those pixels to the CPU side.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Color32.h"
#include "platform/render/GpuResource.h"
#include "platform/render/Image.h"

namespace platform {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture : public GpuResource {
public:
    // Transparent black. Throws std::invalid_argument unless 1 <= width, height <= MAX_SIZE.
    Texture(int width, int height, std::string name = {});
    // Holding these pixels (width * height * 4 bytes, bottom row first), taken without a copy.
    // Throws std::invalid_argument on a wrong size as well.
    Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {});
    static std::shared_ptr<Texture> FromImage(const Image& image, std::string name = {});

    static constexpr int MAX_SIZE = 8192;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Name() const { return name_; }

    std::span<const uint8_t> Pixels() const { return pixels_; }
    // All pixels, width * height * 4 bytes in file order (bottom row first). Throws on a wrong size.
    void SetPixels(std::span<const uint8_t> rgba);
    // A block of w x h pixels at (x, y); throws unless it lies inside the texture.
    void SetPixels(int x, int y, int w, int h, std::span<const uint8_t> rgba);
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    void Fill(Color32 color);
    Image ToImage() const;
    // Changes the size; the pixels become transparent black.
    void Resize(int width, int height);

    // Sends what changed since the last Apply to the GPU at the next draw (a new Revision()).
    void Apply();
    struct DirtyRegion {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };
    // What the latest Apply sent. A device that holds the revision before it uploads only this
    // region; one further behind uploads everything.
    const DirtyRegion& LastApplied() const { return lastApplied_; }

    FilterMode Filter() const { return filter_; }
    void SetFilter(FilterMode filter);
    WrapMode Wrap() const { return wrap_; }
    void SetWrap(WrapMode wrap);
    // Sampler settings changed since the device last looked (it compares this number).
    uint64_t SamplerRevision() const { return samplerRevision_; }

    // True for the colour texture of a render target (the GPU holds its contents).
    bool IsRenderTarget() const { return renderTarget_; }
    // Replaces the CPU-side pixels with what the GPU read back, without scheduling an upload.
    void AcceptReadBack(std::span<const uint8_t> rgba);

private:
    friend class RenderTarget;
    void MarkDirty(int x0, int y0, int x1, int y1);

    int width_, height_;
    std::string name_;
    std::vector<uint8_t> pixels_;
    DirtyRegion changed_;  // written since the last Apply
    DirtyRegion lastApplied_;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Clamp;
    uint64_t samplerRevision_ = 1;
    bool renderTarget_ = false;
};

}  // namespace platform
