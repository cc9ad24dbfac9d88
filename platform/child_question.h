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

// Forks; the child runs `ask`, sends what it returns and ends. TERM and INT end the child as they
// would any process. With `ownGroup` the child leads a process group of its own, so that whatever
// it starts in turn (SDL shows some boxes from processes of their own) is ended with it.
ChildQuestion StartChildQuestion(const std::function<std::string()>& ask, bool ownGroup);

enum ChildWait { CHILD_ANSWERED, CHILD_TIMED_OUT, CHILD_QUIT_REQUESTED };
// Reads the answer until the child closes its pipe, then reaps it; `answer` is empty when nothing
// came. `timeoutMs` < 0 waits for good. With `endOnQuit`, a quit request (SDL turns TERM and INT
// into one once its events run) ends the wait at once. A child not waited out is killed, and a
// group is ended whatever came; the child is reaped before this returns.
ChildWait FinishChildQuestion(const ChildQuestion& child, int timeoutMs, bool endOnQuit, std::string& answer);
