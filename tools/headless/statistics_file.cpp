#include "tools/headless/statistics_file.h"

#include <sys/types.h>
#include <unistd.h>

#include "platform/output_file.h"

namespace {

struct StatisticsOutput {
    int fd = -1;
    std::string why;   // the first failure; nothing more is written after it
} statistics;

// The stream's own writes: the output's reason for a failure is kept for the line that names it,
// which a plain stream would lose.
ssize_t WriteLines(void* cookie, const char* data, size_t size)
{
    StatisticsOutput& output = *static_cast<StatisticsOutput*>(cookie);
    if (!output.why.empty()) return -1;
    if (WriteOutputBytes(output.fd, data, size, &output.why)) return ssize_t(size);
    return -1;
}

int CloseLines(void* cookie)
{
    StatisticsOutput& output = *static_cast<StatisticsOutput*>(cookie);
    std::string why;
    if (CloseOutputFile(output.fd, &why)) return 0;
    if (output.why.empty()) output.why = why;
    return -1;
}

}  // namespace

std::FILE* OpenStatisticsStream(int fd, std::string* why)
{
    statistics = StatisticsOutput();
    statistics.fd = fd;
    std::FILE* stream = fopencookie(&statistics, "w", cookie_io_functions_t{nullptr, WriteLines, nullptr, CloseLines});
    if (!stream) {
        close(statistics.fd);
        if (why) *why = "no stream to write through";
    }
    return stream;
}

bool CloseStatisticsFile(std::FILE* stream, std::string* why)
{
    const bool closed = std::fclose(stream) == 0;
    if (closed && statistics.why.empty()) return true;
    if (why) *why = statistics.why.empty() ? "the stream could not be closed" : statistics.why;
    return false;
}
