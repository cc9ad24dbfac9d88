// Files as the game names them. The game was written for a file system that ignores case
// ("option/mihon.rpy" beside "Option/"), so a missing name is looked up again one folder at a
// time, ignoring case.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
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

#include "platform/files.h"
#include "platform/input_file.h"
#include "platform/kit.h"
#include "platform/one_line.h"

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

// The entry of `folder` that the game means by `part`: `part` itself where it stands, or else the
// first in byte order of those named so but for case. A part that must be a folder (one the path
// goes on through) takes a folder only, or a link to one: a file named "option" beside "Option/"
// never hides the folder. Empty when none fits.
std::string Entry(const std::string& folder, const std::string& part, bool mustBeFolder)
{
    const auto fits = [&](const std::string& name) {
        struct stat info;
        const std::string path = Join(folder, name);
        return mustBeFolder ? stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) : Exists(path);
    };
    if (fits(part)) return part;
    std::vector<std::string> names = NamesIgnoringCase(folder, part);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (fits(name)) return name;
    return "";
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
        // Every part but the last goes on through a folder, and so does one ending in '/'.
        const bool mustBeFolder = end < given.size();
        start = end + 1;
        if (part.empty()) continue;
        const std::string match = part == "." || part == ".." ? part : Entry(resolved, part, mustBeFolder);
        resolved = Join(resolved, match.empty() ? part : match);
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

bool FirstTimeNamed(const std::string& name)
{
    return reportedFiles.insert(name).second;
}

void ReportLoadProblem(const char* kind, const char* path, const std::string& reason)
{
    const std::string name = path ? path : "(no name)";
    if (!FirstTimeNamed(name)) return;
    std::fprintf(stderr, "cannot load %s %s: %s\n", kind, EscapedName(name).c_str(), reason.c_str());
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

bool ReadDataFile(const char* kind, const char* path, size_t limit, std::vector<uint8_t>& bytes, size_t headBytes,
                  size_t* fileSize)
{
    size_t size = 0;
    if (!fileSize) fileSize = &size;
    switch (ReadInputFile(path, {INPUT_GAME_FILE, limit, INPUT_REFUSED_WHOLE, headBytes}, bytes, nullptr, fileSize)) {
    case INPUT_READ: return true;
    case INPUT_TOO_LARGE:
        ReportLoadProblem(kind, path,
                          std::to_string(*fileSize) + " bytes, more than the " + std::to_string(limit) +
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

// A fresh name beside `file` for its next contents, made exclusively, so that whatever stands at a
// name (a link planted there, a temporary a killed save left) is never opened. The kernel gives it
// 0666 less the umask; the regular file it is to replace keeps its own permissions. The name is the
// file's, ".saving-", the process and a count: it never ends as a replay's name does, so nothing the
// game lists or reads takes one left behind. -1, with errno set, when it cannot be made.
int MakeTemporary(const std::string& file, std::string& temporary)
{
    static unsigned made = 0;
    struct stat old;
    const bool replacing = lstat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    int fd = -1;
    do {
        temporary = file + ".saving-" + std::to_string(getpid()) + "-" + std::to_string(++made);
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    } while (fd < 0 && (errno == EEXIST || errno == EINTR));
    if (fd >= 0 && replacing) fchmod(fd, old.st_mode & 07777);
    return fd;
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
    const int fd = MakeTemporary(resolved, temporary);
    if (fd < 0) return false;
    const bool replaced =
        WriteAllBytes(fd, data, size) == size && fsync(fd) == 0 && rename(temporary.c_str(), resolved.c_str()) == 0;
    const int error = errno;
    if (!replaced) unlink(temporary.c_str());
    close(fd);
    errno = error;
    return replaced;
}

std::vector<std::string> ListFolderFiles(const char* folder)
{
    std::vector<std::string> names;
    // The folder as the game finds it, never a file of its name.
    const std::string resolved = folder && *folder ? ResolvePath((std::string(folder) + "/").c_str()) : "";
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
