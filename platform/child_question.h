// A question put to a child process, its answer sent back as text through a pipe: for what the
// kit must find out or show without touching this process (SDL's video started and left behind,
// OpenGL loaded for good, a box that has to come down the moment the program is told to end).
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

struct ChildQuestion {
    pid_t pid = -1;      // -1 when no child could be started
    int answer = -1;     // the read end of its pipe
    bool ownGroup = false;
};

// Forks; the child runs `ask`, sends what it returns and ends. TERM, INT, HUP and QUIT end the
// child, and so does the end of this process, however it ends: the kernel tells the child. With
// `ownGroup` the child leads a process group of its own, which it takes down with it when it ends
// on one of those, so that whatever it starts in turn (SDL shows some boxes from processes of
// their own) goes too; the terminal's Ctrl-C and Ctrl-\ then reach this process only.
ChildQuestion StartChildQuestion(const std::function<std::string()>& ask, bool ownGroup);

enum ChildWait { CHILD_ANSWERED, CHILD_TIMED_OUT, CHILD_DIED, CHILD_TOLD_TO_END };
// Reads the answer until the child ends, then reaps it; `answer` is empty unless it answered.
// CHILD_DIED is a child that ended without answering (killed, say), told even while something it
// started keeps its pipe open, or no child at all. `timeoutMs` < 0 waits for good. With
// `endOnSignal`, an ending signal caught (CatchEndingSignals) ends the wait at once. A child not
// waited out is killed, and a group is ended whatever came; the child is reaped before this returns.
ChildWait FinishChildQuestion(const ChildQuestion& child, int timeoutMs, bool endOnSignal, std::string& answer);

// The start-up's ending signals. Until SDL's events run, nothing turns TERM and INT into a quit
// request, and HUP (the terminal closed) and QUIT (Ctrl-\) never are one: from here on all four
// are only noted, so that a wait on a child ends, the child and its group are ended and reaped,
// and the game ends with status 0 rather than by the signal. Several calls are one.
void CatchEndingSignals();
bool EndingSignalCaught();
// Hands TERM and INT to SDL, starting its events (which turn them into a quit request, as they
// do once the window stands), and gives HUP and QUIT back their default; true. A signal that lands
// meanwhile is not lost: it meets SDL's handling or the default. False, with nothing changed, when
// one was caught already. Nothing to do, and true, when they are not being caught.
bool HandEndingSignalsToSdl();
