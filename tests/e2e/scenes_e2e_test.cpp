#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"

namespace {

std::string Field(const std::string& line, const std::string& key)
{
    size_t at = line.find(key + "=");
    if (at == std::string::npos) return "";
    size_t end = line.find(' ', at);
    return line.substr(at + key.size() + 1, end == std::string::npos ? end : end - at - key.size() - 1);
}

// A direct start shows the start-up logo (30 frames), then the scene before stage 1 (1808
// presented frames when watched through), the transformation (391) and play. Scene frame k reads
// the keys the pump took after 30 + k - 2 presented frames.
TEST(ScenesE2eTest, KeysInTheScenesBeforeAStage)
{
    struct Case {
        const char* name;
        const char* keys;
        size_t statLines;   // the stage pass (when play began) and the end of the game
        const char* frames;
        bool savesProgress;
    };
    const Case cases[] = {
        {"Space in the scene abandons the game", "100 space\n", 1, "0", true},
        // after the scene watched through, the transformation: without it play would have begun
        {"Space in the transformation abandons the game", "1900 space\n", 1, "0", true},
        {"Escape in the scene ends the program", "100 escape\n", 1, "0", false},
        // fire read in scene frame 72: no transformation, play from the next frame on, and Space
        // seen after play frame 200
        {"fire skips the scene and the transformation", "100 z\n101\n300 space\n", 2, "200", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun run;
        run.Write("keys.txt", c.keys);
        run.Write("Option/score_normal.dat", "0\n");   // the game writes into the folder, never makes it
        ASSERT_EQ(run.Run("--no-draw --start normal:normal:1 --statdump stats.txt --input keys.txt"), 0);
        std::vector<std::string> lines = run.Lines("stats.txt");
        ASSERT_EQ(lines.size(), c.statLines);
        EXPECT_EQ(Field(lines.back(), "stage"), "0");
        EXPECT_EQ(Field(lines.back(), "result"), "0");
        EXPECT_EQ(Field(lines.back(), "frames"), c.frames);
        EXPECT_EQ(run.Exists("Option/avaget.dat"), c.savesProgress);
    }
}

// Escape in the opening ends the program: it never reaches the title, whose idle demo would
// otherwise start a game before the run is closed.
TEST(ScenesE2eTest, EscapeInTheOpeningEndsTheProgram)
{
    HeadlessRun run;
    run.Write("keys.txt", "200 escape\n");
    ASSERT_EQ(run.Run("--no-draw --frames 6000 --input keys.txt --statdump stats.txt"), 0);
    EXPECT_TRUE(run.Lines("stats.txt").empty());   // not even the line of a run closed early
}

}  // namespace
