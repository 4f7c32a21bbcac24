#pragma once
// The fonts every label draws with, in fallback order: DejaVu Sans for Latin, then WenQuanYi
// Micro Hei for Simplified and Traditional Chinese; a character comes from the first face that
// has it. Owns the SDL_ttf faces (one per face and pixel size, opened on first use) and answers
// the layout's metric questions; the glyph atlas asks it for bitmaps. Process-wide, main thread
// only. Line metrics (ascent, line height) are the first face's, so mixed scripts share lines.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/TextLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// One glyph drawn white, as coverage, cropped to its ink. Rows run top first.
struct GlyphBitmap {
    int width = 0, height = 0;      // 0 for a glyph without ink (a space)
    int left = 0;                   // ink's left edge right of the pen
    int top = 0;                    // ink's top edge above the baseline
    std::vector<uint8_t> coverage;  // width * height
};

class FontLibrary final : public GlyphMetricsSource {
public:
    static constexpr std::string_view LATIN_FONT = "DejaVuSans.ttf";
    static constexpr std::string_view CJK_FONT = "wqy-microhei.ttc";
    static constexpr int MIN_PIXEL_SIZE = 4;
    static constexpr int MAX_PIXEL_SIZE = 256;

    static FontLibrary& Instance();
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Fonts/<file> under the resource root (the build copies them there), else the file in the
    // system's font folders it was copied from. nullopt when neither exists.
    static std::optional<std::filesystem::path> FindFontFile(std::string_view file);

    // The faces, in fallback order. The default pair is found on first use; a face that cannot be
    // opened throws std::runtime_error naming the file.
    void SetFaces(std::vector<std::filesystem::path> files);
    const std::vector<std::filesystem::path>& Faces();

    // The first face with a glyph for the character, 0 (the primary face's box) when none has.
    int FaceFor(char32_t codePoint);
    bool HasGlyph(char32_t codePoint);

    LineMetrics Line(int pixelSize) override;
    float Advance(char32_t codePoint, int pixelSize) override;
    float Kerning(char32_t left, char32_t right, int pixelSize) override;
    GlyphBitmap Rasterise(char32_t codePoint, int pixelSize);

    // Sizes outside MIN..MAX are clamped.
    static int ClampSize(int pixelSize);

private:
    FontLibrary();
    void EnsureFaces();
    TTF_Font* Font(int face, int pixelSize);
    void CloseAll();

    std::vector<std::filesystem::path> files_;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;  // (face, size)
    std::map<char32_t, int> faceOf_;
};

}  // namespace platform
