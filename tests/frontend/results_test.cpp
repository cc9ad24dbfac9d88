/*
 * Runs the results screen headless on input scripts in a scratch folder and checks how many frames
 * it presents and whether it writes the replay file. SetUp fixes hard difficulty and a score of
 * 12345, which gives the path in SAVED, and fills the replay buffer with a known pattern so the
 * saved bytes can be checked. Results frame k acts on script frame k - 1, so a key at script frame
 * 170 ends the screen at frame 171.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/io/replay.h"
#include "core/world/globals.h"
#include "frontend/results.h"
#include "tests/frontend/frontend_scratch.h"
#include "tests/frontend/headless_screen.h"

namespace {

// Results frame k reads the keys (after its present) of script frame k - 1, Escape included.
struct ResultsTest : FrontendScratchTest {
    void SetUp() override
    {
        FrontendScratchTest::SetUp();
        playMode = PLAY_MODE_NORMAL;
        difficulty = DIFFICULTY_HARD;
        score = 12345;
        stage = 0;
        fireLatch = upLatch = downLatch = 0;
        // The pattern wraps modulo 256, so every byte of a saved file can be matched against the
        // buffer.
        for (int32_t i = 0; i < REPLAY_BUFFER_SIZE; ++i) replayBuffer[i] = static_cast<uint8_t>(i * 7);
    }
    void TearDown() override
    {
        // Clears the pattern so that later tests start from a zeroed buffer.
        std::memset(replayBuffer, 0, sizeof replayBuffer);
        FrontendScratchTest::TearDown();
    }
    static int32_t Show(const std::string& script, int32_t cleared = 0)
    {
        // The count is read in the return statement, before the kit's destructor resets the
        // harness.
        HeadlessScreen kit(script);
        ShowResults(cleared);
        return HarnessPresentedFrames();
    }
    static constexpr const char* SAVED = "replay/hard/hard_000012345.rpy";
};

TEST_F(ResultsTest, YesSavesTheWholeReplayBuffer)
{
    std::filesystem::create_directories("replay/hard");
    // A file already there with the same score must be overwritten: the size check below fails if
    // the old text is kept or appended to.
    WriteFile(SAVED, "an older game with the same score");
    // up in frame 160 picks YES, fire in frame 171 confirms
    EXPECT_EQ(Show("159 up\n160\n170 z\n171\n"), 171);
    std::string saved = ReadFile(SAVED);
    ASSERT_EQ(saved.size(), size_t(REPLAY_BUFFER_SIZE));
    EXPECT_EQ(std::memcmp(saved.data(), replayBuffer, REPLAY_BUFFER_SIZE), 0);
}

TEST_F(ResultsTest, WhatTheChoiceKeysDo)
{
    struct Case {
        const char* name;
        const char* script;
        int32_t frames;
        bool saved;
    };
    const Case cases[] = {
        {"NO is the default", "170 z\n171\n", 171, false},
        {"fire before frame 160 does nothing", "100 z\n101\n170 z\n171\n", 171, false},
        {"down on YES goes back to NO", "159 up\n160\n161 down\n162\n170 z\n171\n", 171, false},
        {"up on YES stays", "159 up\n160\n161 up\n162\n170 z\n171\n", 171, true},
        {"down on NO stays", "159 down\n160\n161 up\n162\n170 z\n171\n", 171, true},
        {"the cleared flag changes no keys", "159 up\n160\n170 z\n171\n", 171, true},
    };
    std::filesystem::create_directories("replay/hard");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SAVED);
        // Only the case whose name mentions "cleared" passes 1, and it expects exactly what the
        // plain YES case does.
        EXPECT_EQ(Show(c.script, std::string(c.name).find("cleared") != std::string::npos ? 1 : 0), c.frames);
        EXPECT_EQ(std::filesystem::exists(SAVED), c.saved);
    }
}

TEST_F(ResultsTest, FireHeldIntoTheChoiceCountsOnlyWithAClearLatch)
{
    std::filesystem::create_directories("replay/hard");
    // Fire held from frame 150 with the latch clear is taken at frame 160, the first frame that
    // accepts a choice.
    EXPECT_EQ(Show("150 z\n"), 160);   // latch clear: a press at frame 160
    fireLatch = 1;
    // With the latch set, the held fire is ignored until it is released at 200 and pressed again
    // at 210, which is read at frame 211.
    EXPECT_EQ(Show("150 z\n200\n210 z\n"), 211);   // held from the game: wait for a fresh press
}

// The player chose to save: a replay folder that is missing is said, and the results end as ever.
TEST_F(ResultsTest, AMissingReplayFolderSavesNothing)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(Show("159 up\n160\n170 z\n171\n"), 171);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(std::string("cannot save ") + SAVED + ": " +
                                                          std::strerror(ENOENT) + "\n"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("replay"));
}

TEST_F(ResultsTest, OtherModesShow320FramesAndOfferNoChoice)
{
    std::filesystem::create_directories("replay/hard");
    for (int32_t mode : {PLAY_MODE_REPLAY, PLAY_MODE_PRACTICE, PLAY_MODE_DEMO}) {
        SCOPED_TRACE(mode);
        playMode = mode;
        // Even with YES and fire in the script, these modes run the full RESULTS_END_FRAME frames.
        EXPECT_EQ(Show("159 up\n160\n170 z\n171\n"), RESULTS_END_FRAME);
        EXPECT_FALSE(std::filesystem::exists(SAVED));
    }
}

TEST_F(ResultsTest, EscapeEndsTheScreenAtOnce)
{
    stage = 3;
    // Escape at script frame 40 ends the screen at frame 41 and also resets stage to 0.
    EXPECT_EQ(Show("40 escape\n"), 41);
    EXPECT_EQ(stage, 0);
}

}  // namespace
