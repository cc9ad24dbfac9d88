// The text and number painters, the boss time and gauge, and the panel at the right of the
// picture. Scores are capped at 99,999,999 but a painter may be handed anything (a damaged
// high-score file, a bonus product), so digits are counted in 64 bits and a negative value is
// painted as 0 rather than indexing a digit table below its start.
#include "core/draw/panel.h"

#include <algorithm>

#include "core/stage/pictures.h"
#include "core/stage/stage_script.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "platform/kit.h"

// How many digits the value has (1 for 0..9).
static int32_t CountDigits(int32_t value)
{
    int32_t digits = 1;
    for (int64_t limit = 10; value >= limit; limit *= 10) ++digits;
    return digits;
}

static void DrawText(int32_t x, int32_t y, const char* text)
{
    for (int32_t i = 0;; ++i) {
        int32_t code = static_cast<signed char>(text[i]);
        if (code < 0) code = 0;
        if (code >= 97 && code <= 122) code -= 32;
        if (code >= 91 && code <= 96) code = 91;
        if (code > 16) DrawImageRotated(x + 20 * i + 10, y + 12, 1.0, 0, fontGlyphs[code], 1, 0);
        if (text[i] == 0) break;
    }
}

// The two digits of the boss time beside its label.
static int32_t BossTimeShown()
{
    if (bossTimer <= 0) return 0;
    return bossTimer / 100 + 1;
}

void DrawDressedCharacter(int32_t x, int32_t y)
{
    // A row-4 costume of column 2 is worn under everything else.
    const bool column2Under = costumeChoice[2] == 4;
    if (column2Under && costumeAvailable[4][2] == 1) DrawImageAt(x, y, costumeSprites[4][2], 1);
    for (int32_t column = 3; column >= 0; --column) {
        if (column == 2 && column2Under) continue;
        const int32_t row = costumeChoice[column];
        if (row < 0 || row > 4) continue;
        if (costumeAvailable[row][column] == 1) DrawImageAt(x, y, costumeSprites[row][column], 1);
    }
}

void DrawFontText(int32_t x, int32_t y, const char* text)
{
    SetTintColor(255, 255, 255);
    DrawText(x, y, text);
    SetTintColor(255, 255, 255);
}

void DrawFontTextGrey(int32_t x, int32_t y, const char* text)
{
    SetTintColor(192, 192, 192);
    DrawText(x, y, text);
    SetTintColor(255, 255, 255);
}

void DrawFontNumber(int32_t x, int32_t y, int32_t value, int32_t lastPlace)
{
    int32_t v = std::max(value, 0);
    const int32_t digits = CountDigits(v);
    for (int32_t j = 0; j <= lastPlace && j < digits; ++j) {
        DrawImageRotated(x + 24 * (lastPlace - j) + 12, y + 12, 1.0, 0, fontGlyphs[48 + v % 10], 1, 0);
        v /= 10;
    }
}

void DrawSmallNumber(int32_t x, int32_t y, int32_t value, int32_t lastPlace)
{
    int32_t v = std::max(value, 0);
    const int32_t digits = CountDigits(v);
    for (int32_t j = 0; j <= lastPlace && j < digits; ++j) {
        DrawImageAt(x + 14 * (lastPlace - j) - 2, y - 1, smallDigitSprites[v % 10], 1);
        v /= 10;
    }
}

void DrawBossTime()
{
    if (bossTimer >= bossTimerStart) return;
    const int32_t shown = BossTimeShown();
    DrawImageRotated(429, 7, 1.0, 0, bossTimeLabelSprite, 1, 0);
    // Only two places: a longer fight shows its last two digits.
    DrawImageRotated(460, 7, 1.0, 0, smallDigitSprites[shown / 10 % 10], 1, 0);
    DrawImageRotated(472, 7, 1.0, 0, smallDigitSprites[shown % 10], 1, 0);
}

void DrawBossGauge()
{
    if (battlePhase >= BATTLE_PHASE_NONE) return;
    const int64_t maxSum = static_cast<int64_t>(gaugeMax[0]) + gaugeMax[1];
    if (maxSum <= 0) return;
    const int64_t valueSum = static_cast<int64_t>(gaugeValue[0]) + gaugeValue[1];
    int32_t width = static_cast<int32_t>(valueSum * 400 / maxSum);
    // Any life left shows at least a sliver.
    if (width == 0 && valueSum > 0) width = 1;
    if (width < 0) width = 0;
    if (width > 0) PaintRectangle(5, 4, 5 + width, 11, MakeColorCode(64, 196, 255), 1);
    PaintRectangle(3, 2, 407, 13, MakeColorCode(255, 255, 16), 0);
}

void DrawPanel()
{
    DrawImageAt(480, 0, panelFrameSprite, 1);
    DrawSmallNumber(480, 76, highScore[difficulty], 10);

    SetTintColor(scoreTintRed, scoreTintGreen, scoreTintBlue);
    DrawSmallNumber(480, 121, score, 10);
    SetTintColor(255, 255, 255);

    const int32_t lives = Player()->hitPoints;
    DrawSmallNumber(480, 388, std::max(lives, 1) - 1, 10);

    const ColorCode cyan = MakeColorCode(0, 255, 255);
    PaintRectangle(496, 267, 496 + warpEnergy * 130 / 400, 275, cyan, 1);

    if (shields > 0) {
        PaintRectangle(496, 219, 557, 227, cyan, 1);
        if (shields >= 2) PaintRectangle(565, 219, 626, 227, cyan, 1);
        if (shields == 3) {
            DrawImageAt(487, 216, shieldFullSprite, 1);
            if (battlePhase >= BATTLE_PHASE_NONE && talkSceneOne == 0 && talkSceneTwo == 0)
                DrawImageAt(487, 216, shieldDripSprites[shieldDripFrame], 1);
        }
    }

    DrawDressedCharacter(528, 356);
}

void DrawExtendBanner()
{
    if (extendBannerY < 480) DrawImageAt(564, std::max<int32_t>(extendBannerY, 383), extendBannerSprite, 1);
    if (extendBannerY <= 482) {
        extendBannerY -= 4;
        if (extendBannerY <= 340) extendBannerY = 483;
    }
}

void DrawDemoCaption()
{
    if (playMode != PLAY_MODE_DEMO) return;
    if (frameClock % 40 < 20) DrawImageAt(1, 393, demoCaption, 1);
    DrawImageAt(1, 423, captionStrip, 1);
}

void DrawPanelLayers()
{
    DrawBossTime();
    DrawBossGauge();
    DrawPanel();
    DrawExtendBanner();
    DrawDemoCaption();
}
