// The text and number painters, and the last layers of a play frame: boss time and gauge, the
// panel at the right of the picture, the extra-life banner and the demo caption.
#pragma once
#include <cstdint>

// White text in the font, (x, y) the top-left of the first 20 x 24 cell.
void DrawFontText(int32_t x, int32_t y, const char* text);

// Boss time and gauge, panel, extra-life banner and demo caption, in this order.
void DrawPanelLayers();
