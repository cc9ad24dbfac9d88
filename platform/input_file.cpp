#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/kit.h"
#include "platform/output_file.h"

namespace {

// What stands at a name in place of a regular file, by its mode.
std::string NotAFile(unsigned mode)
{
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    return "it is a device, not a file";
}

// The error that goes with it: something stands at the name, so never ENOENT.
int NotAFileError(unsigned mode)
{
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

// Why `path` could not be opened, from the error the failed open gave. A socket cannot be opened at
// all: it is named for what it is rather than by the error.
std::string WhyNotOpened(const char* path, int error)
{
    struct stat info;
    if (error == ENXIO && stat(path, &info) == 0 && S_ISSOCK(info.st_mode)) return NotAFile(info.st_mode);
    return std::strerror(error);
}

InputRead NotRead(std::string* why, const std::string& reason, int error)
{
    if (why) *why = reason;
    errno = error;
    return INPUT_NOT_READ;
}

}  // namespace

InputRead ReadInputFile(const char* path, const InputRule& rule, std::vector<uint8_t>& bytes, std::string* why,
                        size_t* size)
{
    bytes.clear();
    if (size) *size = 0;
    const bool gameFile = rule.opening == INPUT_GAME_FILE;
    const std::string resolved = ResolvePath(path);
    if (resolved.empty()) return NotRead(why, std::strerror(ENOENT), ENOENT);
    if (!gameFile && NamesAStandardDescriptorStartedWithout(resolved.c_str()))
        return NotRead(why, std::strerror(EBADF), EBADF);
    // A game file is opened only where a regular file stands, and then without waiting and checked
    // again on the open file itself, so that one swapped for a FIFO or a device after the look is
    // refused too, never waited on. An input is opened as "<" opens it: a FIFO is waited on until its
    // writer comes.
    struct stat standing;
    if (gameFile && stat(resolved.c_str(), &standing) != 0) return NotRead(why, std::strerror(errno), errno);
    if (gameFile && !S_ISREG(standing.st_mode))
        return NotRead(why, NotAFile(standing.st_mode), NotAFileError(standing.st_mode));
    int fd = -1;
    do fd = open(resolved.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | (gameFile ? O_NONBLOCK : 0));
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        return NotRead(why, WhyNotOpened(resolved.c_str(), error), error);
    }
    struct stat info;
    const bool known = fstat(fd, &info) == 0;
    if (!known || S_ISDIR(info.st_mode) || (gameFile && !S_ISREG(info.st_mode))) {
        const int error = known ? NotAFileError(info.st_mode) : errno;
        const std::string reason = known ? NotAFile(info.st_mode) : std::strerror(error);
        close(fd);
        return NotRead(why, reason, error);
    }
    const bool regular = S_ISREG(info.st_mode);
    const size_t fileSize = regular && info.st_size > 0 ? size_t(info.st_size) : 0;
    if (size) *size = fileSize;
    const bool refused = rule.pastLimit == INPUT_REFUSED_WHOLE;
    if (refused && fileSize > rule.limit) {
        close(fd);
        return INPUT_TOO_LARGE;
    }
    // One byte past the limit tells an input that holds more: a stream, or a file that grew. Room
    // for all it may bring is taken at once, so memory never holds two copies of it.
    const size_t most = std::min(rule.head, refused && rule.limit < SIZE_MAX ? rule.limit + 1 : rule.limit);
    bytes.reserve(regular ? std::min(fileSize + 1, most) : most);
    uint8_t buffer[65536];
    ssize_t got = 0;
    while (bytes.size() < most) {
        got = read(fd, buffer, std::min(sizeof buffer, most - bytes.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    const int error = errno;
    close(fd);
    if (got < 0) {
        bytes.clear();
        return NotRead(why, std::strerror(error), error);
    }
    if (bytes.size() <= rule.limit) return INPUT_READ;
    if (size) *size = bytes.size();
    bytes.clear();
    bytes.shrink_to_fit();
    return INPUT_TOO_LARGE;
}
