// The text and number painters, and the last layers of a play frame: boss time and gauge, the
// panel at the right of the picture, the extra-life banner and the demo caption. All positions
// are screen pixels.
#pragma once
#include <cstdint>

// White text in the font, (x, y) the top-left of the first 20 x 24 cell. Lower case prints as
// upper case; characters without a glyph leave an empty cell.
void DrawFontText(int32_t x, int32_t y, const char* text);
// The same in grey (192, 192, 192); the tint is white again afterwards.
void DrawFontTextGrey(int32_t x, int32_t y, const char* text);

// A value right-aligned so that its ones digit stands in place `lastPlace` (places from 0);
// no leading zeros, 0 is one zero digit, a negative value draws as 0. Font digits 24 px apart.
void DrawFontNumber(int32_t x, int32_t y, int32_t value, int32_t lastPlace);
// The same with the small digit pictures, 14 px apart.
void DrawSmallNumber(int32_t x, int32_t y, int32_t value, int32_t lastPlace);

// The individual layers, in the order DrawPanelLayers paints them.
void DrawBossTime();
void DrawBossGauge();
void DrawPanel();           // frame, scores, stock, warp bar, shields, dressed character
void DrawExtendBanner();    // also slides the banner
void DrawDemoCaption();

// Boss time and gauge, panel, extra-life banner and demo caption, in this order.
void DrawPanelLayers();

// The player's character in the chosen costumes, top-left corner at (x, y); the panel and the
// closet both show it.
void DrawDressedCharacter(int32_t x, int32_t y);
