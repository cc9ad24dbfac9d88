#include "platform/child_question.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/standard_descriptors.h"

namespace {

// How often a wait looks for what no pipe tells: a child that has ended while something it
// started keeps the pipe open, and an ending signal that landed just before the poll started (one
// that lands during the poll cuts it short at once).
constexpr int LOOK_MS = 100;

constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
constexpr int ENDING_SIGNAL_COUNT = int(sizeof ENDING_SIGNALS / sizeof ENDING_SIGNALS[0]);
// What the kernel sends a child when the process that started it ends: one of its own, so that a
// child whose TERM is ignored still goes.
constexpr int PARENT_GONE = SIGUSR1;

volatile sig_atomic_t endingSignalsNoted = 0;
bool caught[ENDING_SIGNAL_COUNT] = {};
struct sigaction before[ENDING_SIGNAL_COUNT];   // each caught signal's action before it was
bool blockedBefore[ENDING_SIGNAL_COUNT] = {};    // and whether the program had it blocked
// In a child: whether its end takes its process group down with it.
bool childEndsGroup = false;

sigset_t EndingSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : ENDING_SIGNALS) sigaddset(&set, signal);
    return set;
}

int IndexOf(int signal)
{
    for (int i = 0; i < ENDING_SIGNAL_COUNT; ++i)
        if (ENDING_SIGNALS[i] == signal) return i;
    return -1;
}

// The action the signal has now, and whether it is to be ignored.
bool Ignored(int signal, struct sigaction& current)
{
    return sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
           current.sa_handler == SIG_IGN;
}

// A caught signal gets back the action it had before it was caught and is raised: the default
// ends the program by it.
void ActAsBefore(int signal)
{
    const int index = IndexOf(signal);
    if (index < 0 || !caught[index]) return;
    sigaction(signal, &before[index], nullptr);
    raise(signal);
}

// The first is only noted, and which it was. A second before the program has ended means the first
// could not be acted on, so the action the signal had before takes it (the signal is held until
// this returns).
void NoteEndingSignal(int signal)
{
    if (endingSignalsNoted == 0) {
        endingSignalsNoted = signal;
        return;
    }
    ActAsBefore(signal);
}

// A handler rather than the default: SDL, started in the child, would otherwise take TERM and INT
// for a quit request that nobody there reads.
void EndChild(int)
{
    kill(childEndsGroup ? 0 : getpid(), SIGKILL);
}

// Blocks one signal, or lets it through (SIG_BLOCK, SIG_UNBLOCK); whether it was blocked before.
bool MaskOne(int how, int signal)
{
    sigset_t one, previous;
    sigemptyset(&one);
    sigaddset(&one, signal);
    return pthread_sigmask(how, &one, &previous) == 0 && sigismember(&previous, signal) == 1;
}

void SetAction(int signal, void (*handler)(int), int flags)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    action.sa_mask = EndingSignalSet();
    sigaction(signal, &action, nullptr);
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

// In the child: what the parent ignored stays ignored, for the child and all it starts; the rest
// end it. Its parent's end reaches it whatever it ignores.
void SetChildSignals()
{
    struct sigaction current = {};
    for (int signal : ENDING_SIGNALS)
        if (!Ignored(signal, current)) SetAction(signal, EndChild, 0);
    SetAction(PARENT_GONE, EndChild, 0);
    prctl(PR_SET_PDEATHSIG, PARENT_GONE);
}

}  // namespace

pid_t ForkChild(bool ownGroup)
{
    std::fflush(nullptr);
    const pid_t parent = getpid();
    // Held back until the child has its own handlers: one that lands in between is not lost to ours.
    sigset_t held = EndingSignalSet(), previous;
    sigaddset(&held, PARENT_GONE);
    sigprocmask(SIG_BLOCK, &held, &previous);
    const pid_t pid = fork();
    if (pid == 0) {
        if (ownGroup) setpgid(0, 0);
        // Only a group of its own: never the one of the process that started it.
        childEndsGroup = ownGroup && getpgrp() == getpid();
        SetChildSignals();
        if (getppid() != parent) EndChild(PARENT_GONE);   // the parent went before the request was made
        // The mask the program had, with the parent's end let through.
        sigdelset(&previous, PARENT_GONE);
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        return 0;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    // Set from both sides, so that a kill made before the child ran still finds the group.
    if (pid > 0 && ownGroup) setpgid(pid, pid);
    return pid;
}

ChildQuestion StartChildQuestion(const std::function<std::string()>& ask, bool ownGroup)
{
    ChildQuestion child;
    int ends[2];
    // Nothing the child starts in turn keeps the pipe open after it.
    if (pipe2(ends, O_CLOEXEC) != 0) return child;
    const int said = OpenSaidFile();
    const pid_t pid = ForkChild(ownGroup);
    if (pid == 0) {
        close(ends[0]);
        const int quiet = said >= 0 ? said : open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet >= 0) dup2(quiet, STDERR_FILENO);
        _exit(SendAll(ends[1], ask()) ? 0 : 1);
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
    child.ownGroup = ownGroup;
    return child;
}

ChildEnd FinishChildQuestion(const ChildQuestion& child, int timeoutMs, bool endOnSignal)
{
    ChildEnd end;
    if (child.pid < 0) return end;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    end.wait = CHILD_ANSWERED;
    pollfd wait = {child.answer, POLLIN, 0};
    char buffer[256];
    for (;;) {
        if (endOnSignal && endingSignalsNoted) {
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
    // A group goes in any case: a child that died before it answered may leave a process behind.
    // Until it is reaped the child's number is not given to another, so the kill cannot go astray.
    if (end.wait != CHILD_ANSWERED || child.ownGroup) kill(child.ownGroup ? -child.pid : child.pid, SIGKILL);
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

void CatchEndingSignals(std::initializer_list<int> signals)
{
    for (int signal : signals) {
        const int index = IndexOf(signal);
        if (index < 0 || caught[index]) continue;
        struct sigaction current = {};
        if (Ignored(signal, current)) continue;
        before[index] = current;
        caught[index] = true;
        SetAction(signal, NoteEndingSignal, SA_RESTART);
        // A signal caught must be able to arrive, even where the program was started with it blocked
        // (one already waiting is noted now).
        blockedBefore[index] = MaskOne(SIG_UNBLOCK, signal);
    }
}

void ReleaseEndingSignals(std::initializer_list<int> signals)
{
    bool any = false;
    for (int signal : signals) {
        const int index = IndexOf(signal);
        if (index < 0 || !caught[index]) continue;
        // Held back again before the old action is back, so none lands on the old action unasked.
        if (blockedBefore[index]) MaskOne(SIG_BLOCK, signal);
        sigaction(signal, &before[index], nullptr);
        caught[index] = false;
    }
    for (bool one : caught) any = any || one;
    if (!any) endingSignalsNoted = 0;
}

bool EndingSignalCaught()
{
    return endingSignalsNoted != 0;
}

void EndByCaughtSignal()
{
    ActAsBefore(endingSignalsNoted);
}
