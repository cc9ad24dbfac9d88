// A task given to a child process, its answer sent back as text through a pipe: for what the kit
// must find out or show without touching this process (SDL's video started and left behind,
// OpenGL loaded for good, a box that has to come down the moment the program is told to end).
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

struct ChildTask {
    pid_t pid = -1;      // -1 when no child could be started
    int answer = -1;     // the read end of its pipe
    int said = -1;       // a memory file holding what it wrote on standard error
};

// A child forked as ForkChild forks runs `task`, sends what it returns and ends. It leads a process
// group of its own, which goes with it, so that whatever it starts in turn (SDL shows some boxes
// from processes of their own) goes too; the terminal's Ctrl-C and Ctrl-\ reach this process only.
// What the child and all it starts write on standard error (up to a bound) is not the program's:
// it is kept for FinishChildTask (what SDL and a display library said on the way).
ChildTask StartChildTask(const std::function<std::string()>& task);

enum ChildWait { CHILD_ANSWERED, CHILD_TIMED_OUT, CHILD_DIED, CHILD_TOLD_TO_END };
struct ChildEnd {
    ChildWait wait = CHILD_DIED;
    std::string answer;   // empty unless it answered
    int status = 0;       // how it ended, as waitpid tells it; 0 when there was no child
    std::string said;     // what it wrote on standard error
};
// Reads the answer until the child ends, then reaps it. CHILD_DIED is a child that ended without
// answering (killed, say), told even while something it started keeps its pipe open, or no child
// at all. `timeoutMs` < 0 waits for good. TERM or INT noted (EndingSignalCaught) ends the wait at
// once. The child's group is ended whatever came, and the child reaped, before this returns.
ChildEnd FinishChildTask(const ChildTask& child, int timeoutMs);

// How a child that gave no answer ended, for a line: "ended on SIGSEGV (Segmentation fault)",
// "ended with status 1", or "ended".
std::string ChildEnding(int status);
