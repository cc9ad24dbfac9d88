// A question put to a child process, its answer sent back as text through a pipe: for what the
// kit must find out or show without touching this process (SDL's video started and left behind,
// OpenGL loaded for good, a box that has to come down the moment the program is told to end).
// Beside it, the ending signals (TERM, INT, HUP and QUIT) as the kit handles them: a signal the
// program's parent left ignored stays ignored, here and in every child.
#pragma once
#include <sys/types.h>

#include <functional>
#include <initializer_list>
#include <string>

struct ChildQuestion {
    pid_t pid = -1;      // -1 when no child could be started
    int answer = -1;     // the read end of its pipe
    int said = -1;       // a memory file holding what it wrote on standard error
    bool ownGroup = false;
};

// Forks: 0 in the child, its number here, -1 when none could be made. The ending signals not
// ignored end the child, and so does the end of this process, however it ends: the kernel tells
// the child. With `ownGroup` the child leads a process group of its own, which it takes down with
// it when it ends on one of those, so that whatever it starts in turn (SDL shows some boxes from
// processes of their own) goes too; the terminal's Ctrl-C and Ctrl-\ then reach this process only.
pid_t ForkChild(bool ownGroup);

// A child forked as above runs `ask`, sends what it returns and ends. What the child and all it
// starts write on standard error (up to a bound) is not the program's: it is kept for
// FinishChildQuestion (what SDL and a display library said on the way).
ChildQuestion StartChildQuestion(const std::function<std::string()>& ask, bool ownGroup);

enum ChildWait { CHILD_ANSWERED, CHILD_TIMED_OUT, CHILD_DIED, CHILD_TOLD_TO_END };
struct ChildEnd {
    ChildWait wait = CHILD_DIED;
    std::string answer;   // empty unless it answered
    int status = 0;       // how it ended, as waitpid tells it; 0 when there was no child
    std::string said;     // what it wrote on standard error
};
// Reads the answer until the child ends, then reaps it. CHILD_DIED is a child that ended without
// answering (killed, say), told even while something it started keeps its pipe open, or no child
// at all. `timeoutMs` < 0 waits for good. With `endOnSignal`, an ending signal caught
// (EndingSignalCaught) ends the wait at once. A child not waited out is killed, and a group is
// ended whatever came; the child is reaped before this returns.
ChildEnd FinishChildQuestion(const ChildQuestion& child, int timeoutMs, bool endOnSignal);

// How a child that gave no answer ended, for a line: "ended on SIGSEGV (Segmentation fault)",
// "ended with status 1", or "ended".
std::string ChildEnding(int status);

// Each of `signals` (of TERM, INT, HUP and QUIT) that is neither ignored nor caught already is
// caught from now on: only noted, so that a wait on a child ends, the child and its group are
// ended and reaped, and the program ends as it chooses rather than by the signal. The action each
// had is kept, and so is whether it was blocked: a signal caught is let through. A second one
// noted before the program has ended ends it at once, by the action the signal had before: a
// program stuck where it cannot act on the first (a display that hangs) still ends. Interrupted
// system calls go on, as with the default, except waits, which end early.
void CatchEndingSignals(std::initializer_list<int> signals);
// Each of `signals` that is caught gets back the action it had before, blocked again if it was;
// when none is caught any more, what was noted is forgotten.
void ReleaseEndingSignals(std::initializer_list<int> signals);
bool EndingSignalCaught();
// For a program that has tidied up after an ending signal was noted: the first one noted gets back
// the action it had before it was caught and is raised, so that the default ends the program by it
// (the shell sees 128 + its number). Returns only where that action does not end the program, or
// when none is noted or caught any more.
void EndByCaughtSignal();
