/*
 * Answers text metrics and draws glyph bitmaps through SDL_ttf. The metric and bitmap calls first
 * make sure the faces are set, directly or by way of FaceFor, so the default pair is loaded on the
 * first request. Two caches sit behind them: open fonts by face and clamped size, and the chosen
 * face by character. Both refer to faces by their index in files_, so replacing the list has to
 * empty them.
 */
#include "platform/text/FontLibrary.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace platform {
namespace {

// Where the Debian packages put the two faces.
const std::pair<std::string_view, const char*> SYSTEM_FONT_FILES[] = {
    {FontLibrary::LATIN_FONT, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {FontLibrary::CJK_FONT, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
};

}  // namespace

FontLibrary& FontLibrary::Instance() {
    static FontLibrary instance;
    return instance;
}

FontLibrary::FontLibrary() {
    // An SDL_ttf that is already running is used as it is, without adding to its count of
    // initialisations.
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        throw std::runtime_error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    CloseAll();
}

void FontLibrary::CloseAll() {
    // The map holds raw pointers, so the fonts are closed before the entries go. Pointers handed
    // out by Font end here as well.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    faceOf_.clear();
}

std::optional<std::filesystem::path> FontLibrary::FindFontFile(std::string_view file) {
    // With an error code, a missing or unreadable path counts as not found instead of throwing.
    std::error_code ec;
    auto built = Resources::Instance().Root() / "Fonts" / std::string(file);
    if (std::filesystem::is_regular_file(built, ec)) return built;
    for (const auto& [name, path] : SYSTEM_FONT_FILES)
        if (name == file && std::filesystem::is_regular_file(path, ec)) return std::filesystem::path(path);
    return std::nullopt;
}

void FontLibrary::SetFaces(std::vector<std::filesystem::path> files) {
    if (files.empty()) throw std::invalid_argument("the font library needs at least one face");
    // Has to come before the new list: a cached font for face 0 would otherwise still belong to
    // the old first file.
    CloseAll();
    files_ = std::move(files);
    // Open every face now, so a bad file is reported where it was given.
    for (int face = 0; face < static_cast<int>(files_.size()); ++face) Font(face, 16);
}

void FontLibrary::EnsureFaces() {
    // A list given through SetFaces earlier takes precedence over the default pair.
    if (!files_.empty()) return;
    std::vector<std::filesystem::path> files;
    for (std::string_view name : {LATIN_FONT, CJK_FONT}) {
        auto found = FindFontFile(name);
        if (!found)
            throw std::runtime_error("font " + std::string(name) + " is neither under " +
                                     (Resources::Instance().Root() / "Fonts").string() +
                                     " nor in the system's font folders");
        files.push_back(*found);
    }
    SetFaces(std::move(files));
    // Both indexes exist, since the loop above either found both files or threw.
    Log(LogCategory::Load, "Loaded - Fonts ({}, {})", files_[0].string(), files_[1].string());
}

const std::vector<std::filesystem::path>& FontLibrary::Faces() {
    EnsureFaces();
    return files_;
}

int FontLibrary::ClampSize(int pixelSize) {
    return std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
}

TTF_Font* FontLibrary::Font(int face, int pixelSize) {
    // Clamping before the key is built lets sizes 300 and 256 share one open font.
    pixelSize = ClampSize(pixelSize);
    auto key = std::make_pair(face, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // An index outside the list throws std::out_of_range; a negative one turns into a huge value
    // and does the same.
    const auto& file = files_.at(static_cast<size_t>(face));
    // A collection file holds several faces; the first is the regular one.
    TTF_Font* font = TTF_OpenFontIndex(file.c_str(), pixelSize, 0);
    if (font == nullptr)
        throw std::runtime_error("font " + file.string() + " cannot be opened: " + TTF_GetError());
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // From here the map owns the font, and CloseAll closes it.
    fonts_.emplace(key, font);
    return font;
}

int FontLibrary::FaceFor(char32_t codePoint) {
    EnsureFaces();
    if (auto it = faceOf_.find(codePoint); it != faceOf_.end()) return it->second;
    int chosen = 0;
    // Size 16 is the one SetFaces opens the faces at, so this search normally loads no further
    // font.
    for (int face = 0; face < static_cast<int>(files_.size()); ++face)
        if (TTF_GlyphIsProvided32(Font(face, 16), codePoint) != 0) {
            chosen = face;
            break;
        }
    // A character that no face has is remembered as 0 too, so it is not searched for again.
    faceOf_.emplace(codePoint, chosen);
    return chosen;
}

bool FontLibrary::HasGlyph(char32_t codePoint) {
    const int face = FaceFor(codePoint);
    // FaceFor answers 0 both for a match in the first face and for no match, so the face has to be
    // asked once more.
    return TTF_GlyphIsProvided32(Font(face, 16), codePoint) != 0;
}

LineMetrics FontLibrary::Line(int pixelSize) {
    EnsureFaces();
    TTF_Font* font = Font(0, pixelSize);
    // SDL_ttf gives the descent as a negative number below the baseline; a descent of -4 is passed
    // on as 4.
    return {static_cast<float>(TTF_FontAscent(font)), static_cast<float>(-TTF_FontDescent(font)),
            static_cast<float>(TTF_FontLineSkip(font))};
}

float FontLibrary::Advance(char32_t codePoint, int pixelSize) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_GlyphMetrics32(Font(FaceFor(codePoint), pixelSize), codePoint, &minX, &maxX, &minY, &maxY, &advance);
    return static_cast<float>(advance);
}

float FontLibrary::Kerning(char32_t left, char32_t right, int pixelSize) {
    const int face = FaceFor(left);
    // Kerning is looked up within one font, so a pair drawn from two faces gets none.
    if (face != FaceFor(right)) return 0.0f;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(Font(face, pixelSize), left, right));
}

GlyphBitmap FontLibrary::Rasterise(char32_t codePoint, int pixelSize) {
    const int face = FaceFor(codePoint);
    TTF_Font* font = Font(face, pixelSize);
    GlyphBitmap bitmap;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // Failures return the empty bitmap, which has the same zero width as a glyph without ink.
    if (TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return bitmap;
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) return bitmap;
    SDL_Surface* argb = surface;
    // alphaAt takes the alpha from the top eight bits of a 32-bit pixel, which holds for this
    // format.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        // Freed before the result is checked, so a failed conversion does not leak the source
        // surface.
        SDL_FreeSurface(surface);
        if (argb == nullptr) return bitmap;
    }
    SDL_LockSurface(argb);
    // The pitch is in bytes and can be larger than the width times four, so the row is found by
    // bytes before it is read as pixels.
    auto alphaAt = [&](int x, int y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        return static_cast<uint8_t>(row[x] >> 24);
    };
    // The box starts inside out; if no pixel has ink, x1 stays -1, below x0, and the bitmap stays
    // empty.
    int x0 = argb->w, x1 = -1, y0 = argb->h, y1 = -1;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alphaAt(x, y) != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 >= x0) {
        // SDL_ttf puts the baseline at the face's ascent from the top and the pen at column
        // max(0, -minX) (a glyph reaching left of the pen shifts the picture right).
        const int originColumn = std::max(0, -minX);
        // Both ends are inclusive: ink in columns 2 to 5 is 4 wide.
        bitmap.width = x1 - x0 + 1;
        bitmap.height = y1 - y0 + 1;
        // With minX -2 the pen is at column 2, so ink starting in column 0 gets left -2.
        bitmap.left = x0 - originColumn;
        // With an ascent of 15 and the first ink in row 4, the top lies 11 above the baseline.
        bitmap.top = TTF_FontAscent(font) - y0;
        bitmap.coverage.resize(static_cast<size_t>(bitmap.width) * bitmap.height);
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x)
                bitmap.coverage[static_cast<size_t>(y) * bitmap.width + x] = alphaAt(x0 + x, y0 + y);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return bitmap;
}

}  // namespace platform
