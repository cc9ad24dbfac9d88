// The generator as a shell user meets it: a command line it cannot take is refused with nothing
// written, a file it cannot write is named in one line with the system's reason, whatever stands at
// a name it writes is replaced rather than waited on, a standard descriptor it was started without
// is held with /dev/null, and a demo that cannot start its copies says why. (The signals it is
// sent: mkdata_signals_test.cpp.)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"
#include "tools/mkdata/picture_art.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The generator run in `folder` with `arguments` as the shell reads them, its output in stdout.txt
// and stderr.txt there; a run that hangs is killed after five minutes rather than hang the suite.
int RunGenerator(const fs::path& folder, const std::string& arguments)
{
    const std::string command = "cd '" + folder.string() + "' && timeout -s KILL 300 '" + ORVANTE_BINARY_DIR +
                                "/orvante-mkdata' " + arguments + " >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// No folder, two, or an empty name (never taken for the current folder): status 2, one line and
// where the usage is, and nothing written.
TEST(MkdataRun, ACommandLineItCannotTakeIsRefusedWithNothingWritten)
{
    const struct {
        const char* arguments;
        const char* reason;
    } cases[] = {
        {"", "one folder, DIR, is needed"},
        {"one two", "one folder, DIR, is needed"},
        {"''", "DIR needs a folder name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        HeadlessRun run;
        EXPECT_EQ(run.RunProgram("orvante-mkdata", c.arguments), 2);
        EXPECT_EQ(run.Read("stderr.txt"), std::string("orvante-mkdata: ") + c.reason +
                                              "\nTry 'orvante-mkdata --help' for the usage.\n");
        EXPECT_EQ(Listing(run.folder), (std::vector<std::string>{"data", "stderr.txt", "stdout.txt"}));
        EXPECT_TRUE(fs::is_empty(run.folder / "data"));
    }
}

// The first write that fails ends the run with status 1 and one line: the file or folder, named as
// the runner names files (escaped), and the system's reason. A FIFO at a name the generator writes
// is replaced by the file, never waited on for a reader.
TEST(MkdataRun, AFailureNamesTheFileAndWhyAndAFifoIsReplaced)
{
    const std::string first = PlanPictures().front().path;
    const struct {
        const char* name;
        std::function<void(const fs::path&)> prepare;
        const char* arguments;
        std::string said;
        bool firstWritten;
    } cases[] = {
        {"the folder under a file", [](const fs::path& f) { std::ofstream(f / "file"); }, "file/game",
         "file/game: Not a directory", false},
        {"a name holding a newline", [](const fs::path& f) { std::ofstream(f / "new\nline"); },
         "\"$(printf 'new\\nline')/game\"", "new\\x0aline/game: Not a directory", false},
        {"a folder at a picture's name", [&](const fs::path& f) { fs::create_directories(f / "game" / first); }, "game",
         "game/" + first + ": Is a directory", false},
        // Every picture and sound is written before the replay folders are made.
        {"a FIFO at a picture's name",
         [&](const fs::path& f) {
             fs::create_directories((f / "game" / first).parent_path());
             mkfifo((f / "game" / first).c_str(), 0644);
             std::ofstream(f / "game/replay");
         },
         "game", "game/replay/easy: Not a directory", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun run;
        c.prepare(run.folder);
        EXPECT_EQ(RunGenerator(run.folder, c.arguments), 1);
        EXPECT_EQ(run.Read("stderr.txt"), "orvante-mkdata: cannot write " + c.said + "\n");
        EXPECT_EQ(fs::is_regular_file(run.folder / "game" / first), c.firstWritten);
    }
}

// Started without standard output (`>&-`), the generator holds it with /dev/null before anything
// opens, as every closed standard descriptor: its usage goes there, and it says nothing of a
// descriptor it never had.
TEST(MkdataRun, StartedWithoutStandardOutputItAnswersHelpAsToDevNull)
{
    HeadlessRun run;
    const std::string command = "cd '" + run.folder.string() + "' && '" + ORVANTE_BINARY_DIR +
                                "/orvante-mkdata' --help >&- 2>stderr.txt";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << status;
    EXPECT_EQ(run.Read("stderr.txt"), "");
}

// A demo that cannot start the copies that fly ahead of it (the user may run no more processes)
// says why, with the system's reason, ends the run with status 1 and leaves the earlier demo in
// place. Root may always start processes, so the generator runs as another user.
TEST(MkdataRun, ADemoThatCannotStartItsCopiesSaysWhyAndKeepsTheEarlierDemo)
{
    if (geteuid() != 0) GTEST_SKIP() << "only root can run the generator as a user held to its own process";
    const std::string asAnotherUser = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    const std::string generator = std::string("'") + ORVANTE_BINARY_DIR + "/orvante-mkdata'";
    if (std::system((asAnotherUser + " " + generator + " --help >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "another user cannot run " << generator << " here through " << asAnotherUser;
    HeadlessRun run;
    run.Write("game/Option/mihon.rpy", "an earlier demo");
    fs::permissions(run.folder, fs::perms(0755));
    fs::permissions(run.folder / "game", fs::perms::all);
    // The sanitizer's leak check at the end would need a process of its own too.
    const std::string command = "cd '" + run.folder.string() + "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}" +
                                "detect_leaks=0\" timeout -s KILL 300 " + asAnotherUser + " prlimit --nproc=1 " + generator +
                                " game >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << status;
    EXPECT_EQ(run.Read("stderr.txt"), "orvante-mkdata: the demo could not be flown: cannot start a copy of the game: " +
                                          std::string(std::strerror(EAGAIN)) + "\n");
    EXPECT_EQ(run.Read("game/Option/mihon.rpy"), "an earlier demo");
    EXPECT_EQ(Listing(run.folder / "game/Option"), std::vector<std::string>{"mihon.rpy"});
}
