#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/io/end_frame.h"
#include "core/io/statdump.h"
#include "core/player/player.h"
#include "core/player/shot_pool.h"
#include "core/player/shots.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/spawn.h"
#include "game/main_loop.h"
#include "platform/random.h"
#include "tests/platform/headless_kit.h"
#include "tests/tools/mkdata_fixture.h"

namespace {

void StartStageOne()
{
    BuildFamilyManagers();
    StartNewGame();
    stage = 1;
    playMode = PLAY_MODE_NORMAL;
    BeginStagePass();
    SetUpStage();
    PlaceStageStart();
}

struct LoopFrameTest : ::testing::Test {
    StandInGameFolder gameFolder;
    void SetUp() override { StartStageOne(); }
    void TearDown() override
    {
        stage = 0;
        ClearList(&stageObjectList);
    }
};

// Each family shows itself through a record it walks: a boss of a kind no stage handles is
// removed, an enemy of a kind stage 1 does not know and a bullet on each list are culled far
// below the field, as is a stage object, a blast ring ages, and the talk window is put away
// while no scene runs.
struct FamilyMarks {
    GameObject *enemy, *shell;
};

FamilyMarks PlaceFamilyMarks()
{
    for (ObjectList* list : {&bossList, &enemyList, &bulletListA, &bulletListB, &stageObjectList, &shellList})
        ClearList(list);
    const int32_t farBelow = 2000 * 1024;
    SpawnBossObject(13, &bossList, 0, 0, 256);
    SpawnEnemy(29, &enemyList, 0, farBelow, 256);
    for (ObjectList* bullets : {&bulletListA, &bulletListB}) {
        FireEnemyBullet(bullets, bullets, 0, 0, 8, 256, 1, 0);
        EXPECT_NE(bullets->first, nullptr);
        if (bullets->first) bullets->first->y = farBelow;
    }
    SpawnStageObject(0, &stageObjectList, 0, farBelow, 256);
    SpawnShellObject(&shellList, 0, 0, 0, 0, 2, 0);
    talkSceneOne = talkSceneTwo = 0;
    talkLineTimer = 7;
    return {enemyList.first, shellList.first};
}

bool Culled(const ObjectList& list) { return list.first == nullptr || list.first->state == OBJ_STATE_REMOVE; }

// The families that ran over the marks, in frame order.
std::string FamiliesRun(const FamilyMarks& marks)
{
    std::string ran;
    auto note = [&ran](bool did, const char* name) {
        if (did) ran += std::string(ran.empty() ? "" : " ") + name;
    };
    note(talkLineTimer == 0, "dialogue");
    note(bossList.first == nullptr, "bosses");
    note(marks.enemy->state == OBJ_STATE_REMOVE, "enemies");
    note(Culled(bulletListA), "bulletsA");
    note(Culled(bulletListB), "bulletsB");
    note(stageObjectList.first == nullptr, "stageObjects");
    note(marks.shell->age != 0, "shells");
    return ran;
}

const char* const kEveryFamily = "dialogue bosses enemies bulletsA bulletsB stageObjects shells";

TEST_F(LoopFrameTest, UpdateOrderForNormalWarpAndTallyFrames)
{
    struct Case {
        const char* name;
        int16_t warp;
        int32_t tally, stageNumber;
        bool playerSteps;
        bool sceneryFalls;
    };
    const Case cases[] = {
        {"normal", 0, 0, 1, true, true},
        {"last stage", 0, 0, 6, true, false},   // no scenery update on stage 6
        {"early tally", 0, 250, 1, true, true},
        {"warp", 5, 0, 1, true, false},
        {"warp in early tally", 5, 250, 1, true, false},
        {"tally screen", 0, 251, 1, false, false},
        {"warp on tally screen", 5, 251, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warpFrames = c.warp;
        clearTally = c.tally;
        stage = c.stageNumber;
        nearestBulletDistance = 3;
        ClearList(&sceneryList);
        GameObject* scenery = SpawnPlainObject(&sceneryList, 0, 0, 101);
        const FamilyMarks marks = PlaceFamilyMarks();
        int32_t clock = frameClock;
        UpdateWorld();
        const bool familiesRun = c.warp == 0 && c.playerSteps;
        EXPECT_EQ(FamiliesRun(marks), familiesRun ? kEveryFamily : "");
        EXPECT_EQ(frameClock - clock, c.playerSteps ? 1 : 0);
        EXPECT_EQ(scenery->y, c.sceneryFalls ? 1024 : 0);
        EXPECT_EQ(nearestBulletDistance, 640);
    }
    for (ObjectList* list : {&bossList, &enemyList, &bulletListA, &bulletListB, &shellList}) ClearList(list);
}

// A normal frame runs every real update (player, shots, particles, items, sparks, scenery) and
// every family, each shown by one record it moves; the blast ring ages once, so no family runs
// twice.
struct RealUpdateMarks {
    int32_t clock;
    GameObject *particle, *item, *spark, *scenery;
};

std::string RealUpdatesRun(const RealUpdateMarks& marks)
{
    std::string done;
    auto note = [&done](bool ran, const char* name) {
        if (ran) done += std::string(done.empty() ? "" : " ") + name;
    };
    note(frameClock != marks.clock, "player");
    note(shotPool.shotAnimTick[50] != 0, "shots");
    note(marks.particle->animTick != 0, "particles");
    note(marks.item->age != 0, "items");
    note(marks.spark->age != 0, "sparks");
    note(marks.scenery->age != 0, "scenery");
    return done;
}

TEST_F(LoopFrameTest, ANormalFrameRunsEveryUpdateOnce)
{
    RealUpdateMarks marks;
    marks.clock = frameClock;
    shotPool.shotState[50] = SHOT_STATE_HIT;
    marks.particle = SpawnPlainObject(&particleList, 0, 0, 0);
    marks.particle->state = OBJ_STATE_ACTIVE;
    marks.item = SpawnPlainObject(&itemList, 0, -100 * 1024, 0);
    marks.item->state = OBJ_STATE_ACTIVE;
    marks.spark = SpawnPlainObject(&sparkList, 0, 0, 2);
    marks.scenery = SpawnPlainObject(&sceneryList, 0, 0, 101);
    const FamilyMarks families = PlaceFamilyMarks();
    UpdateWorld();
    EXPECT_EQ(RealUpdatesRun(marks), "player shots particles items sparks scenery");
    EXPECT_EQ(FamiliesRun(families), kEveryFamily);
    EXPECT_EQ(families.shell->age, 1);
    for (ObjectList* list : {&bossList, &enemyList, &bulletListA, &bulletListB, &shellList}) ClearList(list);
    ResetShotPool();
}

// What one real update leaves for a later one within the same frame, which holds whatever the
// families do: the shots aim the arms at the rest points the player's step has just set, and the
// sparkle of a shield taken this frame has already aged once.
TEST_F(LoopFrameTest, RealUpdatesFeedTheOnesAfterThem)
{
    leftArmRestX = rightArmRestX = 12345;   // left over from another frame
    shields = 2;
    DropItem(&itemList, Player()->x, Player()->y, 0);
    UpdateWorld();
    EXPECT_NE(leftArmRestX, 12345);
    EXPECT_EQ(leftArmAimX, leftArmRestX);
    EXPECT_EQ(rightArmAimX, rightArmRestX);
    EXPECT_EQ(shields, 3);
    ASSERT_NE(sparkList.first, nullptr);
    EXPECT_EQ(sparkList.first->age, 1);
    shields = 0;
    ClearList(&sparkList);
}

// The companion, the boss timer and the closing ring move only with the families.
TEST_F(LoopFrameTest, CompanionTimerAndRingStandStillDuringWarpAndTally)
{
    battlePhase = BATTLE_PHASE_BOSS;
    gaugeMax[0] = 100;
    bossesAlive = 1;
    ringX = 0;
    ringY = 0;
    const int32_t startX = companionX, startY = companionY;
    for (int16_t warp : {int16_t{1}, int16_t{0}}) {
        warpFrames = warp;
        clearTally = warp ? 0 : 300;
        UpdateWorld();
        EXPECT_EQ(companionX, startX);
        EXPECT_EQ(companionY, startY);
        EXPECT_EQ(bossTimer, 100000);
        EXPECT_EQ(ringRadius, 0);
    }
    warpFrames = 0;
    clearTally = 0;
    UpdateWorld();
    EXPECT_EQ(bossTimer, 99999);
    EXPECT_EQ(ringRadius, 16);
    // quiet field: toward (player x + 60 px, player y - 60 px), a 32nd of the way, truncated
    EXPECT_EQ(companionX, 60 * 1024 + (0 + 60 * 1024 - 60 * 1024) / 32);
    EXPECT_EQ(companionY, 240 * 1024 + (60 * 1024 - 240 * 1024) / 32);
}

TEST_F(LoopFrameTest, BossTimerCountsOnlyInAFightWithAGauge)
{
    struct Case {
        int32_t phase, gauge0, gauge1, tally, alive, timer, expected;
    };
    const Case cases[] = {
        {9, 100, 0, 0, 1, 50, 49},   {1, 0, 5, 0, 1, 50, 49},  {8, 1, 0, 0, 2, 0, 0},   // floor 0
        {10, 100, 0, 0, 1, 50, 50},  {0, 100, 0, 0, 1, 50, 50}, {9, 0, 0, 0, 1, 50, 50},
        {9, 100, 0, 1, 1, 50, 50},   {9, 100, 0, 0, 0, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "phase " << c.phase << " timer " << c.timer);
        battlePhase = c.phase;
        gaugeMax[0] = c.gauge0;
        gaugeMax[1] = c.gauge1;
        clearTally = c.tally;
        bossesAlive = static_cast<int16_t>(c.alive);
        bossTimer = c.timer;
        UpdateWorld();
        EXPECT_EQ(bossTimer, c.expected);
    }
}

TEST_F(LoopFrameTest, ClosingRingKillsThePlayerInsideItEveryFrame)
{
    // The player stands at screen (240, 360); the ring centre 20 px to its left.
    ringX = 220;
    ringY = 360;
    missCount = 0;
    UpdateWorld();   // radius 16: outside
    EXPECT_EQ(missCount, 0);
    UpdateWorld();   // radius 32: inside
    EXPECT_EQ(missCount, 1);
    EXPECT_EQ(Player()->hitPoints, 0);   // the ring takes every life
    ringRadius = 2000;                   // wherever the dead player went, it is still inside
    UpdateWorld();
    EXPECT_EQ(missCount, 2);
    for (int32_t i = 0; i < 200; ++i) UpdateWorld();
    EXPECT_EQ(ringRadius, 2400);
}

TEST_F(LoopFrameTest, StageClearAdvancesByMode)
{
    struct Case {
        int32_t mode, stageNumber, nextStage, result;
    };
    const Case cases[] = {
        {PLAY_MODE_NORMAL, 1, 2, 0},   {PLAY_MODE_NORMAL, 6, 0, 2},   {PLAY_MODE_REPLAY, 6, 0, 2},
        {PLAY_MODE_PRACTICE, 4, 0, 1}, {PLAY_MODE_DEMO, 2, 3, 0},     {PLAY_MODE_DEMO, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " stage " << c.stageNumber);
        playMode = c.mode;
        stage = c.stageNumber;
        gameResult = 0;
        leaveStage = 0;
        clearTally = 451;
        EXPECT_EQ(AfterFrameTests(), 0);
        EXPECT_EQ(leaveStage, 1);
        EXPECT_EQ(stage, c.nextStage);
        EXPECT_EQ(gameResult, c.result);
        EXPECT_EQ(RunPlayFrame(), 1);   // the loop head ends the stage
    }
    clearTally = 241;
    invincibleTimer = 0;
    leaveStage = 0;
    stage = 1;
    AfterFrameTests();
    EXPECT_EQ(invincibleTimer, 10);
    EXPECT_EQ(leaveStage, 0);
}

// The tests after a frame read the kit's keys, so these run on a headless kit.
struct LoopAfterFrameTest : HeadlessKit {
    StandInGameFolder gameFolder;
    void SetUp() override
    {
        HeadlessKit::SetUp();
        StartStageOne();
    }
    void TearDown() override
    {
        stage = 0;
        windowClosed = 0;
        escapePressed = 0;
        playMode = PLAY_MODE_NORMAL;
        HeadlessKit::TearDown();
    }
    // Holds these keys from the next pump on, and pumps.
    static void Hold(const std::vector<std::string>& keys)
    {
        PresentFrame();
        std::string error;
        ASSERT_TRUE(HarnessAddInput(HarnessPresentedFrames(), keys, &error)) << error;
        ASSERT_EQ(PumpWindowMessages(), 0);
    }
};

TEST_F(LoopAfterFrameTest, EscapeSpaceCloseAndReplayStop)
{
    struct Case {
        const char* name;
        int32_t mode;
        std::vector<std::string> keys;
        int32_t closed, latchBefore;
        int32_t leave;   // 1: the stage pass ends with stage 0
        uint8_t escapeAfter;
        int32_t latchAfter;
    };
    const Case cases[] = {
        {"nothing held", PLAY_MODE_NORMAL, {}, 0, 0, 0, 0, 0},
        {"fire in normal play", PLAY_MODE_NORMAL, {"z"}, 0, 0, 0, 0, 0},
        {"escape is remembered for the end of the game", PLAY_MODE_NORMAL, {"escape"}, 0, 0, 1, 1, 0},
        {"space abandons", PLAY_MODE_PRACTICE, {"space"}, 0, 0, 1, 0, 0},
        {"window closed", PLAY_MODE_NORMAL, {}, 1, 0, 1, 0, 0},
        {"fresh fire stops a replay", PLAY_MODE_REPLAY, {"z"}, 0, 0, 1, 0, 1},
        {"fresh fire stops the demo", PLAY_MODE_DEMO, {"z"}, 0, 0, 1, 0, 1},
        {"fire held since the stop does not", PLAY_MODE_REPLAY, {"z"}, 0, 1, 0, 0, 1},
        {"a release rearms the stop", PLAY_MODE_REPLAY, {"x"}, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(c.keys);
        playMode = c.mode;
        stage = 1;
        leaveStage = 0;
        escapePressed = 0;
        windowClosed = c.closed;
        replayStopLatch = c.latchBefore;
        inputBits = 0x25;   // as the player's step left it
        EXPECT_EQ(AfterFrameTests(), c.leave);
        EXPECT_EQ(leaveStage, c.leave);
        EXPECT_EQ(stage, c.leave ? 0 : 1);
        EXPECT_EQ(escapePressed, c.escapeAfter);
        EXPECT_EQ(replayStopLatch, c.latchAfter);
        EXPECT_EQ(gameResult, 0);
        // the live read decides the stop only: readers of the next frame see the played word
        EXPECT_EQ(inputBits, 0x25);
    }
}

// A first clear draws a costume in normal play only; the statistics line must still match the
// replay of the same game.
TEST_F(LoopAfterFrameTest, StatLineOfAFirstClearMatchesItsReplay)
{
    RunHooks hooks{};
    runHooks = &hooks;
    std::string lines[2];
    uint32_t generators[2];
    const int32_t modes[2] = {PLAY_MODE_NORMAL, PLAY_MODE_REPLAY};
    for (int32_t i = 0; i < 2; ++i) {
        playMode = modes[i];
        difficulty = DIFFICULTY_NORMAL;
        stage = 2;
        leaveStage = 0;
        clearTally = 451;
        bestStageReached[difficulty] = 0;
        wonCostume[0] = -1;
        costumeAvailable[1][0] = 0;
        hooks.playFrames = 0;
        fireLatch = 0;   // the roulette of the first pass leaves its own latch set
        inputBits = 0;
        GameSrand(9);
        EXPECT_EQ(RunPlayFrame(), 0);
        EXPECT_EQ(stage, 3);
        EndStagePass();
        char line[256];
        FormatStatLine(line, sizeof line);
        lines[i] = line;
        generators[i] = GameRandState();
    }
    EXPECT_NE(generators[0], generators[1]);   // the costume draw did happen in normal play
    EXPECT_EQ(lines[0], lines[1]);
    runHooks = nullptr;
    bestStageReached[difficulty] = 0;
    wonCostume[0] = -1;
    costumeAvailable[1][0] = 0;
}

// Headless, each present moves the clock by one frame's 17 ms, so a pacing that measures across
// the clock's wrap adds no wait there; one that does not would wait for most of 2^31 ms.
struct LoopPacingTest : HeadlessKit {
    void Configure() override { HarnessSetClockStart(0x7FFFFFFF - 30); }
};

TEST_F(LoopPacingTest, FramesKeepTheirPaceAcrossTheClockWrap)
{
    ASSERT_EQ(EndFrame(), 0);
    int32_t before = ReadMillisecondClock();
    for (int32_t frame = 1; frame <= 4; ++frame) {
        ASSERT_EQ(EndFrame(), 0);
        uint32_t expected = (static_cast<uint32_t>(before) + 17u * static_cast<uint32_t>(frame)) & 0x7FFFFFFFu;
        EXPECT_EQ(ReadMillisecondClock(), static_cast<int32_t>(expected)) << "frame " << frame;
    }
    EXPECT_LT(ReadMillisecondClock(), before);   // the clock did wrap
}

TEST(LoopClockTest, ElapsedTimeSurvivesTheWrapOfThe31BitClock)
{
    EXPECT_EQ(ClockElapsed(100, 117), 17);
    EXPECT_EQ(ClockElapsed(0x7FFFFFF8, 9), 17);
    EXPECT_EQ(ClockElapsed(0x7FFFFFFF, 0), 1);
    EXPECT_EQ(ClockElapsed(0, 0x7FFFFFFF), 0x7FFFFFFF);
}

}  // namespace
