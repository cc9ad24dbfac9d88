#include "platform/child_task.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/standard_descriptors.h"

namespace {

// How often a wait looks for what no pipe tells: a child that has ended while something it
// started keeps the pipe open, and an ending signal that landed just before the poll started (one
// that lands during the poll cuts it short at once).
constexpr int LOOK_MS = 100;

// Without reaping it, so that its number, and its group's, stay its own until the group is ended.
bool HasEnded(pid_t pid)
{
    siginfo_t info = {};
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// What the pipe holds now, without waiting for more.
void ReadWhatIsThere(int fd, std::string& text)
{
    pollfd ready = {fd, POLLIN, 0};
    char buffer[256];
    while (poll(&ready, 1, 0) > 0) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        text.append(buffer, size_t(got));
    }
}

}  // namespace

ChildTask StartChildTask(const std::function<std::string()>& task)
{
    ChildTask child;
    int ends[2];
    // Nothing the child starts in turn keeps the pipe open after it.
    if (pipe2(ends, O_CLOEXEC) != 0) return child;
    const int said = OpenSaidFile();
    const pid_t pid = ForkChild();
    // Set from both sides, so that a kill made before the child ran still finds the group.
    if (pid >= 0) setpgid(pid == 0 ? 0 : pid, 0);
    if (pid == 0) {
        close(ends[0]);
        const int quiet = said >= 0 ? said : open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet >= 0) dup2(quiet, STDERR_FILENO);
        const std::string answer = task();
        _exit(WriteAllBytes(ends[1], answer.data(), answer.size()) == answer.size() ? 0 : 1);
    }
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        if (said >= 0) close(said);
        return child;
    }
    child.pid = pid;
    child.answer = ends[0];
    child.said = said;
    return child;
}

ChildEnd FinishChildTask(const ChildTask& child, int timeoutMs)
{
    ChildEnd end;
    if (child.pid < 0) return end;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    end.wait = CHILD_ANSWERED;
    pollfd wait = {child.answer, POLLIN, 0};
    char buffer[256];
    for (;;) {
        if (EndingSignalCaught()) {
            end.wait = CHILD_TOLD_TO_END;
            break;
        }
        // Ended, the child has sent all it will: a process it started may hold the pipe open for good.
        if (HasEnded(child.pid)) {
            ReadWhatIsThere(child.answer, end.answer);
            break;
        }
        int slice = LOOK_MS;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                end.wait = CHILD_TIMED_OUT;
                break;
            }
            slice = int(std::min<decltype(left)>(left, slice));
        }
        const int ready = poll(&wait, 1, slice);
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        const ssize_t got = ready < 0 ? -1 : read(child.answer, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;   // the child has closed its end: it is ending
        end.answer.append(buffer, size_t(got));
    }
    // The group goes in any case: a child that died before it answered may leave a process behind.
    // Until it is reaped the child's number is not given to another, so the kill cannot go astray.
    kill(-child.pid, SIGKILL);
    while (waitpid(child.pid, &end.status, 0) < 0 && errno == EINTR) {
    }
    close(child.answer);
    if (child.said >= 0) {
        end.said = ReadSaidFile(child.said);
        close(child.said);
    }
    if (end.wait == CHILD_ANSWERED && !(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0)) end.wait = CHILD_DIED;
    if (end.wait != CHILD_ANSWERED) end.answer.clear();
    return end;
}

std::string ChildEnding(int status)
{
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const char* name = sigabbrev_np(signal);
        const char* description = sigdescr_np(signal);
        return std::string("ended on ") + (name ? std::string("SIG") + name : "signal " + std::to_string(signal)) +
               (description ? std::string(" (") + description + ")" : "");
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) return "ended with status " + std::to_string(WEXITSTATUS(status));
    return "ended";
}
