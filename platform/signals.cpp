// The ending signals: TERM and INT as the programs catch them, and TERM, INT, HUP and QUIT in
// every child the kit forks; and SIGPIPE, ignored by every program. The only code that sets their
// actions or their mask.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/process.h"

namespace {

constexpr int CAUGHT[] = {SIGTERM, SIGINT};
// In a child, whatever a terminal or a user sends to end a program ends it.
constexpr int ENDING_IN_CHILD[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
// What the kernel sends a child when the process that started it ends: one of its own, so that a
// child whose TERM is ignored still goes.
constexpr int PARENT_GONE = SIGUSR1;

volatile sig_atomic_t noted = 0;

sigset_t EndingSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : ENDING_IN_CHILD) sigaddset(&set, signal);
    return set;
}

bool Ignored(int signal)
{
    struct sigaction current = {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void SetAction(int signal, void (*handler)(int), int flags)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    action.sa_mask = EndingSet();
    sigaction(signal, &action, nullptr);
}

// A caught signal had the default action before (a handler does not survive exec, and one that was
// ignored is never caught): given it back and raised, it ends the program by the signal.
void EndBy(int signal)
{
    SetAction(signal, SIG_DFL, 0);
    raise(signal);
}

// The first is only noted, and which it was. A second before the program has ended means the first
// could not be acted on, so it ends the program (the signal is held until this returns).
void NoteEndingSignal(int signal)
{
    if (noted == 0) {
        noted = signal;
        return;
    }
    EndBy(signal);
}

// A handler rather than the default: SDL, started in a child, would otherwise take TERM and INT for
// a quit request that nobody there reads. A child leading a group of its own (a child task's) ends
// the group, and with it whatever it started (SDL shows some boxes from processes of their own).
void EndChild(int)
{
    kill(getpgrp() == getpid() ? 0 : getpid(), SIGKILL);
}

}  // namespace

// SDL puts handlers of its own only in place of the default, so it leaves these alone, here and
// in every child, whenever it starts.
void CatchEndingSignals()
{
    sigset_t letThrough;
    sigemptyset(&letThrough);
    for (int signal : CAUGHT) {
        if (Ignored(signal)) continue;
        SetAction(signal, NoteEndingSignal, SA_RESTART);
        sigaddset(&letThrough, signal);
    }
    sigprocmask(SIG_UNBLOCK, &letThrough, nullptr);
}

bool EndingSignalCaught()
{
    return noted != 0;
}

void EndByCaughtSignal()
{
    if (noted != 0) EndBy(noted);
}

pid_t ForkChild()
{
    std::fflush(nullptr);
    const pid_t parent = getpid();
    // Held back until the child has its own handlers: one that lands in between is not lost to ours.
    sigset_t held = EndingSet(), previous;
    sigaddset(&held, PARENT_GONE);
    sigprocmask(SIG_BLOCK, &held, &previous);
    const pid_t pid = fork();
    if (pid == 0) {
        // What the parent ignored stays ignored, for the child and all it starts; the rest end it.
        for (int signal : ENDING_IN_CHILD)
            if (!Ignored(signal)) SetAction(signal, EndChild, 0);
        SetAction(PARENT_GONE, EndChild, 0);
        prctl(PR_SET_PDEATHSIG, PARENT_GONE);
        if (getppid() != parent) EndChild(PARENT_GONE);   // the parent went before the request was made
        // The mask the program had, with the parent's end let through.
        sigdelset(&previous, PARENT_GONE);
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        return 0;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return pid;
}

void IgnoreBrokenPipes()
{
    SetAction(SIGPIPE, SIG_IGN, 0);
}
