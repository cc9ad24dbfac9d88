// The runner's outputs are opened as the shell's ">" opens them: at the name as written, made 0666
// less the umask, an existing file truncated and written in place, a device or FIFO written into,
// a descriptor it was started with written through; nothing is ever made beside them, and what
// cannot be written is named with status 1.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_run.h"
#include "tests/platform/special_files.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* PLAY = "--start normal:normal:1 --play-frames 5 --no-draw ";

// The runner as the shell starts it in the run's folder, under umask 022 unless `before` sets
// another, with `redirections` of its own after the arguments.
std::string ShellCommand(const HeadlessRun& run, const std::string& before, const std::string& arguments,
                         const std::string& redirections)
{
    return "cd '" + run.folder.string() + "' && umask 022 && " + before + " SDL_VIDEODRIVER=dummy " +
           "SDL_AUDIODRIVER=dummy exec '" + ORVANTE_BINARY_DIR + "/orvante-headless' " + arguments + " " +
           redirections;
}

int RunInShell(const HeadlessRun& run, const std::string& before, const std::string& arguments,
               const std::string& redirections)
{
    const int status = std::system(ShellCommand(run, before, arguments, redirections).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How the run's parent leaves a signal: at its default action, held back in the mask, or ignored
// (nohup, a script's background job).
enum Inherited { AT_DEFAULT, HELD_BACK, IGNORED };

// Started and left running, its stdout and stderr in stdout.txt and stderr.txt; `signal`, when
// given, left to it as `inherited` says.
pid_t StartInShell(const HeadlessRun& run, const std::string& arguments, int signal = 0,
                   Inherited inherited = AT_DEFAULT)
{
    const std::string command = ShellCommand(run, "", arguments, ">stdout.txt 2>stderr.txt");
    const pid_t pid = fork();
    if (pid == 0) {
        if (signal) {
            ::signal(signal, inherited == IGNORED ? SIG_IGN : SIG_DFL);
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, signal);
            sigprocmask(inherited == HELD_BACK ? SIG_BLOCK : SIG_UNBLOCK, &one, nullptr);
        }
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The runner's own lines in a file it wrote its standard error into; the rest (the data files
// of the empty game folder it names) left out.
std::vector<std::string> OwnLines(const HeadlessRun& run, const std::string& name = "stderr.txt")
{
    std::vector<std::string> own;
    for (const std::string& line : run.Lines(name))
        if (line.rfind("orvante-headless: ", 0) == 0) own.push_back(line.substr(18));
    return own;
}

// What a file holds but those lines, as the statistics lines and the runner's own come in it.
std::string WithoutLoadLines(const HeadlessRun& run, const std::string& name)
{
    std::string kept;
    for (const std::string& line : run.Lines(name))
        if (line.rfind("cannot load ", 0) != 0) kept += line + "\n";
    return kept;
}

struct Node {
    bool exists = false;
    fs::file_type type = fs::file_type::not_found;
    mode_t mode = 0;
    ino_t inode = 0;
    nlink_t links = 0;
};

Node NodeAt(const fs::path& path)
{
    struct stat info;
    Node node;
    if (stat(path.c_str(), &info) != 0) return node;
    node.exists = true;
    node.type = fs::status(path).type();
    node.mode = info.st_mode & 07777;
    node.inode = info.st_ino;
    node.links = info.st_nlink;
    return node;
}

// One play's statistics lines and replay, the same in every run of it.
struct Reference {
    std::string statistics, replay;
    Reference()
    {
        HeadlessRun run;
        if (run.Run(std::string(PLAY) + "--statdump s.txt --record r.rpy") == 0) {
            statistics = run.Read("s.txt");
            replay = run.Read("r.rpy");
        }
    }
};

const Reference& Played()
{
    static const Reference reference;
    return reference;
}

// Every kind of target, each in a folder of its own holding the same things: the file at the end
// gets the bytes, in place, with the mode, inode and links it had; a new one is 0666 less the
// umask; a folder, or a name that can only be one, is named and nothing is made.
TEST(RunnerOutputs, EachKindOfTargetIsOpenedAsTheShellOpensIt)
{
    const std::string& stats = Played().statistics;
    const std::string& replay = Played().replay;
    const std::string play = PLAY;
    ASSERT_EQ(std::count(stats.begin(), stats.end(), '\n'), 3);
    ASSERT_EQ(replay.size(), 360000u);
    const std::string isFolder = std::strerror(EISDIR);
    const std::string old(2000, 'o');   // longer than anything written over it
    enum Kind { NEW, SAME_FILE, FIFO, DEVICE };   // what stands at the target afterwards
    const struct {
        const char* what;
        std::string before;        // shell words before the runner
        std::string arguments;
        std::string redirections;  // stdout and stderr go to stdout.txt and stderr.txt unless named here
        int status;
        std::string message;       // the runner's own line; empty for none
        const char* target;        // the file looked at afterwards
        Kind kind;
        mode_t mode;               // a regular file's permissions
        std::string contents;      // what it holds but the data files' lines (and the runner's own when it
                                   // holds them); for a new file, empty when none is made
        const char* messagesIn = "stderr.txt";
    } cases[] = {
        {"a new file under umask 077", "umask 077 &&", play + "--statdump new.txt", "", 0, "", "new.txt", NEW, 0600,
         stats},
        {"an existing 0600 file", "", play + "--statdump own.txt", "", 0, "", "own.txt", SAME_FILE, 0600, stats},
        {"a hard link", "", play + "--record hard.rpy", "", 0, "", "kept/linked.rpy", SAME_FILE, 0640, replay},
        {"links, one from another folder", "", play + "--statdump links/chain", "", 0, "", "kept/target.txt",
         SAME_FILE, 0600, stats},
        {"a dangling link", "umask 027 &&", play + "--record dangling", "", 0, "", "kept/made.rpy", NEW, 0640, replay},
        {"a name ending in /", "", play + "--statdump own.txt/", "", 1,
         "cannot write the statistics to own.txt/: " + isFolder, "own.txt", SAME_FILE, 0600, old},
        {"a new name ending in /", "", play + "--record new/", "", 1, "cannot write the replay to new/: " + isFolder,
         "new", NEW, 0, ""},
        {"a folder", "", play + "--statdump kept", "", 1, "cannot write the statistics to kept: " + isFolder,
         "kept/target.txt", SAME_FILE, 0600, old},
        {"a FIFO with its reader", "", play + "--record fifo", "", 0, "", "fifo", FIFO, 0, replay},
        {"a FIFO with none", "", play + "--statdump fifo", "", 1,
         "cannot write the statistics to fifo: the FIFO has no reader", "fifo", FIFO, 0, ""},
        {"a device", "", play + "--statdump null", "", 0, "", "null", DEVICE, 0, ""},
        {"a new file, the run started with stderr closed", "", play + "--statdump new.txt", ">stdout.txt 2>&-", 0, "",
         "new.txt", NEW, 0644, stats},
        {"/dev/stdout onto a file opened for appending", "", play + "--statdump /dev/stdout",
         ">>log.txt 2>stderr.txt", 0, "", "log.txt", SAME_FILE, 0644, "before\n" + stats},
        {"a thread's name for stdout onto a file opened for appending", "",
         play + "--statdump /proc/thread-self/fd/1", ">>log.txt 2>stderr.txt", 0, "", "log.txt", SAME_FILE, 0644,
         "before\n" + stats},
        // the line that says why the status is 1 comes after the statistics, in the same file
        {"/dev/stderr with 2>&1", "",
         "--start normal:normal:1 --play-frames 5 --statdump /dev/stderr --shot 9999:x.png", ">log.txt 2>&1", 1,
         "no picture written to x.png: the run ended after ", "log.txt", SAME_FILE, 0644, stats, "log.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRun run;
        run.Write("own.txt", old);
        run.Write("kept/target.txt", old);
        run.Write("kept/linked.rpy", old);
        run.Write("log.txt", "before\n");
        fs::permissions(run.folder / "own.txt", fs::perms::owner_read | fs::perms::owner_write);
        fs::permissions(run.folder / "kept/target.txt", fs::perms::owner_read | fs::perms::owner_write);
        fs::permissions(run.folder / "kept/linked.rpy", fs::perms(0640));
        fs::permissions(run.folder / "log.txt", fs::perms(0644));
        fs::create_hard_link(run.folder / "kept/linked.rpy", run.folder / "hard.rpy");
        fs::create_directories(run.folder / "links");
        fs::create_symlink("../chain2", run.folder / "links/chain");
        fs::create_symlink("kept/target.txt", run.folder / "chain2");
        fs::create_symlink("kept/made.rpy", run.folder / "dangling");
        ASSERT_EQ(mkfifo((run.folder / "fifo").c_str(), 0644), 0);
        if (c.kind == DEVICE && !special::MakeMemoryDevice(run.folder / "null", 3)) {
            std::printf("skipped: cannot make a device node here (not root, or a file system without devices)\n");
            continue;
        }
        const Node before = NodeAt(run.folder / c.target);
        std::unique_ptr<special::FifoReader> reader;
        if (c.kind == FIFO && c.status == 0) reader = std::make_unique<special::FifoReader>(run.folder / "fifo");

        const std::string redirections = c.redirections.empty() ? ">stdout.txt 2>stderr.txt" : c.redirections;
        ASSERT_EQ(RunInShell(run, c.before, c.arguments, redirections), c.status);
        const std::vector<std::string> own = OwnLines(run, c.messagesIn);
        ASSERT_EQ(own.size(), c.message.empty() ? 0u : 1u);
        if (!own.empty()) {
            EXPECT_EQ(own[0].substr(0, c.message.size()), c.message);
        }
        const std::string contents =
            c.contents + (c.messagesIn == std::string(c.target) ? "orvante-headless: " + own[0] + "\n" : "");

        const Node after = NodeAt(run.folder / c.target);
        switch (c.kind) {
        case NEW:
            EXPECT_EQ(after.exists, !c.contents.empty());
            if (after.exists) {
                EXPECT_EQ(after.type, fs::file_type::regular);
                EXPECT_EQ(after.mode, c.mode);
                EXPECT_EQ(run.Read(c.target), c.contents);
            }
            break;
        case SAME_FILE:
            EXPECT_EQ(after.inode, before.inode);
            EXPECT_EQ(after.links, before.links);
            EXPECT_EQ(after.mode, c.mode);
            EXPECT_EQ(c.redirections.empty() ? run.Read(c.target) : WithoutLoadLines(run, c.target), contents);
            break;
        case FIFO:
            EXPECT_EQ(after.type, fs::file_type::fifo);
            if (reader) {
                EXPECT_EQ(reader->Finish(), c.contents);
            }
            break;
        case DEVICE: EXPECT_EQ(after.type, fs::file_type::character); break;
        }
        // links stay links, and nothing is made beside any of it
        for (const char* link : {"links/chain", "chain2", "dangling"}) EXPECT_TRUE(fs::is_symlink(run.folder / link));
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(run.folder))
            names.insert(entry.path().lexically_relative(run.folder).string());
        for (const char* made : {"new.txt", "kept/made.rpy", "null", "stdout.txt", "stderr.txt"})
            names.erase(made);
        EXPECT_EQ(names, (std::set<std::string>{"data", "own.txt", "kept", "kept/target.txt", "kept/linked.rpy",
                                                "hard.rpy", "links", "links/chain", "chain2", "dangling", "fifo",
                                                "log.txt"}));
    }
}

// What cannot be written is named, and the rest stays as it was. The statistics and the replay
// are opened before the first frame: one that cannot be is named before the run plays at all.
TEST(RunnerOutputs, WhatCannotBeWrittenIsNamed)
{
    HeadlessRun run;
    ASSERT_EQ(mkfifo((run.folder / "record.fifo").c_str(), 0644), 0);
    ASSERT_TRUE(special::MakeSocket(run.folder / "socket"));
    fs::create_symlink("loop2", run.folder / "loop1");
    fs::create_symlink("loop1", run.folder / "loop2");
    fs::create_symlink("no-folder/x", run.folder / "nowhere");
    // The README's example game, with YES chosen on its results: the game saves its replay as
    // replay/normal/normal_000005177.rpy at the end, over whatever stands at that name.
    run.Write("keys.txt", "2400 right z\n2460 left z\n2580 up z\n2640 z\n4224 up\n4234\n4244 z\n");
    fs::create_directories(run.folder / "replay/normal");
    run.Write("stdin.txt", "read only\n");
    const std::string drawn = "--start normal:normal:1 --input keys.txt ", game = "--no-draw " + drawn;
    const std::string saved = "replay/normal/normal_000005177.rpy";
    const struct {
        std::string arguments;
        size_t readerLeavesAfter;   // 0: no reader
        std::string message;
        std::string play = PLAY;
    } cases[] = {
        {"--record record.fifo", 0, "cannot write the replay to record.fifo: the FIFO has no reader"},
        // a replay is more than a FIFO holds: the write is cut short when the reader leaves
        {"--record record.fifo", 1, std::string("cannot write the replay to record.fifo: ") + std::strerror(EPIPE)},
        {"--record socket", 0, "cannot write the replay to socket: a socket cannot be opened as a file"},
        {"--statdump loop1", 0,
         std::string("cannot write the statistics to loop1: cannot follow the link: ") + std::strerror(ELOOP)},
        {"--record nowhere", 0, std::string("cannot write the replay to nowhere: ") + std::strerror(ENOENT)},
        // a descriptor the run was not started with is no output
        {"--statdump /dev/fd/9", 0, std::string("cannot write the statistics to /dev/fd/9: ") + std::strerror(EBADF)},
        // a name is shown escaped: the line stays one line
        {"--statdump 'no\nfolder/s.txt'", 0,
         std::string("cannot write the statistics to no\\x0afolder/s.txt: ") + std::strerror(ENOENT)},
        // written whole, and then lost: the game's own save takes the name
        {"--statdump " + saved, 0, "no statistics left in " + saved + ": another file took its name during the run",
         game},
        {"--record " + saved + " --statdump s.txt", 0,
         "no replay left in " + saved + ": another file took its name during the run", game},
        {"--shot 100:" + saved, 0,
         "no picture of frame 100 left in " + saved + ": another file took its name during the run", drawn},
        // a descriptor it was started with, open only for reading: the replay is never opened
        {"--statdump /dev/stdin --record r.rpy <stdin.txt", 0,
         std::string("cannot write the statistics to /dev/stdin: ") + std::strerror(EBADF)},
        {"--statdump s.txt --record no-folder/r.rpy", 0,
         std::string("cannot write the replay to no-folder/r.rpy: ") + std::strerror(ENOENT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::unique_ptr<special::FifoReader> reader;
        if (c.readerLeavesAfter)
            reader = std::make_unique<special::FifoReader>(run.folder / "record.fifo", c.readerLeavesAfter);
        ASSERT_EQ(run.Run(c.play + c.arguments), 1);
        EXPECT_EQ(OwnLines(run), std::vector<std::string>{c.message});
    }
    // the last run stopped before it played: its statistics file was opened, and holds no line
    EXPECT_EQ(run.Read("s.txt"), "");
    EXPECT_EQ(run.Lines("stderr.txt").size(), 1u);
    EXPECT_TRUE(special::IsFifo(run.folder / "record.fifo"));
    EXPECT_TRUE(fs::is_symlink(run.folder / "loop1"));
    EXPECT_TRUE(fs::is_symlink(run.folder / "nowhere"));
    EXPECT_FALSE(fs::exists(run.folder / "no-folder"));
    EXPECT_FALSE(fs::exists(run.folder / "r.rpy"));
    EXPECT_EQ(run.Read("stdin.txt"), "read only\n");
}

// An output removed while the run writes it, or moved away with its folder, is lost with its name:
// named, and status 1, however the run then ends. A file moved away still holds what was written.
TEST(RunnerOutputs, AnOutputGoneFromItsNameDuringTheRunIsNamed)
{
    const struct {
        const char* what;
        const char* moved;   // where the output's folder is renamed to; null: the file is removed
    } cases[] = {
        {"removed", nullptr},
        {"its folder renamed", "renamed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRun run;
        fs::create_directories(run.folder / "out");
        // with no keys and no end, the title's demo plays over and over
        const pid_t pid = StartInShell(run, "--no-draw --statdump out/stats.txt");
        const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!run.Exists("out/stats.txt") && std::chrono::steady_clock::now() < patience)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (c.moved)
            fs::rename(run.folder / "out", run.folder / c.moved);
        else
            fs::remove(run.folder / "out/stats.txt");
        kill(pid, SIGTERM);
        int status = -1;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(OwnLines(run), std::vector<std::string>{"no statistics left in out/stats.txt: the file written is "
                                                          "no longer at that name"});
        EXPECT_FALSE(run.Exists("out/stats.txt"));
        if (c.moved) {
            const std::string kept = run.Read(std::string(c.moved) + "/stats.txt");
            ASSERT_FALSE(kept.empty());
            EXPECT_EQ(kept.back(), '\n');
        }
    }
}

// An output's name checked when the run starts, then changed before the output is opened (a link
// pointed elsewhere while the run waits on its key script's writer): the file it leads to then is
// checked again, and one of the game's own, one the run reads, or another output's, is left as it
// was, nothing made there; the output is named, and the status is 1.
TEST(RunnerOutputs, ALinkChangedBeforeTheOpenLeadsNoOutputOntoTheGamesFiles)
{
    const struct {
        const char* output;   // the options naming it, the link `out`
        const char* target;   // where the link leads once the run has checked its names
        const char* line;
        const char* whole = nullptr;   // another output, which holds what it holds in the run without `out`
    } cases[] = {
        {"--no-draw --statdump out", "Option/score_easy.dat",
         "cannot write the statistics to out: it now leads to a file of the game's Option folder"},
        {"--no-draw --statdump out", "Option/new.dat",
         "cannot write the statistics to out: it now leads to a file of the game's Option folder"},
        {"--no-draw --record out", "Option/score_easy.dat",
         "cannot write the replay to out: it now leads to a file of the game's Option folder"},
        {"--shot 2:out", "Option/score_easy.dat",
         "cannot write the picture of frame 2 to out: it now leads to a file of the game's Option folder"},
        {"--no-draw --start replay:normal:1 --replay kept.rpy --statdump out", "kept.rpy",
         "cannot write the statistics to out: it now leads to a file the run reads or writes already"},
        {"--statdump s.txt --shot 2:out", "s.txt",
         "cannot write the picture of frame 2 to out: it now leads to a file the run reads or writes already",
         "s.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.output) + " to " + c.target);
        HeadlessRun run;
        run.Write("Option/score_easy.dat", "123456\n");
        run.Write("kept.rpy", "replay");
        run.Write("elsewhere/.keep", "");
        ASSERT_EQ(mkfifo((run.folder / "keys.fifo").c_str(), 0644), 0);
        fs::create_symlink("elsewhere/out", run.folder / "out");
        // The writer's open returns once the run opens the FIFO to read it: its names are checked by then.
        run.Write("run.sh", std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + ORVANTE_BINARY_DIR +
                                "/orvante-headless' --input keys.fifo --frames 10 " + c.output +
                                " >stdout.txt 2>stderr.txt &\n"
                                "exec 3>keys.fifo\nln -sfn " + c.target + " out\necho '5 z' >&3\nexec 3>&-\n"
                                "wait $!\n");
        const int status = std::system(("cd '" + run.folder.string() + "' && sh run.sh").c_str());
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(OwnLines(run), std::vector<std::string>{c.line});
        EXPECT_EQ(run.Read("Option/score_easy.dat"), "123456\n");
        EXPECT_EQ(run.Read("kept.rpy"), "replay");
        EXPECT_FALSE(run.Exists("Option/new.dat"));
        if (c.whole) {
            HeadlessRun alone;
            alone.Write("keys.txt", "5 z\n");
            ASSERT_EQ(alone.Run(std::string("--input keys.txt --frames 10 --statdump ") + c.whole), 0);
            ASSERT_NE(alone.Read(c.whole), "");
            EXPECT_EQ(run.Read(c.whole), alone.Read(c.whole));
        }
    }
}

// A full device (made by the test, as root only) refuses every output, and is named.
TEST(RunnerOutputs, AFullDeviceIsNamed)
{
    HeadlessRun run;
    if (!special::MakeMemoryDevice(run.folder / "full", 7))
        GTEST_SKIP() << "cannot make a device node here (not root, or a file system without devices)";
    const struct {
        const char* arguments;
        const char* what;
    } cases[] = {
        {"--no-draw --record full", "the replay"},
        {"--no-draw --statdump full", "the statistics"},
        {"--shot 2:full", "the picture of frame 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        ASSERT_EQ(run.Run(std::string("--start normal:normal:1 --play-frames 5 ") + c.arguments), 1);
        EXPECT_EQ(OwnLines(run), std::vector<std::string>{std::string("cannot write ") + c.what + " to full: " +
                                                          std::strerror(ENOSPC)});
    }
    EXPECT_TRUE(special::IsCharacterDevice(run.folder / "full"));
}

// Every name under the run's folder, and what each regular file holds.
std::map<std::string, std::string> FolderContents(const HeadlessRun& run)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(run.folder)) {
        const std::string name = entry.path().lexically_relative(run.folder).string();
        contents[name] = entry.is_regular_file() && !entry.is_symlink() ? run.Read(name) : "";
    }
    return contents;
}

// The game's own files (its pictures, sounds and music, and what it keeps in Option/) are never an
// output of a run, however they are spelled: a run naming one is refused before anything is
// opened, so every file stays as it was and nothing is made. The replay folders stay open: a
// recording saved there is the user's.
TEST(RunnerOutputs, TheGamesOwnFilesAreNoOutput)
{
    const std::string play = "--start normal:normal:1 --play-frames 5 ";
    const struct {
        const char* what;
        std::string arguments;
        std::string redirections;   // stdout and stderr go to stdout.txt and stderr.txt unless named here
        std::string refusal;        // the runner's line; empty: the run writes its output
        const char* mount = nullptr;   // shell words making a bind mount for the run, in a namespace of its own
    } cases[] = {
        {"a kept file", "--statdump Option/score_normal.dat", "",
         "--statdump Option/score_normal.dat names a file of the game's Option folder"},
        {"another case", "--statdump OPTION/score_normal.dat", "",
         "--statdump OPTION/score_normal.dat names a file of the game's Option folder"},
        {"dots", "--record ./replay/../data/./font.dds", "",
         "--record ./replay/../data/./font.dds names a file of the game's data folder"},
        {"a link", "--statdump to-score", "", "--statdump to-score names a file of the game's Option folder"},
        {"a hard link", "--record font-copy.dds", "",
         "--record font-copy.dds names a file of the game's data folder"},
        {"a name not made yet", "--shot 3:newData/x.png", "",
         "--shot 3:newData/x.png names a file of the game's newData folder"},
        {"a name not made yet, in another case", "--statdump option/new.txt", "",
         "--statdump option/new.txt names a file of the game's Option folder"},
        {"a name not made yet, through a link to the folder", "--statdump opt/new.txt", "",
         "--statdump opt/new.txt names a file of the game's Option folder"},
        {"where the folder's link leads", "--statdump shared/music/win_3.bmp", "",
         "--statdump shared/music/win_3.bmp names a file of the game's newData folder"},
        {"a descriptor open on one", "--statdump /dev/stdout", ">>Option/score_normal.dat 2>stderr.txt",
         "--statdump /dev/stdout names a file of the game's Option folder"},
        // the name stands in the folder, though its link leads out of it (to a file not made yet)
        {"a link in the folder to a name outside", "--statdump Option/out", "",
         "--statdump Option/out names a file of the game's Option folder"},
        // the folder itself, compared as a node
        {"a name not made yet, through a bind mount of the folder", "--statdump mnt/new.dat", "",
         "--statdump mnt/new.dat names a file of the game's Option folder", "mount --bind Option mnt"},
        {"a name not made yet, in another case, through a bind mount of the game folder",
         "--statdump whole/OPTION/new.dat", "",
         "--statdump whole/OPTION/new.dat names a file of the game's Option folder", "mount --bind . whole"},
        {"the replay folder", "--record replay/normal/mine.rpy", "", ""},
    };
    // A mount goes with the namespace made for it, and with the run (one that is not root gets it in
    // a user namespace).
    const std::string mounts = geteuid() == 0 ? "unshare -m" : "unshare -rm";
    const int unshared = std::system((mounts + " true >/dev/null 2>&1").c_str());
    const bool mountsRefused = !WIFEXITED(unshared) || WEXITSTATUS(unshared) != 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mount && mountsRefused) {
            std::printf("skipped %s: %s is refused here\n", c.what, mounts.c_str());
            continue;
        }
        HeadlessRun run;
        run.Write("data/font.dds", "a picture");
        run.Write("shared/music/win_3.bmp", "another picture");
        run.Write("Option/score_normal.dat", "100\n");
        fs::create_symlink("../made-outside.txt", run.folder / "Option/out");
        fs::create_directories(run.folder / "mnt");
        fs::create_directories(run.folder / "whole");
        fs::create_directories(run.folder / "replay/normal");
        fs::create_hard_link(run.folder / "data/font.dds", run.folder / "font-copy.dds");
        fs::create_symlink("Option/score_normal.dat", run.folder / "to-score");
        fs::create_symlink("Option", run.folder / "opt");
        fs::create_symlink("shared/music", run.folder / "newData");
        const std::map<std::string, std::string> before = FolderContents(run);

        const std::string redirections = c.redirections.empty() ? ">stdout.txt 2>stderr.txt" : c.redirections;
        int status = -1;
        if (!c.mount) {
            status = RunInShell(run, "", play + c.arguments, redirections);
        } else {
            const std::string script = run.folder.string() + ".sh";
            std::ofstream(script) << std::string(c.mount) + " || exit 99\n" +
                                         ShellCommand(run, "", play + c.arguments, redirections) + "\n";
            const std::string command = "cd '" + run.folder.string() + "' && " + mounts + " sh '" + script + "'";
            const int ran = std::system(command.c_str());
            fs::remove(script);
            status = WIFEXITED(ran) ? WEXITSTATUS(ran) : -1;
            if (status == 99) {
                std::printf("skipped %s: %s is refused here\n", c.what, c.mount);
                continue;
            }
        }
        std::map<std::string, std::string> after = FolderContents(run);
        for (const char* made : {"stdout.txt", "stderr.txt"}) after.erase(made);
        if (c.refusal.empty()) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(after["replay/normal/mine.rpy"], Played().replay);
            after.erase("replay/normal/mine.rpy");
        } else {
            EXPECT_EQ(status, 2);
            const std::vector<std::string> said = {"orvante-headless: " + c.refusal,
                                                   "Try 'orvante-headless --help' for the usage."};
            EXPECT_EQ(run.Lines("stderr.txt"), said);
        }
        EXPECT_EQ(after, before);
    }
}

// Names are taken as written: no case-free lookup, so names that differ only in case are two files.
TEST(RunnerOutputs, NamesAreTakenAsWritten)
{
    HeadlessRun run;
    run.Write("notes.txt", "mine\n");
    ASSERT_EQ(run.Run("--start normal:normal:1 --play-frames 5 --shot 30:shotA.png --shot 35:SHOTA.PNG "
                      "--statdump NOTES.TXT --shot 40:rc.txt --record RC.TXT"),
              0);
    EXPECT_EQ(run.Read("notes.txt"), "mine\n");
    EXPECT_EQ(run.Read("NOTES.TXT"), Played().statistics);
    EXPECT_EQ(run.Read("RC.TXT"), Played().replay);
    for (const char* picture : {"shotA.png", "SHOTA.PNG", "rc.txt"}) EXPECT_EQ(run.Read(picture).substr(1, 3), "PNG");
}

// Two runs on one name at once behave as two shell commands would: both end well.
TEST(RunnerOutputs, TwoRunsOnOneNameBothEndWell)
{
    HeadlessRun run;
    const std::string arguments = std::string(PLAY) + "--statdump same.txt";
    const pid_t first = StartInShell(run, arguments), second = StartInShell(run, arguments);
    for (pid_t pid : {first, second}) {
        int status = -1;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(run.Read("same.txt"), Played().statistics);
}

// Killed outright, a run leaves its outputs as far as they were written, every statistics line
// whole, and nothing beside them.
TEST(RunnerOutputs, AKilledRunLeavesNothingBesideItsOutputs)
{
    HeadlessRun run;
    // with no keys and no end, the title's demo plays over and over, a line at each of its games
    const pid_t pid = StartInShell(run, "--no-draw --statdump stats.txt --record game.rpy");
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (run.Lines("stats.txt").size() < 2 && std::chrono::steady_clock::now() < patience)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string stats = run.Read("stats.txt");
    ASSERT_GE(run.Lines("stats.txt").size(), 2u);
    EXPECT_EQ(stats.back(), '\n');
    EXPECT_EQ(run.Read("game.rpy"), "");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(run.folder)) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"data", "stats.txt", "game.rpy", "stdout.txt", "stderr.txt"}));
}

// TERM and INT end a run cleanly to its last byte: told while the replay is still going into a
// FIFO whose reader has not read it yet, the run writes all of it and ends with status 0. A second
// one, the first not having ended the run, ends it at once.
TEST(RunnerOutputs, TermAndIntLetTheLastByteBeWritten)
{
    const struct {
        int signal;
        int times;
    } cases[] = {{SIGTERM, 1}, {SIGINT, 1}, {SIGTERM, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + " x" + std::to_string(c.times));
        HeadlessRun run;
        ASSERT_EQ(mkfifo((run.folder / "game.fifo").c_str(), 0644), 0);
        const int reader = open((run.folder / "game.fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        const int holds = fcntl(reader, F_SETPIPE_SZ, 65536);   // a page at least: far less than a replay
        ASSERT_GT(holds, 0);
        const pid_t pid = StartInShell(run, std::string(PLAY) + "--statdump stats.txt --record game.fifo");
        // Play is over once its last line is out; the replay then fills the FIFO and waits on it.
        const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int waiting = 0;
        while ((run.Lines("stats.txt").size() < 3 || waiting < holds) && std::chrono::steady_clock::now() < patience) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ioctl(reader, FIONREAD, &waiting);
        }
        ASSERT_EQ(waiting, holds);
        for (int i = 0; i < c.times; ++i) {
            kill(pid, c.signal);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        std::string got;
        char buffer[65536];
        for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) != 0;) {
            if (n > 0) got.append(buffer, size_t(n));
            else if (errno == EAGAIN) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            else break;
        }
        close(reader);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (c.times == 1) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_EQ(got, Played().replay);
            EXPECT_EQ(run.Read("stats.txt"), Played().statistics);
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
            EXPECT_LT(got.size(), Played().replay.size());
        }
    }
}

// TERM and INT end a run that would otherwise go on for ever, with its closing line, however the
// parent left them but ignored: held back in the mask, they are let through. One the parent left
// ignored stays ignored, as HUP does under nohup.
TEST(RunnerOutputs, TermAndIntEndARunUnlessIgnored)
{
    const struct {
        int signal;
        Inherited inherited;
    } cases[] = {
        {SIGTERM, AT_DEFAULT}, {SIGINT, AT_DEFAULT}, {SIGTERM, HELD_BACK},
        {SIGINT, HELD_BACK},   {SIGINT, IGNORED},    {SIGHUP, IGNORED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + " " + std::to_string(c.inherited));
        HeadlessRun run;
        // with no keys and no end, the title's demo plays over and over
        const pid_t pid = StartInShell(run, "--no-draw --statdump stats.txt", c.signal, c.inherited);
        // the statistics are opened once the run catches what it catches
        const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!run.Exists("stats.txt") && std::chrono::steady_clock::now() < patience)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kill(pid, c.signal);
        int status = -1;
        pid_t ended = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(c.inherited == IGNORED ? 1 : 20);
        while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (ended == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        if (c.inherited == IGNORED) {
            EXPECT_EQ(ended, 0) << "ended by an ignored signal: " << status;
            continue;
        }
        ASSERT_EQ(ended, pid) << "still running after the signal";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const std::string stats = run.Read("stats.txt");
        ASSERT_FALSE(stats.empty());
        EXPECT_EQ(stats.back(), '\n');
    }
}

}  // namespace
