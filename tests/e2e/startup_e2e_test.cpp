// The real game, started as a user would, up to its start-up question: with nothing to show it on
// it refuses at once, and TERM or INT while the question is open end it cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// SDL shows the question with zenity when it has no display of its own to show it on. This one
// notes that the question is open and then waits, as a user who does not answer.
const char* const SILENT_ZENITY = "#!/bin/sh\necho $$ > question-open\nexec sleep 30\n";

struct GameRun {
    int status = -1;          // exit status, or 128 + the signal that ended it
    bool ended = false;       // within the time allowed
    bool questionOpen = false;
    bool nothingLeft = false; // every process the game started had ended with it
};

// Runs `orvante` in `run`'s folder with the stand-in zenity first on PATH, DISPLAY and
// WAYLAND_DISPLAY unset (and no session bus: nothing of a desktop the tests run on is reached),
// SDL_VIDEODRIVER set to `videoDriver` or unset when null. With a `signal`, it is sent once the
// question is open. Watched from a child that adopts whatever the game leaves behind, so that
// a process left running is seen even after the game has ended.
GameRun RunGame(const HeadlessRun& run, const char* videoDriver, int signal)
{
    run.Write("bin/zenity", SILENT_ZENITY);
    fs::permissions(run.folder / "bin/zenity", fs::perms::owner_all);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "SDL_VIDEODRIVER" ||
            name == "DBUS_SESSION_BUS_ADDRESS" || name == "PATH")
            continue;
        environment.push_back(text);
    }
    const char* path = std::getenv("PATH");
    environment.push_back("PATH=" + (run.folder / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));
    environment.push_back("SDL_AUDIODRIVER=dummy");
    if (videoDriver) environment.push_back(std::string("SDL_VIDEODRIVER=") + videoDriver);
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
            ::signal(SIGTERM, SIG_DFL);
            ::signal(SIGINT, SIG_DFL);
            if (chdir(run.folder.c_str()) != 0 || !freopen("stdout.txt", "w", stdout) ||
                !freopen("stderr.txt", "w", stderr))
                _exit(126);
            char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
            execve(argv[0], argv, envp.data());
            _exit(127);
        }
        GameRun seen;
        auto waitUntil = [&](Clock::time_point deadline, auto done) {
            while (!done() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return done();
        };
        int status = 0;
        bool reaped = false;
        auto gameEnded = [&] { return reaped = reaped || waitpid(game, &status, WNOHANG) == game; };
        const Clock::time_point start = Clock::now();
        if (signal != 0) {
            seen.questionOpen =
                waitUntil(start + std::chrono::seconds(30), [&] { return fs::exists(run.folder / "question-open"); });
            if (seen.questionOpen) kill(game, signal);
        }
        seen.ended = waitUntil(Clock::now() + std::chrono::seconds(20), gameEnded);
        if (!seen.ended) {
            kill(-game, SIGKILL);
            waitpid(game, &status, 0);
        }
        seen.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        seen.questionOpen = fs::exists(run.folder / "question-open");
        // Whatever the game started and left is ours now: all of it must already have ended.
        seen.nothingLeft = waitUntil(Clock::now() + std::chrono::seconds(3), [] {
            pid_t reaped;
            while ((reaped = waitpid(-1, nullptr, WNOHANG)) > 0) {
            }
            return reaped < 0 && errno == ECHILD;
        });
        FILE* out = std::fopen(report.c_str(), "w");
        if (out) {
            std::fprintf(out, "%d %d %d %d", seen.status, int(seen.ended), int(seen.questionOpen), int(seen.nothingLeft));
            std::fclose(out);
        }
        _exit(0);
    }
    GameRun seen;
    waitpid(watcher, nullptr, 0);
    int ended = 0, open = 0, nothingLeft = 0;
    if (std::sscanf(run.Read("report").c_str(), "%d %d %d %d", &seen.status, &ended, &open, &nothingLeft) == 4) {
        seen.ended = ended;
        seen.questionOpen = open;
        seen.nothingLeft = nothingLeft;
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

TEST(StartupE2eTest, WithNoDisplayTheGameSaysSoAndEndsBeforeTheQuestion)
{
    if (SdlCouldDriveAScreen()) GTEST_SKIP() << "SDL finds a screen here without a display server";
    HeadlessRun run;
    const GameRun seen = RunGame(run, nullptr, 0);
    ASSERT_TRUE(seen.ended) << "still running";
    EXPECT_EQ(seen.status, 1);
    EXPECT_FALSE(seen.questionOpen);
    EXPECT_TRUE(seen.nothingLeft);
    const std::vector<std::string> lines = run.Lines("stderr.txt");
    ASSERT_EQ(lines.size(), 1u) << run.Read("stderr.txt");
    for (const char* named : {"no display", "DISPLAY and WAYLAND_DISPLAY are unset", "SDL_VIDEODRIVER"})
        EXPECT_NE(lines[0].find(named), std::string::npos) << named << " in: " << lines[0];
}

// The driver named by the user is taken as meant, so the dummy driver reaches the question.
TEST(StartupE2eTest, TermOrIntAtTheQuestionEndTheGameAndTheBox)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        HeadlessRun run;
        const GameRun seen = RunGame(run, "dummy", signal);
        ASSERT_TRUE(seen.questionOpen) << run.Read("stderr.txt");
        ASSERT_TRUE(seen.ended) << "still running after the signal";
        EXPECT_EQ(seen.status, 0);
        EXPECT_TRUE(seen.nothingLeft) << "the box, or a process showing it, outlived the game";
        EXPECT_EQ(run.Read("stderr.txt"), "");
    }
}

}  // namespace
