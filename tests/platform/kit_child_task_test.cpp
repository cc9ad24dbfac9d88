// Tasks given to child processes: the wait ends with the child whatever the processes it starts
// hold, nothing a task started outlives the process that gave it, however that ends, and what a
// child said on standard error and how it ended come back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "platform/child_task.h"
#include "platform/process.h"
#include "tests/e2e/game_run.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ENDING[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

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
// forked in the parent's group (ForkChild's, as the generator's copies are) takes only itself.
TEST(KitChildTask, NothingATaskStartedOutlivesTheProcessThatGaveIt)
{
    for (bool ownGroup : {true, false}) {
        for (bool ignoring : {false, true}) {
            SCOPED_TRACE(std::string(ownGroup ? "a task, in a group of its own" : "a child, in the parent's group") +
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
