// Shared between the kit's own files; the game never includes this.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// True when the kit runs without a window: virtual clock, scripted input, off-screen picture.
bool PlatformIsHeadless();
// False when a headless run skips every pixel (the game's draw calls still run and return).
bool PlatformDrawsPixels();
// Between StartPlatform and ShutDownPlatform.
bool PlatformStarted();


// Headless bookkeeping kept by the harness side.
int HeadlessAnswer();
bool HeadlessWindowClosed();        // a close was requested or the frame limit is reached
void HeadlessOnStart();
void HeadlessOnPresent();           // after the presented frame is counted
int32_t PresentedFrameCount();
void CountPresentedFrame();
void RunPresentHook();
struct InputSnapshot;
void HeadlessInputForFrame(int32_t presentedFrames, InputSnapshot& snapshot);

// Clock
void AdvanceVirtualClock(int32_t ms);
void ResetVirtualClock();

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
// Reads a picture or sound file whole for loading. A file larger than `limit` (the largest of its
// kind the game can use) is refused from its size, before a byte is read, and the line on standard
// error names it and both sizes; a missing one is reported as ReportLoadFailure does.
bool ReadDataFile(const char* kind, const char* path, size_t limit, std::vector<uint8_t>& bytes);
// The same checks, but only the first `headBytes` of the file are read; `fileSize` is the whole file's.
bool ReadDataFileHead(const char* kind, const char* path, size_t limit, size_t headBytes, std::vector<uint8_t>& head,
                      size_t& fileSize);

// Every entry of `folder` (the current one when empty) named `name` but for case, as listed.
std::vector<std::string> NamesIgnoringCase(const std::string& folder, const std::string& name);

// One file by device and inode, however each was reached (names, links, descriptors).
inline bool SameNode(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Files: the interruption point of the next write, for tests (-1 = none).
int64_t TakeWriteInterruption();
// All `size` bytes into `fd`, going on after an interrupted write: the count written before a
// failure (errno set) or the end.
size_t WriteAllBytes(int fd, const void* data, size_t size);
void SetVirtualClockStart(int32_t ms);
void ResetDrawState();
void ResetPictureState();   // frees every picture and forgets the transparent colour
void StartInput();
void StopInput();
