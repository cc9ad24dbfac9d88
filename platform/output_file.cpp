// Outputs named on a command line, opened as the shell's ">" opens them.
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/standard_descriptors.h"

namespace {

// Linux follows at most this many links in one path.
constexpr int MOST_LINKS_FOLLOWED = 40;

bool Refuse(std::string* why, const std::string& reason)
{
    if (why) *why = reason;
    return false;
}

// No descriptor, with why.
int Unopened(std::string* why, const std::string& reason)
{
    Refuse(why, reason);
    return -1;
}

// A number as /proc spells a descriptor's or a process's: digits, no leading zero.
bool ProcNumber(const std::string& text, int& number)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > INT_MAX || std::to_string(value) != text) return false;
    number = int(value);
    return true;
}

// The folder a name is in, its links and dots resolved; empty when it cannot be.
std::string RealFolder(const std::string& name)
{
    const size_t slash = name.rfind('/');
    char* folder = realpath(slash == std::string::npos ? "." : name.substr(0, slash + 1).c_str(), nullptr);
    const std::string real = folder ? folder : "";
    std::free(folder);
    return real;
}

// Whether a folder lists this program's own descriptors: /proc/PID/fd (which /dev/fd and
// /proc/self/fd are), or a thread's /proc/PID/task/TID/fd (which /proc/thread-self/fd is), as
// every thread here shares the one table.
bool OwnDescriptorFolder(const std::string& folder)
{
    const std::string process = "/proc/" + std::to_string(getpid()), tasks = process + "/task/";
    if (folder == process + "/fd") return true;
    if (folder.size() <= tasks.size() + 3 || folder.compare(0, tasks.size(), tasks) != 0 ||
        folder.compare(folder.size() - 3, 3, "/fd") != 0)
        return false;
    int thread = 0;
    return ProcNumber(folder.substr(tasks.size(), folder.size() - 3 - tasks.size()), thread);
}

// Where the links at a name lead, followed one by one as open(2) follows them, a relative target
// read from its link's own folder. The name it ends on need not exist. The walk stops at an entry
// of a folder that lists this program's own descriptors: what such a link names is the
// descriptor, not a file to open again.
struct LinkEnd {
    std::string name;
    bool ownDescriptor = false;
    int descriptor = -1;   // the entry's number; -1 when it names none
};

LinkEnd FollowLinks(const std::string& path)
{
    LinkEnd end{path};
    for (int followed = 0; followed <= MOST_LINKS_FOLLOWED; ++followed) {
        const size_t slash = end.name.rfind('/');
        end.ownDescriptor = OwnDescriptorFolder(RealFolder(end.name));
        if (end.ownDescriptor) {
            if (!ProcNumber(end.name.substr(slash + 1), end.descriptor)) end.descriptor = -1;
            return end;
        }
        char target[PATH_MAX];
        const ssize_t length = readlink(end.name.c_str(), target, sizeof target);
        if (length <= 0 || size_t(length) >= sizeof target) return end;
        const std::string text(target, size_t(length));
        end.name = text[0] == '/' || slash == std::string::npos ? text : end.name.substr(0, slash + 1) + text;
    }
    return end;
}

// The descriptor a name leads to, written through as it is (never reopened, its flags untouched),
// so a file opened for appending is appended to and one shared with standard error keeps every
// line in order. Only those the program was started with: one it opened itself is no output.
int WriteThrough(int descriptor, std::string* why)
{
    const int flags = StartedWithDescriptor(descriptor) ? fcntl(descriptor, F_GETFL) : -1;
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return Unopened(why, std::strerror(EBADF));
    const int fd = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    return fd >= 0 ? fd : Unopened(why, std::strerror(errno));
}

// The empty file an open made, taken away again: by the name it stands at now, and only while that
// still leads to it and it is still empty.
void TakeAwayMade(int fd)
{
    const std::string name = NameOfOpenFile(fd);
    struct stat opened, named;
    if (!name.empty() && fstat(fd, &opened) == 0 && lstat(name.c_str(), &named) == 0 && SameNode(opened, named) &&
        named.st_size == 0)
        unlink(name.c_str());
}

}  // namespace

std::string NameOfOpenFile(int fd)
{
    char name[PATH_MAX];
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), name, sizeof name);
    return length > 0 && size_t(length) < sizeof name ? std::string(name, size_t(length)) : "";
}

bool NamesAStandardDescriptorStartedWithout(const char* path)
{
    const LinkEnd end = FollowLinks(path);
    return end.ownDescriptor && StartedWithoutStandardDescriptor(end.descriptor);
}

std::string NameLinksLeadTo(const char* path)
{
    return FollowLinks(path).name;
}

int OpenOutputFile(const char* path, std::string* why, OutputCheck check)
{
    if (!path || !*path) return Unopened(why, "no file named");
    const std::string name(path);
    // The shell's answer for a folder, for a name that can only be one: nothing is made.
    if (name.back() == '/') return Unopened(why, std::strerror(EISDIR));
    const LinkEnd end = FollowLinks(name);
    if (end.ownDescriptor) {
        const int fd = WriteThrough(end.descriptor, why);
        if (fd < 0 || !check || check(fd, why)) return fd;
        close(fd);
        return -1;
    }

    // Never waiting to open: a FIFO with no reader is refused at once rather than hanging the run.
    // Truncated only once the check has passed, so that a file it refuses keeps what it held.
    struct stat before;
    const bool made = stat(path, &before) != 0 && errno == ENOENT;
    const int fd = open(path, O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        struct stat info;
        const bool named = error == ENXIO && stat(path, &info) == 0;
        if (named && S_ISFIFO(info.st_mode)) return Unopened(why, "the FIFO has no reader");
        if (named && S_ISSOCK(info.st_mode)) return Unopened(why, "a socket cannot be opened as a file");
        return Unopened(why, std::string(error == ELOOP ? "cannot follow the link: " : "") + std::strerror(error));
    }
    if (check && !check(fd, why)) {
        if (made) TakeAwayMade(fd);
        close(fd);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && ftruncate(fd, 0) != 0) {
        const int error = errno;
        close(fd);
        return Unopened(why, std::strerror(error));
    }
    // Once open, a slow reader is waited for, as ">" would wait.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool WriteOutputBytes(int fd, const void* data, size_t size, std::string* why)
{
    if (fd < 0 || (size > 0 && !data)) return Refuse(why, "not open");
    return WriteAllBytes(fd, data, size) == size || Refuse(why, std::strerror(errno));
}

bool CloseOutputFile(int fd, std::string* why)
{
    if (fd < 0) return Refuse(why, "not open");
    return close(fd) == 0 || Refuse(why, std::strerror(errno));
}

bool WriteOutputFile(const char* path, const void* data, size_t size, std::string* why, OutputCheck check)
{
    const int fd = OpenOutputFile(path, why, check);
    if (fd < 0) return false;
    const bool written = WriteOutputBytes(fd, data, size, why);
    return CloseOutputFile(fd, written ? why : nullptr) && written;
}
