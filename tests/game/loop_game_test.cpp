/*
 * Tests the game loop's costume unlocks, what each way of ending a game saves and shows, and that
 * a second game starts from the same state as the first. The costume tests reset the global unlock
 * tables before each case and reseed the game generator, so the drawn id can be predicted from the
 * first value the generator yields. The end-of-game tests run inside a temporary folder and judge
 * what was saved by which option files appear. The two-game tests compare a digest of the world,
 * plus the generator state, taken at a game's first frame before and after scribbling over the
 * game's globals.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/io/statdump.h"
#include "core/player/shot_pool.h"
#include "core/player/shots.h"
#include "core/stage/stage_script.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "game/main_loop.h"
#include "platform/random.h"
#include "tests/frontend/headless_screen.h"
#include "tests/tools/mkdata_fixture.h"

namespace {

// ---- costume unlock ---------------------------------------------------------------------------

struct LoopCostumeTest : ::testing::Test {
    // Row 0 of costumeAvailable (ids 0 to 3) is marked taken, so every draw below picks from id 4
    // up; best stages and both won slots are cleared so each case starts from one baseline.
    void SetUp() override
    {
        std::memset(costumeAvailable, 0, sizeof costumeAvailable);
        for (uint8_t& column : costumeAvailable[0]) column = 1;
        std::memset(bestStageReached, 0, sizeof bestStageReached);
        wonCostume[0] = wonCostume[1] = -1;
        playMode = PLAY_MODE_NORMAL;
    }
    // Reusing SetUp leaves the shared tables at the baseline for whatever test runs next.
    void TearDown() override { SetUp(); }
    // Returns the first value the generator yields after this seed, the same value UnlockCostume
    // is expected to consume.
    static int32_t FirstDraw(uint32_t seed)
    {
        GameSrand(seed);
        return GameRand();
    }
    // An id lives at row id / 4, column id % 4; id 9, for example, is costumeAvailable[2][1].
    static void Take(int32_t id) { costumeAvailable[id / 4][id % 4] = 1; }
};

TEST_F(LoopCostumeTest, DrawPicksTheFirstFreeIdFromTheDrawnOneAndWraps)
{
    struct Case {
        int32_t difficultyLevel;
        std::vector<int32_t> taken;   // besides row 0
        int32_t low, count;
        int32_t expected;             // -1: nothing left
    };
    const int32_t seed = 77;
    const int32_t draw = FirstDraw(seed);
    // Normal difficulties draw among the 12 ids from 4 up and insane among the 4 from 16 up; a
    // draw of 30 would give 30 % 12 + 4 = 10 and 30 % 4 + 16 = 18.
    const int32_t normalId = draw % 12 + 4;
    const int32_t insaneId = draw % 4 + 16;
    std::vector<int32_t> allNormal, allButFour, allInsane;
    for (int32_t id = 4; id < 16; ++id) allNormal.push_back(id);
    for (int32_t id = 5; id < 16; ++id) allButFour.push_back(id);
    for (int32_t id = 16; id < 20; ++id) allInsane.push_back(id);
    std::vector<int32_t> insaneAllButOne;
    // Only the id three past the drawn one (mod 4) stays free, so the scan must pass every other
    // insane id and wrap; a drawn 18 leaves 17 free and scans 18, 19, 16, 17.
    for (int32_t id : allInsane) if (id != 16 + (insaneId - 16 + 3) % 4) insaneAllButOne.push_back(id);
    const Case cases[] = {
        {DIFFICULTY_EASY, {}, 4, 12, normalId},
        {DIFFICULTY_HARD, {normalId}, 4, 12, normalId == 15 ? 4 : normalId + 1},
        {DIFFICULTY_NORMAL, allButFour, 4, 12, 4},   // scans up and wraps from 16 to 4
        {DIFFICULTY_NORMAL, allNormal, 4, 12, -1},
        {DIFFICULTY_INSANE, {}, 16, 4, insaneId},
        {DIFFICULTY_INSANE, insaneAllButOne, 16, 4, 16 + (insaneId - 16 + 3) % 4},
        {DIFFICULTY_INSANE, allInsane, 16, 4, -1},
        {DIFFICULTY_INSANE, allNormal, 16, 4, insaneId},   // the lower rows do not matter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficultyLevel << " expected " << c.expected);
        // Clears the ids taken and the winner left by the previous case.
        SetUp();
        for (int32_t id : c.taken) Take(id);
        difficulty = c.difficultyLevel;
        GameSrand(seed);
        UnlockCostume(0);
        EXPECT_EQ(wonCostume[0], c.expected);
        EXPECT_EQ(wonCostume[1], -1);
        if (c.expected >= 0) {
            EXPECT_EQ(costumeAvailable[c.expected / 4][c.expected % 4], 1);
        }
        // exactly one draw, whether or not a costume was free
        GameSrand(seed);
        // One hand-made draw from the same seed gives the state UnlockCostume(1) must leave, even
        // when every id is taken and it records -1.
        GameRand();
        uint32_t afterOne = GameRandState();
        GameSrand(seed);
        UnlockCostume(1);
        EXPECT_EQ(GameRandState(), afterOne);
    }
}

TEST_F(LoopCostumeTest, OnlyAFirstClearOfStageTwoFourOrSixInNormalPlayUnlocks)
{
    struct Case {
        int32_t mode, newStage, best;
        int32_t draws, bestAfter;
    };
    // newStage is the stage just reached and draws the generator draws expected: normal play draws
    // once per first clear of stage 2, 4 or 6 (reaching 3, 5 or 7 beyond the best), raises the
    // best to the new stage but never lowers it, and other modes neither draw nor touch the best.
    const Case cases[] = {
        {PLAY_MODE_NORMAL, 3, 0, 1, 3},   {PLAY_MODE_NORMAL, 5, 3, 1, 5},   {PLAY_MODE_NORMAL, 7, 6, 2, 7},
        {PLAY_MODE_NORMAL, 2, 0, 0, 2},   {PLAY_MODE_NORMAL, 4, 3, 0, 4},   {PLAY_MODE_NORMAL, 3, 3, 0, 3},
        {PLAY_MODE_NORMAL, 3, 7, 0, 7},   {PLAY_MODE_REPLAY, 3, 0, 0, 0},   {PLAY_MODE_PRACTICE, 7, 0, 0, 0},
        {PLAY_MODE_DEMO, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " stage " << c.newStage << " best " << c.best);
        SetUp();
        playMode = c.mode;
        difficulty = DIFFICULTY_EASY;
        stage = c.newStage;
        bestStageReached[difficulty] = static_cast<int16_t>(c.best);
        GameSrand(5);
        UnlockStageCostumes();
        // Replaying exactly c.draws draws from the same seed must land on this state, which pins
        // the number of draws and not only whether one happened.
        uint32_t after = GameRandState();
        GameSrand(5);
        for (int32_t i = 0; i < c.draws; ++i) GameRand();
        EXPECT_EQ(after, GameRandState());
        EXPECT_EQ(bestStageReached[difficulty], c.bestAfter);
        // The first draw fills slot 0 and a second fills slot 1.
        EXPECT_EQ(wonCostume[0] >= 0, c.draws >= 1);
        EXPECT_EQ(wonCostume[1] >= 0, c.draws >= 2);
    }
    stage = 0;
}

// ---- end of a game ----------------------------------------------------------------------------

// Runs in a scratch game folder holding an empty Option folder, so the option files show what was
// saved.
struct LoopEndGameTest : ::testing::Test {
    // home is restored before the scratch folder is deleted.
    std::filesystem::path home, scratch;
    void SetUp() override
    {
        home = std::filesystem::current_path();
        // mkdtemp rewrites the XXXXXX in place, which is why it is handed the string's own mutable
        // buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "orvante-endgame-XXXXXX").string();
        scratch = mkdtemp(pattern.data());
        LinkStandInData(scratch);
        // Working inside the scratch folder makes the relative Option/ paths below resolve there.
        std::filesystem::current_path(scratch);
    }
    void TearDown() override
    {
        std::filesystem::current_path(home);
        std::filesystem::remove_all(scratch);
        escapePressed = 0;
        windowClosed = 0;
        highScore[DIFFICULTY_NORMAL] = 0;
    }
    // Lists in fixed order, each followed by a space, which of the three option files exist,
    // matching the case strings.
    static std::string Saved()
    {
        std::string saved;
        for (const char* name : {"score_normal", "avable1", "avaget"})
            if (std::filesystem::exists(std::string("Option/") + name + ".dat")) saved += std::string(name) + " ";
        return saved;
    }
};

TEST_F(LoopEndGameTest, WhatEachEndingSavesAndShows)
{
    // The results screen shows itself through the frames it presents: in normal play until the
    // choice (fire, scripted just after the choice appears), otherwise 320. A full clear in normal
    // play, with its ending scenes, is tested with the staff roll.
    enum { NO_RESULTS = 0, RESULTS_CHOSEN = 1, RESULTS_TIMED = 320 };
    struct Case {
        const char* name;
        // result is the gameResult EndGame sees; shutDown is what EndGame returns, 1 only for
        // escape and a closed window.
        int32_t mode, result, escape, closed, score, high;
        const char* saved;
        int32_t results;
        int32_t shutDown;
    };
    const Case cases[] = {
        {"escape", PLAY_MODE_NORMAL, 1, 1, 0, 500, 100, "", NO_RESULTS, 1},
        {"window closed", PLAY_MODE_NORMAL, 2, 0, 1, 500, 100, "", NO_RESULTS, 1},
        {"space abandons", PLAY_MODE_NORMAL, 0, 0, 0, 500, 100, "avable1 avaget ", NO_RESULTS, 0},
        {"game over, new high", PLAY_MODE_NORMAL, 1, 0, 0, 500, 100, "score_normal avable1 avaget ",
         RESULTS_CHOSEN, 0},
        {"game over, no high", PLAY_MODE_NORMAL, 1, 0, 0, 100, 100, "avable1 avaget ", RESULTS_CHOSEN, 0},
        {"replay cleared", PLAY_MODE_REPLAY, 2, 0, 0, 500, 100, "avaget ", RESULTS_TIMED, 0},
        {"practice over", PLAY_MODE_PRACTICE, 1, 0, 0, 500, 100, "avaget ", RESULTS_TIMED, 0},
        {"demo stopped", PLAY_MODE_DEMO, 0, 0, 0, 500, 100, "avaget ", NO_RESULTS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fire is held from script frame 170 and released at 172, so a results choice taken then
        // shows as between 160 and 180 presented frames.
        HeadlessScreen kit("170 z\n172\n");
        // The Option folder is emptied per case so Saved reports only this case's writes.
        std::filesystem::remove_all("Option");
        std::filesystem::create_directory("Option");
        playMode = c.mode;
        gameResult = c.result;
        escapePressed = static_cast<uint8_t>(c.escape);
        windowClosed = c.closed;
        difficulty = DIFFICULTY_NORMAL;
        score = c.score;
        highScore[difficulty] = c.high;
        EXPECT_EQ(EndGame(), c.shutDown);
        EXPECT_EQ(Saved(), c.saved);
        if (c.results == RESULTS_CHOSEN) {
            EXPECT_GT(HarnessPresentedFrames(), 160);
            EXPECT_LT(HarnessPresentedFrames(), 180);
        } else {
            EXPECT_EQ(HarnessPresentedFrames(), c.results);
        }
        // The high score takes the score exactly when score_normal was written, which the saved
        // string shows by starting with "score".
        EXPECT_EQ(highScore[difficulty], std::string(c.saved).find("score") == 0 ? c.score : c.high);
    }
}

// ---- two games in one run ---------------------------------------------------------------------

// Everything a game's first frame can read: the world as the digest sees it, and the generator.
std::pair<uint64_t, uint32_t> GameStartState() { return {WorldDigest(), GameRandState()}; }

void StartGameToFirstFrame()
{
    // Seeding first makes both games start from the same generator state, which GameStartState
    // compares.
    GameSrand(1);
    StartNewGame();
    stage = 1;
    BeginStagePass();
    SetUpStage();
    PlaceStageStart();
}

// Scribbles over everything a game changes, as a long first game would leave it.
void PlayAMessyGame()
{
    GameObject* player = Player();
    // Fills the player record's bytes from x up to, but not including, serial with 0x5A.
    std::memset(static_cast<void*>(&player->x), 0x5A, offsetof(GameObject, serial) - offsetof(GameObject, x));
    score = 1234; extendProgress = 99; extendsLeft = 0; rank = 13; shields = 2; extendBannerY = 482;
    respawnTimer = 7; invincibleTimer = 250; reentryTimer = 3; warpFrames = 9; warpEnergy = 12;
    mountWeapon[1] = 9; armWeaponHistory[1][9] = 4; leftArmX = rightArmY = 77;
    leftArmAimX = 5000; leftArmAimY = -300; rightArmAimX = 99; rightArmAimY = 1; warpLatch = 1;
    mountCooldown[2] = 4; burstStep[1] = 3; fireLevel = 12; warpSparkPending = 15; warpSparkX = 4;
    companionX = -8; companionY = 9; nearestBulletDistance = 10; stageFrame = 4000; frameClock = 4100;
    scrollPosition = 5000; scrollSpeed = 800; farScrollSpeed = 40; driftSpeed = 600; backgroundScroll = 300;
    farScroll = 30; scriptIndex = 88; scriptGate[3] = 5; largeEnemyCount = 2; scoreTintRed = 10;
    talkSceneOne = 1; fieldQuiet = 0; battlePhase = 1; bossesAlive = 1; bossTimer = 5; bossTimerStart = 3000;
    gaugeMax[0] = 500; gaugeValue[1] = 3; killAllTimer = 3; cancelBulletsTimer = 3; bossSignalB = 4;
    bounceWallLeft = 0; ringX = 200; ringRadius = 400; bannerOffset = 0; whiteFlash = 80; overlayFade = 20;
    clearTally = 460; gameResult = 2; replayIndex = 30000; leaveStage = 1; replayStopLatch = 1;
    escapePressed = 0; gameAborted = 0; scrollRemainder = 1000; backgroundScrollRemainder = 7;
    farScrollRemainder = 3;
    // A stray enemy on its list and one extra draw: a new game must clear the lists and reseed to
    // match the first start.
    GameObject* enemy = AllocObject();
    ResetObject(enemy);
    AppendNode(&enemyList, enemy);
    GameRand();
}

// One field anywhere in the world moves the digest; reading it again, or undoing the change, does
// not. A parent counts by its place in the lists, never by its address.
TEST(LoopTwoGamesTest, WorldDigestSeesEveryPartOfTheWorld)
{
    StandInGameFolder gameFolder;
    BuildFamilyManagers();
    StartGameToFirstFrame();
    GameObject* a = AllocObject();
    GameObject* b = AllocObject();
    ResetObject(a);
    ResetObject(b);
    // Two listed records with b parented to a let the parent-link change below be seen.
    AppendNode(&bulletListB, a);
    AppendNode(&bulletListB, b);
    SetParent(b, a);
    const uint64_t before = WorldDigest();
    // Reading the digest does not change it.
    EXPECT_EQ(WorldDigest(), before);

    struct Change {
        const char* what;
        void (*apply)(GameObject* a, GameObject* b);
    };
    const Change changes[] = {
        {"player record", [](GameObject*, GameObject*) { Player()->partOffsetY[3] ^= 1; }},
        {"last field of a listed record", [](GameObject*, GameObject* b) { b->partOffsetY[3] ^= 1; }},
        {"a parent link", [](GameObject* a, GameObject* b) { SetParent(a, b); }},
        {"a list's head record", [](GameObject*, GameObject*) { shellList.record.work[0] ^= 1; }},
        {"last shot slot", [](GameObject*, GameObject*) { shotPool.shotOwner[SHOT_SLOT_COUNT - 1] ^= 1; }},
        {"a fight global", [](GameObject*, GameObject*) { overlayFade ^= 1; }},
        {"a scroll remainder", [](GameObject*, GameObject*) { farScrollRemainder ^= 1; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Each change is applied twice; the XOR ones undo themselves, but a second SetParent(a, b)
        // still leaves a parented, so that case also clears a's parent before the digest is
        // compared again.
        c.apply(a, b);
        EXPECT_NE(WorldDigest(), before);
        c.apply(a, b);
        if (std::string(c.what) == "a parent link") SetParent(a, nullptr);
        EXPECT_EQ(WorldDigest(), before);
    }
    ClearList(&bulletListB);
    stage = 0;
}

TEST(LoopTwoGamesTest, ASecondGameStartsFromTheSameStateAsTheFirst)
{
    StandInGameFolder gameFolder;
    BuildFamilyManagers();
    playMode = PLAY_MODE_NORMAL;
    StartGameToFirstFrame();
    // The digest and generator state at the first game's first frame are the reference the second
    // start must match.
    std::pair<uint64_t, uint32_t> first = GameStartState();
    PlayAMessyGame();
    StartGameToFirstFrame();
    EXPECT_EQ(GameStartState(), first);
    // The arm aims and the warp latch were scribbled too, and are checked back at zero directly.
    EXPECT_EQ(leftArmAimX, 0);
    EXPECT_EQ(rightArmAimY, 0);
    EXPECT_EQ(warpLatch, 0);
    stage = 0;
}

}  // namespace
