// Files as the game names them. The game was written for a file system that ignores case
// ("option/mihon.rpy" beside "Option/"), so a missing name is looked up again one folder at a
// time, ignoring case.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/input_file.h"
#include "platform/kit.h"
#include "platform/platform_internal.h"

namespace {

bool Exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// Case-insensitive match of `name` in `folder`; the first in byte order when several match.
bool FindIgnoringCase(const std::string& folder, const std::string& name, std::string& found)
{
    const std::vector<std::string> names = NamesIgnoringCase(folder, name);
    if (names.empty()) return false;
    found = *std::min_element(names.begin(), names.end());
    return true;
}

// Letters compare as capitals, as the original file system ordered its folders ("_" after
// the letters); names equal but for case keep byte order so the result is always the same.
bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const int x = std::toupper(static_cast<unsigned char>(a[i]));
        const int y = std::toupper(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

}  // namespace

std::vector<std::string> NamesIgnoringCase(const std::string& folder, const std::string& name)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (dirent* entry = readdir(dir))
        if (strcasecmp(entry->d_name, name.c_str()) == 0) names.push_back(entry->d_name);
    closedir(dir);
    return names;
}

std::string ResolvePath(const char* path)
{
    if (!path || !*path) return "";
    // A name that stands as written is taken as written, a backslash in it included.
    if (Exists(path)) return path;
    std::string given(path);
    std::replace(given.begin(), given.end(), '\\', '/');
    if (Exists(given)) return given;

    std::string resolved = given[0] == '/' ? "/" : "";
    size_t start = 0;
    while (start < given.size()) {
        size_t end = given.find('/', start);
        if (end == std::string::npos) end = given.size();
        const std::string part = given.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        std::string next = Join(resolved, part);
        std::string match;
        if (part != "." && part != ".." && !Exists(next) && FindIgnoringCase(resolved, part, match))
            next = Join(resolved, match);
        resolved = next;
    }
    // A name ending in '/' names a folder: it keeps its '/', so that a file found at that name is
    // refused, as the system refuses it, rather than read.
    if (given.back() == '/' && !resolved.empty() && resolved.back() != '/') resolved += '/';
    return resolved;
}

namespace {

// The files named so far this run, as the game names them.
std::set<std::string> reportedFiles;

}  // namespace

void ReportLoadProblem(const char* kind, const char* path, const std::string& reason)
{
    const std::string name = path ? path : "(no name)";
    if (!reportedFiles.insert(name).second) return;
    std::fprintf(stderr, "cannot load %s %s: %s\n", kind, name.c_str(), reason.c_str());
}

void ReportLoadFailure(const char* kind, const char* path, bool missing)
{
    ReportLoadProblem(kind, path, missing ? "missing or unreadable" : "damaged or of a kind not read here");
}

void ForgetReportedFiles()
{
    reportedFiles.clear();
}

bool ReadFileStart(const char* path, size_t limit, std::vector<uint8_t>& bytes, std::string* why)
{
    return ReadInputFile(path, {INPUT_GAME_FILE, limit, INPUT_KEEPS_ITS_START}, bytes, why) == INPUT_READ;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes)
{
    return ReadFileStart(path, SIZE_MAX, bytes);
}

bool ReadDataFile(const char* kind, const char* path, size_t limit, std::vector<uint8_t>& bytes)
{
    size_t size = 0;
    return ReadDataFileHead(kind, path, limit, SIZE_MAX, bytes, size);
}

bool ReadDataFileHead(const char* kind, const char* path, size_t limit, size_t headBytes, std::vector<uint8_t>& head,
                      size_t& fileSize)
{
    switch (ReadInputFile(path, {INPUT_GAME_FILE, limit, INPUT_REFUSED_WHOLE, headBytes}, head, nullptr, &fileSize)) {
    case INPUT_READ: return true;
    case INPUT_TOO_LARGE:
        ReportLoadProblem(kind, path,
                          std::to_string(fileSize) + " bytes, more than the " + std::to_string(limit) +
                              " of the largest " + kind + " the game can use");
        break;
    case INPUT_NOT_READ: ReportLoadFailure(kind, path, true); break;
    }
    return false;
}

size_t WriteAllBytes(int fd, const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t wrote = write(fd, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote == 0) errno = ENOSPC;
        if (wrote <= 0) break;
        done += size_t(wrote);
    }
    return done;
}

namespace {

// A save is written beside its file under the file's name, this mark and six letters or digits
// (mkostemp's), then renamed into place. The mark keeps a player's own copy such as
// "score_hard.dat.backup" from ever being taken for a leftover.
const char* const SAVE_TEMPORARY_MARK = ".saving-";

// What a save leaves behind when the game is killed part-way through it: a regular file named
// exactly as the writer names its temporaries, which no writer holds. A writer holds an exclusive
// lock on its temporary until the temporary has its final name or is gone, so the one another
// running copy of the game is still writing is never taken for a leftover. The next save of the
// file removes them; nothing else matches.
void RemoveLeftoverTemporaries(const std::string& file)
{
    const size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    const std::string prefix = file.substr(folder.size()) + SAVE_TEMPORARY_MARK;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    std::vector<std::string> matching;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        const auto alphanumeric = [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        };
        if (std::all_of(name.begin() + prefix.size(), name.end(), alphanumeric)) matching.push_back(folder + name);
    }
    closedir(dir);
    for (const std::string& path : matching) {
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        // Removed only while locked here, and only when the name still holds the file that was locked.
        struct stat opened, named;
        if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            lstat(path.c_str(), &named) == 0 && SameNode(opened, named))
            unlink(path.c_str());
        close(fd);
    }
}

// The permissions a new file gets: 0666 less the umask, read where it can be without changing it
// (umask(2) only reads it by setting it).
mode_t NewFileMode()
{
    std::FILE* status = std::fopen("/proc/self/status", "re");
    unsigned mask = 022;
    char line[256];
    while (status && std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
    if (status) std::fclose(status);
    return 0666 & ~mode_t(mask);
}

// Starts replacing the regular file (or new name) `file`: the bytes go to a fresh name beside it,
// created exclusively, so whatever already stands at a name (a link planted there, say) is never
// opened. The file it replaces keeps its permissions; a new one gets those of any new file. -1,
// with errno set, when it cannot be made.
int BeginReplacing(const std::string& file, std::string& temporary)
{
    RemoveLeftoverTemporaries(file);
    struct stat old;
    const mode_t mode = lstat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? old.st_mode & 07777 : NewFileMode();
    // Another copy's clean-up may take the temporary between its making and its lock: it is
    // locked, then seen to be still there, or made afresh. A file system that takes no locks
    // still saves; its leftovers are then never taken for stale.
    for (int attempt = 0; attempt < 3; ++attempt) {
        temporary = file + SAVE_TEMPORARY_MARK + "XXXXXX";
        const int fd = mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        flock(fd, LOCK_EX);
        struct stat info;
        if (fstat(fd, &info) == 0 && info.st_nlink > 0) {
            fchmod(fd, mode);
            return fd;
        }
        close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// Renames the temporary over `file` when the write was complete and reached the disk; otherwise
// removes it and leaves the file as it was. False, with errno set, when the file was not replaced.
// The lock goes with the descriptor, closed last.
bool FinishReplacing(int fd, const std::string& temporary, const std::string& file, bool complete)
{
    const bool replaced = complete && fsync(fd) == 0 && rename(temporary.c_str(), file.c_str()) == 0;
    const int error = errno;
    if (!replaced) unlink(temporary.c_str());
    close(fd);
    errno = error;
    return replaced;
}

}  // namespace

bool WriteWholeFile(const char* path, const void* data, size_t size)
{
    const std::string resolved = ResolvePath(path);
    if (resolved.empty() || (size > 0 && !data)) {
        errno = resolved.empty() ? ENOENT : EINVAL;
        return false;
    }
    std::string temporary;
    const int fd = BeginReplacing(resolved, temporary);
    if (fd < 0) return false;

    // A test may stop the write part-way, as a crash would: the temporary file stays behind
    // and the old file is not touched.
    const int64_t interruption = TakeWriteInterruption();
    if (interruption >= 0) {
        WriteAllBytes(fd, data, std::min<size_t>(size, size_t(interruption)));
        close(fd);
        errno = EIO;
        return false;
    }
    const bool complete = WriteAllBytes(fd, data, size) == size;
    return FinishReplacing(fd, temporary, resolved, complete);
}

std::vector<std::string> ListFolderFiles(const char* folder)
{
    std::vector<std::string> names;
    const std::string resolved = ResolvePath(folder);
    DIR* dir = opendir(resolved.empty() ? "." : resolved.c_str());
    if (!dir) return names;
    while (dirent* entry = readdir(dir)) {
        struct stat info;
        if (stat(Join(resolved, entry->d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            names.push_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}
