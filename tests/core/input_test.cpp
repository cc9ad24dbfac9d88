#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/io/input.h"
#include "core/io/replay.h"
#include "core/world/globals.h"
#include "tests/platform/headless_kit.h"

namespace {

// Keeps the shared buffer and the globals these tests move as they were.
class InputReplayState : public testing::Test {
protected:
    void SetUp() override
    {
        saved_.assign(replayBuffer, replayBuffer + REPLAY_BUFFER_SIZE);
        savedMode_ = playMode;
        savedIndex_ = replayIndex;
        savedStage_ = stage;
        savedLeave_ = leaveStage;
    }
    void TearDown() override
    {
        std::memcpy(replayBuffer, saved_.data(), saved_.size());
        playMode = savedMode_;
        replayIndex = savedIndex_;
        stage = savedStage_;
        leaveStage = savedLeave_;
    }

private:
    std::vector<uint8_t> saved_;
    int32_t savedMode_ = 0, savedIndex_ = 0, savedStage_ = 0, savedLeave_ = 0;
};

class InputHeldKeys : public HeadlessKit {
protected:
    void TearDown() override
    {
        keyboardOnly = savedKeyboardOnly_;
        HeadlessKit::TearDown();
    }
    // Holds `names` from the next pump on.
    void Hold(const std::vector<std::string>& names)
    {
        std::string error;
        ASSERT_TRUE(HarnessAddInput(HarnessPresentedFrames(), names, &error)) << error;
        ASSERT_EQ(PumpWindowMessages(), 0);
    }

private:
    int16_t savedKeyboardOnly_ = keyboardOnly;
};

struct HeldCase {
    std::vector<std::string> held;
    int16_t keyboardOnly;
    int32_t word;
    uint8_t recorded;
    int32_t playBits;  // the six play bits the recorded byte gives back
};

TEST_F(InputHeldKeys, HeldControlsGiveWordAndRecordedByte)
{
    const HeldCase cases[] = {
        {{}, 0, 0x00, 0x00, 0x00},
        {{"c"}, 0, 0x60, 0x60, 0x20},                      // warp, and button 3 stays in the word
        {{"x", "mouse1"}, 0, 0x30, 0x30, 0x30},
        {{"mouse2", "kp8"}, 0, 0x28, 0x28, 0x28},
        {{"w"}, 0, 0x820, 0x20, 0x20},                      // button 8 folds into warp
        {{"pad1", "pad10"}, 0, 0x2010, 0x10, 0x10},
        {{"pad1", "left"}, 1, 0x02, 0x02, 0x02},            // keyboard only: the pad is not read
        // Every play bit and buttons 3 and 4: the live game acted on all of them, so the byte keeps
        // them (the old rule recorded 0 here and played back a different game).
        {{"down", "left", "right", "up", "z", "x", "c", "a"}, 0, 0xFF, 0xFF, 0x3F},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.held));
        keyboardOnly = c.keyboardOnly;
        Hold(c.held);
        int32_t word = ReadInput();
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(RecordedByte(word), c.recorded);
        EXPECT_EQ(PlaybackWord(RecordedByte(word)) & 0x3F, c.playBits);
        PresentFrame();
    }
}

TEST_F(InputHeldKeys, PlayReadRecordsTheLiveWordInNormalPlay)
{
    const int32_t savedMode = playMode, savedIndex = replayIndex;
    const uint8_t savedByte = replayBuffer[33];
    playMode = PLAY_MODE_NORMAL;
    replayIndex = 33;
    Hold({"c", "z", "kp2"});
    EXPECT_EQ(ReadPlayInput(), 0x71);
    EXPECT_EQ(replayBuffer[33], 0x71);
    playMode = savedMode;
    replayIndex = savedIndex;
    replayBuffer[33] = savedByte;
}

TEST(InputWord, RecordedByteWidensWithItsSign)
{
    EXPECT_EQ(PlaybackWord(0x30), 0x30);
    EXPECT_EQ(PlaybackWord(0x80), -128);
    EXPECT_EQ(PlaybackWord(0xFF), -1);
}

TEST_F(InputReplayState, RecordsOnlyInNormalPlayAtTheCurrentIndex)
{
    replayBuffer[33] = 0;
    replayBuffer[34] = 0;
    replayIndex = 33;
    playMode = PLAY_MODE_NORMAL;
    RecordInput(0x6F);
    EXPECT_EQ(replayBuffer[33], 0x6F);
    replayIndex = 34;
    for (int32_t mode : {PLAY_MODE_PRACTICE, PLAY_MODE_REPLAY, PLAY_MODE_DEMO}) {
        playMode = mode;
        RecordInput(0x11);
    }
    EXPECT_EQ(replayBuffer[34], 0);
}

TEST_F(InputReplayState, RecordingStopsAtTheEndOfTheBuffer)
{
    playMode = PLAY_MODE_NORMAL;
    replayIndex = REPLAY_BUFFER_SIZE - 1;
    RecordInput(0x12);
    EXPECT_EQ(replayBuffer[REPLAY_BUFFER_SIZE - 1], 0x12);
    // Past the end nothing is written (the sanitizer build catches a stray store).
    for (int32_t index : {REPLAY_BUFFER_SIZE, REPLAY_BUFFER_SIZE + 1000, -1}) {
        replayIndex = index;
        RecordInput(0x12);
    }
}

TEST_F(InputReplayState, PlaybackEndsLikeAStopPastTheBuffer)
{
    stage = 4;
    leaveStage = 0;
    replayBuffer[REPLAY_BUFFER_SIZE - 1] = 0x85;
    replayIndex = REPLAY_BUFFER_SIZE - 1;
    EXPECT_EQ(ReadReplayInput(), static_cast<int8_t>(0x85));
    EXPECT_EQ(stage, 4);
    EXPECT_EQ(leaveStage, 0);

    replayIndex = REPLAY_BUFFER_SIZE;
    EXPECT_EQ(ReadReplayInput(), 0);
    EXPECT_EQ(stage, 0);
    EXPECT_EQ(leaveStage, 1);
}

TEST(InputLatch, PressCountsOnceUntilReleased)
{
    int32_t latch = 0;
    const int32_t held[] = {1, 1, 0, 1, 0, 0, 1};
    const int32_t press[] = {1, 0, 0, 1, 0, 0, 1};
    for (size_t i = 0; i < sizeof held / sizeof held[0]; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TakePress(held[i] ? INPUT_FIRE | INPUT_UP : INPUT_UP, INPUT_FIRE, &latch), press[i]);
        EXPECT_EQ(latch, held[i]);
    }
    // A latch set by hand (a button still held from a menu) holds back the press.
    latch = 1;
    EXPECT_EQ(TakePress(INPUT_FIRE, INPUT_FIRE, &latch), 0);
}

TEST(InputLatch, PrimingSetsEachLatchFromItsBit)
{
    PrimeInputLatches(INPUT_FIRE | INPUT_UP | INPUT_RIGHT | 0x40);
    EXPECT_EQ(fireLatch, 1);
    EXPECT_EQ(warpLatch, 0);
    EXPECT_EQ(upLatch, 1);
    EXPECT_EQ(downLatch, 0);
    EXPECT_EQ(leftLatch, 0);
    EXPECT_EQ(rightLatch, 1);
    PrimeInputLatches(INPUT_WARP | INPUT_DOWN | INPUT_LEFT);
    EXPECT_EQ(fireLatch, 0);
    EXPECT_EQ(warpLatch, 1);
    EXPECT_EQ(upLatch, 0);
    EXPECT_EQ(downLatch, 1);
    EXPECT_EQ(leftLatch, 1);
    EXPECT_EQ(rightLatch, 0);
}

}  // namespace
