#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"

namespace {

// Stage 1 played by the real program into its mid-boss fight (the mid-boss comes after about
// 1350 frames of play; this pilot loses its last life about a thousand frames later), recorded
// and played back: the stage pass and end-of-game lines, world digest included, come out the
// same. The run is closed by a frame limit, since the results screen after a game over waits
// for a fresh press.
TEST(BossE2eTest, StageOneIntoItsMidBossReplaysExactly)
{
    HeadlessRun run;
    // Fire held from the first frame of play; the ship weaves along the bottom of the field.
    std::string keys = "30 z down\n100 z\n";
    for (int32_t frame = 200; frame < 5000; frame += 240)
        keys += std::to_string(frame) + " z left\n" + std::to_string(frame + 120) + " z right\n";
    run.Write("keys.txt", keys);
    ASSERT_EQ(run.Run("--no-draw --start normal:normal:1 --input keys.txt --frames 4000 --statdump recorded.txt "
                      "--record game.rpy"),
              0);
    ASSERT_TRUE(run.Exists("game.rpy"));
    ASSERT_EQ(run.Run("--no-draw --start replay:normal:1 --replay game.rpy --frames 4000 --statdump played.txt"), 0);
    const std::vector<std::string> recorded = run.Lines("recorded.txt");
    const std::vector<std::string> played = run.Lines("played.txt");
    ASSERT_GE(recorded.size(), 2u);
    ASSERT_GE(played.size(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(played[i], recorded[i]);
    EXPECT_NE(recorded[0].find("frames="), std::string::npos);
    // The game went on past the mid-boss's arrival.
    const int32_t frames = std::stoi(recorded[0].substr(recorded[0].find("frames=") + 7));
    EXPECT_GT(frames, 1500);
}

}  // namespace
