// The real game, started as a user would, up to its start-up question, its window and its first
// frames: with nothing to show it on it refuses at once, with the reason; a display that never
// answers, or a driver that dies, is said in one line; every ending signal at the display probe, at
// the question and in play ends it as it should, one its parent left ignored stays ignored, in
// the game and in what it starts, and one left blocked still reaches it while it catches it; it
// runs without standard descriptors; on a real X server, the display taken from under it in play
// ends it in one line; and nothing it started is left running.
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
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_run.h"
#include "tests/e2e/x_server.h"
#include "tests/tools/mkdata_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// SDL shows the question with zenity when it has no display of its own to show it on. These note
// that the question is open (with their own number, their parent's, the child showing the box, and
// the signals they ignore) and then answer No once told to (a file named `answer`), answer No at
// once, or die.
#define OPENING                                                                                            \
    "#!/bin/sh\necho $$ $PPID $(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status) > question-opening\n" \
    "mv question-opening question-open\n"
const char* const WAITING_ZENITY = OPENING "while [ ! -e answer ]; do sleep 0.05; done\necho No\n";
const char* const ANSWERING_ZENITY = OPENING "echo No\n";
const char* const DYING_ZENITY = OPENING "kill -9 $$\n";
#undef OPENING

constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
const char* const XLIB_REFUSAL = "Authorization required, but no authorization protocol specified";

// An X display no server holds, the test's own: Xlib looks for DISPLAY=:<n> first at this name in
// the abstract socket namespace, which needs no file and goes with the socket. It takes
// connections, and either never answers them, closes them at once, or refuses the login as a
// server does to a client without its key; or it is only a number nobody answers at.
enum DisplayWay { NEVER_ANSWERS, CLOSES, REFUSES, NOBODY };
struct TestDisplay {
    int listener = -1;
    int number = -1;
    DisplayWay way = NEVER_ANSWERS;
    explicit TestDisplay(DisplayWay how) : way(how)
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
    ~TestDisplay()
    {
        if (listener >= 0) close(listener);
    }
    std::string Name() const { return ":" + std::to_string(number); }
    // The server's refusal of the login the client has sent (X11's connection set-up, least
    // significant byte first as the client's is here), its reason as a server gives it.
    static void Refuse(int connection)
    {
        char setup[256];
        if (read(connection, setup, sizeof setup) <= 0) return;
        const std::string reason = std::string(XLIB_REFUSAL) + "\n";
        const size_t padded = (reason.size() + 3) / 4 * 4;
        std::string reply = {0, char(reason.size()), 11, 0, 0, 0, char(padded / 4), 0};
        reply += reason + std::string(padded - reason.size(), '\0');
        if (write(connection, reply.data(), reply.size()) != ssize_t(reply.size())) return;
    }
};

// Moments in a run: a connection to the display (the probe's); the box open; the window standing
// (its `drawing:` line); the window standing, the game stuck opening the sound device; the window
// standing, the sound device's thread mixing, and the game reading its options, past its first
// frames: it loads its sounds next, before it touches the display again.
enum Moment { AT_PROBE, AT_QUESTION, IN_PLAY, SOUND_HUNG, SOUNDS_LOADING };
// Who is sent the signal; or what another program does to the game's window on the real X server.
enum Target { THE_GAME, THE_BOX_CHILD, THE_PROBE_CHILD, THE_X_SERVER, WINDOW_DESTROYED, WINDOW_CLIENT_KILLED };

// At `moment`, `signal` to `target`.
struct Step {
    Moment moment;
    int signal;
    Target target = THE_GAME;
};

struct Scenario {
    const char* videoDriver = "dummy";      // SDL_VIDEODRIVER, unset when null
    const TestDisplay* display = nullptr;   // named by DISPLAY, unset when null
    const XServer* xServer = nullptr;       // or a real one named by DISPLAY
    const char* zenity = WAITING_ZENITY;
    std::vector<int> ignored;                // left ignored by the game's parent (nohup, a script's trap '')
    std::vector<int> blocked;                // left blocked by it (started from a thread that blocks them)
    std::string closed;                      // of "012": the standard descriptors the game starts without
    bool soundHangs = false;                 // opening the sound device never returns
    std::vector<Step> steps;                 // in turn; the game is told the question's answer before play
};

constexpr size_t MOST_STEPS = 12;
// Written by the process watching the game, in memory both share.
struct GameRun {
    int status = -1;           // exit status, or 128 + the signal that ended it
    bool ended = false;        // within the time allowed after the last step
    bool came[MOST_STEPS] = {};         // each step's moment came while the game ran
    bool aliveAfter[MOST_STEPS] = {};   // the game still ran half a second after each step
    bool questionOpen = false;
    bool boxGone = false;      // once the window stood, nothing of the box was left
    bool nothingLeft = false;  // every process the game started had ended within a second of it
    uint64_t zenityIgnores = 0;   // the signals the program showing the question ignored
    uint64_t probeIgnores = 0;    // and the child probing the display
    char standardFds[3][64] = {}; // what the game's descriptors 0, 1 and 2 held at the question
};

bool ProcessGone(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

std::string ProcFile(pid_t pid, const std::string& name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// One of the process's threads is SDL's sound thread, which runs the mixer.
bool MixerThreadRuns(pid_t pid)
{
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error))
        if (ProcFile(pid, "task/" + task.path().filename().string() + "/comm").rfind("SDLAudioP", 0) == 0) return true;
    return false;
}

uint64_t IgnoredSignals(pid_t pid)
{
    const std::string status = ProcFile(pid, "status");
    const size_t at = status.find("SigIgn:");
    return at == std::string::npos ? 0 : std::stoull(status.substr(at + 7), nullptr, 16);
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
    auto windowStands = [&] { return run.Read("stderr.txt").find("drawing:") != std::string::npos; };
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
        seen.came[i] = waitUntil(after(60000), [&] { return reaped || came(step.moment); }) && !reaped;
        if (!seen.came[i]) break;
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
        case WINDOW_DESTROYED:
        case WINDOW_CLIENT_KILLED:
            seen.came[i] = ActOnWindowOf(scenario.xServer->Name(), game,
                                         step.target == WINDOW_DESTROYED ? DESTROY_WINDOW : KILL_ITS_CLIENT);
            break;
        }
        seen.aliveAfter[i] = !waitUntil(after(500), [&] { return reaped; });
    }
    if (optionWatch >= 0) close(optionWatch);
    seen.ended = waitUntil(after(20000), [&] { return reaped; });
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
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "SDL_VIDEODRIVER" || name == "SDL_AUDIODRIVER" ||
            name == "DBUS_SESSION_BUS_ADDRESS" || name == "XDG_RUNTIME_DIR" || name == "PATH")
            continue;
        environment.push_back(text);
    }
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

// A driver named in SDL_VIDEODRIVER is probed as SDL's own choice is, so one that cannot start is
// refused before the question too; the line carries what SDL and Xlib said in the probe: a
// display that refuses the login is named with the server's reason. Left to choose, SDL tries
// Wayland too, whose library complains of the runtime folder the tests leave unset: the reason
// given is the named display's own, no X server there.
TEST(StartupE2eTest, ADisplayThatCannotBeHadIsNamedWithTheReason)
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
        EXPECT_EQ(seen.aliveAfter[0], !c.endsIt);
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
        EXPECT_FALSE(seen.aliveAfter[c.signals.size() - 1]) << "the game took more than half a second to end";
        EXPECT_EQ(seen.status, c.status);
        EXPECT_TRUE(seen.nothingLeft);
    }
}

// Xvfb, which the test build installs; a machine without it runs the tests that need it as skipped.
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

// What the game's folder holds at the top once a run has ended: what the test put there, the
// game's output and the stand-in question's notes, and nothing else (a core file, a temporary).
std::set<std::string> FolderNames(const HeadlessRun& run)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(run.folder)) names.insert(entry.path().filename().string());
    return names;
}
const std::set<std::string> NAMES_AFTER_A_RUN = {"Option",     "answer",     "bin",          "data",
                                                 "stderr.txt", "stdout.txt", "question-open"};

// The game in `run`'s folder on the X server `server`, with SDL's X11 driver, taking `steps`.
GameRun RunGameOnX(const HeadlessRun& run, const XServer& server, const std::vector<Step>& steps)
{
    Scenario scenario;
    scenario.videoDriver = "x11";
    scenario.xServer = &server;
    scenario.steps = steps;
    return RunGame(run, scenario);
}

// A game in play, its sound mixing, on a real X server (Xvfb) that goes: killed outright or told to
// end, or the game's connection ended by another program (xkill); or its window destroyed by
// another program. Each time the game says so in one line after its drawing line and ends with
// status 1, never by a crash (exit, left to Xlib, freed the sounds under the mixer's thread one
// run in a few, hence several runs), and leaves nothing behind in its folder or running.
TEST(StartupE2eTest, ADisplayLostInPlayIsOneLineAndStatusOneEveryTime)
{
    if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh test installs it)";
    const std::string displayLost = "display lost: the connection to DISPLAY=";
    const struct {
        const char* what;
        Target target;
        int signal;   // to the server
        int runs;
        std::string before, after;   // the line, as it starts: before and after the display's name
    } cases[] = {
        {"the server killed", THE_X_SERVER, SIGKILL, 3, displayLost, " broke ("},
        {"the server told to end", THE_X_SERVER, SIGTERM, 2, displayLost, " broke ("},
        {"xkill on the window", WINDOW_CLIENT_KILLED, 0, 1, displayLost, " broke ("},
        {"the window destroyed", WINDOW_DESTROYED, 0, 1, "window lost: the game's window on DISPLAY=",
         " was destroyed by another program ("},
    };
    for (const auto& c : cases) {
        for (int round = 1; round <= c.runs; ++round) {
            SCOPED_TRACE(std::string(c.what) + ", run " + std::to_string(round));
            const XServer server;
            ASSERT_GE(server.number, 0) << "Xvfb did not start";
            HeadlessRun run;
            const GameRun seen = RunGameOnX(run, server, {{SOUNDS_LOADING, c.signal, c.target}});
            ASSERT_TRUE(seen.came[0]) << run.Read("stderr.txt");
            ASSERT_TRUE(seen.ended) << "still running: " << run.Read("stderr.txt");
            EXPECT_EQ(seen.status, 1);
            const std::vector<std::string> lines = run.Lines("stderr.txt");
            ASSERT_EQ(lines.size(), 2u) << run.Read("stderr.txt");
            EXPECT_EQ(lines[0].rfind("drawing: ", 0), 0u) << lines[0];
            EXPECT_EQ(lines[1].rfind(c.before + server.Name() + c.after, 0), 0u) << lines[1];
            EXPECT_EQ(FolderNames(run), NAMES_AFTER_A_RUN);
            EXPECT_TRUE(seen.nothingLeft);
        }
    }
}

// The X server stopped under a game in play: the game, waiting on it, cannot act on TERM, and a
// second TERM ends it at once, by the signal; it has lost no display and says nothing of one.
TEST(StartupE2eTest, ADisplayStoppedInPlayEndsOnTheSecondTerm)
{
    if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh test installs it)";
    const XServer server;
    ASSERT_GE(server.number, 0) << "Xvfb did not start";
    HeadlessRun run;
    const GameRun seen =
        RunGameOnX(run, server, {{SOUNDS_LOADING, SIGSTOP, THE_X_SERVER}, {SOUNDS_LOADING, SIGTERM}, {SOUNDS_LOADING, SIGTERM}});
    for (size_t i = 0; i < 3; ++i) ASSERT_TRUE(seen.came[i]) << i << ": " << run.Read("stderr.txt");
    EXPECT_TRUE(seen.aliveAfter[1]) << "the first TERM ended a game that waits on its display";
    ASSERT_TRUE(seen.ended) << "still running after the second TERM";
    EXPECT_FALSE(seen.aliveAfter[2]) << "the game took more than half a second to end";
    EXPECT_EQ(seen.status, 128 + SIGTERM);
    const std::vector<std::string> lines = run.Lines("stderr.txt");
    ASSERT_EQ(lines.size(), 1u) << run.Read("stderr.txt");
    EXPECT_EQ(lines[0].rfind("drawing: ", 0), 0u) << lines[0];
    EXPECT_TRUE(seen.nothingLeft);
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

// The display taking the connection and never answering, with a driver named as with SDL's own
// choice: after the probe's patience (the only test that waits it out) the game names the display
// and ends.
TEST(StartupE2eTest, ADisplayThatNeverAnswersIsNamedAndTheGameEnds)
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

// While the probe waits on that display: TERM or INT to the game ends it with status 0, HUP or QUIT
// by the signal, and the probe with it; the probe killed, or crashing in a driver the user named, is
// no answer, said in one line with how it ended.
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
