// The ending signals as the kit catches them: TERM and INT only noted, a second one ending the
// program at once, one held back in the mask let through, one the parent ignored left ignored (in a
// child and what it starts, too), and a program ending by the one it noted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "platform/child_task.h"
#include "platform/process.h"

namespace {

// Runs `body` in a process of its own, as a program would, started with the ending signals as a
// user's shell leaves them (whatever the test run was started with: `nohup`, a background job);
// its wait status, and what it wrote to the pipe it is given.
int RunApart(const std::function<void(int out)>& body, std::string& written)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        sigset_t ending;
        sigemptyset(&ending);
        for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
            ::signal(signal, SIG_DFL);
            sigaddset(&ending, signal);
        }
        sigprocmask(SIG_UNBLOCK, &ending, nullptr);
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

uint64_t Bit(int signal)
{
    return uint64_t(1) << (signal - 1);
}

// As under `nohup` or a script's background job: HUP and INT ignored by the parent. With TERM and
// INT caught, they stay ignored, in a child task and in a program it starts; TERM and QUIT end the
// child, and reach that program as the default. The catch takes TERM alone of them: INT stays
// ignored, and HUP and QUIT keep what they had.
TEST(KitSignals, WhatTheParentIgnoredStaysIgnoredThroughout)
{
    std::string written;
    const int status = RunApart(
        [](int out) {
            ::signal(SIGHUP, SIG_IGN);
            ::signal(SIGINT, SIG_IGN);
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
    EXPECT_STREQ(restored, "other ignored ignored default ");
}

// A second TERM or INT before the first has been acted on ends the process at once, by the
// signal; the first is only noted. Signals that were ignored are never caught.
TEST(KitSignals, ASecondSignalEndsTheProcessAtOnce)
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
TEST(KitSignals, ASignalHeldBackIsLetThroughOnceCaught)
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

// A program that has tidied up after an ending signal ends by the one it noted, one it was started
// holding back included.
TEST(KitSignals, AProgramEndsByTheSignalItNoted)
{
    const struct {
        int signal;
        bool heldBack;
    } cases[] = {{SIGTERM, false}, {SIGINT, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        std::string written;
        const int status = RunApart(
            [c](int out) {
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
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        EXPECT_EQ(written, "noted ");
    }
}

}  // namespace
