#pragma once
// The glyph cache: every (character, pixel size) drawn so far, rasterised once by the font
// library into pages of an atlas texture (white, coverage in alpha) and found again by lookup,
// so a label that is rebuilt does no rasterising. A full page opens another page (each page is
// its own texture, so its own draw batch). Process-wide; main thread only. Entries stay valid
// until Clear(); Apply() sends new glyphs to the GPU and is called once per frame before drawing.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/render/AtlasPacker.h"

namespace platform {

class FontLibrary;
class Texture;

struct AtlasGlyph {
    int page = -1;  // -1: no ink (spaces), nothing to draw
    RectInt rect;   // in the page, pixels from its bottom-left corner
    int left = 0;   // ink's left edge right of the pen
    int top = 0;    // ink's top edge above the baseline
    bool HasInk() const { return page >= 0; }
};

class GlyphAtlas {
public:
    static constexpr int PAGE_SIZE = 1024;
    static constexpr int PADDING = 1;

    static GlyphAtlas& Instance();
    explicit GlyphAtlas(FontLibrary& fonts, int pageSize = PAGE_SIZE);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    const AtlasGlyph& Get(char32_t codePoint, int pixelSize);
    size_t PageCount() const { return pages_.size(); }
    const std::shared_ptr<Texture>& Page(size_t index) const { return pages_.at(index).texture; }
    int PageSize() const { return pageSize_; }

    void Apply();
    // Forgets every glyph and page (textures held elsewhere stay as they were).
    void Clear();

    // How many glyphs were rasterised since the atlas was made or cleared.
    uint64_t RasterisedCount() const { return rasterised_; }
    size_t GlyphCount() const { return glyphs_.size(); }

private:
    struct PageData {
        std::shared_ptr<Texture> texture;
        AtlasPacker packer;
        bool dirty = false;
    };
    int AddPage();

    FontLibrary& fonts_;
    int pageSize_;
    std::vector<PageData> pages_;
    std::map<std::pair<char32_t, int>, AtlasGlyph> glyphs_;
    uint64_t rasterised_ = 0;
};

}  // namespace platform
