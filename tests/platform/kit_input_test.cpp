// The control map and the one-snapshot-per-pump rule, driven through the headless script.
#include <gtest/gtest.h>

#include "platform/input_map.h"
#include "tests/platform/headless_kit.h"

namespace {

// Fixture on the headless kit. Hold adds a script entry stamped with the frame count presented so
// far, then pumps, so the names become the snapshot that the read calls answer from.
class KitInput : public HeadlessKit {
protected:
    // Holds `names` from the next pump on and returns what the game would read.
    void Hold(const std::vector<std::string>& names)
    {
        std::string error;
        ASSERT_TRUE(HarnessAddInput(HarnessPresentedFrames(), names, &error)) << error;
        // A pump result of 0 means the window is still open, and the pump is the step that takes
        // the new snapshot.
        ASSERT_EQ(PumpWindowMessages(), 0);
    }
    void NextFrame()
    {
        // Presenting moves the frame count on, so the next Hold stamps a new frame and each case
        // gets a frame of its own.
        PresentFrame();
    }
};

struct MapCase {
    std::vector<std::string> held;
    int keyboardOnly, withPad, mouse;
};

TEST_F(KitInput, HeldKeysMakeTheWord)
{
    // Worked case: x, a, s and d give 0x20|0x80|0x100|0x200 = 0x3A0. Pad names show only in the
    // word that includes pad 1 (pad1 gives 0x10, pad10 gives 0x2000). The empty row checks that a
    // later entry releases everything held before.
    const MapCase cases[] = {
        {{"c"}, 0x40, 0x40, 0},
        {{"kp2"}, 0x1, 0x1, 0},
        {{"down"}, 0x1, 0x1, 0},
        {{"kp4", "kp6", "kp8"}, 0xE, 0xE, 0},
        {{"left", "right", "up"}, 0xE, 0xE, 0},
        {{"z"}, 0x10, 0x10, 0},
        {{"x", "a", "s", "d"}, 0x20 | 0x80 | 0x100 | 0x200, 0x3A0, 0},
        {{"q", "w"}, 0x400 | 0x800, 0xC00, 0},
        {{"escape", "space"}, 0x1000 | 0x2000, 0x3000, 0},
        {{"pad1", "pad10"}, 0, 0x10 | 0x2000, 0},
        {{"mouse1"}, 0, 0, 1},
        {{"mouse2", "z"}, 0x10, 0x10, 2},
        {{}, 0, 0, 0},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.held));
        Hold(c.held);
        EXPECT_EQ(ReadPadState(PAD_KEYBOARD_ONLY), c.keyboardOnly);
        EXPECT_EQ(ReadPadState(PAD_KEYBOARD_AND_PAD1), c.withPad);
        EXPECT_EQ(ReadMouseButtons(), c.mouse);
        NextFrame();
    }
    // A pad selector that names neither read gives 0.
    EXPECT_EQ(ReadPadState(0x1234), 0);
}

TEST(KitPadMap, DPadAndStickWithADeadZone)
{
    struct Case {
        PadSample pad;
        int32_t word;
    };
    auto stick = [](int x, int y) { PadSample p; p.stickX = x; p.stickY = y; return p; };
    auto dpad = [](bool down, bool left, bool right, bool up) {
        PadSample p;
        p.dpadDown = down; p.dpadLeft = left; p.dpadRight = right; p.dpadUp = up;
        return p;
    };
    PadSample buttons;
    // The buttons at indices 1 and 8 are expected as 0x20 and 0x1000.
    buttons.buttons[1] = buttons.buttons[8] = true;
    // The dead-zone value itself reads as centred, and one more gives right (0x4). A negative
    // stickY reads as up (0x8). A full deflection on both axes sets two bits. Opposite d-pad pairs
    // set both bits: down with up gives 0x9.
    const Case cases[] = {
        {stick(PAD_STICK_DEAD_ZONE, -PAD_STICK_DEAD_ZONE), 0},
        {stick(PAD_STICK_DEAD_ZONE + 1, 0), 0x4},
        {stick(-32768, 32767), 0x2 | 0x1},
        {stick(0, -20000), 0x8},
        {dpad(true, false, false, true), 0x9},
        {dpad(false, true, true, false), 0x6},
        {buttons, 0x20 | 0x1000},
    };
    for (const Case& c : cases) EXPECT_EQ(PadWord(c.pad), c.word);
}

TEST_F(KitInput, KeyTestsReadTheSnapshotOfTheLastPump)
{
    Hold({"escape"});
    EXPECT_EQ(IsKeyHeld(KEY_ESCAPE), 1);
    EXPECT_EQ(IsKeyHeld(KEY_SPACE), 0);
    // The script changes at the next frame, but nothing changes until the pump.
    ASSERT_TRUE(HarnessAddInput(1, {"space"}, nullptr));
    // Presenting frame 1 makes the space entry due, yet the key tests still answer from the escape
    // snapshot until the next pump.
    NextFrame();
    EXPECT_EQ(IsKeyHeld(KEY_ESCAPE), 1);
    EXPECT_EQ(IsKeyHeld(KEY_SPACE), 0);
    ASSERT_EQ(PumpWindowMessages(), 0);
    EXPECT_EQ(IsKeyHeld(KEY_ESCAPE), 0);
    EXPECT_EQ(IsKeyHeld(KEY_SPACE), 1);
    EXPECT_EQ(IsKeyHeld(0x2C), 0);     // Z
    EXPECT_EQ(IsKeyHeld(9999), 0);     // no such key
}

TEST_F(KitInput, ScriptEntriesHoldUntilTheNext)
{
    std::string error;
    // z from frame 0, x with up from frame 3 (0x20|0x8 = 0x28), and a bare 5 that holds nothing
    // from frame 5. Comment lines and trailing comments are skipped.
    ASSERT_TRUE(HarnessLoadInputScript("# comment\n0 z\n3 x up   # fire off\n5\n", &error)) << error;
    const int expected[] = {0x10, 0x10, 0x10, 0x28, 0x28, 0, 0};
    // Each pump reads the entry due at the frames presented so far: frames 0–2 give z, 3–4 give
    // 0x28, and 5–6 give 0.
    for (int frame = 0; frame < 7; ++frame) {
        ASSERT_EQ(PumpWindowMessages(), 0);
        EXPECT_EQ(ReadPadState(PAD_KEYBOARD_ONLY), expected[frame]) << "frame " << frame;
        PresentFrame();
    }
}

TEST(KitInputScript, BadScriptsAreRefusedWithTheLine)
{
    // The reset clears any entries left behind, so each group of checks starts from an empty
    // script.
    HarnessReset();
    std::string error;
    // An unknown name fails the load, and the error names the line it was on.
    EXPECT_FALSE(HarnessLoadInputScript("0 z\n1 jump\n", &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    HarnessReset();
    // Two entries for one frame are refused, as is a frame number with a letter in it. pad0 and
    // pad11 are refused, while pad1 and pad10 are taken in the map test.
    EXPECT_FALSE(HarnessLoadInputScript("5 z\n5 x\n", &error));
    EXPECT_FALSE(HarnessLoadInputScript("x5 z\n", &error));
    EXPECT_FALSE(HarnessAddInput(9, {"pad11"}, &error));
    EXPECT_FALSE(HarnessAddInput(9, {"pad0"}, &error));
    HarnessReset();
}

}  // namespace
