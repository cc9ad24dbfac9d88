// The field pass painted headless and probed at pixels, and the play state it changes.
#include <array>
#include <cstdlib>
#include <cstring>

#include "core/draw/draw_field.h"
#include "core/stage/pictures.h"
#include "game/draw_frame.h"
#include "tests/core/draw_test_support.h"

using Rgb = std::array<int, 3>;
// kBlack is what a pixel reads when nothing painted it after ClearDrawTarget; kCurtain is a
// near-black of 1,1,1, so a curtain pixel can be told apart from an untouched one.
constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kCurtain = {1, 1, 1};

// Used where a picture is blended or scaled, because rounding can move a channel by one or two; a
// failure names the channel index.
static void ExpectNear(const Rgb& actual, const Rgb& expected, int tolerance = 1) {
    for (int c = 0; c < 3; c++) EXPECT_NEAR(actual[c], expected[c], tolerance) << "channel " << c;
}

// ---- overlays -----------------------------------------------------------------------------------

TEST_F(DrawFieldTest, StartCurtainClosedWithStartThenOpensFromTheMiddle) {
    // "START" from (200, 240): one solid 20 x 24 cell per letter, each letter its own colour
    std::memset(fontGlyphs, 0, sizeof fontGlyphs);
    // Only S, T, A and R get glyphs, so the fifth letter reuses the green T. Letter i covers x
    // 200+20i to 219+20i, so the probe at 200+20i+10 hits its middle, and y 252 lies inside the 24
    // px cell that starts at 240.
    fontGlyphs['S'] = SolidPicture(20, 24, {250, 0, 0, 255});
    fontGlyphs['T'] = SolidPicture(20, 24, {0, 250, 0, 255});
    fontGlyphs['A'] = SolidPicture(20, 24, {0, 0, 250, 255});
    fontGlyphs['R'] = SolidPicture(20, 24, {250, 250, 0, 255});
    const Rgb letters[5] = {{250, 0, 0}, {0, 250, 0}, {0, 0, 250}, {250, 250, 0}, {0, 250, 0}};

    // At frame 149 the curtain still covers the whole field. The later probes fit a half width of
    // 240 - 10 * (frame - 150): 140 at frame 160, 10 at frame 173 and 0 at frame 174.
    stageFrame = 149;
    DrawFrame();
    EXPECT_EQ(Pixel(0, 0), kCurtain);
    EXPECT_EQ(Pixel(240, 100), kCurtain);
    EXPECT_EQ(Pixel(479, 479), kCurtain);
    // x 480 is the first column right of the 480 px field.
    EXPECT_EQ(Pixel(480, 0), kBlack);   // the panel is not the curtain's
    for (int i = 0; i < 5; i++) EXPECT_EQ(Pixel(200 + 20 * i + 10, 252), letters[i]) << "letter " << i;
    // x 199 and x 300 are one pixel outside the 100 px caption on each side.
    EXPECT_EQ(Pixel(199, 252), kCurtain);
    EXPECT_EQ(Pixel(300, 252), kCurtain);

    // frame 160: each half 140 px wide, no caption
    ClearDrawTarget();
    stageFrame = 160;
    DrawFrame();
    EXPECT_EQ(Pixel(139, 100), kCurtain);
    EXPECT_EQ(Pixel(140, 100), kBlack);
    EXPECT_EQ(Pixel(339, 100), kBlack);
    EXPECT_EQ(Pixel(340, 100), kCurtain);
    EXPECT_EQ(Pixel(210, 252), kBlack);
    // The fixture's ForgetPictures does not clear fontGlyphs, so the glyphs are cleared here
    // before later draws and later tests can pick them up.
    std::memset(fontGlyphs, 0, sizeof fontGlyphs);

    ClearDrawTarget();
    stageFrame = 173;
    DrawFrame();
    EXPECT_EQ(Pixel(9, 100), kCurtain);
    EXPECT_EQ(Pixel(10, 100), kBlack);
    EXPECT_EQ(Pixel(470, 100), kCurtain);

    ClearDrawTarget();
    stageFrame = 174;
    DrawFrame();
    EXPECT_EQ(Pixel(0, 100), kBlack);
    EXPECT_EQ(Pixel(479, 100), kBlack);
}

TEST_F(DrawFieldTest, WarpDimsOnlyTheField) {
    // The whole 640 x 480 target starts white. The field is expected at 255 - 96 = 159 within 2,
    // while the panel columns from 480 on must stay pure white.
    PaintRectangle(0, 0, 640, 480, MakeColorCode(255, 255, 255), 1);
    warpFrames = 5;
    DrawFrame();
    int dimmed = 255 - 255 * 96 / 255;
    ExpectNear(Pixel(10, 10), {dimmed, dimmed, dimmed}, 2);
    ExpectNear(Pixel(479, 479), {dimmed, dimmed, dimmed}, 2);
    EXPECT_EQ(Pixel(480, 10), (Rgb{255, 255, 255}));
    EXPECT_EQ(Pixel(639, 479), (Rgb{255, 255, 255}));
}

// Each draw shows the flash at its current amount, then lowers it by 8 and stops at 0: 8 and 4
// both end at 0, and 0 stays 0. The panel pixel at x 500 stays black, so the flash covers the
// field only.
TEST_F(DrawFieldTest, WhiteFlashPaintsItsAmountThenFadesByEight) {
    struct Case {
        int16_t before, after;
    };
    for (Case c : {Case{255, 247}, Case{100, 92}, Case{8, 0}, Case{4, 0}, Case{0, 0}}) {
        ClearDrawTarget();
        whiteFlash = c.before;
        DrawFrame();
        ExpectNear(Pixel(200, 300), {c.before, c.before, c.before});
        EXPECT_EQ(Pixel(500, 300), kBlack);
        EXPECT_EQ(whiteFlash, c.after) << "from " << c.before;
    }
}

// Ring coordinates are screen pixels, not field units. The disc adds red near 128 at its centre
// and 35 px out, and nothing 45 px out, past the 40 px radius. ringX 10000 is the fixture's
// resting value, and at that value nothing is drawn.
TEST_F(DrawFieldTest, ClosingRingIsAnAdditiveRedDiscInScreenPixels) {
    ringX = 200;
    ringY = 150;
    ringRadius = 40;
    DrawFrame();
    ExpectNear(Pixel(200, 150), {128, 0, 0});
    ExpectNear(Pixel(200 + 35, 150), {128, 0, 0});
    EXPECT_EQ(Pixel(200 + 45, 150), kBlack);
    ringX = 10000;
    ClearDrawTarget();
    DrawFrame();
    EXPECT_EQ(Pixel(200, 150), kBlack);
}

// The cases fit two ramps: a fade from 1 to 255 shows at its own value, and a fade from 256 to 511
// shows 511 minus the fade, so 300 gives 211, 510 gives 1, and 511 and 0 show nothing.
TEST_F(DrawFieldTest, OverlayPictureFadesInHoldsAndFadesOut) {
    overlayPicture = SolidPicture(480, 480, {255, 255, 255, 255});
    struct Case {
        int16_t fade;
        int expected;
    };
    for (Case c : {Case{1, 1}, Case{128, 128}, Case{255, 255}, Case{300, 211}, Case{510, 1}, Case{511, 0},
                   Case{0, 0}}) {
        ClearDrawTarget();
        overlayFade = c.fade;
        DrawFrame();
        ExpectNear(Pixel(100, 100), {c.expected, c.expected, c.expected});
    }
}

// The portrait is 100 px wide, so a half width of 50 means full size and 25 means half size. The
// probes sit 3 px inside and 3 px outside the expected right edge, so rounding of the scaled width
// does not fail the test.
TEST_F(DrawFieldTest, BannerZoomsSmoothlyAndShowsNothingAtScaleZero) {
    portraitSprites[2] = SolidPicture(100, 100, {255, 255, 255, 255});
    struct Case {
        int16_t offset;
        int halfWidth;   // of the drawn banner around x 240
    };
    // (490 - 290) / 400 = 0.5; (290 - 100 + 290) / 380 ... each a fraction of the full size
    for (Case c : {Case{290, 25}, Case{90, 50}, Case{-100, 25}, Case{-295, 0}}) {
        ClearDrawTarget();
        bannerOffset = c.offset;
        DrawFrame();
        // A half width of 0 marks the case with nothing drawn, where only the centre pixel is
        // checked.
        if (c.halfWidth == 0) {
            EXPECT_EQ(Pixel(240, 240), kBlack) << c.offset;
            continue;
        }
        EXPECT_EQ(Pixel(240 + c.halfWidth - 3, 240), (Rgb{255, 255, 255})) << c.offset;
        EXPECT_EQ(Pixel(240 + c.halfWidth + 3, 240), kBlack) << c.offset;
    }
}

// ---- layer order --------------------------------------------------------------------------------

TEST_F(DrawFieldTest, StageObjectsLieUnderTheBossesOnStageFourAndOnStageTwoOnceTheBossCame) {
    // Both objects have kind 2 and sit at field point 0,0, which is screen pixel 240,240. Only
    // stage 4, or stage 2 with bossSignalA set, puts the red boss above the green stage object.
    bossSprites[2][0] = SolidPicture(20, 20, {200, 0, 0, 255});
    stageObjectSprites[2][0] = SolidPicture(20, 20, {0, 200, 0, 255});
    Add(&bossList, 2, 0, 0);
    Add(&stageObjectList, 2, 0, 0);
    struct Case {
        int32_t stageNumber, signal;
        Rgb top;
    };
    const Rgb boss = {200, 0, 0}, object = {0, 200, 0};
    for (Case c : {Case{1, 0, object}, Case{3, 0, object}, Case{4, 0, boss}, Case{5, 0, object}, Case{6, 0, object},
                   Case{2, 0, object}, Case{2, 1, boss}}) {
        ClearDrawTarget();
        stage = c.stageNumber;
        bossSignalA = c.signal;
        DrawFrame();
        EXPECT_EQ(Pixel(240, 240), c.top) << "stage " << c.stageNumber << " signal " << c.signal;
    }
}

// Field units are pixels times 1024, measured from the field centre: x -100 and y 50 land at
// screen pixel 140,290.
TEST_F(DrawFieldTest, PlayerShotsAreDrawnAtTheirScreenPoint) {
    shotSprites[1][0] = SolidPicture(10, 10, {0, 0, 250, 255});
    shotPool.shotState[5] = SHOT_STATE_FLYING;
    shotPool.shotType[5] = 1;
    shotPool.shotSize[5] = 10;
    shotPool.shotX[5] = -100 * 1024;   // 100 px left of the centre
    shotPool.shotY[5] = 50 * 1024;
    DrawFrame();
    EXPECT_EQ(Pixel(140, 290), (Rgb{0, 0, 250}));
    EXPECT_EQ(Pixel(240, 240), kBlack);
}

// ---- state changed by the pass ------------------------------------------------------------------

TEST_F(DrawFieldTest, ScrollSpeedsByStageAndStageFrame) {
    // Every case expects horizontalScroll set back to 0. The forced speeds 1024, 512 and 682
    // replace the values 77, 33 and 11 set here on stages 1, 3, 4 and 6 at every frame tried, on
    // stage 2 at frame 150 but not 151, and on stage 5 at frame 0 but not 400.
    struct Case {
        int32_t stageNumber, frame;
        bool forced;
    };
    for (Case c : {Case{1, 400, true}, Case{3, 5000, true}, Case{4, 151, true}, Case{6, 9999, true},
                   Case{2, 150, true}, Case{2, 151, false}, Case{5, 0, true}, Case{5, 400, false}}) {
        stage = c.stageNumber;
        stageFrame = c.frame;
        scrollSpeed = 77;
        farScrollSpeed = 33;
        driftSpeed = 11;
        horizontalScroll = 9;
        DrawFrame();
        EXPECT_EQ(horizontalScroll, 0);
        if (c.forced) {
            EXPECT_EQ(scrollSpeed, 1024) << c.stageNumber << "/" << c.frame;
            EXPECT_EQ(farScrollSpeed, 512);
            EXPECT_EQ(driftSpeed, 682);
        } else {
            EXPECT_EQ(scrollSpeed, 77) << c.stageNumber << "/" << c.frame;
            EXPECT_EQ(farScrollSpeed, 33);
            EXPECT_EQ(driftSpeed, 11);
        }
    }
}

// Tile code 10000 stops all three speeds for every row y tried, including rows above and below the
// field. Codes 0 and 3 leave scrollSpeed alone.
TEST_F(DrawFieldTest, StopTileZeroesTheSpeedsWhereverItsRowLies) {
    for (int32_t y : {0, 400, -300, 900}) {
        scrollSpeed = farScrollSpeed = driftSpeed = 1024;
        DrawTileRow(10000, y);
        EXPECT_EQ(scrollSpeed, 0);
        EXPECT_EQ(farScrollSpeed, 0);
        EXPECT_EQ(driftSpeed, 0);
    }
    scrollSpeed = 1024;
    DrawTileRow(0, 0);
    DrawTileRow(3, 0);
    EXPECT_EQ(scrollSpeed, 1024);
}

// A shot whose animation frame is 0 goes to 1 on its first draw when it is new, flying or hit.
// Area and free shots stay at 0, and so does any shot while warpFrames is set.
TEST_F(DrawFieldTest, ShotsAreMarkedOnTheirFirstDraw) {
    struct Case {
        int32_t state, type;
        int16_t warp;
        int32_t frameAfter;
    };
    const Case cases[] = {
        {SHOT_STATE_NEW, 1, 0, 1}, {SHOT_STATE_FLYING, 4, 0, 1}, {SHOT_STATE_HIT, 7, 0, 1},
        {SHOT_STATE_AREA, 7, 0, 0},   // area shots keep their own frame
        {SHOT_STATE_FREE, 1, 0, 0},  {SHOT_STATE_FLYING, 1, 3, 0},   // no shots drawn during a warp
    };
    for (const Case& c : cases) {
        shotPool.shotState[0] = c.state;
        shotPool.shotType[0] = c.type;
        shotPool.shotAnimFrame[0] = 0;
        warpFrames = c.warp;
        DrawFrame();
        EXPECT_EQ(shotPool.shotAnimFrame[0], c.frameAfter) << "state " << c.state << " warp " << c.warp;
    }
    // A frame that is already past 0 is not touched, so only the first draw marks a shot.
    shotPool.shotState[0] = SHOT_STATE_FLYING;
    shotPool.shotAnimFrame[0] = 3;
    warpFrames = 0;
    DrawFrame();
    EXPECT_EQ(shotPool.shotAnimFrame[0], 3);
}

// partFrame[0] holds the swing position and partFrame[1] its step. The expected list rises from 0
// to 4, then falls back and turns again at 0.
TEST_F(DrawFieldTest, NearBulletMarkerSwingsZeroToFourAndTurns) {
    Player()->x = Player()->y = 0;
    Player()->partFrame[0] = 0;
    Player()->partFrame[1] = 0;   // a step of 0 becomes +1 at once
    Player()->partAngle[0] = 1016;
    nearestBulletDistance = 40;    // level 80: every frame
    const int32_t expected[] = {0, 1, 2, 3, 4, 3, 2, 1, 0, 1};
    for (int32_t f = 0; f < 10; f++) {
        stageFrame = 1001 + f;
        DrawFrame();
        EXPECT_EQ(Player()->partFrame[0], expected[f]) << "frame " << f;
    }
    // The angle gains 16 on each of the 10 frames and wraps at 1024: 1016 + 160 = 1176, which
    // gives 152.
    EXPECT_EQ(Player()->partAngle[0], (1016 + 16 * 10) % 1024);

    // level 60 steps on even stage frames only; the angle still turns every frame
    nearestBulletDistance = 60;
    // With a step of 1 at position 2, the odd frame 2001 leaves the swing where it is and the even
    // frame 2002 moves it to 3.
    Player()->partFrame[0] = 2;
    Player()->partFrame[1] = 1;
    stageFrame = 2001;
    DrawFrame();
    EXPECT_EQ(Player()->partFrame[0], 2);
    stageFrame = 2002;
    DrawFrame();
    EXPECT_EQ(Player()->partFrame[0], 3);

    // far from every bullet, or waiting to respawn: the marker stands still
    nearestBulletDistance = 500;
    // With the nearest bullet 500 px away, the angle holds too, not only the swing.
    int32_t angle = Player()->partAngle[0];
    DrawFrame();
    EXPECT_EQ(Player()->partAngle[0], angle);
}

TEST_F(DrawFieldTest, MarkerGrowsWithItsFrame) {
    dangerMarkerSprites[4] = SolidPicture(20, 20, {0, 250, 0, 255});
    Player()->x = Player()->y = 0;
    Player()->partFrame[0] = 4;
    Player()->partFrame[1] = 1;   // the swing turns back without moving this frame
    Player()->partAngle[0] = 1008;   // upright after this frame's turn
    nearestBulletDistance = 60;
    stageFrame = 1001;
    DrawFrame();
    // scale 1.4: 28 px across
    EXPECT_EQ(Pixel(240 + 12, 240), (Rgb{0, 250, 0}));
    EXPECT_EQ(Pixel(240 + 16, 240), kBlack);
}

// A pending spark count is used up by one draw and leaves particles behind. The unchanged count
// after a second draw shows it does not fire again.
TEST_F(DrawFieldTest, FinishedWarpLeavesItsSparkOnce) {
    warpSparkPending = 12;
    warpSparkX = 10 * 1024;
    warpSparkY = 20 * 1024;
    DrawFrame();
    EXPECT_EQ(warpSparkPending, 0);
    int32_t sparks = 0;
    for (GameObject* node = particleList.first; node; node = node->next) sparks++;
    EXPECT_GT(sparks, 0);
    DrawFrame();
    int32_t after = 0;
    for (GameObject* node = particleList.first; node; node = node->next) after++;
    EXPECT_EQ(after, sparks);
}

// With clearTally at 251, the draw must leave the flash, scroll, speed, spark and shot state
// unchanged and paint nothing on the field.
TEST_F(DrawFieldTest, TallyScreenFramesLeaveThePlayStateAlone) {
    clearTally = 251;
    whiteFlash = 100;
    horizontalScroll = 5;
    scrollSpeed = 3;
    warpSparkPending = 4;
    shotPool.shotState[0] = SHOT_STATE_FLYING;
    DrawFrame();
    EXPECT_EQ(whiteFlash, 100);
    EXPECT_EQ(horizontalScroll, 5);
    EXPECT_EQ(scrollSpeed, 3);
    EXPECT_EQ(warpSparkPending, 4);
    EXPECT_EQ(shotPool.shotAnimFrame[0], 0);
    EXPECT_EQ(Pixel(240, 240), kBlack);
}

// Kinds -1, 40 and 1000 are put in every list, with picture fields set to the same out-of-row
// values. The second draw also runs the overlay at fade 300 after ForgetPictures zeroed
// overlayPicture. The centre must stay black after both.
TEST_F(DrawFieldTest, KindsWithoutAPictureRowDrawNothing) {
    for (int32_t kind : {-1, 40, 1000}) {
        Add(&bossList, kind, 0, 0)->partSprite[0] = kind;
        Add(&enemyList, kind, 0, 0);
        Add(&stageObjectList, kind, 0, 0);
        Add(&bulletListA, kind, 0, 0)->hitClass = 100;
        Add(&particleList, kind, 0, 0);
        Add(&sparkList, kind, 0, 0);
        Add(&sceneryList, kind, 0, 0);
        Add(&itemList, kind, 0, 0)->animFrame = kind;
    }
    DrawFrame();
    overlayFade = 300;
    DrawFrame();
    EXPECT_EQ(Pixel(240, 240), kBlack);
}
