// A save cut short for real, for the tests of what a save leaves: run in a copy of the test
// process whose file size limit the kernel enforces part-way through the write. With SIGXFSZ at
// its default the kernel kills the copy there, as a crash or a kill would; with it ignored the write
// fails (EFBIG), and the save goes on to say so as it would for a full disk.
#pragma once
#include <fcntl.h>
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

// Runs `save` (returning an int, the copy's exit status) with files limited to `bytes`.
template <typename Save>
CutShort SaveCutShort(rlim_t bytes, bool killed, Save save)
{
    CutShort result;
    int said[2];
    if (pipe2(said, O_CLOEXEC) != 0) return result;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // A pipe is no file: what the save says gets through whatever the limit.
        dup2(said[1], STDERR_FILENO);
        std::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
        const rlimit noCore = {0, 0}, limit = {bytes, bytes};
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(save());
    }
    close(said[1]);
    char buffer[4096];
    for (ssize_t got; child > 0 && (got = read(said[0], buffer, sizeof buffer)) > 0;)
        result.said.append(buffer, size_t(got));
    close(said[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return result;
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}
