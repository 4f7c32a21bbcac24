#pragma once
// Places rectangles into a fixed-size atlas without overlap (skyline packing). Rectangles can be
// added one by one (a glyph cache) or all at once (a baked atlas, which packs tighter when the
// packer sees them together). Coordinates are pixels from the bottom-left corner. Not shared.
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform {

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const RectInt&, const RectInt&) = default;
};

struct SizeInt {
    int width = 0, height = 0;
};

class AtlasPacker {
public:
    // `padding` empty pixels are kept to the right of and above every rectangle.
    AtlasPacker(int width, int height, int padding = 0);
    ~AtlasPacker();
    AtlasPacker(AtlasPacker&&) noexcept;
    AtlasPacker& operator=(AtlasPacker&&) noexcept;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Where the rectangle went, or nullopt when it no longer fits.
    std::optional<RectInt> Add(int width, int height);
    // Places all of them (in the order given) or, if they do not all fit, none: the packer is
    // then as before the call.
    std::optional<std::vector<RectInt>> AddAll(std::span<const SizeInt> sizes);
    // Empties the atlas.
    void Reset();

private:
    struct State;
    int width_, height_, padding_;
    std::unique_ptr<State> state_;
};

}  // namespace platform
