#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"

namespace {

std::string Field(const std::string& line, const std::string& key)
{
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return "";
    const size_t from = at + key.size() + 2;
    const size_t end = line.find(' ', from);
    return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// A pilot that keeps firing and weaves round the lower field.
std::string Pilot(int32_t frames)
{
    static const char* const moves[] = {"left z", "z", "right z", "up z", "right z", "down z", "left z", "z"};
    std::string text = "30 z\n";
    int32_t i = 0;
    for (int32_t frame = 100; frame < frames; frame += 40, ++i)
        text += std::to_string(frame) + " " + moves[i % 8] + "\n";
    return text;
}

// Stages 3 and 4 played by the pilot, then played back from the recording: the same statistics
// and world digest. On stage 3 the pilot's shots find enemies to bring down.
TEST(Stage34PlayTest, PilotedStagesReplayExactly)
{
    const int32_t playFrames = 1000;
    struct Case {
        const char* start;
        bool scores;
    };
    for (const Case& c : {Case{"normal:3", true}, Case{"hard:3", true}, Case{"normal:4", false}}) {
        SCOPED_TRACE(c.start);
        HeadlessRun run;
        run.Write("pilot.txt", Pilot(playFrames + 200));
        // The bound on all frames only guards against a game that ends before its play frames.
        const std::string frames = " --play-frames " + std::to_string(playFrames) + " --frames 6000";
        ASSERT_EQ(run.Run(std::string("--no-draw --start normal:") + c.start + " --input pilot.txt" + frames +
                          " --statdump recorded.txt --record game.rpy"),
                  0);
        ASSERT_TRUE(run.Exists("game.rpy"));
        ASSERT_EQ(run.Run(std::string("--no-draw --start replay:") + c.start + " --replay game.rpy" + frames +
                          " --statdump played.txt"),
                  0);
        const std::vector<std::string> recorded = run.Lines("recorded.txt");
        ASSERT_FALSE(recorded.empty());
        EXPECT_EQ(Field(recorded.front(), "frames"), std::to_string(playFrames)) << recorded.front();
        EXPECT_EQ(run.Lines("played.txt"), recorded);
        EXPECT_NE(Field(recorded.front(), "rng"), "1") << recorded.front();
        if (c.scores) {
            EXPECT_NE(Field(recorded.front(), "score"), "0") << recorded.front();
        }
    }
}

}  // namespace
