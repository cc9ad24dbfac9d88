/*
 * Draws text onto rasters with SDL_ttf, using one bold font opened once per point size and cached.
 * OpenTextFonts must succeed before any drawing, and CloseTextFonts frees every cached font and
 * shuts SDL_ttf down. Each text is rendered solid as an 8-bit surface, and its nonzero pixels are
 * stamped in one colour, usually over a one-pixel dark outline. When a sink has been set with
 * RecordDrawnTexts, DrawText and DrawTextPlainCentred append each text along with the box its
 * pixels cover. The glyph calls do not record.
 */
#include "tools/mkdata/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>

namespace {

const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// A failed open is cached as null as well, so that size is not tried again until CloseTextFonts
// clears the map.
std::map<int, TTF_Font*> fonts;
// Not owned; null means drawn texts are not recorded.
std::vector<DrawnText>* recorded = nullptr;

TTF_Font* FontOfSize(int size) {
    auto found = fonts.find(size);
    if (found != fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(kFontPath, size);
    // Mono hinting pairs with the solid renders used here, giving hard-edged pixels with no
    // partial coverage.
    if (font != nullptr) TTF_SetFontHinting(font, TTF_HINTING_MONO);
    fonts[size] = font;
    return font;
}

// Copies the set pixels of an 8-bit solid rendering onto the raster.
void StampSurface(Raster& raster, int x, int y, SDL_Surface* surface, Rgb color) {
    SDL_LockSurface(surface);
    // One byte per pixel, where any nonzero value is ink. Rows are `pitch` bytes apart, which can
    // be more than w.
    const uint8_t* bytes = static_cast<const uint8_t*>(surface->pixels);
    for (int py = 0; py < surface->h; py++)
        for (int px = 0; px < surface->w; px++)
            if (bytes[py * surface->pitch + px] != 0) Plot(raster, x + px, y + py, color);
    SDL_UnlockSurface(surface);
}

// The box of a rendering's set pixels; false when it sets none.
bool InkBox(SDL_Surface* surface, int* left, int* top, int* right, int* bottom) {
    *left = surface->w, *top = surface->h, *right = -1, *bottom = -1;
    SDL_LockSurface(surface);
    const uint8_t* bytes = static_cast<const uint8_t*>(surface->pixels);
    for (int py = 0; py < surface->h; py++)
        for (int px = 0; px < surface->w; px++)
            if (bytes[py * surface->pitch + px] != 0) {
                *left = std::min(*left, px), *right = std::max(*right, px);
                *top = std::min(*top, py), *bottom = std::max(*bottom, py);
            }
    SDL_UnlockSurface(surface);
    return *right >= 0;
}

// Lists `text` with the box of its set pixels stamped at (x, y), grown by `rim` on every side.
void Record(const std::string& text, int x, int y, SDL_Surface* surface, int rim) {
    int left, top, right, bottom;
    if (recorded == nullptr || !InkBox(surface, &left, &top, &right, &bottom)) return;
    // Width and height count both end pixels, plus the rim on each side: ink spanning columns 2 to
    // 5 with rim 1 records a width of 6.
    recorded->push_back({text, x + left - rim, y + top - rim, right - left + 1 + 2 * rim, bottom - top + 1 + 2 * rim});
}

// Stamps `text` with its top-left corner at (x, y), a one-pixel dark outline around it.
void StampOutlined(Raster& raster, int x, int y, const std::string& text, int size, Rgb color, bool record) {
    TTF_Font* font = FontOfSize(size);
    if (font == nullptr || text.empty()) return;
    SDL_Surface* surface = TTF_RenderUTF8_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) return;
    const Rgb outline = {16, 16, 24};
    // Stamps at the eight offsets around (1, 1), leaving the centre out. The text itself then goes
    // at (1, 1), last so it covers the outline, and the outline ends up one pixel out on every
    // side.
    for (int dy = 0; dy <= 2; dy++)
        for (int dx = 0; dx <= 2; dx++)
            if (dx != 1 || dy != 1) StampSurface(raster, x + dx, y + dy, surface, outline);
    StampSurface(raster, x + 1, y + 1, surface, color);
    // Recorded at the text's own offset with a rim of 1, so the box includes the outline.
    if (record) Record(text, x + 1, y + 1, surface, 1);
    SDL_FreeSurface(surface);
}

}  // namespace

void RecordDrawnTexts(std::vector<DrawnText>* sink) { recorded = sink; }

bool OpenTextFonts() {
    if (TTF_Init() != 0) return false;
    // Size 12 is opened as a probe that the font file loads; the size stays cached for later use.
    return FontOfSize(12) != nullptr;
}

void CloseTextFonts() {
    for (auto& entry : fonts)
        if (entry.second != nullptr) TTF_CloseFont(entry.second);
    fonts.clear();
    TTF_Quit();
}

bool MeasureText(const std::string& text, int size, int* width, int* height) {
    TTF_Font* font = FontOfSize(size);
    if (font == nullptr || text.empty()) return false;
    if (TTF_SizeUTF8(font, text.c_str(), width, height) != 0) return false;
    *width += 2;   // the outline
    *height += 2;
    // A text with zero measured width counts as a failure.
    return *width > 2;
}

void DrawText(Raster& raster, int x, int y, const std::string& text, int size, Rgb color) {
    StampOutlined(raster, x, y, text, size, color, true);
}

int FittingSize(const std::string& text, int w, int h, int maxSize) {
    // Tries sizes downward from maxSize and stops at 7. A failed measure, such as for empty text,
    // gives up at once rather than trying smaller sizes.
    for (int size = maxSize; size >= 7; size--) {
        int tw = 0, th = 0;
        if (!MeasureText(text, size, &tw, &th)) return 0;
        if (tw <= w && th <= h) return size;
    }
    return 0;
}

namespace {

// The largest size from maxSize down to 7 at which `text` fits the box (x, y, w, h), and where its
// top-left corner stands to be centred in it; false when none fits.
bool CentreInBox(const std::string& text, int x, int y, int w, int h, int maxSize, int* size, int* left, int* top) {
    int tw = 0, th = 0;
    *size = FittingSize(text, w, h, maxSize);
    // Measured again because FittingSize returns only the size, not the dimensions.
    if (*size == 0 || !MeasureText(text, *size, &tw, &th)) return false;
    *left = x + (w - tw) / 2;
    *top = y + (h - th) / 2;
    return true;
}

}  // namespace

void DrawTextCentred(Raster& raster, int x, int y, int w, int h, const std::string& text, int maxSize, Rgb color) {
    int size = 0, left = 0, top = 0;
    if (CentreInBox(text, x, y, w, h, maxSize, &size, &left, &top)) DrawText(raster, left, top, text, size, color);
}

void DrawInkCentred(Raster& raster, int x, int y, int w, int h, const std::string& text, int maxSize, Rgb color) {
    // Centres the inked pixels rather than the font's line box, so space above and below the
    // glyphs does not push the text off centre. The loop tries sizes down to 7 and skips any size
    // whose ink plus outline is larger than the box.
    for (int size = maxSize; size >= 7; size--) {
        TTF_Font* font = FontOfSize(size);
        if (font == nullptr || text.empty()) return;
        SDL_Surface* surface = TTF_RenderUTF8_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface == nullptr) return;
        int left, top, right, bottom;
        const bool inked = InkBox(surface, &left, &top, &right, &bottom);
        SDL_FreeSurface(surface);
        // A text that renders no ink at this size returns without trying smaller ones.
        if (!inked) return;
        const int inkW = right - left + 3, inkH = bottom - top + 3;   // the outline's pixel either side
        if (inkW > w || inkH > h) continue;
        // Subtracting `left` cancels the ink's offset inside the render. DrawText then adds 1 for
        // the outline, so the outline starts at x + (w - inkW)/2 and the ink one pixel after.
        DrawText(raster, x + (w - inkW) / 2 - left, y + (h - inkH) / 2 - top, text, size, color);
        return;
    }
}

// Same centring as DrawTextCentred, but drawn without recording.
void DrawGlyphCentred(Raster& raster, int x, int y, int w, int h, const std::string& glyph, int maxSize, Rgb color) {
    int size = 0, left = 0, top = 0;
    if (CentreInBox(glyph, x, y, w, h, maxSize, &size, &left, &top))
        StampOutlined(raster, left, top, glyph, size, color, false);
}

void DrawGlyphOnBaseline(Raster& raster, int x, int y, int w, int h, char glyph, int maxSize, Rgb color) {
    int size = 0, left = 0, top = 0, lowest = 0;
    const std::string text(1, glyph);
    if (!CentreInBox(text, x, y, w, h, maxSize, &size, &left, &top)) return;
    // `lowest` receives the glyph's miny, its lowest point relative to the baseline. FontOfSize is
    // not null here, since CentreInBox already measured at this size.
    if (TTF_GlyphMetrics32(FontOfSize(size), static_cast<unsigned char>(glyph), nullptr, nullptr, &lowest, nullptr,
                           nullptr) != 0)
        return;
    // A glyph that reaches below the baseline (a negative miny) is raised by that many pixels.
    // Glyphs that stay on or above the baseline keep the centred top.
    StampOutlined(raster, left, top + std::min(lowest, 0), text, size, color, false);
}

void DrawTextPlainCentred(Raster& raster, int x, int y, int w, int h, const std::string& text, int maxSize,
                          Rgb color) {
    int size = 0, left = 0, top = 0;
    if (!CentreInBox(text, x, y, w, h, maxSize, &size, &left, &top)) return;
    // Drawn with no outline, but still offset by 1, so it sits where outlined text at the same
    // spot would. It is recorded with a rim of 0, since there is no outline to include.
    SDL_Surface* surface = TTF_RenderUTF8_Solid(FontOfSize(size), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) return;
    StampSurface(raster, left + 1, top + 1, surface, color);
    Record(text, left + 1, top + 1, surface, 0);
    SDL_FreeSurface(surface);
}
