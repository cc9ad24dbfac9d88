// Questions put to child processes: the wait ends with the child whatever the processes it starts
// hold, and nothing a question started outlives the process that asked it, however that ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "platform/child_question.h"

namespace {

using Clock = std::chrono::steady_clock;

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

TEST(KitChildQuestion, TheWaitEndsWithTheChildWhateverAProcessItStartedHolds)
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
        const ChildQuestion child = StartChildQuestion(
            [&] {
                StartGrandchild(report[1]);
                if (then == DIE) kill(getpid(), SIGKILL);
                if (then == HANG) pause();
                return std::string("yes");
            },
            true);
        close(report[1]);
        ASSERT_GT(child.pid, 0);
        const Clock::time_point start = Clock::now();
        std::string answer = "left over";
        EXPECT_EQ(FinishChildQuestion(child, 1500, false, answer), c.wait);
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_EQ(answer, c.answer);
        if (c.then != HANG) {
            EXPECT_LT(waited, 1000) << "waited on the process the child started";
        }
        pid_t numbers[2] = {};
        ASSERT_EQ(read(report[0], numbers, sizeof numbers), ssize_t(sizeof numbers));
        close(report[0]);
        EXPECT_TRUE(ProcessGone(numbers[0]));
        EXPECT_TRUE(GoneWithinASecond(numbers[1])) << "the child's group outlived the question";
        if (!ProcessGone(numbers[1])) kill(numbers[1], SIGKILL);
    }
}

// The asker killed outright: the kernel tells the child, which ends, and takes its group with it.
// A child outside a group of its own takes only itself.
TEST(KitChildQuestion, NothingAQuestionStartedOutlivesTheProcessThatAsked)
{
    for (bool ownGroup : {true, false}) {
        SCOPED_TRACE(ownGroup ? "in a group of its own" : "in the asker's group");
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        std::fflush(nullptr);
        const pid_t asker = fork();
        if (asker == 0) {
            StartChildQuestion(
                [&] {
                    StartGrandchild(report[1]);
                    for (;;) pause();
                    return std::string();
                },
                ownGroup);
            for (;;) pause();
        }
        close(report[1]);
        pid_t numbers[2] = {};
        const bool reported = read(report[0], numbers, sizeof numbers) == ssize_t(sizeof numbers);
        close(report[0]);
        kill(asker, SIGKILL);
        waitpid(asker, nullptr, 0);
        ASSERT_TRUE(reported);
        EXPECT_TRUE(GoneWithinASecond(numbers[0])) << "the child outlived the asker";
        if (ownGroup) {
            EXPECT_TRUE(GoneWithinASecond(numbers[1])) << "the child's group outlived the asker";
        }
        for (pid_t pid : numbers)
            if (!ProcessGone(pid)) kill(pid, SIGKILL);
    }
}

}  // namespace
