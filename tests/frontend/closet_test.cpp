#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/world/globals.h"
#include "frontend/closet.h"
#include "frontend/title_menu.h"
#include "tests/frontend/frontend_scratch.h"

namespace {

// The closet frame by frame, without the kit: each step holds the given bits for one frame and
// releases them for the next, so every step is a fresh press.
struct ClosetTest : FrontendScratchTest {
    void SetUp() override
    {
        FrontendScratchTest::SetUp();
        std::memset(costumeAvailable, 0, sizeof costumeAvailable);
        for (uint8_t& column : costumeAvailable[0]) column = 1;
        std::memset(costumeChoice, 0, sizeof costumeChoice);
        fireLatch = warpLatch = upLatch = downLatch = leftLatch = rightLatch = 0;
        titleState = TITLE_CLOSET;
        EnterCloset();
    }
    void TearDown() override
    {
        titleState = TITLE_MAIN_MENU;
        FrontendScratchTest::TearDown();
    }
    static void Frame(int32_t bits)
    {
        inputBits = bits;
        RunCloset();
    }
    static void Press(std::initializer_list<int32_t> steps)
    {
        for (int32_t bits : steps) {
            Frame(bits);
            Frame(0);
        }
    }
    static std::vector<int16_t> Choice() { return {costumeChoice, costumeChoice + 4}; }
};

TEST_F(ClosetTest, RowsStepToTheNextAvailableCostumeAndLeavingSavesTheChoice)
{
    std::filesystem::create_directory("Option");
    costumeAvailable[1][0] = 1;
    costumeAvailable[2][2] = 1;
    costumeAvailable[3][3] = 1;
    costumeAvailable[4][3] = 1;
    Press({INPUT_DOWN, INPUT_RIGHT, INPUT_RIGHT, INPUT_DOWN, INPUT_RIGHT, INPUT_UP, INPUT_UP});
    EXPECT_EQ(Choice(), (std::vector<int16_t>{1, 0, 2, 3}));   // column 3: 0 up to 4, then to 3
    EXPECT_EQ(closet.column, 3);
    EXPECT_EQ(titleState, TITLE_CLOSET);
    Frame(INPUT_FIRE);
    EXPECT_EQ(titleState, TITLE_MAIN_MENU);
    EXPECT_EQ(titleRun.cursor, 0);
    EXPECT_EQ(ReadFile("Option/avaset.dat"), "1023\n");
}

TEST_F(ClosetTest, OnlyRowZeroKeepsTheRowAndColumnsRememberTheirRows)
{
    Press({INPUT_UP, INPUT_DOWN, INPUT_DOWN});
    EXPECT_EQ(closet.row, 0);
    EXPECT_EQ(Choice(), (std::vector<int16_t>{0, 0, 0, 0}));

    costumeAvailable[3][1] = 1;
    costumeChoice[0] = 0;
    Press({INPUT_LEFT, INPUT_LEFT, INPUT_LEFT, INPUT_DOWN});   // left wraps 0 -> 3 -> 2 -> 1
    EXPECT_EQ(closet.column, 1);
    EXPECT_EQ(costumeChoice[1], 3);
    Press({INPUT_RIGHT, INPUT_LEFT});
    EXPECT_EQ(closet.row, 3);   // back on column 1, the cursor is on its chosen row
}

TEST_F(ClosetTest, WarpSavesLikeFireAndAHeldKeyIsNotAPress)
{
    std::filesystem::create_directory("Option");
    costumeAvailable[2][0] = 1;
    upLatch = 1;
    Frame(INPUT_UP);   // held from before: no press
    EXPECT_EQ(costumeChoice[0], 0);
    Frame(0);
    Frame(INPUT_UP);
    EXPECT_EQ(costumeChoice[0], 2);
    Frame(INPUT_WARP | INPUT_FIRE);
    EXPECT_EQ(titleState, TITLE_MAIN_MENU);
    EXPECT_EQ(fireLatch, 1);   // both held buttons are taken, so neither reaches the menu as a press
    EXPECT_EQ(warpLatch, 1);
    EXPECT_EQ(ReadFile("Option/avaset.dat"), "2000\n");
}

TEST_F(ClosetTest, TheBlinkCounterRunsFromZeroToSeven)
{
    std::vector<int32_t> seen;
    for (int32_t i = 0; i < 9; ++i) {
        Frame(0);
        seen.push_back(closet.blink);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
}

}  // namespace
