// Weak stand-ins for the layers other modules paint into a play frame, so the drawing tests link
// before those modules land; a real definition overrides them. The font text is recorded.
#include <string>
#include <vector>

#include "core/panel.h"
#include "core/tally.h"
#include "frontend/dialogue.h"
#include "tests/core/draw_test_support.h"

std::vector<DrawnText> drawnTexts;

__attribute__((weak)) void DrawFontText(int32_t x, int32_t y, const char* text) {
    drawnTexts.push_back({x, y, text});
}
__attribute__((weak)) void DrawPanelLayers() {}
__attribute__((weak)) void CountClearTally() {}
__attribute__((weak)) void DrawClearTallyScreen() {}
__attribute__((weak)) void DrawTalkWindow() {}
