#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"

namespace {

constexpr const char* RECORD_REFUSED =
    "--record is only used with a normal game: --start normal:DIFFICULTY:STAGE, or one chosen from the title";

std::string Field(const std::string& line, const std::string& key)
{
    size_t at = line.find(key + "=");
    if (at == std::string::npos) return "";
    size_t end = line.find(' ', at);
    return line.substr(at + key.size() + 1, end == std::string::npos ? end : end - at - key.size() - 1);
}

TEST(E2eLoopTest, StatLineHasEveryFieldInOrder)
{
    HeadlessRun run;
    ASSERT_EQ(run.Run("--no-draw --start normal:normal:1 --play-frames 5 --statdump stats.txt"), 0);
    std::vector<std::string> lines = run.Lines("stats.txt");
    ASSERT_FALSE(lines.empty());
    const char* keys[] = {"stage", "result", "frames", "score", "lives", "rank", "miss", "shields", "replayIndex",
                          "rng"};
    std::string pattern;
    for (const char* key : keys) pattern += std::string(pattern.empty() ? "" : " ") + key + "=-?[0-9]+";
    pattern += " state=[0-9a-f]{16}";
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(pattern))) << lines[0];
}

// What each way out of play leaves behind: Escape and a closed window save nothing and end the
// program; Space abandons the game (and a direct start ends after that game).
TEST(E2eLoopTest, EscapeSpaceAndCloseInPlay)
{
    struct Case {
        const char* key;        // held from the 10th frame of play; null = none
        const char* arguments;
        size_t statLines;       // stage pass, end of game, and once more when closed
        const char* frames;
        bool savesProgress;
    };
    const Case cases[] = {
        {"escape", "", 2, "10", false},
        {"space", "", 2, "10", true},
        {nullptr, "--play-frames 10", 3, "10", false},   // the 10th frame of play closes the run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? c.key : "closed");
        HeadlessRun run;
        run.Write("Option/score_normal.dat", "100\n");
        // the start-up logo presents 30 frames, the scene before stage 1 and the transformation 1808
        // and 391; the pump after 2238 is the 10th frame of play's
        run.Write("keys.txt", c.key ? std::string("2238 ") + c.key + "\n" : "");
        ASSERT_EQ(run.Run(std::string("--no-draw --start normal:normal:1 --statdump stats.txt --input keys.txt ") +
                          c.arguments),
                  0);
        std::vector<std::string> lines = run.Lines("stats.txt");
        ASSERT_EQ(lines.size(), c.statLines);
        EXPECT_EQ(Field(lines.back(), "stage"), "0");
        EXPECT_EQ(Field(lines.back(), "result"), "0");
        EXPECT_EQ(Field(lines.back(), "frames"), c.frames);
        EXPECT_EQ(run.Read("Option/score_normal.dat"), "100\n");   // no game-over or clear: no score
        EXPECT_EQ(run.Exists("Option/avaget.dat"), c.savesProgress);
        EXPECT_EQ(run.Exists("Option/avable1.dat"), c.savesProgress);
    }
}

TEST(E2eLoopTest, FramesCloseTheRunAndShotsAreSaved)
{
    HeadlessRun run;
    ASSERT_EQ(run.Run("--frames 40 --shot 3:logo.png --statdump stats.txt"), 0);
    EXPECT_TRUE(run.Exists("logo.png"));
    // the program got through the start-up logo (30 frames) and the logo before the title
    EXPECT_EQ(run.Lines("stats.txt").size(), 1u);   // closed before play: only the closing line
}

// --play-frames N closes the run in its Nth frame of play, and the line counts that frame: the ship,
// which reads the keys from its 150th frame of play on, has read them in frames 150 to N.
TEST(E2eLoopTest, PlayFramesCutsWhereTheLineCounts)
{
    struct Case {
        int playFrames;
        const char* replayIndex;
    };
    for (const Case& c : {Case{1, "32"}, Case{149, "32"}, Case{150, "33"}, Case{200, "83"}}) {
        SCOPED_TRACE(c.playFrames);
        HeadlessRun run;
        ASSERT_EQ(run.Run("--no-draw --start normal:normal:1 --statdump stats.txt --play-frames " +
                          std::to_string(c.playFrames)),
                  0);
        std::vector<std::string> lines = run.Lines("stats.txt");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(Field(lines.back(), "frames"), std::to_string(c.playFrames));
        EXPECT_EQ(Field(lines.back(), "replayIndex"), c.replayIndex);
    }
}

// Every regular file in the folder but the run's own stdout and stderr, by name, with its bytes.
std::map<std::string, std::string> FolderFiles(const HeadlessRun& run)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(run.folder)) {
        const std::string name = std::filesystem::relative(entry.path(), run.folder).string();
        if (entry.is_regular_file() && name != "stdout.txt" && name != "stderr.txt") files[name] = run.Read(name);
    }
    return files;
}

// A refused command line (status 2) and every output asked for and not written (status 1) are
// named on standard error, once, in the runner's own line; what was not written is not there. A
// refused command line touches no file at all.
TEST(E2eLoopTest, RefusalsAndOutputsNotWrittenAreNamed)
{
    struct Case {
        const char* arguments;
        int status;
        const char* message;   // the one line of the runner's own on stderr; null = none
        const char* file;      // a file to look for afterwards; null = none
        bool exists;
    };
    const std::string noFolder = std::strerror(ENOENT);
    const std::string pictureNotWritten = "cannot write the picture of frame 10 to no-folder/x.png: " + noFolder;
    const std::string replayNotWritten = "cannot write the replay to no-folder/r.rpy: " + noFolder;
    const std::string statisticsNotWritten = "cannot write the statistics to no-folder/s.txt: " + noFolder;
    const Case cases[] = {
        {"--bogus", 2, "unknown option --bogus", nullptr, false},
        {"--frames", 2, "--frames needs a value", nullptr, false},
        {"--frames x", 2, "bad value for --frames: x", nullptr, false},
        {"--start normal:normal:7", 2, "bad value for --start: normal:normal:7", nullptr, false},
        {"--start arcade:normal:1", 2, "bad value for --start: arcade:normal:1", nullptr, false},
        {"--start replay:easy:1", 2, "--start replay needs --replay FILE", nullptr, false},
        {"--replay r.rpy", 2, "--replay is only used with --start replay:DIFFICULTY:STAGE", nullptr, false},
        {"--answer maybe", 2, "bad value for --answer: maybe", nullptr, false},
        {"--shot 3", 2, "bad value for --shot: 3", nullptr, false},
        {"--shot 3:", 2, "bad value for --shot: 3:", nullptr, false},
        {"--input \"\"", 2, "--input needs a file name", nullptr, false},
        {"--start replay:easy:1 --replay \"\"", 2, "--replay needs a file name", nullptr, false},
        {"--record \"\"", 2, "--record needs a file name", nullptr, false},
        {"--statdump \"\" --frames 20", 2, "--statdump needs a file name", nullptr, false},
        {"--frames 20 --frames 30", 2, "--frames is given twice", nullptr, false},
        {"--no-draw --no-draw", 2, "--no-draw is given twice", nullptr, false},
        {"--statdump a.txt --statdump b.txt", 2, "--statdump is given twice", "a.txt", false},
        {"--no-draw --frames 20 --shot 10:x.png", 2, "--shot is not used with --no-draw: no picture is drawn", "x.png",
         false},
        {"--start normal:normal:1 --record keep.txt --statdump ./keep.txt", 2,
         "--record keep.txt and --statdump ./keep.txt name the same file", nullptr, false},
        {"--frames 20 --shot 10:x.png --shot 20:no-folder/../x.png", 2,
         "--shot 10:x.png and --shot 20:no-folder/../x.png name the same file", "x.png", false},
        {"--start replay:easy:1 --replay GAME.RPY --statdump game.rpy", 2,
         "--replay GAME.RPY and --statdump game.rpy name the same file", nullptr, false},
        {"--input keep.txt --frames 20 --shot 10:keep.txt", 2, "--input keep.txt and --shot 10:keep.txt name the same file",
         nullptr, false},
        // every input is read before any output is opened
        {"--statdump keep.txt --input missing.txt", 2, "--input missing.txt: No such file or directory", nullptr, false},
        {"--statdump keep.txt --start replay:normal:1 --replay missing.rpy", 2,
         "--replay missing.rpy: No such file or directory", nullptr, false},
        {"--start practice:normal:1 --record r.rpy", 2, RECORD_REFUSED, "r.rpy", false},
        {"--start demo:normal:1 --record r.rpy", 2, RECORD_REFUSED, "r.rpy", false},
        {"--start replay:normal:1 --replay game.rpy --record r.rpy", 2, RECORD_REFUSED, "r.rpy", false},
        {"--frames 20 --shot 10:no-folder/x.png", 1, pictureNotWritten.c_str(), nullptr, false},
        {"--frames 20 --shot 30:x.png", 1,
         "no picture written to x.png: the run ended after 20 presented frames, before frame 30", "x.png", false},
        {"--no-draw --start normal:normal:1 --play-frames 5 --record no-folder/r.rpy", 1, replayNotWritten.c_str(),
         nullptr, false},
        // opened before the first frame, as the shell would, and left empty
        {"--no-draw --frames 20 --record r.rpy", 1, "no replay written to r.rpy: the run played no normal game", "r.rpy",
         true},
        {"--no-draw --frames 20 --statdump no-folder/s.txt", 1, statisticsNotWritten.c_str(), nullptr, false},
        // the game starts after the start-up logo's 30 frames, and its replay is written
        {"--frames 40 --shot 10:x.png --statdump s.txt --start normal:normal:1 --record r.rpy", 0, nullptr, "r.rpy",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        HeadlessRun run;
        run.Write("game.rpy", std::string(360000, '\0'));
        run.Write("keep.txt", "30 z\n");
        const std::map<std::string, std::string> before = FolderFiles(run);
        ASSERT_EQ(run.Run(c.arguments), c.status);
        std::vector<std::string> own;
        for (const std::string& line : run.Lines("stderr.txt"))
            if (line.rfind("orvante-headless: ", 0) == 0) own.push_back(line.substr(18));
        EXPECT_EQ(own, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        if (c.file) {
            EXPECT_EQ(run.Exists(c.file), c.exists) << c.file;
        }
        if (c.status == 2) {
            EXPECT_EQ(FolderFiles(run), before);
        }
    }
}

// Play goes on quietly without its data, but each file that fails to load is named once on
// standard error: pictures, sounds and music, missing or damaged.
TEST(E2eLoopTest, AMissingOrDamagedDataFileIsNamedOnStandardError)
{
    HeadlessRun run;
    run.Write("data/logo.bmp", "not a picture");
    run.Write("data/hit.wav", "not a sound");
    ASSERT_EQ(run.Run("--no-draw --start normal:normal:1 --play-frames 2"), 0);
    std::vector<std::string> lines = run.Lines("stderr.txt");
    for (const char* expected : {"cannot load picture data/logo.bmp: damaged or of a kind not read here",
                                 "cannot load picture data/waku.bmp: missing or unreadable",
                                 "cannot load sound data/hit.wav: damaged or of a kind not read here",
                                 "cannot load sound data/bak1.wav: missing or unreadable",
                                 "cannot load sound data/stage1.ogg: missing or unreadable"}) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1);
    }
}

// With its input used up the run ends where the game would wait for a player's key for ever: a
// normal game played with no keys is lost on stage 1 and waits on the results' choice. Its lines
// are the game's own, with no closing line after them, so its replay gives the same lines. Keys
// still to come are waited for: a later script saves the replay from that same choice.
TEST(E2eLoopTest, TheRunEndsWhereOnlyAKeyCouldGoOn)
{
    // --frames only keeps a run that would not end from hanging; closing it adds a line
    const std::string bound = "--no-draw --frames 100000 ";
    HeadlessRun run;
    ASSERT_EQ(run.Run(bound + "--start normal:normal:1 --statdump recorded.txt --record game.rpy"), 0);
    std::vector<std::string> recorded = run.Lines("recorded.txt");
    ASSERT_EQ(recorded.size(), 2u);   // the stage pass and the end of the game
    EXPECT_EQ(Field(recorded[1], "lives"), "0");
    EXPECT_EQ(Field(recorded[1], "result"), "1");
    ASSERT_TRUE(run.Exists("game.rpy"));

    ASSERT_EQ(run.Run("--no-draw --start replay:normal:1 --replay game.rpy --statdump played.txt"), 0);
    EXPECT_EQ(run.Lines("played.txt"), recorded);

    // The results open as the game ends, after the start-up logo, the two scenes before stage 1
    // and the frames of play; their choice is offered 160 frames later.
    int choice = 30 + 1808 + 391 + std::stoi(Field(recorded[1], "frames")) + 160;
    run.Write("replay/normal/.keep", "");
    run.Write("keys.txt", std::to_string(choice + 100) + " up\n" + std::to_string(choice + 110) + "\n" +
                              std::to_string(choice + 120) + " z\n");
    ASSERT_EQ(run.Run(bound + "--start normal:normal:1 --input keys.txt --statdump saved.txt"), 0);
    EXPECT_EQ(run.Lines("saved.txt"), recorded);
    char name[64];
    std::snprintf(name, sizeof name, "replay/normal/normal_%09d.rpy", std::stoi(Field(recorded[1], "score")));
    ASSERT_TRUE(run.Exists(name)) << name;
    EXPECT_EQ(run.Read(name), run.Read("game.rpy"));
}

// A recorded game played back gives exactly the recording's statistics lines, world digest
// included; a blank recording of the same length does not.
TEST(E2eLoopTest, ReplayReproducesTheRecordedGame)
{
    HeadlessRun run;
    run.Write("keys.txt", "30 right z\n120 left\n200 up x\n260 down z\n");
    ASSERT_EQ(run.Run("--no-draw --start normal:hard:1 --input keys.txt --play-frames 300 --statdump "
                      "recorded.txt --record game.rpy"),
              0);
    ASSERT_TRUE(run.Exists("game.rpy"));
    ASSERT_EQ(run.Run("--no-draw --start replay:hard:1 --replay game.rpy --play-frames 300 --statdump "
                      "played.txt"),
              0);
    EXPECT_EQ(run.Lines("played.txt"), run.Lines("recorded.txt"));

    run.Write("blank.rpy", std::string(360000, '\0'));
    ASSERT_EQ(run.Run("--no-draw --start replay:hard:1 --replay blank.rpy --play-frames 300 --statdump "
                      "blank.txt"),
              0);
    std::vector<std::string> blank = run.Lines("blank.txt");
    std::vector<std::string> recorded = run.Lines("recorded.txt");
    ASSERT_EQ(blank.size(), recorded.size());
    EXPECT_NE(Field(blank.back(), "state"), Field(recorded.back(), "state"));
}

}  // namespace
