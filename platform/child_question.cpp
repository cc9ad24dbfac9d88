#include "platform/child_question.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace {

// How often a wait looks for what no pipe tells: a child that has ended while something it
// started keeps the pipe open, and an ending signal that landed just before the poll started (one
// that lands during the poll cuts it short at once).
constexpr int LOOK_MS = 100;

constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

volatile sig_atomic_t endingSignalCaught = 0;
bool catchingEndingSignals = false;
// In a child: whether its end takes its process group down with it.
bool childEndsGroup = false;

sigset_t EndingSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : ENDING_SIGNALS) sigaddset(&set, signal);
    return set;
}

void SetEndingSignalAction(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_mask = EndingSignalSet();
    for (int signal : ENDING_SIGNALS) sigaction(signal, &action, nullptr);
}

void NoteEndingSignal(int)
{
    endingSignalCaught = 1;
}

// A handler rather than the default: SDL, started in the child, would otherwise take TERM and INT
// for a quit request that nobody there reads.
void EndChild(int)
{
    kill(childEndsGroup ? 0 : getpid(), SIGKILL);
}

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

ChildQuestion StartChildQuestion(const std::function<std::string()>& ask, bool ownGroup)
{
    ChildQuestion child;
    int ends[2];
    // Nothing the child starts in turn keeps the pipe open after it.
    if (pipe2(ends, O_CLOEXEC) != 0) return child;
    std::fflush(nullptr);
    const pid_t parent = getpid();
    // Held back until the child has its own handlers: one that lands in between is not lost to ours.
    const sigset_t ending = EndingSignalSet();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &ending, &previous);
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        if (ownGroup) setpgid(0, 0);
        // Only a group of its own: never the one of the process that started it.
        childEndsGroup = ownGroup && getpgrp() == getpid();
        SetEndingSignalAction(EndChild);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) EndChild(SIGTERM);   // the parent went before the request was made
        sigprocmask(SIG_UNBLOCK, &ending, nullptr);
        _exit(SendAll(ends[1], ask()) ? 0 : 1);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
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

ChildWait FinishChildQuestion(const ChildQuestion& child, int timeoutMs, bool endOnSignal, std::string& answer)
{
    answer.clear();
    if (child.pid < 0) return CHILD_DIED;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    ChildWait result = CHILD_ANSWERED;
    pollfd wait = {child.answer, POLLIN, 0};
    char buffer[256];
    for (;;) {
        if (endOnSignal && endingSignalCaught) {
            result = CHILD_TOLD_TO_END;
            break;
        }
        // Ended, the child has sent all it will: a process it started may hold the pipe open for good.
        if (HasEnded(child.pid)) {
            ReadWhatIsThere(child.answer, answer);
            break;
        }
        int slice = LOOK_MS;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                result = CHILD_TIMED_OUT;
                break;
            }
            slice = int(std::min<decltype(left)>(left, slice));
        }
        const int ready = poll(&wait, 1, slice);
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        const ssize_t got = ready < 0 ? -1 : read(child.answer, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;   // the child has closed its end: it is ending
        answer.append(buffer, size_t(got));
    }
    // A group goes in any case: a child that died before it answered may leave a process behind.
    // Until it is reaped the child's number is not given to another, so the kill cannot go astray.
    if (result != CHILD_ANSWERED || child.ownGroup) kill(child.ownGroup ? -child.pid : child.pid, SIGKILL);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    close(child.answer);
    if (result == CHILD_ANSWERED && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) result = CHILD_DIED;
    if (result != CHILD_ANSWERED) answer.clear();
    return result;
}

void CatchEndingSignals()
{
    if (catchingEndingSignals) return;
    catchingEndingSignals = true;
    SetEndingSignalAction(NoteEndingSignal);
}

bool EndingSignalCaught()
{
    return endingSignalCaught != 0;
}

bool HandEndingSignalsToSdl()
{
    if (!catchingEndingSignals) return true;
    const sigset_t ending = EndingSignalSet();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &ending, &previous);
    const bool caught = endingSignalCaught != 0;
    if (!caught) {
        // SDL sets its handler only over the default, so the default goes back first.
        SetEndingSignalAction(SIG_DFL);
        catchingEndingSignals = false;
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return !caught;
}
