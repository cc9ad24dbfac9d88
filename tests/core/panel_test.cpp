/*
 * Tests panel painting by giving every sprite the panel uses its own numbered block, drawing, and
 * then probing the draw target for the block or colour at known coordinates. PanelPaint sets the
 * glyph, digit, label, shield, costume, banner and caption sprites in SetUp and puts every global
 * the panel reads into a known quiet state. TearDown zeroes the sprite tables before the base
 * fixture's own teardown. SmallDigits and FontDigits turn a row of probes back into a string, with
 * "." for an empty place, so cases compare text.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/draw/panel.h"
#include "core/stage/pictures.h"
#include "core/stage/stage_script.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "tests/core/panel_test_support.h"

namespace {

// Blocks: glyph c is block c, small digit d is block 128 + d.
constexpr int kDigitBlock = 128;
// Block numbers from 128 up never clash with the glyph blocks 0 to 127.
constexpr int kLabelBlock = 140, kShieldFullBlock = 141, kDripBlock = 142;
// For example, row 4 column 2 is block 150 + 18 = 168.
constexpr int kCostumeBlock = 150;   // + row * 4 + column
constexpr int kBannerBlock = 170, kDemoBlock = 171, kStripBlock = 172;

class PanelPaint : public PanelKitTest {
protected:
    void SetUp() override
    {
        PanelKitTest::SetUp();
        // Glyph c draws block c, so a probed block converts straight back to its character.
        for (int c = 0; c < 128; ++c) fontGlyphs[c] = Block(c);
        for (int d = 0; d < 10; ++d) smallDigitSprites[d] = Block(kDigitBlock + d);
        bossTimeLabelSprite = Block(kLabelBlock);
        // The full picture is larger than the drip, so a probe at the corner sees the drip on top
        // while one further in still sees the full picture.
        shieldFullSprite = Block(kShieldFullBlock, 4, 4);
        shieldDripSprites[5] = Block(kDripBlock, 2, 2);
        // Each column a size of its own so the layers can be told apart along the diagonal.
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 4; ++column)
                costumeSprites[row][column] = Block(kCostumeBlock + row * 4 + column, 2 + 2 * column, 2 + 2 * column);
        // Overridden to size 10 so only this picture reaches the diagonal probe at offset 9.
        costumeSprites[4][2] = Block(kCostumeBlock + 18, 10, 10);
        extendBannerSprite = Block(kBannerBlock);
        demoCaption = Block(kDemoBlock);
        captionStrip = Block(kStripBlock);

        score = 0;
        // Sets the difficulty and clears that difficulty's high score in one statement.
        highScore[difficulty = DIFFICULTY_NORMAL] = 0;
        scoreTintRed = scoreTintGreen = scoreTintBlue = 255;
        Player()->hitPoints = 3;
        warpEnergy = 0;
        shields = 0;
        battlePhase = BATTLE_PHASE_NONE;
        talkSceneOne = talkSceneTwo = 0;
        std::memset(costumeAvailable, 0, sizeof costumeAvailable);
        std::memset(costumeChoice, 0, sizeof costumeChoice);
        // 483 is the value the banner test expects extendBannerY to return to once the banner is
        // done.
        extendBannerY = 483;
        playMode = PLAY_MODE_NORMAL;
    }
    void TearDown() override
    {
        // The test blocks are zeroed so later tests never draw them.
        std::memset(fontGlyphs, 0, sizeof fontGlyphs);
        std::memset(effectSprites, 0, sizeof effectSprites);
        std::memset(costumeSprites, 0, sizeof costumeSprites);
        extendBannerSprite = demoCaption = captionStrip = 0;
        PanelKitTest::TearDown();
    }

    // The small digits a number painted at (x, y) with its last place shows, "." for empty places.
    static std::string SmallDigits(int x, int y, int lastPlace)
    {
        std::string shown;
        for (int place = 0; place <= lastPlace; ++place) {
            // Small-digit places are 14 pixels apart, starting 2 left of x and 1 above y; the +3
            // probes inside the block. Place 0 at (100, 100) probes (101, 102).
            const int block = BlockAt(x + 14 * place - 2 + 3, y - 1 + 3);
            shown += block < 0 ? '.' : char('0' + block - kDigitBlock);
        }
        return shown;
    }
    static std::string FontDigits(int x, int y, int lastPlace)
    {
        std::string shown;
        for (int place = 0; place <= lastPlace; ++place) {
            // Font places are 24 pixels apart, probed 12 in, at the middle of the cell.
            const int block = BlockAt(x + 24 * place + 12, y + 12);
            shown += block < 0 ? '.' : char(block);
        }
        return shown;
    }
};

TEST_F(PanelPaint, NumbersAreRightAlignedWithoutLeadingZeros)
{
    struct Case {
        int32_t value, lastPlace;
        const char* shown;
    };
    // Cases cover padding, the full ten places, more digits than places, and negatives, which show
    // as 0.
    const Case cases[] = {
        {0, 10, "..........0"},
        {7, 3, "...7"},
        {1234, 10, ".......1234"},
        {99999999, 10, "...99999999"},
        {2147483647, 10, ".2147483647"},   // beyond the score cap, counted without overflow
        {123456, 2, "456"},                // more digits than places: the low ones
        {-5, 3, "...0"},                   // never a negative digit
        {-2147483647 - 1, 3, "...0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ClearDrawTarget();
        DrawSmallNumber(100, 100, c.value, c.lastPlace);
        EXPECT_EQ(SmallDigits(100, 100, c.lastPlace), c.shown);
        ClearDrawTarget();
        DrawFontNumber(40, 300, c.value, c.lastPlace);
        EXPECT_EQ(FontDigits(40, 300, c.lastPlace), c.shown);
    }
}

TEST_F(PanelPaint, TextFoldsCaseAndLeavesCellsWithoutGlyphEmpty)
{
    // DrawFontText advances 20 pixels a cell, while DrawFontNumber uses 24.
    auto row = [](int n) {
        std::vector<int> cells;
        for (int i = 0; i < n; ++i) cells.push_back(BlockAt(20 * i + 10, 112));
        return cells;
    };
    DrawFontText(0, 100, "Quill z9!");
    const std::vector<int> mixed = row(10);
    ClearDrawTarget();
    DrawFontText(0, 100, "QUILL Z9!");
    EXPECT_EQ(row(10), mixed);
    // Lower case is drawn with the upper-case glyph, and the tenth cell, past the string, stays
    // empty.
    EXPECT_EQ(mixed, (std::vector<int>{'Q', 'U', 'I', 'L', 'L', ' ', 'Z', '9', '!', -1}));

    ClearDrawTarget();
    DrawFontText(0, 100, "[\\]^_`\x10\x11\xC3~");
    // Characters 91 to 96 all draw block 91, 0x11 keeps its own glyph, and 0x10 and 0xC3 draw
    // nothing.
    EXPECT_EQ(row(10), (std::vector<int>{91, 91, 91, 91, 91, 91, -1, 17, -1, '~'}));
}

TEST_F(PanelPaint, GreyTextIsTintedAndTheTintIsWhiteAfterwards)
{
    DrawFontTextGrey(0, 0, "A");
    const PanelRgb white = PanelBlockColor('A');
    PanelRgb grey;
    // Grey is white scaled by 192/255 with rounding.
    for (int k = 0; k < 3; ++k) grey[k] = (white[k] * 192 + 127) / 255;
    EXPECT_EQ(Pixel(10, 12), grey);
    DrawFontText(40, 0, "A");
    EXPECT_EQ(Pixel(50, 12), white);
    SetTintColor(10, 10, 10);
    DrawFontText(80, 0, "A");   // sets white itself
    EXPECT_EQ(Pixel(90, 12), white);
}

TEST_F(PanelPaint, ScoresAndStockStandInTheirPlaces)
{
    score = 0;
    highScore[DIFFICULTY_NORMAL] = 31415926;
    scoreTintRed = 255;
    scoreTintGreen = 128;
    scoreTintBlue = 0;
    Player()->hitPoints = 0;
    DrawPanel();
    // The high score stands right-aligned in the small-digit row at (480, 76).
    EXPECT_EQ(SmallDigits(480, 76, 10), "...31415926");
    // a score of 0 is one digit at x 618, in the tint
    const PanelRgb zero = PanelBlockColor(kDigitBlock);
    // Only green is scaled, by the 128 tint; red at 255 and blue at 0 come out unchanged and zero.
    EXPECT_EQ(Pixel(618, 120), (PanelRgb{zero[0], (zero[1] * 128 + 127) / 255, 0}));
    EXPECT_EQ(Pixel(617, 122), kBlack);
    EXPECT_EQ(Pixel(604 + 2, 122), kBlack);
    // with 0 lives (the game-over frame) the stock shows 0, as with 1
    EXPECT_EQ(SmallDigits(480, 388, 10), "..........0");
    for (int32_t lives : {1, 3}) {
        ClearDrawTarget();
        Player()->hitPoints = lives;
        DrawPanel();
        // The stock shows hitPoints - 1: 3 lives show 2.
        EXPECT_EQ(SmallDigits(480, 388, 10), ".........." + std::to_string(lives - 1));
    }
}

TEST_F(PanelPaint, WarpBarGrowsWithEnergy)
{
    const PanelRgb cyan = {0, 255, 255};
    struct Case {
        int16_t energy;
        int right;   // last painted column, or 495 for none
    };
    // The cases fit 130 columns for 400 energy, truncated, starting at column 496: 200 gives 65
    // columns ending at 560, 4 gives one column, and 3 gives none.
    for (const Case& c : {Case{400, 625}, Case{200, 560}, Case{3, 495}, Case{4, 496}, Case{0, 495}}) {
        SCOPED_TRACE(c.energy);
        ClearDrawTarget();
        warpEnergy = c.energy;
        DrawPanel();
        if (c.right >= 496) {
            EXPECT_EQ(Pixel(496, 267), cyan);
            EXPECT_EQ(Pixel(c.right, 274), cyan);
        }
        EXPECT_EQ(Pixel(c.right + 1, 270), kBlack);
        EXPECT_EQ(Pixel(496, 266), kBlack);
        EXPECT_EQ(Pixel(496, 275), kBlack);
    }
}

TEST_F(PanelPaint, ShieldBarsFullPictureAndDrip)
{
    const PanelRgb cyan = {0, 255, 255};
    struct Case {
        int32_t shields, phase;
        uint8_t talk;
        bool left, right;
        int full;   // block at the picture's corner
    };
    // One shield lights the left bar and two light both. At three the picture appears, with the
    // drip on top only in phase 10 when no talk runs.
    const Case cases[] = {
        {0, 10, 0, false, false, -1},
        {1, 10, 0, true, false, -1},
        {2, 10, 0, true, true, -1},
        {3, 10, 0, true, true, kDripBlock},
        {3, 9, 0, true, true, kShieldFullBlock},    // no drip in a fight
        {3, 10, 1, true, true, kShieldFullBlock},   // nor while a talk runs
    };
    // Frame 5 selects shieldDripSprites[5], the only drip sprite set.
    shieldDripFrame = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.shields << " shields, phase " << c.phase);
        ClearDrawTarget();
        shields = c.shields;
        battlePhase = c.phase;
        talkSceneTwo = c.talk;
        DrawPanel();
        EXPECT_EQ(Pixel(496, 219) == cyan && Pixel(556, 226) == cyan, c.left);
        EXPECT_EQ(Pixel(565, 219) == cyan && Pixel(625, 226) == cyan, c.right);
        EXPECT_EQ(Pixel(557, 222), kBlack);
        EXPECT_EQ(BlockAt(487, 216), c.full);
        EXPECT_EQ(BlockAt(490, 216), c.full < 0 ? -1 : kShieldFullBlock);
    }
}

TEST_F(PanelPaint, BossGaugeBarAndFrame)
{
    const PanelRgb blue = {64, 196, 255}, yellow = {255, 255, 16};
    struct Case {
        int32_t phase, max0, max1, value0, value1;
        int width;   // -1: no gauge at all
    };
    // Width is the value sum over the max sum, out of 400: 100 of 400 gives 100. A value of 1 of
    // 1000 gives 0.4, which still draws a sliver of 1.
    const Case cases[] = {
        {9, 300, 100, 100, 0, 100},   // sum 100 of 400
        {9, 300, 100, 200, 200, 400}, // full
        {9, 1000, 0, 1, 0, 1},        // rounds to 0 but alive: a sliver
        {1, 1000, 0, 0, 0, 0},
        {9, 100, 0, -50, 0, 0},       // never negative
        {10, 100, 0, 100, 0, -1},     // not in a fight
        {9, 0, 0, 100, 0, -1},        // nothing to measure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "phase " << c.phase << " value " << c.value0);
        ClearDrawTarget();
        battlePhase = c.phase;
        gaugeMax[0] = c.max0;
        gaugeMax[1] = c.max1;
        gaugeValue[0] = c.value0;
        gaugeValue[1] = c.value1;
        DrawBossGauge();
        EXPECT_EQ(Pixel(3, 2), c.width < 0 ? kBlack : yellow);
        EXPECT_EQ(Pixel(407 - 1, 13 - 1), c.width < 0 ? kBlack : yellow);
        // The bar starts at column 5, so only a width above 195 reaches column 200.
        EXPECT_EQ(Pixel(200, 8), c.width > 195 ? blue : kBlack);
        if (c.width > 0) {
            EXPECT_EQ(Pixel(5, 4), blue);
            EXPECT_EQ(Pixel(4 + c.width, 10), blue);
        }
        EXPECT_EQ(Pixel(5 + std::max(c.width, 0), 7), kBlack);
    }
    gaugeMax[0] = gaugeMax[1] = gaugeValue[0] = gaugeValue[1] = 0;
}

TEST_F(PanelPaint, BossTimeShowsTwoDigitsWhileTheClockRuns)
{
    struct Case {
        int32_t timer, start;
        const char* shown;   // "" when nothing is drawn
    };
    // The clock shows only while timer is below start, as the timer rounded up to hundreds,
    // keeping the last two digits: 199 shows 02, 5999 shows 60, and 12345 gives 124 and shows 24.
    const Case cases[] = {
        {199, 6000, "02"}, {0, 6000, "00"}, {5999, 6000, "60"}, {100, 100, ""}, {200, 100, ""},
        {12345, 20000, "24"},   // a longer fight keeps to its last two digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        ClearDrawTarget();
        bossTimer = c.timer;
        bossTimerStart = c.start;
        DrawBossTime();
        std::string shown;
        // The label block at 429 tells whether the clock was drawn at all.
        if (BlockAt(429, 7) == kLabelBlock) {
            for (int x : {460, 472}) shown += char('0' + BlockAt(x, 7) - kDigitBlock);
        } else {
            EXPECT_EQ(BlockAt(460, 7), -1);
        }
        EXPECT_EQ(shown, c.shown);
    }
    bossTimer = bossTimerStart = 0;
}

TEST_F(PanelPaint, DressedCharacterLayers)
{
    // Diagonal probes at offsets 1, 3, 5, 7 and 9 see the top picture of each size.
    auto layers = []() {
        std::vector<int> seen;
        for (int d = 1; d <= 9; d += 2) {
            // Probes run diagonally from (528, 356), one probe per layer size.
            const int block = BlockAt(528 + d, 356 + d);
            seen.push_back(block < 0 ? -1 : block - kCostumeBlock);
        }
        return seen;
    };
    // All costumes are made available so the first two draws depend only on the choices.
    std::memset(costumeAvailable, 1, sizeof costumeAvailable);
    const int16_t choices[][4] = {{0, 1, 2, 3}, {0, 1, 4, 3}};
    std::memcpy(costumeChoice, choices[0], sizeof costumeChoice);
    DrawPanel();
    // column 0 on top, then 1, 2, 3 (indices row * 4 + column)
    EXPECT_EQ(layers(), (std::vector<int>{0, 5, 10, 15, -1}));

    ClearDrawTarget();
    std::memcpy(costumeChoice, choices[1], sizeof costumeChoice);
    DrawPanel();
    // a row-4 costume of column 2 goes under column 3
    EXPECT_EQ(layers(), (std::vector<int>{0, 5, 15, 15, 18}));

    ClearDrawTarget();
    // Unavailable costumes are skipped. Column 1's row-1 costume and column 2's row-4 costume
    // vanish, and column 3's larger picture shows through at offsets 3 to 7.
    costumeAvailable[4][2] = 0;
    costumeAvailable[1][1] = 0;
    DrawPanel();
    EXPECT_EQ(layers(), (std::vector<int>{0, 15, 15, 15, -1}));
}

TEST_F(PanelPaint, ExtraLifeBannerSlidesUpHoldsAndHides)
{
    // Starting at 482, the first frame draws nothing. After that, drawn positions fall 4 a frame
    // from 478 to 386 over 24 frames and then hold at 383; 35 of the 60 frames draw it.
    extendBannerY = 482;
    std::vector<int> drawnAt;
    for (int frame = 0; frame < 60; ++frame) {
        ClearDrawTarget();
        DrawExtendBanner();
        int found = -1;
        // The search covers rows 380 to 479 at column 566 and stops at the first banner block.
        for (int y = 380; y < 480 && found < 0; ++y)
            if (BlockAt(566, y) == kBannerBlock) found = y;
        if (found >= 0) drawnAt.push_back(found);
    }
    ASSERT_EQ(drawnAt.size(), 35u);   // hidden one frame, then 478 down to the value 344
    EXPECT_EQ(drawnAt.front(), 478);
    EXPECT_EQ(drawnAt[23], 386);
    EXPECT_EQ(drawnAt[24], 383);
    EXPECT_EQ(drawnAt.back(), 383);
    EXPECT_EQ(extendBannerY, 483);
}

TEST_F(PanelPaint, DemoCaptionBlinks)
{
    struct Case {
        int32_t mode, clock;
        bool caption, strip;
    };
    // In mode 3 the caption shows at clocks 19 and 40 and not at 20, while the strip stays. Modes
    // 0 and 1 draw neither.
    for (const Case& c : {Case{3, 19, true, true}, Case{3, 20, false, true}, Case{3, 40, true, true},
                          Case{0, 0, false, false}, Case{1, 0, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " clock " << c.clock);
        ClearDrawTarget();
        playMode = c.mode;
        frameClock = c.clock;
        DrawPanelLayers();
        EXPECT_EQ(BlockAt(2, 394) == kDemoBlock, c.caption);
        EXPECT_EQ(BlockAt(2, 424) == kStripBlock, c.strip);
    }
    playMode = PLAY_MODE_NORMAL;
}

}  // namespace
