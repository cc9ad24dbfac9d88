#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"

namespace {

// The first title of a run presents its frame 1 after the start-up logo (30 frames), the logo (20)
// and the opening watched through. Title frame k reads the keys of script frame (first present) +
// k - 3; its menu takes keys from frame 95 on. A game chosen by a key of script frame s presents
// its first frame of play as s + 3, after the scenes before stage 1 outside replays; Space of
// script frame f ends play after the frame presented as f + 1, and the next title presents its
// frame 1 twenty-one frames and the opening later. A scene's last frame is not presented.
constexpr int OPENING_FRAMES = 4019;
constexpr int STAGE_ONE_SCENES = 1808 + 391;   // the scene before stage 1 and the transformation
constexpr int FIRST_TITLE = 51 + OPENING_FRAMES;
constexpr int LOGO_FRAMES = 20;
constexpr int MENU_DELAY = 110;   // from a title's frame 1 to the first key the tests send it

struct KeyScript {
    std::string text;
    int frame = 0;   // the next free script frame
    // Holds keys for one frame at `at` (or later, if that frame is taken); returns that frame.
    int Press(int at, const char* keys)
    {
        if (at < frame) at = frame;
        text += std::to_string(at) + " " + keys + "\n" + std::to_string(at + 1) + "\n";
        frame = at + 2;
        return at;
    }
    // Holds keys for `frames` frames from `at` (or later); returns the first frame.
    int Hold(int at, const char* keys, int frames)
    {
        if (at < frame) at = frame;
        text += std::to_string(at) + " " + keys + "\n" + std::to_string(at + frames) + "\n";
        frame = at + frames + 1;
        return at;
    }
    // Menu keys ten frames apart, from MENU_DELAY after the title's frame 1; the frame of the last.
    int Menu(int titleStart, std::initializer_list<const char*> presses)
    {
        int at = titleStart + MENU_DELAY, last = at;
        for (const char* keys : presses) {
            last = Press(at, keys);
            at = last + 10;
        }
        return last;
    }
};

std::string WithoutFrames(const std::string& line)
{
    size_t at = line.find(" frames=");
    return line.substr(0, at) + line.substr(line.find(' ', at + 1));
}

TEST(FrontendE2eTest, ClosetAndPadSettingAreSavedFromTheTitle)
{
    HeadlessRun run;
    run.Write("Option/avable1.dat", "1000\n");
    run.Write("Option/avable2.dat", "0010\n");
    run.Write("Option/avable3.dat", "0001\n");
    KeyScript keys;
    // CLOSET: column 0 row 1, column 2 row 2 (row 1 is locked), column 3 row 3; then CONFIG,
    // KEYBOARD; then Escape
    int last = keys.Menu(FIRST_TITLE, {"down", "down", "down", "z", "down", "right", "right", "down", "right",
                                       "down", "z", "down", "down", "down", "down", "z", "down", "z", "escape"});
    run.Write("keys.txt", keys.text);
    ASSERT_EQ(run.Run("--no-draw --input keys.txt --statdump stats.txt"), 0);
    EXPECT_EQ(run.Read("Option/avaset.dat"), "1023\n");
    EXPECT_EQ(run.Read("Option/usepad.dat"), "1\n");
    EXPECT_TRUE(run.Lines("stats.txt").empty());   // no game was played
    EXPECT_LT(last, FIRST_TITLE + 640);   // every key came before the demo could start
}

// The screens under the main menu count no idle frames towards the demo, so with the input used up
// only a key could move them on: the run ends there, with no closing line, as nothing was cut short.
// A key the script holds to its end is still taken: the pad setting it leaves is saved, and the main
// menu it returns to goes on to its demo (which the held fire stops) until the run is closed.
TEST(FrontendE2eTest, TheRunEndsInATitleScreenThatWaitsForAKey)
{
    struct Case {
        const char* screen;
        std::initializer_list<const char*> presses;
        const char* heldToTheEnd;   // null: the script ends with every key released
    };
    const Case cases[] = {
        {"level selection", {"z"}, nullptr},
        {"practice stage", {"down", "down", "z", "z"}, nullptr},
        {"replay list", {"down", "z", "z"}, nullptr},
        {"closet", {"down", "down", "down", "z"}, nullptr},
        {"pad setting", {"down", "down", "down", "down", "z"}, nullptr},
        {"pad setting left", {"down", "down", "down", "down", "z"}, "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        HeadlessRun run;
        run.Write("Option/score_easy.dat", "0\n");
        KeyScript keys;
        int last = keys.Menu(FIRST_TITLE, c.presses);
        if (c.heldToTheEnd) keys.text += std::to_string(last + 10) + " " + c.heldToTheEnd + "\n";
        run.Write("keys.txt", keys.text);
        // --frames only keeps a run that would not end from hanging; closing it writes a line
        ASSERT_EQ(run.Run("--no-draw --input keys.txt --statdump stats.txt --frames " + std::to_string(last + 1000)),
                  0);
        EXPECT_EQ(run.Lines("stats.txt").empty(), c.heldToTheEnd == nullptr);
        EXPECT_EQ(run.Exists("Option/usepad.dat"), c.heldToTheEnd != nullptr);
    }
}

TEST(FrontendE2eTest, TheDemoStartsAfter640IdleFrames)
{
    HeadlessRun run;
    std::string demo(400, '\0');
    for (size_t i = 200; i < demo.size(); ++i) demo[i] = static_cast<char>(i % 3 == 0 ? 0x14 : 0x04);
    run.Write("option/mihon.rpy", demo);
    // Title frame 641 starts the demo and is presented as frame FIRST_TITLE + 640; closed before it
    // is presented, no play has begun. The demo shows the scenes before stage 1 too.
    auto closeAfter = [](int frames) { return "--no-draw --frames " + std::to_string(frames); };
    ASSERT_EQ(run.Run(closeAfter(FIRST_TITLE + 639) + " --statdump idle.txt"), 0);
    ASSERT_EQ(run.Lines("idle.txt").size(), 1u);
    EXPECT_NE(run.Lines("idle.txt")[0].find(" frames=0 "), std::string::npos);
    ASSERT_EQ(run.Run(closeAfter(FIRST_TITLE + 840 + STAGE_ONE_SCENES) + " --statdump title.txt"), 0);
    ASSERT_EQ(run.Run(closeAfter(230 + STAGE_ONE_SCENES) + " --start demo:normal:1 --statdump direct.txt"), 0);
    EXPECT_EQ(run.Lines("title.txt"), run.Lines("direct.txt"));
    // 200 frames presented, and the one the closed window ends
    EXPECT_NE(run.Lines("title.txt")[0].find(" frames=201 "), std::string::npos) << run.Lines("title.txt")[0];
}

// A normal game started from the title is recorded; chosen in the replay list it gives the same
// statistics, and a second time in the same run as well; the second time it is chosen with a
// press of fire held for six frames, as a hand on the keyboard would, and still plays to its end.
TEST(FrontendE2eTest, AReplayRoundTripsThroughTheTitle)
{
    const int play = 300;   // frames of play of each game, ended by Space
    HeadlessRun run;

    KeyScript record;
    int start = record.Menu(FIRST_TITLE, {"z", "z"});   // START, NORMAL
    int firstPlay = start + 3 + STAGE_ONE_SCENES;
    // the player's step reads the keys from the 150th frame of a stage on
    record.Press(firstPlay + 160, "right z");
    record.Press(firstPlay + 190, "left z");
    record.Press(firstPlay + 220, "up x");
    record.Press(firstPlay + 250, "down z x");
    int space = record.Press(start + 1 + STAGE_ONE_SCENES + play, "space");
    const std::string untilSpace = record.text;
    const int nextTitle = space + 1 + LOGO_FRAMES + OPENING_FRAMES + 1;
    record.Menu(nextTitle, {"escape"});
    run.Write("record.txt", record.text);
    ASSERT_EQ(run.Run("--no-draw --input record.txt --statdump recorded.txt --record game.rpy"), 0);
    std::vector<std::string> recorded = run.Lines("recorded.txt");
    ASSERT_EQ(recorded.size(), 2u);   // the stage pass and the end of the game
    EXPECT_NE(recorded[1].find(" frames=300 "), std::string::npos) << recorded[1];
    ASSERT_TRUE(run.Exists("game.rpy"));
    std::string game = run.Read("game.rpy");
    ASSERT_EQ(game.size(), 360000u);
    // the moves, shots and warps of the game are in it (the statistics alone do not show them yet)
    for (char bits : {'\x14', '\x12', '\x28', '\x31'}) EXPECT_NE(game.find(bits, 33), std::string::npos) << int(bits);
    // Left on the title after the game, the run goes on into the demo, which loads its own replay
    // over the buffer before it is closed: what is written is still the normal game's.
    run.Write("idle.txt", untilSpace);
    ASSERT_EQ(run.Run("--no-draw --input idle.txt --record idle.rpy --frames " + std::to_string(nextTitle + 700)), 0);
    EXPECT_EQ(run.Read("idle.rpy"), game);
    run.Write("replay/normal/normal_000000000.rpy", run.Read("game.rpy"));
    run.Write("replay/normal/other.rpy", std::string(360000, '\0'));   // listed after the game

    KeyScript replay;
    int titleStart = FIRST_TITLE;
    for (int game = 0; game < 2; ++game) {
        int chosen = replay.Menu(titleStart, {"down", "z", "z"});   // REPLAY, NORMAL
        chosen = game == 0 ? replay.Press(chosen + 10, "z") : replay.Hold(chosen + 10, "z", 6);   // first row
        space = replay.Press(chosen + 1 + play, "space");   // a replay shows no scenes
        titleStart = space + 1 + LOGO_FRAMES + OPENING_FRAMES + 1;
    }
    replay.Menu(titleStart, {"escape"});
    run.Write("replay.txt", replay.text);
    ASSERT_EQ(run.Run("--no-draw --input replay.txt --statdump played.txt"), 0);
    std::vector<std::string> played = run.Lines("played.txt");
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(played.begin(), played.begin() + 2), recorded);
    for (int line = 0; line < 2; ++line) EXPECT_EQ(WithoutFrames(played[2 + line]), WithoutFrames(recorded[line]));
    EXPECT_NE(played[3].find(" frames=600 "), std::string::npos) << played[3];
}

}  // namespace
