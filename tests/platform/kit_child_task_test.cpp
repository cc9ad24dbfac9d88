// Tasks given to child processes: the wait ends with the child whatever the processes it starts
// hold, nothing a task started outlives the process that gave it, however that ends, and what
// the program's parent ignored stays ignored in every child. Beside them, the ending signals as the
// kit catches them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/child_task.h"
#include "platform/process.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ENDING[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// Ended, or ended and not yet reaped by whoever adopted it.
bool ProcessGone(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

bool GoneWithinASecond(pid_t pid)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(1);
    while (!ProcessGone(pid) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ProcessGone(pid);
}

// Starts a process that waits for good, as SDL's box for X11 does, with the child's end of the
// answer pipe; sends its number and the child's through `report`.
void StartGrandchild(int report)
{
    const pid_t grandchild = fork();
    if (grandchild == 0) {
        for (;;) pause();
    }
    const pid_t numbers[2] = {getpid(), grandchild};
    if (write(report, numbers, sizeof numbers) != sizeof numbers) _exit(2);
}

enum Then { ANSWER, DIE, HANG };

TEST(KitChildTask, TheWaitEndsWithTheChildWhateverAProcessItStartedHolds)
{
    const struct {
        Then then;
        ChildWait wait;
        const char* answer;
    } cases[] = {
        {ANSWER, CHILD_ANSWERED, "yes"},
        {DIE, CHILD_DIED, ""},
        {HANG, CHILD_TIMED_OUT, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.then));
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const Then then = c.then;
        const ChildTask child = StartChildTask(
            [&] {
                StartGrandchild(report[1]);
                if (then == DIE) kill(getpid(), SIGKILL);
                if (then == HANG) pause();
                return std::string("yes");
            });
        close(report[1]);
        ASSERT_GT(child.pid, 0);
        const Clock::time_point start = Clock::now();
        const ChildEnd end = FinishChildTask(child, 1500);
        EXPECT_EQ(end.wait, c.wait);
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_EQ(end.answer, c.answer);
        if (c.then != HANG) {
            EXPECT_LT(waited, 1000) << "waited on the process the child started";
        }
        pid_t numbers[2] = {};
        ASSERT_EQ(read(report[0], numbers, sizeof numbers), ssize_t(sizeof numbers));
        close(report[0]);
        EXPECT_TRUE(ProcessGone(numbers[0]));
        EXPECT_TRUE(GoneWithinASecond(numbers[1])) << "the child's group outlived the task";
        if (!ProcessGone(numbers[1])) kill(numbers[1], SIGKILL);
    }
}

// The parent killed outright: the kernel tells the child, which ends, and a task's child takes
// its group with it, even where the parent's own parent left every ending signal ignored. A child
// forked in the parent's group (a copy of the program) takes only itself.
TEST(KitChildTask, NothingATaskStartedOutlivesTheProcessThatGaveIt)
{
    for (bool ownGroup : {true, false}) {
        for (bool ignoring : {false, true}) {
            SCOPED_TRACE(std::string(ownGroup ? "a task, in a group of its own" : "a copy, in the parent's group") +
                         (ignoring ? ", every ending signal ignored" : ""));
            int report[2];
            ASSERT_EQ(pipe(report), 0);
            std::fflush(nullptr);
            const pid_t parent = fork();
            if (parent == 0) {
                if (ignoring)
                    for (int signal : ENDING) ::signal(signal, SIG_IGN);
                const auto ask = [&] {
                    StartGrandchild(report[1]);
                    for (;;) pause();
                    return std::string();
                };
                if (ownGroup)
                    StartChildTask(ask);
                else if (ForkChild() == 0)
                    ask();
                for (;;) pause();
            }
            close(report[1]);
            pid_t numbers[2] = {};
            const bool reported = read(report[0], numbers, sizeof numbers) == ssize_t(sizeof numbers);
            close(report[0]);
            kill(parent, SIGKILL);
            waitpid(parent, nullptr, 0);
            ASSERT_TRUE(reported);
            EXPECT_TRUE(GoneWithinASecond(numbers[0])) << "the child outlived its parent";
            if (ownGroup) {
                EXPECT_TRUE(GoneWithinASecond(numbers[1])) << "the child's group outlived the parent";
            }
            for (pid_t pid : numbers)
                if (!ProcessGone(pid)) kill(pid, SIGKILL);
        }
    }
}

// Runs `body` in a process of its own, as a program would; its wait status, and what it wrote to
// the pipe it is given.
int RunApart(const std::function<void(int out)>& body, std::string& written)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        body(pipeEnds[1]);
        _exit(0);
    }
    close(pipeEnds[1]);
    char buffer[256];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) written.append(buffer, size_t(got));
    close(pipeEnds[0]);
    int status = -1;
    waitpid(pid, &status, 0);
    return status;
}

void Send(int out, const std::string& text)
{
    if (write(out, text.data(), text.size()) != ssize_t(text.size())) _exit(2);
}

// The signals /proc says a process ignores (`field` SigIgn) or catches (SigCgt), as a mask.
uint64_t SignalMask(const std::string& status, const char* field)
{
    const size_t at = status.find(std::string(field) + ":");
    return at == std::string::npos ? 0 : std::stoull(status.substr(at + std::strlen(field) + 1), nullptr, 16);
}

std::string ReadAll(FILE* in)
{
    std::string text;
    char buffer[256];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, got);
    return text;
}

void OwnHandler(int) {}

uint64_t Bit(int signal)
{
    return uint64_t(1) << (signal - 1);
}

// As under `nohup` or a script's background job: HUP and INT ignored by the parent. With TERM and
// INT caught, they stay ignored, in the question's child and in a program it starts; TERM and QUIT
// end the child, and reach that program as the default. The catch takes TERM alone of them: INT
// stays ignored, and HUP and QUIT keep what they had, a handler of the program's own included.
TEST(KitChildTask, WhatTheParentIgnoredStaysIgnoredThroughout)
{
    std::string written;
    const int status = RunApart(
        [](int out) {
            ::signal(SIGHUP, SIG_IGN);
            ::signal(SIGINT, SIG_IGN);
            ::signal(SIGQUIT, OwnHandler);
            CatchEndingSignals();
            const ChildTask child = StartChildTask(
                [] {
                    FILE* started = popen("cat /proc/self/status", "r");
                    const std::string theirs = started ? ReadAll(started) : "";
                    if (started) pclose(started);
                    std::ifstream in("/proc/self/status");
                    const std::string own((std::istreambuf_iterator<char>(in)), {});
                    return std::to_string(SignalMask(own, "SigIgn")) + " " + std::to_string(SignalMask(own, "SigCgt")) +
                           " " + std::to_string(SignalMask(theirs, "SigIgn")) + " " +
                           std::to_string(SignalMask(theirs, "SigCgt"));
                });
            Send(out, FinishChildTask(child, 5000).answer + "\n");
            for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
                struct sigaction action = {};
                sigaction(signal, nullptr, &action);
                const auto handler = reinterpret_cast<uintptr_t>(action.sa_handler);
                Send(out, handler == reinterpret_cast<uintptr_t>(SIG_IGN)   ? "ignored "
                          : handler == reinterpret_cast<uintptr_t>(SIG_DFL) ? "default "
                          : handler == reinterpret_cast<uintptr_t>(OwnHandler) ? "own "
                                                                            : "other ");
            }
        },
        written);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << written;
    uint64_t childIgnores = 0, childCatches = 0, startedIgnores = 0, startedCatches = 0;
    char restored[200] = {};
    ASSERT_EQ(std::sscanf(written.c_str(), "%" SCNu64 " %" SCNu64 " %" SCNu64 " %" SCNu64 " %199[a-z ]", &childIgnores,
                          &childCatches, &startedIgnores, &startedCatches, restored),
              5)
        << written;
    const uint64_t ignored = Bit(SIGHUP) | Bit(SIGINT), ending = Bit(SIGTERM) | Bit(SIGQUIT);
    EXPECT_EQ(childIgnores & (ignored | ending), ignored);
    EXPECT_EQ(childCatches & (ignored | ending), ending);
    EXPECT_EQ(startedIgnores & (ignored | ending), ignored);
    EXPECT_EQ(startedCatches & (ignored | ending), 0u);
    EXPECT_STREQ(restored, "other ignored ignored own ");
}

// A second TERM or INT before the first has been acted on ends the process at once, by the
// signal's own action; the first is only noted. Signals that were ignored are never caught.
TEST(KitChildTask, ASecondSignalEndsTheProcessAtOnce)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        std::string written;
        const int status = RunApart(
            [signal](int out) {
                CatchEndingSignals();
                raise(signal);
                Send(out, EndingSignalCaught() ? "noted " : "missed ");
                raise(signal);
                Send(out, "outlived");
            },
            written);
        EXPECT_EQ(written, "noted ");
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    }
    std::string written;
    const int status = RunApart(
        [](int out) {
            ::signal(SIGTERM, SIG_IGN);
            CatchEndingSignals();
            raise(SIGTERM);
            raise(SIGTERM);
            Send(out, EndingSignalCaught() ? "noted" : "ignored");
        },
        written);
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(written, "ignored");
}

// A parent may leave TERM held back in the mask. Caught, it comes through all the same (one that
// was already waiting at once), and for good: a second one ends the process. HUP, which the kit
// leaves alone, stays held back as the parent left it.
TEST(KitChildTask, ASignalHeldBackIsLetThroughOnceCaught)
{
    std::string written;
    const int status = RunApart(
        [](int out) {
            sigset_t held;
            sigemptyset(&held);
            sigaddset(&held, SIGTERM);
            sigaddset(&held, SIGHUP);
            sigprocmask(SIG_BLOCK, &held, nullptr);
            raise(SIGTERM);
            CatchEndingSignals();
            Send(out, EndingSignalCaught() ? "noted " : "missed ");
            sigset_t mask;
            sigprocmask(SIG_BLOCK, nullptr, &mask);
            Send(out, sigismember(&mask, SIGTERM) == 1 ? "held " : "let through ");
            Send(out, sigismember(&mask, SIGHUP) == 1 ? "HUP held" : "HUP let through");
            raise(SIGTERM);
            Send(out, " outlived");
        },
        written);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(written, "noted let through HUP held");
}

// A program that has tidied up after an ending signal ends by the one it noted, with the action
// that signal had before it was caught: the default ends it by the signal, one it was started
// holding back included; a handler of its own takes it, and the program goes on.
TEST(KitChildTask, AProgramEndsByTheSignalItNoted)
{
    const struct {
        int signal;
        bool heldBack;
        bool ownHandler;
    } cases[] = {{SIGTERM, false, false}, {SIGINT, true, false}, {SIGTERM, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        std::string written;
        const int status = RunApart(
            [c](int out) {
                if (c.ownHandler) ::signal(c.signal, OwnHandler);
                sigset_t one;
                sigemptyset(&one);
                sigaddset(&one, c.signal);
                if (c.heldBack) sigprocmask(SIG_BLOCK, &one, nullptr);
                CatchEndingSignals();
                raise(c.signal);
                Send(out, EndingSignalCaught() ? "noted " : "missed ");
                EndByCaughtSignal();
                Send(out, "outlived");
            },
            written);
        if (c.ownHandler) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_EQ(written, "noted outlived");
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
            EXPECT_EQ(written, "noted ");
        }
    }
}

// What a child and the programs it starts write on standard error comes back, to a bound, rather
// than reaching the parent's, with how a child that gave no answer ended.
TEST(KitChildTask, WhatAChildSaidAndHowItEndedComeBack)
{
    const struct {
        int then;   // 0: answers; a signal it dies of; or 100 + an exit status
        const char* ending;
    } cases[] = {
        {0, "ended"},
        {SIGKILL, "ended on SIGKILL (Killed)"},
        {103, "ended with status 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        const int then = c.then;
        const ChildTask child = StartChildTask(
            [then] {
                std::fprintf(stderr, "first line\n");
                if (std::system("echo from a program it started >&2") != 0) return std::string("no shell");
                if (then >= 100) _exit(then - 100);
                if (then) kill(getpid(), then);
                return std::string("answer");
            });
        const ChildEnd end = FinishChildTask(child, 5000);
        EXPECT_EQ(end.said, "first line\nfrom a program it started\n");
        EXPECT_EQ(end.wait, then ? CHILD_DIED : CHILD_ANSWERED);
        EXPECT_EQ(end.answer, then ? "" : "answer");
        EXPECT_EQ(ChildEnding(end.status), c.ending);
    }
    // A child that never stops talking costs no more than the bound.
    const ChildTask talker = StartChildTask(
        [] {
            const std::string line(1000, 'x');
            for (int i = 0; i < 1000; ++i) std::fprintf(stderr, "%s\n", line.c_str());
            return std::string("done");
        });
    const ChildEnd end = FinishChildTask(talker, 5000);
    EXPECT_EQ(end.answer, "done");
    EXPECT_GT(end.said.size(), 1000u);
    EXPECT_LE(end.said.size(), 16u * 1024);
}

}  // namespace
