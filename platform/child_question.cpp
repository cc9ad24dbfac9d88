#include "platform/child_question.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace {

// How often a wait that ends on a quit request looks for one: a signal cuts the poll short at
// once; this only bounds the case where it lands just before the poll starts.
constexpr int QUIT_LOOK_MS = 100;

bool SendAll(int fd, const std::string& text)
{
    for (size_t sent = 0; sent < text.size();) {
        const ssize_t wrote = write(fd, text.data() + sent, text.size() - sent);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        sent += size_t(wrote);
    }
    return true;
}

}  // namespace

ChildQuestion StartChildQuestion(const std::function<std::string()>& ask, bool ownGroup)
{
    ChildQuestion child;
    int ends[2];
    // Nothing the child starts in turn keeps the pipe open after it.
    if (pipe2(ends, O_CLOEXEC) != 0) return child;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        if (ownGroup) setpgid(0, 0);
        // This process may already turn them into SDL quit events, which nobody here reads.
        signal(SIGTERM, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        _exit(SendAll(ends[1], ask()) ? 0 : 1);
    }
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        return child;
    }
    // Set from both sides, so that a kill made before the child ran still finds the group.
    if (ownGroup) setpgid(pid, pid);
    child.pid = pid;
    child.answer = ends[0];
    child.ownGroup = ownGroup;
    return child;
}

ChildWait FinishChildQuestion(const ChildQuestion& child, int timeoutMs, bool endOnQuit, std::string& answer)
{
    answer.clear();
    if (child.pid < 0) return CHILD_ANSWERED;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    ChildWait result = CHILD_ANSWERED;
    pollfd wait = {child.answer, POLLIN, 0};
    char buffer[256];
    for (;;) {
        if (endOnQuit && SDL_QuitRequested()) {
            result = CHILD_QUIT_REQUESTED;
            break;
        }
        int slice = -1;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            slice = int(std::max<decltype(left)>(left, 0));
        }
        if (endOnQuit && (slice < 0 || slice > QUIT_LOOK_MS)) slice = QUIT_LOOK_MS;
        const int ready = poll(&wait, 1, slice);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            if (timeoutMs >= 0 && Clock::now() >= deadline) {
                result = CHILD_TIMED_OUT;
                break;
            }
            continue;
        }
        const ssize_t got = ready < 0 ? -1 : read(child.answer, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        answer.append(buffer, size_t(got));
    }
    if (result != CHILD_ANSWERED) answer.clear();
    // A group goes in any case: a child that died before it answered may leave a process behind.
    // Until it is reaped the child's number is not given to another, so the kill cannot go astray.
    if (result != CHILD_ANSWERED || child.ownGroup) kill(child.ownGroup ? -child.pid : child.pid, SIGKILL);
    while (waitpid(child.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    close(child.answer);
    return result;
}
