// The generator and the signals a user sends it: TERM and Ctrl-C stop it at the next file, or the
// demo at its next frame, with the copies that fly ahead of it; HUP ends it at once, its copies
// with it. Either way it ends by that signal, so that a script sees it did not finish, and writes
// nothing more: no demo cut short in place of a whole one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "tests/e2e/e2e_run.h"

namespace fs = std::filesystem;

namespace {

// The processes of a group that still run (a zombie waiting for whoever adopted it has ended).
int RunningInGroup(pid_t group)
{
    int running = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // A process may end while it is read: C's reading says so quietly.
        char text[1024] = {};
        std::FILE* in = std::fopen((entry.path() / "stat").c_str(), "r");
        if (!in) continue;
        const size_t got = std::fread(text, 1, sizeof text - 1, in);
        std::fclose(in);
        const std::string_view read(text, got);
        const size_t close = read.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int parent = 0, processGroup = 0;
        if (std::sscanf(text + close + 1, " %c %d %d", &state, &parent, &processGroup) == 3 &&
            processGroup == group && state != 'Z')
            ++running;
    }
    return running;
}

// Waits up to `seconds` for `done`; whether it came.
bool Within(double seconds, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Every file under `folder`, by its path there, named without a further look at the file system:
// a temporary the generator is writing may go between the listing and the look.
std::set<std::string> FilesUnder(const fs::path& folder)
{
    std::set<std::string> files;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::end(entry);
         entry.increment(error))
        if (entry->is_regular_file(error)) files.insert(entry->path().lexically_relative(folder).string());
    return files;
}

enum Moment { WRITING_PICTURES, FLYING_THE_DEMO };

// While the pictures are written, TERM, sent as `kill` sends it, stops the generator at the next
// file. While the demo is flown, Ctrl-C reaches the generator and its copies, as a terminal sends
// it to its foreground job, and the generator stops; HUP sent to the generator alone ends it at
// once, and its copies with it. Nothing of the group is left running, no file is written after the
// one the signal found in hand, and the demo written by an earlier run stays as it was.
TEST(MkdataSignals, ASignalEndsTheGeneratorByItWithItsCopiesAndWritesNothingMore)
{
    const struct {
        Moment moment;
        int signal;
        bool toTheGroup;
    } cases[] = {
        {WRITING_PICTURES, SIGTERM, false},
        {FLYING_THE_DEMO, SIGINT, true},
        {FLYING_THE_DEMO, SIGHUP, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.toTheGroup ? " to the group" : " to the generator") +
                     (c.moment == WRITING_PICTURES ? " while it writes the pictures" : " while it flies the demo"));
        HeadlessRun run;
        run.Write("game/Option/mihon.rpy", "an earlier demo");
        const std::string generator = std::string(ORVANTE_BINARY_DIR) + "/orvante-mkdata";
        const fs::path folder = run.folder / "game";
        const std::string said = (run.folder / "stderr.txt").string();
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            setpgid(0, 0);
            ::signal(c.signal, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            if (!std::freopen(said.c_str(), "w", stderr)) _exit(127);
            execl(generator.c_str(), "orvante-mkdata", folder.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        setpgid(pid, pid);
        // The pictures are written first; the copies fly only in the demo step, the last.
        int status = 0;
        pid_t ended = 0;
        bool came = false;
        Within(300, [&] {
            ended = waitpid(pid, &status, WNOHANG);
            came = ended == 0 && (c.moment == WRITING_PICTURES ? FilesUnder(folder / "data").size() > 0
                                                              : RunningInGroup(pid) > 1);
            return ended != 0 || came;
        });
        if (came)
            kill(c.toTheGroup ? -pid : pid, c.signal);
        else
            kill(-pid, SIGKILL);
        // Counted once the signal is sent: what the generator writes from here is at most the file
        // it had in hand.
        const std::set<std::string> written = FilesUnder(folder);
        if (ended == 0) waitpid(pid, &status, 0);
        ASSERT_TRUE(came) << "the moment never came; status " << status << ": " << run.Read("stderr.txt");
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        EXPECT_TRUE(Within(2, [&] { return RunningInGroup(pid) == 0; })) << "a copy outlived the generator";
        const std::set<std::string> left = FilesUnder(folder);
        EXPECT_LE(left.size(), written.size() + 1) << "files written after the signal";
        for (const std::string& file : left) EXPECT_EQ(file.find(".saving-"), std::string::npos) << file;
        const std::string demo = run.Read("game/Option/mihon.rpy");
        EXPECT_TRUE(demo == "an earlier demo") << "a demo of " << demo.size() << " bytes in its place";
        EXPECT_EQ(run.Read("stderr.txt"), "");
    }
}

}  // namespace
