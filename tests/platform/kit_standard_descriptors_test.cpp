// A program started with standard descriptors closed: each closed one is held by /dev/null before
// anything else opens, and an open one is left as it is. A name for a closed one (/dev/fd/N) still
// names one the program was started without, not the null device that holds its number.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/output_file.h"
#include "platform/process.h"

namespace {

// 'n' for /dev/null open for reading (r) or writing (w), 'o' for anything else, '-' for closed.
char WhatHolds(int fd)
{
    struct stat held = {}, null = {};
    if (fstat(fd, &held) != 0) return '-';
    if (stat("/dev/null", &null) != 0 || held.st_rdev != null.st_rdev || !S_ISCHR(held.st_mode)) return 'o';
    const int mode = fcntl(fd, F_GETFL) & O_ACCMODE;
    return mode == O_RDONLY ? 'r' : mode == O_WRONLY ? 'w' : 'o';
}

TEST(KitStandardDescriptors, EachClosedOneIsOpenedOnDevNull)
{
    const struct {
        const char* closed;   // of "012"
        const char* held;     // after, for 0, 1, 2 and the next number; then 'x' for each started without
    } cases[] = {
        {"", "ooo-..."}, {"0", "roo-x.."}, {"2", "oow-..x"}, {"12", "oww-.xx"}, {"012", "rww-xxx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("closed: ") + c.closed);
        int report[2];
        ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
        // Well above the standard numbers, so that closing them leaves it alone.
        const int out = fcntl(report[1], F_DUPFD_CLOEXEC, 10);
        ASSERT_GE(out, 10);
        close(report[1]);
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            // Open ones are a pipe's, so that they are told from /dev/null.
            int spare[2];
            if (pipe(spare) != 0 || dup2(spare[0], 0) < 0 || dup2(spare[1], 1) < 0 || dup2(spare[1], 2) < 0) _exit(2);
            if (spare[0] > 2) close(spare[0]);
            if (spare[1] > 2) close(spare[1]);
            for (const char* fd = c.closed; *fd; ++fd) close(*fd - '0');
            SetUpStandardDescriptors();
            const int next = open("/dev/zero", O_RDONLY);   // takes the lowest number free
            char held[7] = {WhatHolds(0), WhatHolds(1), WhatHolds(2), next > 2 ? '-' : 'x'};
            for (int fd = 0; fd <= 2; ++fd)
                held[4 + fd] = NamesAStandardDescriptorStartedWithout(("/dev/fd/" + std::to_string(fd)).c_str()) ? 'x' : '.';
            _exit(write(out, held, sizeof held) == ssize_t(sizeof held) ? 0 : 3);
        }
        close(out);
        char held[8] = {};
        const ssize_t got = read(report[0], held, 7);
        close(report[0]);
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(got, 7);
        EXPECT_STREQ(held, c.held);
    }
}

}  // namespace
