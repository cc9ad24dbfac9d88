#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/kit.h"
#include "platform/output_file.h"
#include "platform/platform_internal.h"

InputRead ReadInputFile(const char* path, size_t limit, InputPastLimit pastLimit, std::vector<uint8_t>& bytes,
                        std::string* why)
{
    bytes.clear();
    const std::string resolved = ResolvePath(path);
    if (NamesAStandardDescriptorStartedWithout(resolved.c_str())) {
        if (why) *why = std::strerror(EBADF);
        return INPUT_NOT_READ;
    }
    int fd = -1;
    // Without O_NONBLOCK: a FIFO is waited on until its writer comes, and read as it writes.
    do fd = open(resolved.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (why) *why = WhyNotOpened(resolved.c_str());
        return INPUT_NOT_READ;
    }
    struct stat info;
    const bool known = fstat(fd, &info) == 0;
    if (!known || S_ISDIR(info.st_mode)) {
        if (why) *why = known ? NotAFile(info.st_mode) : std::strerror(errno);
        close(fd);
        return INPUT_NOT_READ;
    }
    const bool regular = S_ISREG(info.st_mode);
    const size_t size = regular && info.st_size > 0 ? size_t(info.st_size) : 0;
    const bool refused = pastLimit == INPUT_REFUSED_WHOLE;
    if (refused && size > limit) {
        close(fd);
        return INPUT_TOO_LARGE;
    }
    // One byte past the limit tells an input that holds more: a stream, or a file that grew. Room
    // for all it may bring is taken at once, so memory never holds two copies of it.
    const size_t most = refused ? limit + 1 : limit;
    bytes.reserve(regular ? std::min(size + 1, most) : most);
    if (!ReadOpenFile(fd, size, most, bytes)) {
        if (why) *why = std::strerror(errno);
        return INPUT_NOT_READ;
    }
    if (bytes.size() <= limit) return INPUT_READ;
    bytes.clear();
    bytes.shrink_to_fit();
    return INPUT_TOO_LARGE;
}

bool SameInputStream(const char* a, const char* b)
{
    struct stat first, second;
    if (stat(ResolvePath(a).c_str(), &first) != 0 || stat(ResolvePath(b).c_str(), &second) != 0) return false;
    const bool stream = S_ISFIFO(first.st_mode) || S_ISSOCK(first.st_mode);
    return stream && SameNode(first, second);
}
