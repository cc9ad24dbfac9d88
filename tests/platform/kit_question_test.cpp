// The start-up question, asked in a window run: only the box's Yes is a yes. A box closed without
// an answer, a box program that is missing or dies, and the child showing the box killed under it
// are each a no, as a box that cannot be shown.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/harness.h"
#include "platform/kit.h"
#include "tests/e2e/e2e_run.h"

namespace fs = std::filesystem;

namespace {

// AskYesNo's answer in a process of its own, with no display named: SDL shows the box with zenity,
// here a script of the test's own (none when null). As the real one, it prints the button chosen
// and ends with status 1; closed, it prints nothing.
int AnswerWith(const char* zenity)
{
    HeadlessRun run;
    fs::create_directories(run.folder / "bin");
    if (zenity) {
        run.Write("bin/zenity", std::string("#!/bin/sh\n") + zenity + "\n");
        fs::permissions(run.folder / "bin/zenity", fs::perms::owner_all);
    }
    const std::string path = (run.folder / "bin").string();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        setenv("PATH", path.c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        HarnessReset();
        _exit(10 + AskYesNo("FULL SCREEN GO", "?"));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) - 10 : -100;
}

TEST(KitQuestion, OnlyTheBoxsYesIsYes)
{
    const struct {
        const char* what;
        const char* zenity;
        int answer;
    } cases[] = {
        {"Yes chosen", "echo Yes; exit 1", 1},
        {"No chosen", "echo No; exit 1", 0},
        {"the box closed", "exit 1", 0},
        {"the box program dies", "kill -9 $$", 0},
        {"no box program", nullptr, 0},
        {"the child showing the box killed", "kill -9 $PPID; echo Yes; exit 1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AnswerWith(c.zenity), c.answer);
    }
}

}  // namespace
