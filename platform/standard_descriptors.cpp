// The standard descriptors a program may be started without (`prog >&- 2>&-`, a daemon's child).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kit.h"

void OpenClosedStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // With no /dev/null there is nothing better to hold the number with: it stays closed.
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened < 0 || opened == fd) continue;
        dup2(opened, fd);
        close(opened);
    }
}
