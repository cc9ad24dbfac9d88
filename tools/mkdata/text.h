// Real glyphs for the stand-in pictures, rendered with SDL2_ttf from a Debian DejaVu font.
// Rendering is unsmoothed, so every pixel is either glyph or untouched: no blended fringe, and
// the magenta around a glyph stays exact.
#pragma once
#include <string>
#include <vector>

#include "tools/mkdata/raster.h"

bool OpenTextFonts();   // false when the fonts cannot be opened
void CloseTextFonts();

// Text box of `text` in a font of `size` pixels; false when nothing would show.
bool MeasureText(const std::string& text, int size, int* width, int* height);
// The largest size from maxSize down to 7 in which `text` fits a box of w by h; 0 when none does.
int FittingSize(const std::string& text, int w, int h, int maxSize);
// Draws `text` with its box's top-left corner at (x, y), with a one-pixel dark outline.
void DrawText(Raster& raster, int x, int y, const std::string& text, int size, Rgb color);
// Draws `text` centred in the box (x, y, w, h) in the largest size from maxSize down to 7 that
// fits; nothing when none fits.
void DrawTextCentred(Raster& raster, int x, int y, int w, int h, const std::string& text, int maxSize, Rgb color);
// As DrawTextCentred, but the text's ink, outline included, is what fits and is centred, not its
// line: for a band of rows lower than the font's line, which capitals fill without its ascent and
// descent.
void DrawInkCentred(Raster& raster, int x, int y, int w, int h, const std::string& text, int maxSize, Rgb color);
// A glyph of the font or digit sheets, centred in its cell in the largest size that fits: a
// letter for the game to set into its own texts, not words of the picture.
void DrawGlyphCentred(Raster& raster, int x, int y, int w, int h, const std::string& glyph, int maxSize, Rgb color);
// As DrawGlyphCentred, raised so that none of the glyph lies below the font's baseline: a mark for
// lines the game sets closer together than their cells, kept to the rows its capitals stand in.
void DrawGlyphOnBaseline(Raster& raster, int x, int y, int w, int h, char glyph, int maxSize, Rgb color);

// A text some painter drew, with the box its ink covers on the raster (outline included).
struct DrawnText {
    std::string text;
    int x, y, w, h;
};
// While `sink` is set, every text drawn is also listed there, glyphs aside; nullptr stops it.
void RecordDrawnTexts(std::vector<DrawnText>* sink);

// Draws `text` centred in the box with no outline, in the largest size from maxSize down to 7 that
// fits: a mark meant to sit quietly in a pattern.
void DrawTextPlainCentred(Raster& raster, int x, int y, int w, int h, const std::string& text, int maxSize,
                          Rgb color);
