// The real game, started as a user would, up to its start-up question and its window: with nothing
// to show it on it refuses at once, a display that never answers or a video start that fails is
// said in one line, and every ending signal or death at the display probe and at the question ends
// it cleanly, with nothing it started left running.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_run.h"
#include "tests/tools/mkdata_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// SDL shows the question with zenity when it has no display of its own to show it on. These note
// that the question is open (with their own number and their parent's, the child showing the box)
// and then wait as a user who does not answer, answer No, or die.
const char* const SILENT_ZENITY = "#!/bin/sh\necho $$ $PPID > question-opening\nmv question-opening question-open\n"
                                  "exec sleep 30\n";
const char* const ANSWERING_ZENITY = "#!/bin/sh\necho $$ $PPID > question-opening\nmv question-opening question-open\n"
                                     "echo No\n";
const char* const DYING_ZENITY = "#!/bin/sh\necho $$ $PPID > question-opening\nmv question-opening question-open\n"
                                 "kill -9 $$\n";

// An X display no server holds, the test's own: Xlib looks for DISPLAY=:<n> first at this name in
// the abstract socket namespace, which needs no file and goes with the socket. It takes
// connections, and either never answers them or closes them at once.
struct TestDisplay {
    int listener = -1;
    int number = -1;
    bool closes = false;
    explicit TestDisplay(bool closesConnections) : closes(closesConnections)
    {
        for (int n = 4000 + getpid() % 1000, tries = 0; tries < 100 && number < 0; ++n, ++tries) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
            std::memcpy(address.sun_path + 1, name.data(), name.size());
            const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 8) == 0) {
                listener = fd;
                number = n;
            } else if (fd >= 0) {
                close(fd);
            }
        }
    }
    ~TestDisplay()
    {
        if (listener >= 0) close(listener);
    }
    std::string Name() const { return ":" + std::to_string(number); }
};

enum Moment { NO_MOMENT, AT_PROBE, AT_QUESTION };   // a connection to the display; the box open
enum Target { THE_GAME, THE_BOX_CHILD, THE_PROBE_CHILD };

struct Scenario {
    const char* videoDriver = "dummy";      // SDL_VIDEODRIVER, unset when null
    const TestDisplay* display = nullptr;   // named by DISPLAY, unset when null
    const char* zenity = SILENT_ZENITY;
    Moment moment = NO_MOMENT;
    int signal = 0;                          // sent to `target` at `moment`
    Target target = THE_GAME;
    bool endAtWindow = false;                // once the window stands, TERM ends the game
};

struct GameRun {
    int status = -1;           // exit status, or 128 + the signal that ended it
    bool ended = false;        // within the time allowed
    bool momentCame = false;
    bool questionOpen = false;
    bool windowStood = false;  // with endAtWindow
    bool boxGone = false;      // with endAtWindow: nothing of the box was left once the window stood
    bool nothingLeft = false;  // every process the game started had ended within a second of it
};

bool ProcessGone(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

// Runs `orvante` in `run`'s folder, a game folder, with the stand-in zenity first on PATH,
// WAYLAND_DISPLAY unset (and no session bus or runtime folder: nothing of a desktop the tests run
// on is reached), as `scenario` says. Watched from a child that adopts whatever the game leaves
// behind, so that a process left running is seen even after the game has ended.
GameRun RunGame(const HeadlessRun& run, const Scenario& scenario)
{
    // The stand-in data takes the place of the run folder's empty one: past the question the game loads it.
    fs::remove(run.folder / "data");
    fs::create_directory_symlink(fs::path(StandInFolder()) / "data", run.folder / "data");
    fs::copy(fs::path(StandInFolder()) / "Option", run.folder / "Option", fs::copy_options::recursive);
    run.Write("bin/zenity", scenario.zenity);
    fs::permissions(run.folder / "bin/zenity", fs::perms::owner_all);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "SDL_VIDEODRIVER" ||
            name == "DBUS_SESSION_BUS_ADDRESS" || name == "XDG_RUNTIME_DIR" || name == "PATH")
            continue;
        environment.push_back(text);
    }
    const char* path = std::getenv("PATH");
    environment.push_back("PATH=" + (run.folder / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));
    // Unset, libdbus would start a bus of its own for the display.
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + (run.folder / "no-bus").string());
    environment.push_back("SDL_AUDIODRIVER=dummy");
    if (scenario.videoDriver) environment.push_back(std::string("SDL_VIDEODRIVER=") + scenario.videoDriver);
    if (scenario.display) environment.push_back("DISPLAY=" + scenario.display->Name());
    std::vector<char*> envp;
    for (std::string& text : environment) envp.push_back(text.data());
    envp.push_back(nullptr);
    const std::string program = std::string(ORVANTE_BINARY_DIR) + "/orvante";
    const std::string report = (run.folder / "report").string();

    std::fflush(nullptr);
    const pid_t watcher = fork();
    if (watcher == 0) {
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        const pid_t game = fork();
        if (game == 0) {
            setpgid(0, 0);
            for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) ::signal(signal, SIG_DFL);
            if (chdir(run.folder.c_str()) != 0 || !freopen("stdout.txt", "w", stdout) ||
                !freopen("stderr.txt", "w", stderr))
                _exit(126);
            char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
            execve(argv[0], argv, envp.data());
            _exit(127);
        }
        GameRun seen;
        int status = 0;
        bool reaped = false, childrenLeft = true;
        pid_t prober = -1, zenity = -1, boxChild = -1;
        std::vector<int> connections;
        // Reaps what has ended, the game's status kept, and serves the display.
        auto serve = [&] {
            pid_t pid;
            int ended;
            while ((pid = waitpid(-1, &ended, WNOHANG)) > 0) {
                if (pid != game) continue;
                status = ended;
                reaped = true;
            }
            childrenLeft = !(pid < 0 && errno == ECHILD);
            if (!scenario.display) return;
            for (int fd; (fd = accept4(scenario.display->listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
                ucred peer = {};
                socklen_t length = sizeof peer;
                if (prober < 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0) prober = peer.pid;
                if (scenario.display->closes)
                    close(fd);
                else
                    connections.push_back(fd);
            }
        };
        auto waitUntil = [&](Clock::time_point deadline, auto done) {
            for (;;) {
                serve();
                if (done() || Clock::now() >= deadline) return done();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        };
        auto after = [](int seconds) { return Clock::now() + std::chrono::seconds(seconds); };
        auto questionOpen = [&] {
            if (zenity < 0) {
                if (FILE* in = std::fopen((run.folder / "question-open").c_str(), "r")) {
                    if (std::fscanf(in, "%d %d", &zenity, &boxChild) != 2) zenity = boxChild = -1;
                    std::fclose(in);
                }
            }
            return zenity > 0;
        };
        if (scenario.moment != NO_MOMENT) {
            seen.momentCame = waitUntil(after(30), [&] {
                return reaped || (scenario.moment == AT_PROBE ? prober > 0 : questionOpen());
            }) && !reaped;
            const pid_t target = scenario.target == THE_GAME        ? game
                                 : scenario.target == THE_BOX_CHILD ? boxChild
                                                                    : prober;
            if (seen.momentCame && scenario.signal != 0) kill(target, scenario.signal);
        }
        if (scenario.endAtWindow) {
            seen.windowStood = waitUntil(after(30), [&] {
                return reaped || run.Read("stderr.txt").find("drawing:") != std::string::npos;
            }) && !reaped;
            seen.boxGone = zenity > 0 && ProcessGone(zenity) && ProcessGone(boxChild);
            kill(game, SIGTERM);
        }
        seen.ended = waitUntil(after(20), [&] { return reaped; });
        if (!seen.ended) {
            kill(-game, SIGKILL);
            waitpid(game, &status, 0);
        }
        seen.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        seen.questionOpen = questionOpen();
        // Whatever the game started and left is ours now: all of it must end within a second.
        seen.nothingLeft = waitUntil(Clock::now() + std::chrono::seconds(1), [&] { return !childrenLeft; });
        if (!seen.nothingLeft) {
            for (pid_t pid : {boxChild, prober})
                if (pid > 0) kill(-pid, SIGKILL);
            if (zenity > 0) kill(zenity, SIGKILL);
        }
        FILE* out = std::fopen(report.c_str(), "w");
        if (out) {
            std::fprintf(out, "%d %d %d %d %d %d %d", seen.status, int(seen.ended), int(seen.momentCame),
                         int(seen.questionOpen), int(seen.windowStood), int(seen.boxGone), int(seen.nothingLeft));
            std::fclose(out);
        }
        _exit(0);
    }
    GameRun seen;
    waitpid(watcher, nullptr, 0);
    int flags[6] = {};
    if (std::sscanf(run.Read("report").c_str(), "%d %d %d %d %d %d %d", &seen.status, &flags[0], &flags[1], &flags[2],
                    &flags[3], &flags[4], &flags[5]) == 7) {
        seen.ended = flags[0];
        seen.momentCame = flags[1];
        seen.questionOpen = flags[2];
        seen.windowStood = flags[3];
        seen.boxGone = flags[4];
        seen.nothingLeft = flags[5];
    }
    return seen;
}

// Where SDL can drive a screen directly (a DRM card this user may open), it shows the game without
// DISPLAY or WAYLAND_DISPLAY, and there is nothing to refuse.
bool SdlCouldDriveAScreen()
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 && access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
    }
    return false;
}

// The one line on stderr, or what was there instead.
std::string OnlyLine(const HeadlessRun& run)
{
    const std::vector<std::string> lines = run.Lines("stderr.txt");
    return lines.size() == 1 ? lines[0] : "(not one line) " + run.Read("stderr.txt");
}

// A game that refused its display: it ended with status 1 before the question, left nothing
// running, and said so in one line naming each of `named`.
void ExpectRefusedBeforeTheQuestion(const HeadlessRun& run, const GameRun& seen, const std::vector<std::string>& named)
{
    ASSERT_TRUE(seen.ended) << "still running";
    EXPECT_EQ(seen.status, 1);
    EXPECT_FALSE(seen.questionOpen);
    EXPECT_TRUE(seen.nothingLeft);
    const std::string line = OnlyLine(run);
    for (const std::string& name : named) EXPECT_NE(line.find(name), std::string::npos) << name << " in: " << line;
}

TEST(StartupE2eTest, WithNoDisplayTheGameSaysSoAndEndsBeforeTheQuestion)
{
    if (SdlCouldDriveAScreen()) GTEST_SKIP() << "SDL finds a screen here without a display server";
    HeadlessRun run;
    Scenario scenario;
    scenario.videoDriver = nullptr;
    ExpectRefusedBeforeTheQuestion(run, RunGame(run, scenario),
                                   {"no display", "DISPLAY and WAYLAND_DISPLAY are unset", "SDL_VIDEODRIVER"});
}

// The driver named by the user is taken as meant, so the dummy driver reaches the question. The
// terminal closed (HUP) and Ctrl-\ (QUIT) end it as TERM and Ctrl-C do.
TEST(StartupE2eTest, EveryEndingSignalAtTheQuestionEndsTheGameAndTheBox)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        HeadlessRun run;
        Scenario scenario;
        scenario.moment = AT_QUESTION;
        scenario.signal = signal;
        const GameRun seen = RunGame(run, scenario);
        ASSERT_TRUE(seen.momentCame) << run.Read("stderr.txt");
        ASSERT_TRUE(seen.ended) << "still running after the signal";
        EXPECT_EQ(seen.status, 0);
        EXPECT_TRUE(seen.nothingLeft) << "the box, or a process showing it, outlived the game";
        EXPECT_EQ(run.Read("stderr.txt"), "");
    }
}

// The game killed outright can do nothing: what it started must go of itself.
TEST(StartupE2eTest, KilledAtTheProbeOrTheQuestionTheGameLeavesNothingRunning)
{
    for (Moment moment : {AT_PROBE, AT_QUESTION}) {
        SCOPED_TRACE(moment == AT_PROBE ? "at the probe" : "at the question");
        const TestDisplay display(false);
        ASSERT_GE(display.number, 0) << "no display number free";
        HeadlessRun run;
        Scenario scenario;
        if (moment == AT_PROBE) {
            scenario.videoDriver = nullptr;
            scenario.display = &display;
        }
        scenario.moment = moment;
        scenario.signal = SIGKILL;
        const GameRun seen = RunGame(run, scenario);
        ASSERT_TRUE(seen.momentCame) << run.Read("stderr.txt");
        EXPECT_EQ(seen.status, 128 + SIGKILL);
        EXPECT_TRUE(seen.nothingLeft) << "the probe or the box outlived the game by more than a second";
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
        {"the box's child killed", SILENT_ZENITY, SIGKILL},
        {"the box program dies", DYING_ZENITY, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRun run;
        Scenario scenario;
        scenario.zenity = c.zenity;
        scenario.moment = AT_QUESTION;
        scenario.signal = c.signal;
        scenario.target = THE_BOX_CHILD;
        scenario.endAtWindow = true;
        const GameRun seen = RunGame(run, scenario);
        ASSERT_TRUE(seen.momentCame) << run.Read("stderr.txt");
        EXPECT_TRUE(seen.windowStood) << run.Read("stderr.txt");
        EXPECT_TRUE(seen.boxGone) << "something of the box was left once the window stood";
        ASSERT_TRUE(seen.ended) << "still running after TERM";
        EXPECT_EQ(seen.status, 0);
        EXPECT_TRUE(seen.nothingLeft);
    }
}

// A driver the user names that cannot start, with no display or one that has gone: SDL's reason,
// in one line, once the question is answered.
TEST(StartupE2eTest, AVideoStartThatFailsSaysWhyAndEndsWithStatusOne)
{
    const TestDisplay gone(true);
    ASSERT_GE(gone.number, 0) << "no display number free";
    for (const TestDisplay* display : {static_cast<const TestDisplay*>(nullptr), &gone}) {
        SCOPED_TRACE(display ? "a display that closes every connection" : "no display");
        HeadlessRun run;
        Scenario scenario;
        scenario.videoDriver = "x11";
        scenario.display = display;
        scenario.zenity = ANSWERING_ZENITY;
        const GameRun seen = RunGame(run, scenario);
        ASSERT_TRUE(seen.ended) << "still running";
        EXPECT_TRUE(seen.questionOpen);
        EXPECT_EQ(seen.status, 1);
        EXPECT_TRUE(seen.nothingLeft);
        EXPECT_EQ(OnlyLine(run), "video start failed: x11 not available");
    }
}

// SDL left to choose, and the display taking the connection and never answering: after the
// probe's patience (the only test that waits it out) the game names the display and ends.
TEST(StartupE2eTest, ADisplayThatNeverAnswersIsNamedAndTheGameEnds)
{
    const TestDisplay display(false);
    ASSERT_GE(display.number, 0) << "no display number free";
    HeadlessRun run;
    Scenario scenario;
    scenario.videoDriver = nullptr;
    scenario.display = &display;
    ExpectRefusedBeforeTheQuestion(run, RunGame(run, scenario),
                                   {"DISPLAY=" + display.Name(), "did not answer", "SDL_VIDEODRIVER"});
}

// While the probe waits on that display: an ending signal to the game ends it with status 0 and
// the probe with it; the probe killed is no answer, said in one line.
TEST(StartupE2eTest, AtTheProbeSignalsEndTheGameAndAKilledProbeIsNoAnswer)
{
    const struct {
        int signal;
        Target target;
        int status;
        const char* said;   // null: nothing on stderr
    } cases[] = {
        {SIGTERM, THE_GAME, 0, nullptr},         {SIGINT, THE_GAME, 0, nullptr},
        {SIGHUP, THE_GAME, 0, nullptr},          {SIGQUIT, THE_GAME, 0, nullptr},
        {SIGKILL, THE_PROBE_CHILD, 1, "ended without an answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.target == THE_GAME ? " to the game" : " to the probe"));
        const TestDisplay display(false);
        ASSERT_GE(display.number, 0) << "no display number free";
        HeadlessRun run;
        Scenario scenario;
        scenario.videoDriver = nullptr;
        scenario.display = &display;
        scenario.moment = AT_PROBE;
        scenario.signal = c.signal;
        scenario.target = c.target;
        const GameRun seen = RunGame(run, scenario);
        ASSERT_TRUE(seen.momentCame) << run.Read("stderr.txt");
        ASSERT_TRUE(seen.ended) << "still running after the signal";
        EXPECT_EQ(seen.status, c.status);
        EXPECT_FALSE(seen.questionOpen);
        EXPECT_TRUE(seen.nothingLeft) << "the probe outlived the game";
        if (c.said)
            EXPECT_NE(OnlyLine(run).find(c.said), std::string::npos) << OnlyLine(run);
        else
            EXPECT_EQ(run.Read("stderr.txt"), "");
    }
}

}  // namespace
