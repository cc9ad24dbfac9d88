#include <gtest/gtest.h>

#include "bosses/boss_family.h"
#include "tests/game/whole_game_fixture.h"

namespace {

struct WholeGameTest : ::testing::TestWithParam<int32_t> {};

// Six stages from the first, flown by the pilot: every stage cleared before its clock ran out,
// the extra boss on every difficulty but easy (the pilot is never hit), the ending scene, the
// staff roll and the results. A second game in the same run plays exactly like the first, and the
// recorded game played back gives the same statistics lines, world digest included.
TEST_P(WholeGameTest, PlayedToTheEndTwiceAndReplayedExactly)
{
    const int32_t level = GetParam();
    ChildScratch scratch;
    auto games = [level] {
        WriteFacts(PlayWholeGame(PLAY_MODE_NORMAL, level, 1, "first.txt"), "first.facts");
        if (!SaveReplayFile("first.rpy")) return 1;
        WriteFacts(PlayWholeGame(PLAY_MODE_NORMAL, level, 1, "second.txt"), "second.facts");
        if (!SaveReplayFile("second.rpy")) return 1;
        LoadReplayFile("first.rpy");
        WriteFacts(PlayWholeGame(PLAY_MODE_REPLAY, level, 1, "replay.txt"), "replay.facts");
        return 0;
    };
    ASSERT_TRUE(scratch.Run(games));

    const GameFacts first = ReadFacts(scratch.folder / "first.facts");
    EXPECT_EQ(first.lastStagePlayed, 6);
    EXPECT_EQ(first.timeOuts, 0);
    EXPECT_EQ(first.missCount, 0);
    EXPECT_EQ(first.extraBossSeen, level != DIFFICULTY_EASY ? 1 : 0);
    EXPECT_EQ(first.endingScene, 1);
    EXPECT_GE(first.staffRollFrames, ENDING_FRAMES);   // the roll ran to its end, not skipped
    EXPECT_EQ(first.resultsCleared, 1);

    const std::vector<std::string> lines = ReadLines(scratch.folder / "first.txt");
    // One line at the end of each stage pass (the sixth finds the game over) and one at the end of
    // the game.
    ASSERT_EQ(lines.size(), 7u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(StatField(lines[i], "stage"), std::to_string(i + 2)) << lines[i];
    for (size_t i = 5; i < 7; ++i) {
        EXPECT_EQ(StatField(lines[i], "stage"), "0") << lines[i];
        EXPECT_EQ(StatField(lines[i], "result"), "2") << lines[i];
    }

    EXPECT_EQ(ReadLines(scratch.folder / "second.txt"), lines);
    EXPECT_EQ(ReadFacts(scratch.folder / "second.facts").extraBossSeen, first.extraBossSeen);
    std::ifstream a(scratch.folder / "first.rpy", std::ios::binary), b(scratch.folder / "second.rpy", std::ios::binary);
    std::stringstream firstBytes, secondBytes;
    firstBytes << a.rdbuf();
    secondBytes << b.rdbuf();
    EXPECT_TRUE(firstBytes.str() == secondBytes.str());

    EXPECT_EQ(ReadLines(scratch.folder / "replay.txt"), lines);
    EXPECT_EQ(ReadFacts(scratch.folder / "replay.facts").extraBossSeen, first.extraBossSeen);
}

// Stage 6 started directly on normal, the pilot never hit but the misses counted from outside:
// at the difficulty's limit the extra boss still follows the final boss; one more and the final
// boss's end clears the game. Either way the game ends with the ending and the results.
TEST(WholeGameMissLimitTest, ExtraBossOnlyWithinTheMissLimit)
{
    const int32_t limit = extraBossMissLimit[DIFFICULTY_NORMAL];
    ChildScratch scratch;
    auto games = [limit] {
        WriteFacts(PlayWholeGame(PLAY_MODE_NORMAL, DIFFICULTY_NORMAL, 6, "at.txt", limit), "at.facts");
        WriteFacts(PlayWholeGame(PLAY_MODE_NORMAL, DIFFICULTY_NORMAL, 6, "over.txt", limit + 1), "over.facts");
        return 0;
    };
    ASSERT_TRUE(scratch.Run(games));
    const GameFacts at = ReadFacts(scratch.folder / "at.facts");
    const GameFacts over = ReadFacts(scratch.folder / "over.facts");
    EXPECT_EQ(at.missCount, limit);
    EXPECT_EQ(at.extraBossSeen, 1);
    EXPECT_EQ(over.missCount, limit + 1);
    EXPECT_EQ(over.extraBossSeen, 0);
    for (const GameFacts& f : {at, over}) {
        EXPECT_EQ(f.timeOuts, 0);
        EXPECT_EQ(f.endingScene, 1);
        EXPECT_EQ(f.resultsCleared, 1);
    }
}

std::string DifficultyName(const ::testing::TestParamInfo<int32_t>& info)
{
    static const char* const names[] = {"Easy", "Normal", "Hard", "Insane"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, WholeGameTest,
                         ::testing::Values(DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_INSANE),
                         DifficultyName);

}  // namespace
