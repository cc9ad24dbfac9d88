// What the runner reads: the key script and the replay from whatever the shell hands it (a file, a
// pipe, /dev/stdin, a /dev/fd name as <(...) gives, a FIFO), read once, to its end or its bound,
// with the result the same bytes give from a file; a key script that is no text, or too large for
// one, refused in a short line. The demo's replay is a file the run reads too: no output may land
// on it, and one that cannot be read is the game folder's fault.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/harness.h"
#include "tests/e2e/e2e_run.h"
#include "tests/platform/special_files.h"

namespace {

namespace fs = std::filesystem;

// Play from stage 1 for 600 frames, with the keys the script below holds, or with its replay.
constexpr const char* PLAY = "--no-draw --play-frames 600 --statdump stats.txt ";
// Every line matters (the line of the game changes without any one of them), and the ways a line
// may be written are all there: a comment line, CR LF ends, tabs, a sign, leading zeros, keys in
// capitals, an empty line and no final newline.
const std::string KEYS =
    "# a comment line\r\n2400\tright z   # fire and right\r\n+2460 left z\n\n2580 UP Z\r\n002640 z\n"
    "2700 mouse1 pad3\n2760";
// The line of the game those keys play, as every earlier build of the runner played them.
const std::string KEYS_PLAYED = "stage=0 result=0 frames=600 score=1755 lives=3 rank=200 miss=0 shields=0 "
                                "replayIndex=483 rng=685932509 state=e5024c76515a0d18";

// The runner's own lines on stderr (the game's lines about its missing data left out).
std::vector<std::string> OwnLines(const HeadlessRun& run)
{
    std::vector<std::string> own;
    for (const std::string& line : run.Lines("stderr.txt"))
        if (line.rfind("cannot load ", 0) != 0) own.push_back(line);
    return own;
}

const std::string USAGE_LINE = "Try 'orvante-headless --help' for the usage.";

// How the shell hands a file to the runner, and the name the runner is given for it.
enum Way { FILE_NAMED, STDIN_PIPE, FD_PIPE, FIFO, STDIN_CLOSED };

TEST(RunnerInputs, InputsAreReadOnceFromWhateverTheShellHandsThem)
{
    HeadlessRun run;
    run.Write("keys.txt", KEYS);
    ASSERT_EQ(run.Run(std::string(PLAY) + "--start normal:normal:1 --input keys.txt --record game.rpy"), 0);
    ASSERT_EQ(run.Lines("stats.txt").back(), KEYS_PLAYED);
    run.Write("back\\slash.txt", KEYS);   // a name taken as written, backslash and all
    run.Write("nul.txt", std::string("2400\0 right z\n", 14));
    run.Write("word.txt", "0 " + std::string(10000000, 'a') + "\n");
    // Larger than any key script by far, and sparse: read whole, it would take minutes and all memory.
    run.Write("huge.txt", "");
    std::error_code sparse;
    fs::resize_file(run.folder / "huge.txt", uintmax_t(1) << 36, sparse);
    if (sparse) fs::resize_file(run.folder / "huge.txt", HARNESS_SCRIPT_MOST_BYTES + 1);
    ASSERT_EQ(mkfifo((run.folder / "in.fifo").c_str(), 0644), 0);

    const std::string notText = "line 1, column 5: control byte \\x00: a key script is text";
    const std::string tooLarge = "more than 64 MiB, the most a key script may hold";
    const std::string badWord = "line 1: unknown key \"" + std::string(60, 'a') + "...\"";
    // the null device holds the number of a standard descriptor the run was started without
    const std::string closed = std::strerror(EBADF);
    const struct {
        Way way;
        const char* option;
        const char* file;
        const char* feed;      // a shell command writing the input instead of the file: one that never ends
        std::string refusal;   // the runner's reason; empty: the run plays KEYS_PLAYED
    } cases[] = {
        {FILE_NAMED, "--input", "keys.txt", nullptr, ""},
        {FILE_NAMED, "--input", "back\\slash.txt", nullptr, ""},
        {FILE_NAMED, "--input", "keys.txt/", nullptr, std::strerror(ENOTDIR)},
        {STDIN_CLOSED, "--input", "keys.txt", nullptr, closed},
        {STDIN_PIPE, "--input", "keys.txt", nullptr, ""},
        {FD_PIPE, "--input", "keys.txt", nullptr, ""},
        {FIFO, "--input", "keys.txt", nullptr, ""},
        {FILE_NAMED, "--replay", "game.rpy", nullptr, ""},
        {STDIN_PIPE, "--replay", "game.rpy", nullptr, ""},
        {FD_PIPE, "--replay", "game.rpy", nullptr, ""},
        {FIFO, "--replay", "game.rpy", nullptr, ""},
        {STDIN_CLOSED, "--replay", "game.rpy", nullptr, closed},
        // a replay is no longer than the game can play: what follows it is never read
        {STDIN_PIPE, "--replay", nullptr, "cat game.rpy; yes", ""},
        {FILE_NAMED, "--input", "nul.txt", nullptr, notText},
        {STDIN_PIPE, "--input", "nul.txt", nullptr, notText},
        {FILE_NAMED, "--input", "game.rpy", nullptr, notText},
        {FIFO, "--input", "game.rpy", nullptr, notText},
        {FILE_NAMED, "--input", "huge.txt", nullptr, tooLarge},
        {STDIN_PIPE, "--input", nullptr, "yes '1 z'", tooLarge},
        {FILE_NAMED, "--input", "word.txt", nullptr, badWord},
        {FD_PIPE, "--input", "word.txt", nullptr, badWord},
    };
    for (const auto& c : cases) {
        const std::string feed = c.feed ? c.feed : std::string("cat ") + c.file;
        SCOPED_TRACE(std::string(c.option) + " " + feed + " way " + std::to_string(c.way));
        fs::remove(run.folder / "stats.txt");
        const std::string start = c.option == std::string("--input") ? "--start normal:normal:1 "
                                                                      : "--start replay:normal:1 ";
        const std::string arguments = std::string(PLAY) + start + c.option + " ";
        std::string name;
        int status = -1;
        switch (c.way) {
        case FILE_NAMED:
            name = c.file;
            status = run.Run(arguments + "'" + name + "'");
            break;
        case STDIN_PIPE:
            name = "/dev/stdin";
            status = run.RunFed(feed, arguments + name);
            break;
        case FD_PIPE:
            name = "/dev/fd/3";
            status = run.RunFed(feed, arguments + name + " 3<&0 </dev/null");
            break;
        case FIFO:
            // the writer comes after the runner has started to wait for it
            name = "in.fifo";
            status = run.RunFed("(sleep 0.2; timeout 60 " + feed + " > in.fifo &)", arguments + name);
            break;
        case STDIN_CLOSED:
            name = "/dev/stdin";
            status = run.Run(arguments + name + " <&-");
            break;
        }
        if (c.refusal.empty()) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(OwnLines(run), std::vector<std::string>{});
            EXPECT_EQ(run.Lines("stats.txt"), std::vector<std::string>(3, KEYS_PLAYED));
        } else {
            EXPECT_EQ(status, 2);
            EXPECT_EQ(OwnLines(run), (std::vector<std::string>{"orvante-headless: " + std::string(c.option) + " " +
                                                                   name + ": " + c.refusal,
                                                               USAGE_LINE}));
            EXPECT_LT(run.Read("stderr.txt").size(), 200u);
            EXPECT_FALSE(run.Exists("stats.txt"));
        }
    }
}

// A pipe named by both inputs would be read by the first only: the run is refused before either is
// read.
TEST(RunnerInputs, TwoInputsOnOnePipeAreRefused)
{
    HeadlessRun run;
    run.Write("keys.txt", KEYS);
    EXPECT_EQ(run.RunFed("cat keys.txt", std::string(PLAY) + "--start replay:normal:1 --input /dev/stdin "
                                                             "--replay /dev/stdin"),
              2);
    EXPECT_EQ(OwnLines(run), (std::vector<std::string>{"orvante-headless: --input /dev/stdin and --replay "
                                                       "/dev/stdin name the same pipe, which is read once",
                                                       USAGE_LINE}));
    EXPECT_FALSE(run.Exists("stats.txt"));
}

// The demo's replay is a file the run reads when it may play the demo: a game started as the demo,
// or a title, which starts it when left alone. An output on it is refused. A game started as the
// demo needs it: what stands in its place and cannot be read is named as it stands in the folder,
// status 1, never waited on. A title plays on without it, as the game does.
TEST(RunnerInputs, TheDemosReplayIsAFileTheRunReads)
{
    const std::string demo(360000, '\x10');
    const std::string sameFile = "orvante-headless: the demo's replay OPTION/Mihon.RPY and --statdump "
                                 "./OPTION/Mihon.RPY name the same file";
    const std::string unread = "orvante-headless: cannot read the demo's replay OPTION/Mihon.RPY: it is a ";
    const struct {
        const char* stands;   // "file", "fifo", "folder", "device" or "nothing" at OPTION/Mihon.RPY; "file
                              // and option" adds a file named option beside the folder
        const char* arguments;
        int status;
        std::string line;   // the runner's line; empty: none
    } cases[] = {
        {"file", "--start demo:normal:1 --play-frames 5 --statdump ./OPTION/Mihon.RPY", 2, sameFile},
        {"file", "--frames 5 --statdump ./OPTION/Mihon.RPY", 2, sameFile},
        {"file", "--start normal:normal:1 --play-frames 5 --statdump other.txt", 0, ""},
        // a file named like the folder (an earlier run's --statdump option, say) hides nothing
        {"file and option", "--start demo:normal:1 --play-frames 5", 0, ""},
        {"fifo", "--start demo:normal:1 --play-frames 5", 1, unread + "FIFO, not a file"},
        {"fifo", "--frames 5", 0, ""},   // the title reads it for itself and plays on, as the game does
        {"fifo", "--start normal:normal:1 --play-frames 5", 0, ""},
        {"folder", "--start demo:normal:1 --play-frames 5", 1, unread + "folder, not a file"},
        {"device", "--start demo:normal:1 --play-frames 5", 1, unread + "device, not a file"},
        {"nothing", "--start demo:normal:1 --play-frames 5", 1,
         "orvante-headless: cannot read the demo's replay OPTION/mihon.rpy: No such file or directory"},
        {"nothing", "--frames 5", 0, ""},   // the title plays on without it, as the game does
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stands) + ": " + c.arguments);
        HeadlessRun run;
        fs::create_directory(run.folder / "OPTION");
        const fs::path place = run.folder / "OPTION/Mihon.RPY";
        const std::string stands = c.stands;
        if (stands == "file" || stands == "file and option") run.Write("OPTION/Mihon.RPY", demo);
        if (stands == "file and option") run.Write("option", "statistics");
        if (stands == "fifo") {
            ASSERT_EQ(mkfifo(place.c_str(), 0644), 0);
        }
        if (stands == "folder") fs::create_directory(place);
        // only root makes a device node, and only where the file system takes one
        if (stands == "device" && !special::MakeMemoryDevice(place, 3)) continue;
        EXPECT_EQ(run.Run(std::string("--no-draw ") + c.arguments), c.status);
        std::vector<std::string> expected;
        if (!c.line.empty()) expected.push_back(c.line);
        if (c.status == 2) expected.push_back(USAGE_LINE);
        EXPECT_EQ(OwnLines(run), expected);
        if (stands == "file" || stands == "file and option") {
            EXPECT_EQ(run.Read("OPTION/Mihon.RPY"), demo);
        }
        if (stands == "fifo") {
            EXPECT_TRUE(special::IsFifo(place));
        }
    }
}

// While the run waits for the writer of an input FIFO, nothing of its own is open yet: TERM and
// INT end it at once, by the signal, as they end `cat`. Caught from the start, they would be noted
// and the wait would go on for good.
TEST(RunnerInputs, TermAndIntEndTheWaitForAnInputFifo)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        HeadlessRun run;
        ASSERT_EQ(mkfifo((run.folder / "keys.fifo").c_str(), 0644), 0);
        const std::string runner = std::string(ORVANTE_BINARY_DIR) + "/orvante-headless";
        const pid_t pid = fork();
        if (pid == 0) {
            const int out = open((run.folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (chdir(run.folder.c_str()) != 0 || out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(126);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            std::signal(signal, SIG_DFL);
            execl(runner.c_str(), "orvante-headless", "--no-draw", "--start", "normal:normal:1", "--input", "keys.fifo",
                  "--statdump", "stats.txt", static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        // Told once it waits in the open: seen there at a few looks in a row (a start-up's own opens
        // come and go).
        const std::string opening = std::to_string(SYS_openat) + " ";
        int seen = 0;
        for (int look = 0; look < 1000 && seen < 3; ++look) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
            std::string line;
            std::getline(call, line);
            seen = line.rfind(opening, 0) == 0 ? seen + 1 : 0;
        }
        EXPECT_EQ(seen, 3) << "not seen waiting in the open";
        kill(pid, signal);
        int status = -1;
        pid_t ended = 0;
        const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < patience)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (ended == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        EXPECT_EQ(ended, pid) << "still waiting after the signal";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_FALSE(run.Exists("stats.txt"));
    }
}

}  // namespace
