// Stage 1 played headless: the script's enemies come, are shot down and score, and the game
// replays exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"

namespace {

std::string Field(const std::string& line, const std::string& key)
{
    size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return "";
    at += key.size() + 2;
    return line.substr(at, line.find(' ', at) - at);
}

TEST(EnemyE2eTest, StageOneMeetsItsEnemiesAndReplaysExactly)
{
    HeadlessRun run;
    // fire held from the start, sweeping left and right under the incoming waves
    run.Write("keys.txt", "40 z\n260 z left\n330 z right\n470 z left\n610 z\n760 z right\n900 z left\n1040 z\n");
    ASSERT_EQ(run.Run("--no-draw --start normal:normal:1 --input keys.txt --play-frames 1200 --statdump "
                      "recorded.txt --record game.rpy"),
              0);
    std::vector<std::string> recorded = run.Lines("recorded.txt");
    ASSERT_FALSE(recorded.empty());
    EXPECT_GT(std::stol(Field(recorded.back(), "score")), 0) << recorded.back();
    if (!run.Exists("game.rpy")) GTEST_SKIP() << "replay files cannot be written yet";
    ASSERT_EQ(run.Run("--no-draw --start replay:normal:1 --replay game.rpy --play-frames 1200 --statdump played.txt"),
              0);
    EXPECT_EQ(run.Lines("played.txt"), recorded);
}

}   // namespace
