// The stage script's frame step: the shield-full drip, the scroll clock and layers, and the
// orders that come due, watched through the lists the spawns land in.
#include <gtest/gtest.h>

#include <cstring>

#include "core/draw/scroll_speeds.h"
#include "core/stage/stage_script.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"

namespace {

// Walks the list from first through next, and gives 0 for an empty list.
int32_t Count(const ObjectList& list)
{
    int32_t n = 0;
    for (const GameObject* o = list.first; o; o = o->next) ++n;
    return n;
}

// The scroll position at which entry `index` of `stageNumber` comes due.
int32_t DueAt(int32_t stageNumber, int32_t index) { return stageScript[stageNumber - 1][index].time * 12 - 480; }

// stageNumber is 1-based. Gives the first index in that stage's row with the code, or -1 when none
// has it.
int32_t FirstIndexOfCode(int32_t stageNumber, int32_t code)
{
    for (int32_t i = 0; i < kScriptEntriesPerStage; ++i) {
        if (stageScript[stageNumber - 1][i].code == code) return i;
    }
    return -1;
}

// SetUp resets every global the step reads. The speeds 1024, 512 and 682 are the values that
// SetStageScrollSpeeds forces, so the tests run at the usual rate, and all gates start open.
class StageScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearLists();
        stage = 1;
        stageFrame = 150;
        difficulty = DIFFICULTY_NORMAL;
        battlePhase = BATTLE_PHASE_NONE;
        talkSceneOne = talkSceneTwo = 0;
        shields = 0;
        score = 0;
        extendProgress = 0;
        extendsLeft = 0;
        shieldDripFrame = 0;
        scoreTintRed = scoreTintGreen = scoreTintBlue = 0;
        // The clock starts one pixel behind 0.
        scrollPosition = -1;
        scrollRemainder = 0;
        backgroundScroll = backgroundScrollRemainder = 0;
        farScroll = farScrollRemainder = 0;
        scrollSpeed = 1024;
        farScrollSpeed = 512;
        driftSpeed = 682;
        scriptIndex = 0;
        std::memset(scriptGate, 0, sizeof scriptGate);
    }
    void TearDown() override
    {
        ClearLists();
        stage = 0;
        shields = 0;
        score = 0;
    }
    // These are the three lists that script spawns land in.
    static void ClearLists()
    {
        ClearList(&enemyList);
        ClearList(&bossList);
        ClearList(&stageObjectList);
    }
    // Puts the clock one pixel short of entry `index`, so the next call brings it due.
    static void StandBefore(int32_t index)
    {
        scriptIndex = index;
        // For example, entry 5 of stage 1 has time 54, which is due at 54*12-480 = 168. The clock
        // is set to 167, and one step at speed 1024 brings it to 168.
        scrollPosition = DueAt(stage, index) - 1;
        scrollRemainder = 0;
    }
};

// Speed is in 1/1024 pixel units. 512 leaves -1 with a remainder of 512, and the next 512 carries
// to 0 with nothing left. Then 2148 adds two whole pixels and keeps 100.
TEST_F(StageScriptTest, TheClockStartsOnePixelBehindAndCarriesWholePixels)
{
    scrollSpeed = 512;
    AdvanceStageScript();
    EXPECT_EQ(scrollPosition, -1);
    EXPECT_EQ(scrollRemainder, 512);
    AdvanceStageScript();
    EXPECT_EQ(scrollPosition, 0);
    EXPECT_EQ(scrollRemainder, 0);
    scrollSpeed = 2048 + 100;
    AdvanceStageScript();
    EXPECT_EQ(scrollPosition, 2);
    EXPECT_EQ(scrollRemainder, 100);
}

// The step runs from frame 150 only, and SetStageScrollSpeeds is called after it as in play, so
// the clock first moves on frame 151.
TEST_F(StageScriptTest, StageOneOpensAtFrame210AndMeetsItsMidBossAtFrame1350)
{
    // A stage starts with the speeds at 0; the field pass sets them after each player step.
    scrollSpeed = farScrollSpeed = driftSpeed = 0;
    int32_t firstEnemyFrame = 0;
    int32_t firstBossFrame = 0;
    for (stageFrame = 1; stageFrame <= 1350; ++stageFrame) {
        if (stageFrame >= 150) AdvanceStageScript();
        if (!firstEnemyFrame && enemyList.first) firstEnemyFrame = stageFrame;
        if (!firstBossFrame && bossList.first) firstBossFrame = stageFrame;
        SetStageScrollSpeeds();
    }
    EXPECT_EQ(firstEnemyFrame, 210);
    EXPECT_EQ(firstBossFrame, 1350);
    // Every order of the first section has gone out, the event marker included.
    EXPECT_EQ(scriptIndex, 47);
    EXPECT_EQ(Count(enemyList), 46);
    EXPECT_EQ(bossList.first->kind, 21);
}

TEST_F(StageScriptTest, OrdersOfOneMomentSpawnTogetherInTableOrder)
{
    const int32_t first = 5;  // stage 1: two darts at time 54
    ASSERT_EQ(stageScript[0][first].time, stageScript[0][first + 1].time);
    StandBefore(first);
    AdvanceStageScript();
    ASSERT_EQ(Count(enemyList), 2);
    // The first spawn is entry 5 and the last is entry 6, so same-moment orders append in table
    // order. Positions are scaled by 1024 and param becomes the angle.
    EXPECT_EQ(enemyList.first->x, stageScript[0][first].x * 1024);
    EXPECT_EQ(enemyList.last->x, stageScript[0][first + 1].x * 1024);
    EXPECT_EQ(enemyList.first->y, stageScript[0][first].y * 1024);
    EXPECT_EQ(enemyList.first->angle, stageScript[0][first].param);
    EXPECT_EQ(scriptIndex, first + 2);
}

TEST_F(StageScriptTest, AGatedOrderMetWhileItsGateIsShutIsDroppedForGood)
{
    // Code 5101 is gate 5, checked in scriptGate[4], and sends enemy kind 1 (101 - 100). A
    // non-zero gate counts as shut.
    const int32_t gated = FirstIndexOfCode(1, 5101);
    ASSERT_GE(gated, 0);
    StandBefore(gated);
    scriptGate[4] = 3;
    AdvanceStageScript();
    EXPECT_EQ(enemyList.first, nullptr);
    // The index moves past the shut order anyway, so it is consumed without spawning.
    EXPECT_EQ(scriptIndex, gated + 1);
    // Opening the gate later does not bring it back.
    scriptGate[4] = 0;
    for (int32_t i = 0; i < 5; ++i) AdvanceStageScript();
    EXPECT_EQ(enemyList.first, nullptr);

    // The same order with its gate open, and another gate shut, goes out.
    ClearLists();
    StandBefore(gated);
    // Shutting gate 1 has no effect on a gate-5 order.
    scriptGate[0] = 3;
    AdvanceStageScript();
    ASSERT_NE(enemyList.first, nullptr);
    EXPECT_EQ(enemyList.first->kind, 1);
}

TEST_F(StageScriptTest, AStoppedScrollMovesNothingAndSpawnsNothing)
{
    scrollPosition = DueAt(1, 0);  // entry 0 is due right now
    scrollSpeed = 0;
    // With speed 0 the clock does not reach the next pixel, so even an entry that is already due
    // is not handed out, and no layer moves.
    AdvanceStageScript();
    EXPECT_EQ(enemyList.first, nullptr);
    EXPECT_EQ(scriptIndex, 0);
    EXPECT_EQ(backgroundScroll, 0);
    EXPECT_EQ(backgroundScrollRemainder, 0);
    EXPECT_EQ(farScrollRemainder, 0);
}

TEST_F(StageScriptTest, DuringATalkTheClockStandsWhileTheLayersMove)
{
    for (uint8_t* talk : {&talkSceneOne, &talkSceneTwo}) {
        // SetUp runs again so that each talk flag starts from a fresh state.
        SetUp();
        StandBefore(0);
        *talk = 1;
        const int32_t clock = scrollPosition;
        // Eight steps move the background 4096/1024 = 4 pixels and the far layer 5120/1024 = 5
        // pixels, with no remainder.
        for (int32_t i = 0; i < 8; ++i) AdvanceStageScript();
        EXPECT_EQ(scrollPosition, clock);
        EXPECT_EQ(scrollRemainder, 0);
        EXPECT_EQ(enemyList.first, nullptr);
        EXPECT_EQ(backgroundScroll, 4);  // 8 x 512
        EXPECT_EQ(farScroll, 5);         // 8 x 640
        EXPECT_EQ(farScrollRemainder, 0);
        *talk = 0;
    }
}

TEST_F(StageScriptTest, FullShieldsPayEveryFrameAndCycleTheScoreTint)
{
    shields = 3;
    struct Case {
        int32_t frame;
        int16_t r, g, b;
    };
    const Case cases[] = {{160, 255, 255, 255}, {164, 255, 255, 255}, {165, 0, 255, 255}, {168, 0, 255, 255},
                          {169, 255, 0, 255},   {172, 255, 0, 255},   {173, 255, 255, 0}, {175, 255, 255, 0}};
    int32_t paid = 0;
    for (const Case& c : cases) {
        stageFrame = c.frame;
        AdvanceStageScript();
        paid += difficultyTable[difficulty].shieldFullScorePerFrame;
        EXPECT_EQ(score, paid) << "frame " << c.frame;
        EXPECT_EQ(scoreTintRed, c.r) << "frame " << c.frame;
        EXPECT_EQ(scoreTintGreen, c.g) << "frame " << c.frame;
        EXPECT_EQ(scoreTintBlue, c.b) << "frame " << c.frame;
    }
    // The drip also pays while the scroll stands still.
    scrollSpeed = 0;
    AdvanceStageScript();
    // 80 is the normal difficulty's per-frame amount, paid even though the scroll stands still.
    EXPECT_EQ(score, paid + 80);
}

TEST_F(StageScriptTest, TheShieldIndicatorStepsEveryFourthFrameAndWraps)
{
    shields = 3;
    // Frame 203 leaves the indicator at 15, and frame 204, a multiple of 4, wraps it to 0, so it
    // counts from 0 to 15.
    shieldDripFrame = 15;
    stageFrame = 203;
    AdvanceStageScript();
    EXPECT_EQ(shieldDripFrame, 15);
    stageFrame = 204;
    AdvanceStageScript();
    EXPECT_EQ(shieldDripFrame, 0);
}

TEST_F(StageScriptTest, NoDripInFightsTalksOrWithoutFullShields)
{
    struct Case {
        int32_t phase;
        uint8_t talk;
        int32_t shieldCount;
    };
    // The cases cover a boss fight, an extra fight, a running talk, and two shields outside any
    // fight.
    const Case cases[] = {{BATTLE_PHASE_BOSS, 0, 3}, {BATTLE_PHASE_EXTRA, 0, 3}, {BATTLE_PHASE_NONE, 1, 3},
                          {BATTLE_PHASE_NONE, 0, 2}};
    for (const Case& c : cases) {
        battlePhase = c.phase;
        talkSceneOne = c.talk;
        shields = c.shieldCount;
        stageFrame = 172;  // a magenta frame, were the drip running
        shieldDripFrame = 3;
        score = 0;
        AdvanceStageScript();
        EXPECT_EQ(score, 0);
        EXPECT_EQ(shieldDripFrame, 3);
        // SetUp left the tints at 0, so white here shows that the step resets the tint even when
        // the drip does not run.
        EXPECT_EQ(scoreTintRed, 255);
        EXPECT_EQ(scoreTintGreen, 255);
        EXPECT_EQ(scoreTintBlue, 255);
    }
}

TEST_F(StageScriptTest, AfterTheMidBossJumpTheSecondSectionFollows60PixelsLater)
{
    scriptIndex = 47;
    scrollPosition = 120000;
    // Entry 47 has time 10045, which is due at 10045*12-480 = 120060. From 120000 at one pixel per
    // step, 59 steps reach 120059 and the 60th reaches it.
    for (int32_t i = 0; i < 59; ++i) AdvanceStageScript();
    EXPECT_EQ(enemyList.first, nullptr);
    AdvanceStageScript();
    ASSERT_NE(enemyList.first, nullptr);
    EXPECT_EQ(scriptIndex, 48);

    // An order whose moment was jumped over holds up all that follow it.
    ClearLists();
    scriptIndex = 10;
    scrollPosition = 120000;
    // Three hundred steps carry the clock past 120060, yet index 10 still blocks entry 47, so the
    // table is read strictly in order.
    for (int32_t i = 0; i < 300; ++i) AdvanceStageScript();
    EXPECT_EQ(enemyList.first, nullptr);
    EXPECT_EQ(scriptIndex, 10);
}

TEST_F(StageScriptTest, NeverReadsPastTheLastEntryOfAStage)
{
    // The last stage's row ends the whole table: nothing beyond it may be read.
    stage = 6;
    // The index is already at the row's end, so the step must check the bound before it reads an
    // entry.
    scriptIndex = kScriptEntriesPerStage;
    scrollPosition = 0;
    AdvanceStageScript();
    EXPECT_EQ(scriptIndex, kScriptEntriesPerStage);
    EXPECT_EQ(enemyList.first, nullptr);
}

TEST_F(StageScriptTest, TheGameOverFrameScrollsButReadsNoScript)
{
    // Losing the last life sets the stage to 0 in the same player step that runs the script.
    StandBefore(0);
    stage = 0;
    AdvanceStageScript();
    // The clock still advances one pixel and the background gains 512, but stage 0 means no entry
    // is read.
    EXPECT_EQ(scrollPosition, DueAt(1, 0));
    EXPECT_EQ(backgroundScrollRemainder, 512);
    EXPECT_EQ(enemyList.first, nullptr);
    EXPECT_EQ(bossList.first, nullptr);
}

TEST_F(StageScriptTest, TheFieldPassForcesTheSpeedsByStage)
{
    struct Case {
        int32_t stageNumber, frame;
        bool forced;
    };
    // Stages 1, 3 and 6 are forced even at frame 5000, and stage 4 at 151. Stages 2 and 5 are
    // forced at 150 and 1 but left at 0 on 151, and stage 0 never is.
    const Case cases[] = {{1, 5000, true},  {3, 5000, true},  {4, 151, true},   {6, 5000, true}, {2, 150, true},
                          {2, 151, false},  {5, 1, true},     {5, 151, false},  {0, 1, false}};
    for (const Case& c : cases) {
        stage = c.stageNumber;
        stageFrame = c.frame;
        scrollSpeed = farScrollSpeed = driftSpeed = 0;
        SetStageScrollSpeeds();
        EXPECT_EQ(scrollSpeed, c.forced ? 1024 : 0) << "stage " << c.stageNumber << " frame " << c.frame;
        EXPECT_EQ(farScrollSpeed, c.forced ? 512 : 0);
        EXPECT_EQ(driftSpeed, c.forced ? 682 : 0);
    }
}

TEST_F(StageScriptTest, BackgroundRowsPastTheLoopBoundRepeatRows20To23)
{
    for (int32_t s = 1; s <= 6; ++s) {
        stage = s;
        for (int32_t row = 0; row < 24; ++row) EXPECT_EQ(BackgroundTileAt(row), backgroundMap[s - 1][row]);
        for (int32_t row = 24; row < 2000; ++row) {
            // Rows past 23 cycle through 20 to 23. For example, row 24 gives row 20 and row 30
            // gives 20 + 10%4 = 22, so row 24's value of 10000 in the map is never returned.
            ASSERT_EQ(BackgroundTileAt(row), backgroundMap[s - 1][20 + (row - 20) % 4]) << "stage " << s;
        }
    }
}

}  // namespace
