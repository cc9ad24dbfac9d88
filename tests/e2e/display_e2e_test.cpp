// The real game and its display: with nothing to show it on it refuses at once, with the reason; a
// display that never answers is named once the probe's patience is out; and on a real X server, the
// display taken from under a game in play ends it in one line, never by a crash.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "tests/e2e/game_run.h"

namespace {

TEST(DisplayE2eTest, WithNoDisplayTheGameSaysSoAndEndsBeforeTheQuestion)
{
    if (SdlCouldDriveAScreen()) GTEST_SKIP() << "SDL finds a screen here without a display server";
    HeadlessRun run;
    Scenario scenario;
    scenario.videoDriver = nullptr;
    ExpectRefusedBeforeTheQuestion(run, RunGame(run, scenario),
                                   {"no display", "DISPLAY and WAYLAND_DISPLAY are unset", "SDL_VIDEODRIVER"});
}

// A driver named in SDL_VIDEODRIVER is probed as SDL's own choice is, so one that cannot start is
// refused before the question too; the line carries what SDL and Xlib said in the probe: a
// display that refuses the login is named with the server's reason. Left to choose, SDL tries
// Wayland too, whose library complains of the runtime folder the tests leave unset: the reason
// given is the named display's own, no X server there.
TEST(DisplayE2eTest, ADisplayThatCannotBeHadIsNamedWithTheReason)
{
    const TestDisplay refusing(REFUSES), nobody(NOBODY);
    ASSERT_GE(refusing.number, 0) << "no display number free";
    ASSERT_GE(nobody.number, 0) << "no display number free";
    const struct {
        const char* driver;
        const TestDisplay* display;
        std::vector<std::string> named;
    } cases[] = {
        {"x11", nullptr, {"no display: SDL_VIDEODRIVER=x11 started no display", "(SDL: x11 not available)"}},
        {"x11", &refusing, {"SDL_VIDEODRIVER=x11", "DISPLAY=" + refusing.Name(), "SDL: x11 not available", XLIB_REFUSAL}},
        {nullptr, &refusing, {"SDL opened no display at DISPLAY=" + refusing.Name(), XLIB_REFUSAL}},
        {nullptr, &nobody, {"shows nothing (no X server answered at DISPLAY=" + nobody.Name() + ");"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.driver ? c.driver : "SDL's choice") + (c.display ? ", display " + c.display->Name() : ""));
        if (!c.driver && SdlCouldDriveAScreen()) continue;
        HeadlessRun run;
        Scenario scenario;
        scenario.videoDriver = c.driver;
        scenario.display = c.display;
        ExpectRefusedBeforeTheQuestion(run, RunGame(run, scenario), c.named);
        EXPECT_EQ(run.Read("stderr.txt").find("XDG_RUNTIME_DIR"), std::string::npos) << run.Read("stderr.txt");
    }
}

// A game in play, its sound mixing, on a real X server (Xvfb) that goes: killed outright or told to
// end, or the game's connection ended by another program (xkill); or its window destroyed by
// another program: shown, or hidden first, or moved into another program's window that is then
// destroyed (hidden or unfocused, the game holds still and sends the server nothing about its
// window, so no error tells it). Each time the game says so in one line after its drawing line and
// ends with status 1, never by a crash (exit, left to Xlib, freed the sounds under the mixer's
// thread one run in a few, hence several runs), and leaves nothing behind in its folder or running.
// A lost connection's reason is the one a read or write failed with, or that the display closed
// it, never what an earlier call left in errno.
TEST(DisplayE2eTest, ADisplayLostInPlayIsOneLineAndStatusOneEveryTime)
{
    if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh test installs it)";
    const std::string displayLost = "display lost: the connection to DISPLAY=";
    const std::string broke = " broke (";
    const std::string windowLost = "window lost: the game's window on DISPLAY=";
    const std::string destroyed = " was destroyed by another program (";
    const struct {
        const char* what;
        Target target;
        int signal;   // to the server
        int runs;
        std::string before, after;   // the line, as it starts: before and after the display's name
    } cases[] = {
        {"the server killed", THE_X_SERVER, SIGKILL, 3, displayLost, broke},
        {"the server told to end", THE_X_SERVER, SIGTERM, 2, displayLost, broke},
        {"xkill on the window", WINDOW_CLIENT_KILLED, 0, 1, displayLost, broke},
        {"the window destroyed", WINDOW_DESTROYED, 0, 1, windowLost, destroyed},
        {"the window hidden, then destroyed", WINDOW_HIDDEN_THEN_DESTROYED, 0, 1, windowLost, destroyed},
        {"the window moved into another, which is destroyed", WINDOW_MOVED_INTO_ONE_DESTROYED, 0, 1, windowLost,
         destroyed},
    };
    for (const auto& c : cases) {
        for (int round = 1; round <= c.runs; ++round) {
            SCOPED_TRACE(std::string(c.what) + ", run " + std::to_string(round));
            const XServer server;
            ASSERT_GE(server.number, 0) << "Xvfb did not start";
            HeadlessRun run;
            const GameRun seen = RunGame(run, OnX(server, {{SOUNDS_LOADING, c.signal, c.target}}));
            ASSERT_TRUE(seen.came[0]) << run.Read("stderr.txt");
            ASSERT_TRUE(seen.ended) << "still running: " << run.Read("stderr.txt");
            EXPECT_EQ(seen.status, 1);
            const std::vector<std::string> lines = run.Lines("stderr.txt");
            ASSERT_EQ(lines.size(), 2u) << run.Read("stderr.txt");
            EXPECT_EQ(lines[0].rfind("drawing: ", 0), 0u) << lines[0];
            const std::string start = c.before + server.Name() + c.after;
            ASSERT_EQ(lines[1].rfind(start, 0), 0u) << lines[1];
            const std::string reason = lines[1].substr(start.size());
            if (c.before == displayLost) {
                EXPECT_TRUE(reason == "closed by the display)" || reason == "Broken pipe)" ||
                            reason == "Connection reset by peer)")
                    << lines[1];
            }
            EXPECT_EQ(FolderNames(run), NAMES_AFTER_A_RUN);
            EXPECT_TRUE(seen.nothingLeft);
        }
    }
}

// Another program offers the game's window a drag from a window that does not exist (one that
// closed half-way through the drag), entering with a type list to read from it and moving over the
// game's window, which answers it: X tells the game the window is bad. That is no error of the
// game's: with its sound mixing, it plays on, seconds later still, says nothing (never Xlib's
// lines) and ends with status 0 on TERM. Xlib's own handler would end it through exit(), often
// by a crash with the mixer's thread running, hence several runs.
TEST(DisplayE2eTest, ADragFromAWindowThatHasGoneLeavesTheGamePlaying)
{
    if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh test installs it)";
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("run " + std::to_string(round));
        const XServer server;
        ASSERT_GE(server.number, 0) << "Xvfb did not start";
        HeadlessRun run;
        Scenario scenario = OnX(server, {{SOUNDS_LOADING, 0, DRAG_ENTERS_FROM_A_GONE_WINDOW},
                                         {SOUNDS_LOADING, 0, DRAG_MOVES_FROM_A_GONE_WINDOW},
                                         {SOUNDS_LOADING, 0, DRAG_ENTERS_FROM_A_GONE_WINDOW},
                                         {SOUNDS_LOADING, 0, DRAG_MOVES_FROM_A_GONE_WINDOW},
                                         {SOUNDS_LOADING, SIGTERM}});
        scenario.soundMixes = true;
        const GameRun seen = RunGame(run, scenario);
        for (size_t i = 0; i < 4; ++i) {
            ASSERT_TRUE(seen.came[i]) << i << ": " << run.Read("stderr.txt");
            EXPECT_TRUE(seen.aliveAfter[i]) << i << ": " << run.Read("stderr.txt");
        }
        ASSERT_TRUE(seen.ended) << "still running after TERM: " << run.Read("stderr.txt");
        EXPECT_EQ(seen.status, 0) << run.Read("stderr.txt");
        const std::vector<std::string> lines = run.Lines("stderr.txt");
        ASSERT_EQ(lines.size(), 1u) << run.Read("stderr.txt");
        EXPECT_EQ(lines[0].rfind("drawing: ", 0), 0u) << lines[0];
        EXPECT_EQ(FolderNames(run), NAMES_AFTER_A_RUN);
        EXPECT_TRUE(seen.nothingLeft);
    }
}

// Standard error a pipe whose reader has gone (`orvante 2>&1 | true`, a launcher's log reader that
// went): the lines are lost, and nothing else. The game gets to its window past its drawing line
// and plays; TERM ends it with status 0, and its display lost, with status 1 as ever, not by
// SIGPIPE as it writes the line nobody reads.
TEST(DisplayE2eTest, AStandardErrorNobodyReadsLeavesEveryStatusAsItWas)
{
    if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh test installs it)";
    const struct {
        const char* what;
        Step step;
        int status;
    } cases[] = {
        {"TERM in play", {SOUNDS_LOADING, SIGTERM, THE_GAME}, 0},
        {"the display lost in play", {SOUNDS_LOADING, SIGKILL, THE_X_SERVER}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const XServer server;
        ASSERT_GE(server.number, 0) << "Xvfb did not start";
        HeadlessRun run;
        Scenario scenario = OnX(server, {c.step});
        scenario.soundMixes = true;
        scenario.stderrUnread = true;
        const GameRun seen = RunGame(run, scenario);
        ASSERT_TRUE(seen.came[0]) << "the game ended before it played, with status " << seen.status;
        ASSERT_TRUE(seen.ended) << "still running";
        EXPECT_EQ(seen.status, c.status);
        EXPECT_EQ(FolderNames(run), NAMES_AFTER_A_RUN);
        EXPECT_TRUE(seen.nothingLeft);
    }
}

// The X server stopped under a game in play: the game, waiting on it, cannot act on TERM, and a
// second TERM ends it at once, by the signal; it has lost no display and says nothing of one.
TEST(DisplayE2eTest, ADisplayStoppedInPlayEndsOnTheSecondTerm)
{
    if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh test installs it)";
    const XServer server;
    ASSERT_GE(server.number, 0) << "Xvfb did not start";
    HeadlessRun run;
    const GameRun seen =
        RunGame(run, OnX(server, {{SOUNDS_LOADING, SIGSTOP, THE_X_SERVER}, {SOUNDS_LOADING, SIGTERM}, {SOUNDS_LOADING, SIGTERM}}));
    for (size_t i = 0; i < 3; ++i) ASSERT_TRUE(seen.came[i]) << i << ": " << run.Read("stderr.txt");
    EXPECT_TRUE(seen.aliveAfter[1]) << "the first TERM ended a game that waits on its display";
    ASSERT_TRUE(seen.ended) << "still running after the second TERM";
    EXPECT_EQ(seen.status, 128 + SIGTERM);
    const std::vector<std::string> lines = run.Lines("stderr.txt");
    ASSERT_EQ(lines.size(), 1u) << run.Read("stderr.txt");
    EXPECT_EQ(lines[0].rfind("drawing: ", 0), 0u) << lines[0];
    EXPECT_TRUE(seen.nothingLeft);
}

// The display taking the connection and never answering, with a driver named as with SDL's own
// choice: after the probe's patience (the only test that waits it out) the game names the display
// and ends.
TEST(DisplayE2eTest, ADisplayThatNeverAnswersIsNamedAndTheGameEnds)
{
    const TestDisplay display(NEVER_ANSWERS);
    ASSERT_GE(display.number, 0) << "no display number free";
    HeadlessRun run;
    Scenario scenario;
    scenario.videoDriver = "x11";
    scenario.display = &display;
    ExpectRefusedBeforeTheQuestion(
        run, RunGame(run, scenario),
        {"SDL_VIDEODRIVER=x11 at DISPLAY=" + display.Name() + " did not answer within 10 s", "SDL_VIDEODRIVER chooses"});
}

}  // namespace
