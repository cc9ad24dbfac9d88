// The game's files inside the kit: the lines that name a data file that did not load, the reads
// behind picture and sound loading, and the pieces the other file code shares.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One line on standard error for a data file that did not load: the game itself goes on quietly
// without it, so this line is all that tells a missing or damaged file. `missing` tells a file
// that could not be read at all from one whose contents were refused.
void ReportLoadFailure(const char* kind, const char* path, bool missing);
// The same line with its own reason. The game loads some files again and again (the logo before
// every title), so each file is named once a run, by the first line about it, whatever went wrong
// later.
void ReportLoadProblem(const char* kind, const char* path, const std::string& reason);
// A new run (StartPlatform) names every file afresh.
void ForgetReportedFiles();
// Reads a picture or sound file for loading: whole, or only its first `headBytes` (a picture's
// header), with the whole file's size in *fileSize when given. A file larger than `limit` (the
// largest of its kind the game can use) is refused from its size, before a byte is read, and the
// line on standard error names it and both sizes; a missing one is reported as ReportLoadFailure does.
bool ReadDataFile(const char* kind, const char* path, size_t limit, std::vector<uint8_t>& bytes,
                  size_t headBytes = SIZE_MAX, size_t* fileSize = nullptr);

// Every entry of `folder` (the current one when empty) named `name` but for case, as listed.
std::vector<std::string> NamesIgnoringCase(const std::string& folder, const std::string& name);

// One file by device and inode, however each was reached (names, links, descriptors).
inline bool SameNode(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// All `size` bytes into `fd`, going on after an interrupted write: the count written before a
// failure (errno set) or the end.
size_t WriteAllBytes(int fd, const void* data, size_t size);
