#include "tests/e2e/game_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/mkdata_fixture.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#define OPENING                                                                                            \
    "#!/bin/sh\necho $$ $PPID $(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status) > question-opening\n" \
    "mv question-opening question-open\n"
const char* const WAITING_ZENITY = OPENING "while [ ! -e answer ]; do sleep 0.05; done\necho No\n";
const char* const DYING_ZENITY = OPENING "kill -9 $$\n";

const char* const XLIB_REFUSAL = "Authorization required, but no authorization protocol specified";

TestDisplay::TestDisplay(DisplayWay how) : way(how)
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
    if (way == NOBODY && listener >= 0) {
        close(listener);
        listener = -1;
    }
}

TestDisplay::~TestDisplay()
{
    if (listener >= 0) close(listener);
}

void TestDisplay::Refuse(int connection)
{
    char setup[256];
    if (read(connection, setup, sizeof setup) <= 0) return;
    const std::string reason = std::string(XLIB_REFUSAL) + "\n";
    const size_t padded = (reason.size() + 3) / 4 * 4;
    std::string reply = {0, char(reason.size()), 11, 0, 0, 0, char(padded / 4), 0};
    reply += reason + std::string(padded - reason.size(), '\0');
    if (write(connection, reply.data(), reply.size()) != ssize_t(reply.size())) return;
}

namespace {

// What the kernel says of a process, or as much as it said before the process went: empty for one
// that has gone. Read without iostreams, whose buffer throws when a read fails, as one fails for a
// process that ends between the open and the read.
std::string ProcFile(pid_t pid, const std::string& name)
{
    std::string text;
    const int fd = open(("/proc/" + std::to_string(pid) + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(got));
    close(fd);
    return text;
}

// The names in a folder of /proc, which may go while it is read: as many as were read by then.
std::vector<std::string> ProcNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        names.push_back(entry->path().filename().string());
    return names;
}

// One of the process's threads is SDL's sound thread, which runs the mixer.
bool MixerThreadRuns(pid_t pid)
{
    for (const std::string& task : ProcNames("/proc/" + std::to_string(pid) + "/task"))
        if (ProcFile(pid, "task/" + task + "/comm").rfind("SDLAudioP", 0) == 0) return true;
    return false;
}

// Every process below `root` (the watcher, which adopts what the game's children leave) and each
// of their threads as the kernel sees them: what it runs, its state, where it waits and in which
// call. Said when a moment does not come, so that a run which stuck tells where.
std::string ProcessesBelow(pid_t root)
{
    std::map<pid_t, std::vector<pid_t>> children;
    for (const std::string& name : ProcNames("/proc")) {
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = ProcFile(std::stoi(name), "stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        pid_t parent = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %*c %d", &parent) == 1) children[parent].push_back(std::stoi(name));
    }
    auto line = [](const std::string& text) { return text.substr(0, text.find('\n')); };
    std::string said;
    std::vector<pid_t> left = children[root];
    while (!left.empty()) {
        const pid_t pid = left.back();
        left.pop_back();
        for (pid_t child : children[pid]) left.push_back(child);
        for (const std::string& task : ProcNames("/proc/" + std::to_string(pid) + "/task")) {
            const std::string at = "task/" + task + "/";
            const std::string status = ProcFile(pid, at + "status");
            const size_t state = status.find("State:");
            said += "  " + std::to_string(pid) + "/" + task + " " + line(ProcFile(pid, at + "comm")) +
                    " " + (state == std::string::npos ? "?" : line(status.substr(state + 7))) + " wchan=" +
                    ProcFile(pid, at + "wchan") + " syscall=" + line(ProcFile(pid, at + "syscall")) + "\n";
        }
    }
    return said;
}

uint64_t IgnoredSignals(pid_t pid)
{
    const std::string status = ProcFile(pid, "status");
    const size_t at = status.find("SigIgn:");
    return at == std::string::npos ? 0 : std::stoull(status.substr(at + 7), nullptr, 16);
}

}  // namespace

bool ProcessGone(pid_t pid)
{
    const std::string text = ProcFile(pid, "stat");
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

uint64_t Bit(int signal)
{
    return uint64_t(1) << (signal - 1);
}

uint64_t Bits(const std::vector<int>& signals)
{
    uint64_t bits = 0;
    for (int signal : signals) bits |= Bit(signal);
    return bits;
}

namespace {

// After each step the game is watched for half a second: long enough to see that a step which
// should not end it has not (one that does ends it well within that, on a quiet machine), and short
// enough for a scenario of many steps. Whether a step ends the game at all is asked of the end
// wait: a game that ends as it should does so in tenths of a second, without the sanitizer's leak
// scan, and in seconds on a busy machine; one that waits for good does not end within it. A run
// without steps waits out the probe's patience in it.
constexpr int STEP_WATCH_MS = 500;
constexpr int END_WAIT_MS = 20000;
// A moment a step waits for comes in seconds; one that does not come within this never will.
constexpr int MOMENT_WAIT_MS = 60000;

// What another program does to the game's window, for a step that acts on it.
WindowAction WindowActionOf(Target target)
{
    switch (target) {
    case WINDOW_CLIENT_KILLED: return KILL_ITS_CLIENT;
    case WINDOW_HIDDEN_THEN_DESTROYED: return HIDE_THEN_DESTROY;
    case WINDOW_MOVED_INTO_ONE_DESTROYED: return MOVE_INTO_A_WINDOW_THEN_DESTROY_IT;
    case DRAG_ENTERS_FROM_A_GONE_WINDOW: return DRAG_ENTERS_FROM_NOWHERE;
    case DRAG_MOVES_FROM_A_GONE_WINDOW: return DRAG_MOVES_FROM_NOWHERE;
    default: return DESTROY_WINDOW;
    }
}

// The watching process: starts the game, takes each step, and fills `seen`.
void WatchGame(const HeadlessRun& run, const Scenario& scenario, const std::vector<char*>& envp, GameRun& seen)
{
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const std::string program = std::string(ORVANTE_BINARY_DIR) + "/orvante";
    const pid_t game = fork();
    if (game == 0) {
        setpgid(0, 0);
        // A probe made to die here leaves no core behind.
        const rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        for (int signal : ENDING_SIGNALS) ::signal(signal, SIG_DFL);
        for (int signal : scenario.ignored) ::signal(signal, SIG_IGN);
        sigset_t blocked;
        sigemptyset(&blocked);
        for (int signal : scenario.blocked) sigaddset(&blocked, signal);
        sigprocmask(SIG_BLOCK, &blocked, nullptr);
        if (chdir(run.folder.c_str()) != 0 || !freopen("stdout.txt", "w", stdout) || !freopen("stderr.txt", "w", stderr))
            _exit(126);
        // As from a shell: SIGPIPE at its default, whatever the test's runner does with it.
        int unread[2];
        if (scenario.stderrUnread &&
            (::signal(SIGPIPE, SIG_DFL) == SIG_ERR || pipe(unread) != 0 || dup2(unread[1], STDERR_FILENO) < 0 ||
             close(unread[0]) != 0 || close(unread[1]) != 0))
            _exit(126);
        for (char fd : scenario.closed) close(fd - '0');
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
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
            if (scenario.display->way == REFUSES) TestDisplay::Refuse(fd);
            if (scenario.display->way == NEVER_ANSWERS)
                connections.push_back(fd);
            else
                close(fd);
        }
    };
    auto waitUntil = [&](Clock::time_point deadline, auto done) {
        for (;;) {
            serve();
            if (done() || Clock::now() >= deadline) return done();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    auto after = [](int ms) { return Clock::now() + std::chrono::milliseconds(ms); };
    auto questionOpen = [&] {
        if (zenity < 0) {
            if (FILE* in = std::fopen((run.folder / "question-open").c_str(), "r")) {
                unsigned long long ignores = 0;
                if (std::fscanf(in, "%d %d %llx", &zenity, &boxChild, &ignores) == 3)
                    seen.zenityIgnores = ignores;
                else
                    zenity = boxChild = -1;
                std::fclose(in);
            }
        }
        return zenity > 0;
    };
    auto windowStands = [&] {
        if (scenario.stderrUnread) return ActOnWindowOf(scenario.xServer->Name(), game, ONLY_FIND);
        return run.Read("stderr.txt").find("drawing:") != std::string::npos;
    };
    // Told by the kernel when the game opens a file in its option folder.
    const int optionWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (optionWatch >= 0) inotify_add_watch(optionWatch, (run.folder / "Option").c_str(), IN_OPEN);
    bool optionOpened = false;
    auto optionsRead = [&] {
        alignas(inotify_event) char events[4096];
        while (!optionOpened && read(optionWatch, events, sizeof events) > 0) optionOpened = true;
        return optionOpened;
    };
    auto came = [&](Moment moment) {
        switch (moment) {
        case AT_PROBE: return prober > 0;
        case AT_QUESTION: return questionOpen();
        case IN_PLAY: return windowStands();
        case SOUND_HUNG: return windowStands() && ProcFile(game, "wchan") == "wait_for_partner";
        case SOUNDS_LOADING: return optionsRead() && windowStands() && MixerThreadRuns(game);
        }
        return false;
    };
    for (size_t i = 0; i < scenario.steps.size(); ++i) {
        const Step& step = scenario.steps[i];
        if (step.moment >= IN_PLAY) std::ofstream(run.folder / "answer").put('\n');
        seen.came[i] = waitUntil(after(MOMENT_WAIT_MS), [&] { return reaped || came(step.moment); }) && !reaped;
        if (!seen.came[i]) {
            if (!reaped)
                std::fprintf(stderr, "step %zu: its moment did not come within %d s; question-open %s; running:\n%s", i,
                             MOMENT_WAIT_MS / 1000,
                             fs::exists(run.folder / "question-open") ? "written" : "not written",
                             ProcessesBelow(getpid()).c_str());
            break;
        }
        if (step.moment == AT_PROBE) seen.probeIgnores = IgnoredSignals(prober);
        if (step.moment == AT_QUESTION)
            for (int fd = 0; fd < 3; ++fd) {
                const std::string link = "/proc/" + std::to_string(game) + "/fd/" + std::to_string(fd);
                const ssize_t got = readlink(link.c_str(), seen.standardFds[fd], sizeof seen.standardFds[fd] - 1);
                seen.standardFds[fd][got > 0 ? got : 0] = '\0';
            }
        if (step.moment >= IN_PLAY) seen.boxGone = zenity > 0 && ProcessGone(zenity) && ProcessGone(boxChild);
        switch (step.target) {
        case THE_GAME: kill(game, step.signal); break;
        case THE_BOX_CHILD: kill(boxChild, step.signal); break;
        case THE_PROBE_CHILD: kill(prober, step.signal); break;
        case THE_X_SERVER: kill(scenario.xServer->pid, step.signal); break;
        default: seen.came[i] = ActOnWindowOf(scenario.xServer->Name(), game, WindowActionOf(step.target)); break;
        }
        seen.aliveAfter[i] = !waitUntil(after(STEP_WATCH_MS), [&] { return reaped; });
    }
    if (optionWatch >= 0) close(optionWatch);
    seen.ended = waitUntil(after(END_WAIT_MS), [&] { return reaped; });
    if (!seen.ended) {
        kill(-game, SIGKILL);
        waitpid(game, &status, 0);
    }
    seen.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    seen.questionOpen = questionOpen();
    // Whatever the game started and left is ours now: all of it must end within a second.
    seen.nothingLeft = waitUntil(after(1000), [&] { return !childrenLeft; });
    if (!seen.nothingLeft) {
        for (pid_t pid : {boxChild, prober})
            if (pid > 0) kill(-pid, SIGKILL);
        if (zenity > 0) kill(zenity, SIGKILL);
        while (waitpid(-1, nullptr, 0) > 0) {
        }
    }
}

}  // namespace

GameRun RunGame(const HeadlessRun& run, const Scenario& scenario)
{
    // The stand-in data takes the place of the run folder's empty one: past the question the game loads it.
    fs::remove(run.folder / "data");
    fs::create_directory_symlink(fs::path(StandInFolder()) / "data", run.folder / "data");
    fs::copy(fs::path(StandInFolder()) / "Option", run.folder / "Option", fs::copy_options::recursive);
    run.Write("bin/zenity", scenario.zenity);
    fs::permissions(run.folder / "bin/zenity", fs::perms::owner_all);
    // The test process's environment, which names no display, bus or runtime folder
    // (tests/test_environment.cpp), but for what is set below.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name == "SDL_VIDEODRIVER" || name == "SDL_AUDIODRIVER" || name == "PATH" || name == "ASAN_OPTIONS") continue;
        environment.push_back(text);
    }
    // The sanitizer's leak scan at the game's end takes longer than the end it follows, and longer
    // still on a busy machine: the tests time the end, not the scan.
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0");
    const char* path = std::getenv("PATH");
    environment.push_back("PATH=" + (run.folder / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));
    // Unset, libdbus would start a bus of its own for the display.
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + (run.folder / "no-bus").string());
    if (scenario.soundHangs) {
        // SDL's disk driver opens its file as the device opens: a FIFO nobody reads holds it there.
        const fs::path fifo = run.folder / "sound-fifo";
        mkfifo(fifo.c_str(), 0600);
        environment.push_back("SDL_AUDIODRIVER=disk");
        environment.push_back("SDL_DISKAUDIOFILE=" + fifo.string());
    } else if (scenario.soundMixes) {
        environment.push_back("SDL_AUDIODRIVER=disk");
        environment.push_back("SDL_DISKAUDIOFILE=/dev/null");
    } else {
        environment.push_back("SDL_AUDIODRIVER=dummy");
    }
    if (scenario.videoDriver) environment.push_back(std::string("SDL_VIDEODRIVER=") + scenario.videoDriver);
    if (scenario.display) environment.push_back("DISPLAY=" + scenario.display->Name());
    if (scenario.xServer) environment.push_back("DISPLAY=" + scenario.xServer->Name());
    std::vector<char*> envp;
    for (std::string& text : environment) envp.push_back(text.data());
    envp.push_back(nullptr);

    if (scenario.steps.size() > MOST_STEPS) return GameRun();
    void* shared = mmap(nullptr, sizeof(GameRun), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return GameRun();
    GameRun* watched = new (shared) GameRun();
    std::fflush(nullptr);
    const pid_t watcher = fork();
    if (watcher == 0) {
        WatchGame(run, scenario, envp, *watched);
        _exit(0);
    }
    waitpid(watcher, nullptr, 0);
    const GameRun seen = *watched;
    munmap(shared, sizeof(GameRun));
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

bool XvfbInstalled()
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && access((folder + "/Xvfb").c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

std::set<std::string> FolderNames(const HeadlessRun& run)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(run.folder)) names.insert(entry.path().filename().string());
    return names;
}
const std::set<std::string> NAMES_AFTER_A_RUN = {"Option",     "answer",     "bin",          "data",
                                                 "stderr.txt", "stdout.txt", "question-open"};

// The game in `run`'s folder on the X server `server`, with SDL's X11 driver, taking `steps`.
Scenario OnX(const XServer& server, const std::vector<Step>& steps)
{
    Scenario scenario;
    scenario.videoDriver = "x11";
    scenario.xServer = &server;
    scenario.steps = steps;
    return scenario;
}

