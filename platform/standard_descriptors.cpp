// The standard descriptors: those a program may be started without (`prog >&- 2>&-`, a daemon's
// child), and standard error kept from libraries while the kit starts something of theirs.
#include "platform/standard_descriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/process.h"

namespace {

std::set<int> startingDescriptors;
bool startingNoted = false;

void NoteStartingDescriptors()
{
    startingDescriptors.clear();
    startingNoted = true;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        // Only numbers are listed there, but "." and "..".
        char* end = nullptr;
        const long descriptor = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && descriptor != dirfd(dir))
            startingDescriptors.insert(int(descriptor));
    }
    closedir(dir);
}

// The most of what libraries say that is kept: a driver that never stops talking costs no more.
constexpr off_t SAID_LIMIT = 16 * 1024;

// While standard error is kept: the program's own, held aside, and the said file in its place.
int keptOwn = -1, keptSaid = -1;

}  // namespace

void SetUpStandardDescriptors()
{
    // First: /dev/null, below, is none of them.
    NoteStartingDescriptors();
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // With no /dev/null there is nothing better to hold the number with: it stays closed.
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened < 0 || opened == fd) continue;
        dup2(opened, fd);
        close(opened);
    }
}

bool StartedWithDescriptor(int fd)
{
    return startingDescriptors.count(fd) != 0;
}

bool StartedWithoutStandardDescriptor(int fd)
{
    return startingNoted && fd >= STDIN_FILENO && fd <= STDERR_FILENO && !startingDescriptors.count(fd);
}

int OpenSaidFile()
{
    const int fd = memfd_create("said", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return -1;
    if (ftruncate(fd, SAID_LIMIT) != 0 || fcntl(fd, F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SHRINK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Up to where the writers' shared offset stands.
std::string ReadSaidFile(int fd)
{
    const off_t written = std::min(lseek(fd, 0, SEEK_CUR), SAID_LIMIT);
    std::string text(size_t(std::max<off_t>(written, 0)), '\0');
    const ssize_t got = text.empty() ? 0 : pread(fd, text.data(), text.size(), 0);
    text.resize(size_t(std::max<ssize_t>(got, 0)));
    return text;
}

void KeepStderr()
{
    if (keptOwn >= 0) return;
    std::fflush(stderr);
    keptSaid = OpenSaidFile();
    if (keptSaid < 0) return;
    keptOwn = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (keptOwn < 0 || dup2(keptSaid, STDERR_FILENO) < 0) {
        if (keptOwn >= 0) close(keptOwn);
        close(keptSaid);
        keptOwn = keptSaid = -1;
    }
}

std::string GiveBackStderr()
{
    if (keptOwn < 0) return "";
    std::fflush(stderr);
    dup2(keptOwn, STDERR_FILENO);
    close(keptOwn);
    const std::string said = ReadSaidFile(keptSaid);
    close(keptSaid);
    keptOwn = keptSaid = -1;
    return said;
}
