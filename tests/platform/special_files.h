// What can stand where an output file is named, made by a test in its own folder: a FIFO with a
// reader, a socket, and (as root) null and full devices. Nothing here touches /dev.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

namespace special {

// Reads a FIFO on a thread until its writer closes it: open before the writer comes (so the writer
// finds its reader there), without ever blocking the test. With `leaveAfter` it closes its end
// after that many bytes, as a reader that goes away early.
class FifoReader {
public:
    explicit FifoReader(const std::string& path, size_t leaveAfter = std::string::npos)
        : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), leaveAfter_(leaveAfter)
    {
        if (fd_ >= 0) thread_ = std::thread([this] { Read(); });
    }
    ~FifoReader() { Finish(); }
    bool Open() const { return fd_ >= 0; }
    // Everything read; waits for the writer to close (at most a minute with nothing coming).
    const std::string& Finish()
    {
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        return got_;
    }

private:
    void Read()
    {
        char buffer[65536];
        // POLLHUP comes only once a writer has come and gone, so waiting starts before the writer.
        pollfd wait = {fd_, POLLIN, 0};
        while (got_.size() < leaveAfter_ && poll(&wait, 1, 60000) > 0) {
            const ssize_t n = read(fd_, buffer, std::min(sizeof buffer, leaveAfter_ - got_.size()));
            if (n > 0) got_.append(buffer, size_t(n));
            else if (n == 0 || errno != EAGAIN) break;
        }
        if (got_.size() >= leaveAfter_) {
            close(fd_);
            fd_ = -1;
        }
    }
    int fd_;
    size_t leaveAfter_;
    std::string got_;
    std::thread thread_;
};

// A bound local socket at `path` (it stays there once closed); false when it cannot be made.
inline bool MakeSocket(const std::string& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

// The null (minor 3) or full (minor 7) memory device at `path`, usable there: false when this
// test may not make one (not root) or its folder's file system refuses devices.
inline bool MakeMemoryDevice(const std::string& path, unsigned minor)
{
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) return false;
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) close(fd);
    return fd >= 0;
}

inline bool IsCharacterDevice(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

inline bool IsFifo(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

}  // namespace special
