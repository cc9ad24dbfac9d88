/*
 * Checks the stage-clear tally as the frame drawing runs it. TallyFrame counts clearTally up
 * through CountClearTally until it passes 250, then hands each frame to DrawClearTallyScreen,
 * which pays the bonus once and raises the practice stage limit. SetUp leaves a cleared stage 1 on
 * normal difficulty, with 3 hit points, 2 shields and time left on the boss timer. It saves
 * practiceStageLimit so that TearDown can restore it, because several tests raise it and it is
 * shared game state.
 */
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/draw/tally.h"
#include "core/stage/pictures.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "tests/core/input_test_support.h"
#include "tests/core/panel_test_support.h"

namespace {

class TallyTimeline : public PanelKitTest {
protected:
    void SetUp() override
    {
        PanelKitTest::SetUp();
        // Each glyph is set to Block(c) so that TextAt can compare what BlockAt reads back with a
        // plain character code.
        for (int c = 0; c < 128; ++c) fontGlyphs[c] = Block(c);
        // The practice limit is written under this folder, and one test removes the folder to see
        // the write fail.
        std::filesystem::create_directory("Option");
        // Saved whole because the tests change the normal difficulty's entry, and TearDown must
        // hand the next test the values it started with.
        std::memcpy(savedLimits_, practiceStageLimit, sizeof savedLimits_);
        difficulty = DIFFICULTY_NORMAL;
        playMode = PLAY_MODE_NORMAL;
        stage = 1;
        // A limit of 1 means clearing stage 1 raises it to 2, which the time-out and
        // missing-folder tests expect.
        practiceStageLimit[DIFFICULTY_NORMAL] = 1;
        score = 0;
        extendProgress = 0;
        extendsLeft = 0;
        // These values give the default bonus of 2 * 40000: shields pay 40000 each, and hit points
        // pay 80000 each only on stage 6.
        Player()->hitPoints = 3;
        shields = 2;
        bossTimer = 500;
        // CountClearTally counts only in this phase and with respawnTimer at 0, as
        // CountWaitsForTheRespawnAndForTheClear shows.
        battlePhase = BATTLE_PHASE_CLEARED;
        respawnTimer = 0;
        clearTally = 0;
    }
    void TearDown() override
    {
        std::memcpy(practiceStageLimit, savedLimits_, sizeof savedLimits_);
        std::memset(fontGlyphs, 0, sizeof fontGlyphs);
        battlePhase = BATTLE_PHASE_NONE;
        bossTimer = 0;
        clearTally = 0;
        stage = 0;
        PanelKitTest::TearDown();
    }

    // One drawn frame's share of the tally, as the frame drawing does it.
    static void TallyFrame()
    {
        ClearDrawTarget();
        // Up to 250 the frame only counts, so 251 is the first value that reaches the tally
        // screen.
        if (clearTally > 250) DrawClearTallyScreen();
        else CountClearTally();
    }
    // Whether the text's first glyph stands at the top-left of a text at (x, y).
    static bool TextAt(int x, int y, char first) { return BlockAt(x + 10, y + 12) == first; }

    InputScratchFolder scratch_;
    // Sized for the four difficulty entries, and copied with sizeof so that save and restore cover
    // the same bytes.
    int32_t savedLimits_[4];
};

// The score must stay 0 through every counting frame. The bonus is paid on the first screen frame
// and never again, while DrawClearTallyScreen keeps counting until the count passes 450.
TEST_F(TallyTimeline, BonusOnceOnTheFirstTallyFrameAndTheStageEndsAfter450)
{
    int32_t frames = 0;
    while (clearTally <= 250) {
        TallyFrame();
        ++frames;
        EXPECT_EQ(score, 0);
    }
    // The count starts at 0 and each call adds one, so the loop stops when it reaches 251 after
    // 251 calls.
    EXPECT_EQ(frames, 251);   // 250 counted play frames bring the count to 251
    TallyFrame();
    EXPECT_TRUE(TextAt(209, 77, 'S'));
    EXPECT_TRUE(TextAt(140, 230, 'S'));
    EXPECT_FALSE(TextAt(140, 325, 'P'));   // stock only pays on the last stage
    EXPECT_EQ(score, 2 * 40000);
    while (clearTally <= 450) TallyFrame();
    EXPECT_EQ(clearTally, 451);
    EXPECT_EQ(score, 2 * 40000);
}

// Either a running respawn timer or a battle phase other than cleared holds the count at 0.
TEST_F(TallyTimeline, CountWaitsForTheRespawnAndForTheClear)
{
    respawnTimer = 5;
    CountClearTally();
    EXPECT_EQ(clearTally, 0);
    respawnTimer = 0;
    battlePhase = BATTLE_PHASE_LAST_BOSS_DYING;
    CountClearTally();
    EXPECT_EQ(clearTally, 0);
    battlePhase = BATTLE_PHASE_CLEARED;
    CountClearTally();
    EXPECT_EQ(clearTally, 1);
}

// Each case sets the count to 250: the first frame is the last counting frame, the second pays the
// bonus, and the third checks that it is not paid twice. For example, stage 6 with 1 shield and 2
// lives pays 40000 + 2 * 80000 = 200000, and a timer of 0 pays nothing.
TEST_F(TallyTimeline, BonusByStage)
{
    struct Case {
        int32_t stage, shields, lives, timer;
        int32_t bonus;
        bool stockLine, timeOver;
    };
    const Case cases[] = {
        {1, 2, 3, 500, 2 * 40000, false, false},
        {5, 0, 3, 500, 0, false, false},
        {6, 1, 2, 500, 40000 + 2 * 80000, true, false},
        {6, 3, 2, 0, 0, false, true},   // out of time: nothing at all
        {2, 3, 2, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stage << " timer " << c.timer);
        stage = c.stage;
        shields = c.shields;
        Player()->hitPoints = c.lives;
        bossTimer = c.timer;
        score = 0;
        clearTally = 250;
        TallyFrame();
        // The time-over text already shows on the last counting frame, before the tally screen.
        EXPECT_EQ(TextAt(138, 130, 'T'), c.timeOver);   // "TIME OVER" through the play frames
        TallyFrame();
        EXPECT_EQ(score, c.bonus);
        EXPECT_EQ(TextAt(140, 325, 'P'), c.stockLine);
        EXPECT_EQ(TextAt(138, 130, 'T'), c.timeOver);
        EXPECT_EQ(TextAt(138, 160, 'B'), c.timeOver);
        EXPECT_EQ(TextAt(209, 77, 'S'), !c.timeOver);
        TallyFrame();
        EXPECT_EQ(score, c.bonus);
    }
}

// The limit becomes stage + 1 only in normal play, only below stage 6 and only when higher than it
// was, and only then is it written as that number and a newline.
TEST_F(TallyTimeline, PracticeLimitRaisedAndWrittenOnlyInNormalPlay)
{
    struct Case {
        int32_t mode, stage, before, after;
        bool written;
    };
    const Case cases[] = {
        {PLAY_MODE_NORMAL, 1, 1, 2, true},
        {PLAY_MODE_NORMAL, 5, 1, 6, true},
        {PLAY_MODE_NORMAL, 6, 1, 1, false},    // nothing past the last stage
        {PLAY_MODE_NORMAL, 3, 6, 6, false},    // never lowered or rewritten
        {PLAY_MODE_REPLAY, 1, 1, 1, false},
        {PLAY_MODE_PRACTICE, 1, 1, 1, false},
        {PLAY_MODE_DEMO, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " stage " << c.stage);
        // Removed first so that its existence afterwards shows whether this case wrote it.
        std::filesystem::remove("Option/start1.dat");
        playMode = c.mode;
        stage = c.stage;
        practiceStageLimit[DIFFICULTY_NORMAL] = c.before;
        score = 0;
        // Set straight to 251 so that DrawClearTallyScreen runs its paying frame without the
        // counting frames.
        clearTally = 251;
        // For example, stage 6 with 3 lives and 2 shields gives 80000 + 240000 = 320000.
        const int32_t bonus = 2 * 40000 + (c.stage == 6 ? 3 * 80000 : 0);
        DrawClearTallyScreen();
        EXPECT_EQ(score, bonus);   // the bonus is paid in every mode
        EXPECT_EQ(practiceStageLimit[DIFFICULTY_NORMAL], c.after);
        EXPECT_EQ(std::filesystem::exists("Option/start1.dat"), c.written);
        if (c.written) {
            EXPECT_EQ(InputScratchFolder::ReadText("Option/start1.dat"), std::to_string(c.after) + "\n");
        }
        DrawClearTallyScreen();   // 252: nothing more
        EXPECT_EQ(score, bonus);
    }
    // Only the normal difficulty's entry may change.
    EXPECT_EQ(practiceStageLimit[DIFFICULTY_EASY], savedLimits_[DIFFICULTY_EASY]);
}

// With the timer at 0 no bonus is paid, but clearing stage 1 still raises the limit from 1 to 2.
TEST_F(TallyTimeline, TimeOutStillRaisesThePracticeLimit)
{
    bossTimer = 0;
    clearTally = 251;
    DrawClearTallyScreen();
    EXPECT_EQ(practiceStageLimit[DIFFICULTY_NORMAL], 2);
    EXPECT_EQ(score, 0);
}

// A failed write leaves the raised value in memory and does not recreate the folder.
TEST_F(TallyTimeline, MissingOptionFolderKeepsTheRaiseInMemory)
{
    std::filesystem::remove_all("Option");
    clearTally = 251;
    DrawClearTallyScreen();
    EXPECT_EQ(practiceStageLimit[DIFFICULTY_NORMAL], 2);
    EXPECT_FALSE(std::filesystem::exists("Option"));
}

}  // namespace
