// A measurement in a child process of its own, its figures handed back through a pipe: a game
// leaves its globals behind, so no run may colour the next, and each run's peak memory is its own.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <type_traits>

// The most memory this process has held so far, in MB.
inline double PeakMegabytes()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// `run()` in a child, which then ends; its Figures, or default ones when the child failed.
template <class Figures, class Run>
Figures RunInChild(Run run)
{
    static_assert(std::is_trivially_copyable_v<Figures>, "figures cross the pipe as bytes");
    int ends[2];
    if (pipe(ends) != 0) return {};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const Figures figures = run();
        const ssize_t written = write(ends[1], &figures, sizeof figures);
        _exit(written == sizeof figures ? 0 : 1);
    }
    close(ends[1]);
    Figures result;
    if (child < 0 || read(ends[0], &result, sizeof result) != sizeof result) result = {};
    close(ends[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return result;
}
