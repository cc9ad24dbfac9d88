// Saves and reads tried for real, for the tests of what they leave, each in a copy of the test
// process so that nothing it sets up stays with the tests after it.
// A save cut short: the copy's file size limit is enforced by the kernel part-way through the write.
// With SIGXFSZ at its default the kernel kills the copy there, as a crash or a kill would; with it
// ignored the write fails (EFBIG), and the save goes on to say so as it would for a full disk.
// A file the player may not read: root reads and writes whatever a file's mode, so a copy of a test
// run as root becomes another user first, as the player the mode holds back.
#pragma once
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

struct CutShort {
    bool killed = false;   // by SIGXFSZ, part-way through
    int status = -1;       // what `save` returned, when it returned
    std::string said;      // what the copy wrote on standard error
};

// Runs `run` (returning an int, the copy's exit status) in a copy of the test process, with what the
// copy writes on standard error kept; the copy's wait status in *waited.
template <typename Run>
CutShort RunInACopy(Run run, int* waited = nullptr)
{
    CutShort result;
    int said[2];
    if (pipe2(said, O_CLOEXEC) != 0) return result;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // A pipe is no file: what the copy says gets through whatever its limits.
        dup2(said[1], STDERR_FILENO);
        _exit(run());
    }
    close(said[1]);
    char buffer[4096];
    for (ssize_t got; child > 0 && (got = read(said[0], buffer, sizeof buffer)) > 0;)
        result.said.append(buffer, size_t(got));
    close(said[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return result;
    if (waited) *waited = status;
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

// Runs `save` (returning an int, the copy's exit status) with files limited to `bytes`.
template <typename Save>
CutShort SaveCutShort(rlim_t bytes, bool killed, Save save)
{
    int status = 0;
    CutShort result = RunInACopy(
        [&] {
            std::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
            const rlimit noCore = {0, 0}, limit = {bytes, bytes};
            setrlimit(RLIMIT_CORE, &noCore);
            setrlimit(RLIMIT_FSIZE, &limit);
            return save();
        },
        &status);
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
    return result;
}

// The user a copy run as root becomes: `nobody`. Files and folders it must reach are the test's to
// open to it (by their mode, or by giving them to this user).
constexpr uid_t HELD_BACK_USER = 65534;
constexpr gid_t HELD_BACK_GROUP = 65534;
// The status of a copy that could not become that user.
constexpr int NOT_HELD_BACK = 99;

// Runs `run` (returning an int, the copy's exit status) as a user a file's mode holds back: the
// test's own, or `nobody` for a test run as root.
template <typename Run>
CutShort AsAHeldBackUser(Run run)
{
    return RunInACopy([&] {
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(HELD_BACK_GROUP) != 0 || setuid(HELD_BACK_USER) != 0))
            return NOT_HELD_BACK;
        return run();
    });
}
