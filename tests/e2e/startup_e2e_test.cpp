// The real game, started as a user would, and the signals it meets: every ending signal at the
// display probe, at the question and in play ends it as it should; one its parent left ignored stays
// ignored, in the game and in what it starts, and one left blocked still reaches it while it catches
// it; it runs without standard descriptors; a box that dies is a no; and nothing it started is left
// running.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <string>
#include <vector>

#include "tests/e2e/game_run.h"

namespace {

// The driver named by the user is taken as meant, so the dummy driver reaches the question. TERM
// and Ctrl-C end the game as closing its window would; the terminal closed (HUP) and Ctrl-\ (QUIT)
// end it by the signal, as they end any program. Either way the box goes with it.
TEST(StartupE2eTest, EveryEndingSignalAtTheQuestionEndsTheGameAndTheBox)
{
    for (int signal : ENDING_SIGNALS) {
        SCOPED_TRACE(strsignal(signal));
        HeadlessRun run;
        Scenario scenario;
        scenario.steps = {{AT_QUESTION, signal}};
        const GameRun seen = RunGame(run, scenario);
        ASSERT_TRUE(seen.came[0]) << run.Read("stderr.txt");
        ASSERT_TRUE(seen.ended) << "still running after the signal";
        EXPECT_EQ(seen.status, signal == SIGTERM || signal == SIGINT ? 0 : 128 + signal);
        EXPECT_TRUE(seen.nothingLeft) << "the box, or a process showing it, outlived the game";
        EXPECT_EQ(run.Read("stderr.txt"), "");
    }
}

// Signals the game's parent left ignored (nohup: HUP; a script's background job: INT and QUIT; a
// script that ignores them all) stay ignored at the probe, at the question and in play, and in the
// probe and the program showing the question; the others still end the game.
TEST(StartupE2eTest, SignalsTheParentIgnoredStayIgnoredThroughout)
{
    const TestDisplay silent(NEVER_ANSWERS);
    ASSERT_GE(silent.number, 0) << "no display number free";
    const struct {
        const char* what;
        std::vector<int> ignored;
        bool atProbe;   // the probe waiting on a display that never answers, rather than the question and play
        int status;     // once the last step is taken: the one signal not ignored, or KILL
    } cases[] = {
        {"under nohup", {SIGHUP}, false, 0},
        {"a script's background job", {SIGINT, SIGQUIT}, false, 0},
        {"every one ignored", {SIGTERM, SIGINT, SIGHUP, SIGQUIT}, false, 128 + SIGKILL},
        {"every one but TERM ignored, at the probe", {SIGINT, SIGHUP, SIGQUIT}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRun run;
        Scenario scenario;
        scenario.ignored = c.ignored;
        if (c.atProbe) {
            scenario.videoDriver = nullptr;
            scenario.display = &silent;
        }
        for (Moment moment : {AT_PROBE, AT_QUESTION, IN_PLAY}) {
            if ((moment == AT_PROBE) != c.atProbe) continue;
            for (int signal : c.ignored) scenario.steps.push_back({moment, signal});
        }
        scenario.steps.push_back({c.atProbe ? AT_PROBE : IN_PLAY, c.status == 0 ? SIGTERM : SIGKILL});
        const GameRun seen = RunGame(run, scenario);
        for (size_t i = 0; i + 1 < scenario.steps.size(); ++i) {
            SCOPED_TRACE(std::string(strsignal(scenario.steps[i].signal)) + " at moment " +
                         std::to_string(scenario.steps[i].moment));
            ASSERT_TRUE(seen.came[i]) << run.Read("stderr.txt");
            EXPECT_TRUE(seen.aliveAfter[i]) << "an ignored signal ended the game";
        }
        const uint64_t ignored = Bits(c.ignored), ending = Bits({SIGTERM, SIGINT, SIGHUP, SIGQUIT});
        EXPECT_EQ((c.atProbe ? seen.probeIgnores : seen.zenityIgnores) & ending, ignored);
        ASSERT_TRUE(seen.ended) << "still running after the last signal";
        EXPECT_EQ(seen.status, c.status);
        EXPECT_TRUE(seen.nothingLeft);
    }
}

// Signals the game's parent left blocked: TERM and INT, which the game catches, reach it all the
// same, at the question and in play. HUP and QUIT, which it leaves alone, stay blocked as the
// parent left them: the game plays on until TERM.
TEST(StartupE2eTest, SignalsTheParentBlockedStillEndTheGameWhileItCatchesThem)
{
    const struct {
        Moment moment;
        int signal;
        bool endsIt;
    } cases[] = {
        {AT_QUESTION, SIGTERM, true}, {AT_QUESTION, SIGINT, true}, {AT_QUESTION, SIGHUP, false},
        {AT_QUESTION, SIGQUIT, false}, {IN_PLAY, SIGTERM, true},    {IN_PLAY, SIGINT, true},
        {IN_PLAY, SIGHUP, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.moment == IN_PLAY ? " in play" : " at the question"));
        HeadlessRun run;
        Scenario scenario;
        scenario.blocked = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
        scenario.steps = {{c.moment, c.signal}};
        if (!c.endsIt) scenario.steps.push_back({IN_PLAY, SIGTERM});
        const GameRun seen = RunGame(run, scenario);
        ASSERT_TRUE(seen.came[0]) << run.Read("stderr.txt");
        if (!c.endsIt) {
            EXPECT_TRUE(seen.aliveAfter[0]) << "a signal left blocked ended the game";
        }
        ASSERT_TRUE(seen.ended) << "still running after TERM";
        EXPECT_EQ(seen.status, 0);
        EXPECT_TRUE(seen.nothingLeft);
    }
}

// Once the window stands, TERM and INT end the game with status 0, and HUP and QUIT end it by the
// signal, as any program. Where the game cannot act on the first TERM or INT (stuck opening its
// sound device, as on a display that hangs), a second ends it at once.
TEST(StartupE2eTest, InPlayEndingSignalsEndTheGameAndASecondEndsOneThatIsStuck)
{
    const struct {
        std::vector<int> signals;
        bool stuck;
        int status;
    } cases[] = {
        {{SIGTERM}, false, 0},
        {{SIGINT}, false, 0},
        {{SIGHUP}, false, 128 + SIGHUP},
        {{SIGQUIT}, false, 128 + SIGQUIT},
        {{SIGTERM, SIGTERM}, true, 128 + SIGTERM},
        {{SIGINT, SIGINT}, true, 128 + SIGINT},
        {{SIGTERM, SIGINT}, true, 128 + SIGINT},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (int signal : c.signals) shown += std::string(strsignal(signal)) + " ";
        SCOPED_TRACE(shown + (c.stuck ? "to a stuck game" : ""));
        HeadlessRun run;
        Scenario scenario;
        scenario.soundHangs = c.stuck;
        for (int signal : c.signals) scenario.steps.push_back({c.stuck ? SOUND_HUNG : IN_PLAY, signal});
        const GameRun seen = RunGame(run, scenario);
        ASSERT_TRUE(seen.came[0]) << run.Read("stderr.txt");
        if (c.stuck) {
            EXPECT_TRUE(seen.aliveAfter[0]) << "the game was not stuck";
        }
        ASSERT_TRUE(seen.ended) << "still running after the last signal";
        EXPECT_EQ(seen.status, c.status);
        EXPECT_TRUE(seen.nothingLeft);
    }
}

// Started without standard input, output or error (`orvante >&- 2>&-`), the game holds each of them
// with /dev/null, so the probe's pipe and the display's connection get numbers of their own: the
// probe answers, the question opens, and TERM ends the game.
TEST(StartupE2eTest, WithoutStandardDescriptorsTheGameStillAsksAndEnds)
{
    for (const char* closed : {"0", "2", "12", "012"}) {
        SCOPED_TRACE(std::string("closed: ") + closed);
        HeadlessRun run;
        Scenario scenario;
        scenario.closed = closed;
        scenario.steps = {{AT_QUESTION, SIGTERM}};
        const GameRun seen = RunGame(run, scenario);
        ASSERT_TRUE(seen.came[0]) << "no question: " << run.Read("stderr.txt");
        for (const char* fd = closed; *fd; ++fd) EXPECT_STREQ(seen.standardFds[*fd - '0'], "/dev/null") << *fd;
        ASSERT_TRUE(seen.ended) << "still running after TERM";
        EXPECT_EQ(seen.status, 0);
        EXPECT_TRUE(seen.nothingLeft);
    }
}

// The game killed outright can do nothing: what it started must go of itself, even where every
// ending signal was ignored by the game's parent.
TEST(StartupE2eTest, KilledAtTheProbeOrTheQuestionTheGameLeavesNothingRunning)
{
    for (Moment moment : {AT_PROBE, AT_QUESTION}) {
        for (bool ignoring : {false, true}) {
            SCOPED_TRACE(std::string(moment == AT_PROBE ? "at the probe" : "at the question") +
                         (ignoring ? ", every ending signal ignored" : ""));
            const TestDisplay display(NEVER_ANSWERS);
            ASSERT_GE(display.number, 0) << "no display number free";
            HeadlessRun run;
            Scenario scenario;
            if (moment == AT_PROBE) {
                scenario.videoDriver = nullptr;
                scenario.display = &display;
            }
            if (ignoring) scenario.ignored = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
            scenario.steps = {{moment, SIGKILL}};
            const GameRun seen = RunGame(run, scenario);
            ASSERT_TRUE(seen.came[0]) << run.Read("stderr.txt");
            EXPECT_EQ(seen.status, 128 + SIGKILL);
            EXPECT_TRUE(seen.nothingLeft) << "the probe or the box outlived the game by more than a second";
        }
    }
}

// A box that comes to nothing, its showing child killed or the box program dying, is a "no": the
// game goes on to its window, and nothing of the box is left.
TEST(StartupE2eTest, ABoxThatDiesCountsAsNoAndLeavesNothing)
{
    const struct {
        const char* what;
        const char* zenity;
        int signal;   // to the child showing the box
    } cases[] = {
        {"the box's child killed", WAITING_ZENITY, SIGKILL},
        {"the box program dies", DYING_ZENITY, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRun run;
        Scenario scenario;
        scenario.zenity = c.zenity;
        scenario.steps = {{AT_QUESTION, c.signal, THE_BOX_CHILD}, {IN_PLAY, SIGTERM}};
        const GameRun seen = RunGame(run, scenario);
        ASSERT_TRUE(seen.came[0]) << run.Read("stderr.txt");
        EXPECT_TRUE(seen.came[1]) << run.Read("stderr.txt");
        EXPECT_TRUE(seen.boxGone) << "something of the box was left once the window stood";
        ASSERT_TRUE(seen.ended) << "still running after TERM";
        EXPECT_EQ(seen.status, 0);
        EXPECT_TRUE(seen.nothingLeft);
    }
}

// While the probe waits on a display that never answers: TERM or INT to the game ends it with
// status 0, HUP or QUIT by the signal, and the probe with it; the probe killed, or crashing in a
// driver the user named, is no answer, said in one line with how it ended.
TEST(StartupE2eTest, AtTheProbeSignalsEndTheGameAndADeadProbeIsNamed)
{
    const struct {
        const char* driver;
        int signal;
        Target target;
        int status;
        const char* said;   // null: nothing on stderr
    } cases[] = {
        {nullptr, SIGTERM, THE_GAME, 0, nullptr},
        {nullptr, SIGINT, THE_GAME, 0, nullptr},
        {nullptr, SIGHUP, THE_GAME, 128 + SIGHUP, nullptr},
        {nullptr, SIGQUIT, THE_GAME, 128 + SIGQUIT, nullptr},
        {nullptr, SIGKILL, THE_PROBE_CHILD, 1, "asking SDL for a display at DISPLAY=:"},
        {"x11", SIGABRT, THE_PROBE_CHILD, 1, "asking SDL_VIDEODRIVER=x11 for a display at DISPLAY=:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.target == THE_GAME ? " to the game" : " to the probe"));
        const TestDisplay display(NEVER_ANSWERS);
        ASSERT_GE(display.number, 0) << "no display number free";
        HeadlessRun run;
        Scenario scenario;
        scenario.videoDriver = c.driver;
        scenario.display = &display;
        scenario.steps = {{AT_PROBE, c.signal, c.target}};
        const GameRun seen = RunGame(run, scenario);
        ASSERT_TRUE(seen.came[0]) << run.Read("stderr.txt");
        ASSERT_TRUE(seen.ended) << "still running after the signal";
        EXPECT_EQ(seen.status, c.status);
        EXPECT_FALSE(seen.questionOpen);
        EXPECT_TRUE(seen.nothingLeft) << "the probe outlived the game";
        if (c.said) {
            const std::string line = OnlyLine(run);
            EXPECT_NE(line.find(c.said), std::string::npos) << line;
            const std::string ending = std::string(" ended on SIG") + sigabbrev_np(c.signal) + " (" +
                                       sigdescr_np(c.signal) + ") without an answer";
            EXPECT_NE(line.find(ending), std::string::npos) << line;
        } else {
            EXPECT_EQ(run.Read("stderr.txt"), "");
        }
    }
}
}  // namespace
