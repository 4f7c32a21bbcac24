// The font library's face choice and bitmaps, and the glyph atlas's caching and paging, with
// the real fonts (no GPU needed: atlas pages are CPU-side textures until drawn).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/render/Texture.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/Utf8.h"

namespace platform {
namespace {

TEST(FontLibrary, LatinComesFromTheFirstFaceAndBothChineseScriptsFromTheSecond) {
    FontLibrary& fonts = FontLibrary::Instance();
    ASSERT_EQ(fonts.Faces().size(), 2u);
    EXPECT_EQ(fonts.Faces()[0].filename(), FontLibrary::LATIN_FONT);
    EXPECT_EQ(fonts.Faces()[1].filename(), FontLibrary::CJK_FONT);
    for (char32_t latin : std::u32string_view(U"Aéz!"))
        EXPECT_EQ(fonts.FaceFor(latin), 0) << static_cast<int>(latin);
    // Simplified and Traditional forms of "country", "treasure" and "pass".
    for (char32_t han : std::u32string_view(U"国國宝寶关關：")) {
        EXPECT_EQ(fonts.FaceFor(han), 1) << static_cast<int>(han);
        EXPECT_TRUE(fonts.HasGlyph(han)) << static_cast<int>(han);
    }
}

TEST(FontLibrary, BitmapsSitOnTheBaseline) {
    FontLibrary& fonts = FontLibrary::Instance();
    const LineMetrics line = fonts.Line(24);
    const GlyphBitmap capital = fonts.Rasterise(U'H', 24);
    const GlyphBitmap descender = fonts.Rasterise(U'g', 24);
    const GlyphBitmap han = fonts.Rasterise(U'國', 24);
    const GlyphBitmap space = fonts.Rasterise(U' ', 24);
    // "H" stands on the baseline, "g" hangs below it, the Han character fills most of the em.
    EXPECT_EQ(capital.top - capital.height, 0);
    EXPECT_GT(capital.top, 24 / 2);
    EXPECT_LE(capital.top, line.ascent);
    EXPECT_LT(descender.top - descender.height, -2);
    EXPECT_GE(han.height, 24 * 3 / 4);
    EXPECT_LE(han.top, line.ascent + 1);
    EXPECT_EQ(space.width, 0);
    EXPECT_GT(fonts.Advance(U' ', 24), 0.0f);
    // Coverage is real ink: the middle row of "H" has its two stems.
    int inked = 0;
    const int row = capital.height / 4;
    for (int x = 0; x < capital.width; ++x)
        inked += capital.coverage[static_cast<size_t>(row) * capital.width + x] > 128;
    EXPECT_GE(inked, 4);
    EXPECT_LT(inked, capital.width);
}

TEST(GlyphAtlas, RasterisesEachGlyphOnceAndOpensPagesWhenFull) {
    GlyphAtlas atlas(FontLibrary::Instance(), 32);
    const std::u32string text = DecodeUtf8("LOADING ... 载入中 載入中");
    for (char32_t c : text) atlas.Get(c, 20);
    const uint64_t afterFirst = atlas.RasterisedCount();
    EXPECT_EQ(afterFirst, atlas.GlyphCount());
    for (int repeat = 0; repeat < 3; ++repeat)
        for (char32_t c : text) atlas.Get(c, 20);
    EXPECT_EQ(atlas.RasterisedCount(), afterFirst) << "cached glyphs are not drawn again";
    atlas.Get(U'L', 21);
    EXPECT_EQ(atlas.RasterisedCount(), afterFirst + 1) << "another size is another glyph";

    // 32 x 32 pages hold only a few 20-pixel glyphs: this text needs several, and no two glyphs
    // of one page overlap or leave it. The ink lands where the rectangle says.
    EXPECT_GT(atlas.PageCount(), 1u);
    std::vector<std::pair<int, RectInt>> placed;
    for (char32_t c : text) {
        const AtlasGlyph& glyph = atlas.Get(c, 20);
        if (c == U' ') {
            EXPECT_FALSE(glyph.HasInk());
            continue;
        }
        ASSERT_TRUE(glyph.HasInk());
        const RectInt& r = glyph.rect;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 32 && r.y + r.height <= 32);
        for (const auto& [page, other] : placed) {
            if (page != glyph.page || other == r) continue;
            const bool apart = r.x + r.width <= other.x || other.x + other.width <= r.x ||
                               r.y + r.height <= other.y || other.y + other.height <= r.y;
            EXPECT_TRUE(apart);
        }
        placed.emplace_back(glyph.page, r);
        const Texture& page = *atlas.Page(static_cast<size_t>(glyph.page));
        int maxAlpha = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                maxAlpha = std::max<int>(maxAlpha, page.GetPixel(x, y).a);
        EXPECT_GT(maxAlpha, 200) << static_cast<int>(c);
        EXPECT_EQ(page.GetPixel(r.x, r.y).r, 255) << "glyphs are white; labels colour them";
    }
}

}  // namespace
}  // namespace platform
