// What the runner allows of the files named on its command line: two inputs never on one pipe, two
// outputs never on one file, no output on a file the run reads or on one of the game's own, and an
// output that no longer holds what the run wrote by the end of the run is named, as it is lost.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// True when `a` and `b` name one and the same pipe, FIFO or socket (one device and inode), which
// only one reader could read: the other would find it used up, or wait for a writer that has been
// and gone. A regular file or a device, which each reader reads for itself, never counts. Each name
// is found as the game finds its files.
bool SameInputStream(const char* a, const char* b);

// True when `a` and `b` are one regular file, which writing to one would truncate under the
// other: one device and inode where they exist, however spelled (links, dots, hard links); the
// same name in the same folder where they do not (a dangling link counts as the name it leads
// to). A device, FIFO or socket takes several outputs, so never counts.
bool SameOutputFile(const char* a, const char* b);

// The folder of the game's own files (data, newData or Option: its pictures, sounds and music, and
// what it keeps from run to run) that the output `path` would write a file of, or null when none.
// Folders are compared as nodes (device and inode), so every way to one counts: the folder of the
// name as written or of where its links lead, that folder or one above it, reached through links,
// dots or a bind mount, in any case of the folder's name (a folder not made yet is looked for as the
// game looks for its own); and a regular file that also stands in one (a hard link, a descriptor
// open on it). The replay folders are not among them: a recording saved there is the user's. A
// folder is no file.
const char* GameFolderOfOutput(const char* path);

// The refusals above made again on the file an output was opened at, before anything in it is
// touched (an OutputCheck, platform/output_file.h): a link changed or a folder moved while the run
// plays cannot lead an output onto a file of the game's own folders, a file the run reads, or
// another output's file. The files the run reads are noted once they are read, each output's file
// once it passes.
void NoteFilesTheRunReads(const std::vector<std::string>& paths);
bool OutputIsAFileOfItsOwn(int fd, std::string* why);

// The regular file an output's name leads to when the run writes it (its device and inode); none
// for a device, FIFO or socket, which keeps nothing to lose.
struct OutputNode {
    bool regular = false;
    dev_t device = 0;
    ino_t inode = 0;
};
OutputNode NodeOfOutput(int fd);
OutputNode NodeOfOutput(const char* path);
// Empty while `path` still leads to the file the run wrote; otherwise why what it wrote is lost
// (another file took the name, the game's own replay save for one; or the name leads to no file any
// more, the file removed or its folder renamed).
std::string WhyOutputIsLost(const char* path, const OutputNode& written);
