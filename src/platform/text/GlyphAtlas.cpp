/*
 * Packs glyph bitmaps into texture pages and remembers where each character and size went. Get
 * rasterises on the first request, writes the pixels into a page and marks it dirty; Apply later
 * passes the marked pages on in one go. Call Apply after the last Get of a batch, so that its
 * glyphs are included.
 */
#include "platform/text/GlyphAtlas.h"

#include "platform/Log.h"
#include "platform/render/Texture.h"
#include "platform/text/FontLibrary.h"

namespace platform {

GlyphAtlas& GlyphAtlas::Instance() {
    // The font library finishes construction first, so at exit it is destroyed after the atlas
    // that refers to it.
    static GlyphAtlas instance(FontLibrary::Instance());
    return instance;
}

GlyphAtlas::GlyphAtlas(FontLibrary& fonts, int pageSize) : fonts_(fonts), pageSize_(pageSize) {}

GlyphAtlas::~GlyphAtlas() = default;

int GlyphAtlas::AddPage() {
    auto texture =
        std::make_shared<Texture>(pageSize_, pageSize_, "GlyphAtlas/" + std::to_string(pages_.size()));
    // Transparent white, so that filtering at a glyph's edge fades its alpha, not its colour.
    texture->Fill({255, 255, 255, 0});
    // A page starts dirty, so its transparent fill is applied as well.
    pages_.push_back({std::move(texture), AtlasPacker(pageSize_, pageSize_, PADDING), true});
    Log(LogCategory::Ui, "Glyph atlas - page {} opened", pages_.size() - 1);
    return static_cast<int>(pages_.size()) - 1;
}

const AtlasGlyph& GlyphAtlas::Get(char32_t codePoint, int pixelSize) {
    const auto key = std::make_pair(codePoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    const GlyphBitmap bitmap = fonts_.Rasterise(codePoint, pixelSize);
    ++rasterised_;
    AtlasGlyph glyph;
    glyph.left = bitmap.left;
    glyph.top = bitmap.top;
    // A glyph too large for an empty page is ruled out here; otherwise it would open a new page in
    // vain.
    const bool fitsAPage = bitmap.width + PADDING <= pageSize_ && bitmap.height + PADDING <= pageSize_;
    if (bitmap.width > 0 && fitsAPage) {
        std::optional<RectInt> place;
        // Just the newest page is tried, so space left on earlier pages is not used again.
        int page = pages_.empty() ? -1 : static_cast<int>(pages_.size()) - 1;
        if (page >= 0) place = pages_[static_cast<size_t>(page)].packer.Add(bitmap.width, bitmap.height);
        if (!place) {
            page = AddPage();
            place = pages_[static_cast<size_t>(page)].packer.Add(bitmap.width, bitmap.height);
        }
        if (place) {
            // Bitmap rows run top first; texture rows bottom first.
            std::vector<uint8_t> rgba(static_cast<size_t>(bitmap.width) * bitmap.height * 4);
            for (int y = 0; y < bitmap.height; ++y)
                for (int x = 0; x < bitmap.width; ++x) {
                    // In a bitmap 3 rows high, row 0 goes to texture row 2 and row 2 to row 0.
                    uint8_t* texel =
                        &rgba[(static_cast<size_t>(bitmap.height - 1 - y) * bitmap.width + x) * 4];
                    // The colour equals the page's fill, so coverage lives in the alpha alone.
                    texel[0] = texel[1] = texel[2] = 255;
                    texel[3] = bitmap.coverage[static_cast<size_t>(y) * bitmap.width + x];
                }
            PageData& data = pages_[static_cast<size_t>(page)];
            data.texture->SetPixels(place->x, place->y, bitmap.width, bitmap.height, rgba);
            data.dirty = true;
            glyph.page = page;
            glyph.rect = *place;
        }
    }
    // Glyphs without a place are stored too, so a space is not rasterised on every request.
    return glyphs_.emplace(key, glyph).first->second;
}

void GlyphAtlas::Apply() {
    for (PageData& page : pages_)
        if (page.dirty) {
            page.texture->Apply();
            page.dirty = false;
        }
}

void GlyphAtlas::Clear() {
    // Pages and glyphs go together because the entries hold page indexes, which start again at 0.
    // References returned by Get end here.
    pages_.clear();
    glyphs_.clear();
    rasterised_ = 0;
}

}  // namespace platform
