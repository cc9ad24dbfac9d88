// Files a user names on a command line for a program's output (the headless runner's replay,
// pictures and statistics). They go where the shell's ">" would put them, unlike the game's own
// saves: a device or FIFO is written straight into and never replaced, a symbolic link is followed
// and stays a link, and a regular file (at the end of the links) is written beside itself and
// renamed into place, so it is never left half written. Paths resolve as every kit path does.
#pragma once
#include <cstddef>
#include <string>

// An output being written.
struct OutputFile {
    int fd = -1;
    std::string target;      // the regular file renamed over at the end; empty when written straight in
    std::string temporary;   // the file beside it that takes the bytes
};

// Opens the output `path` names. A FIFO must already have its reader: one with none is refused at
// once rather than waited on, and so is a socket. A link that cannot be followed (a loop, too
// many) is refused; a dangling one makes the file it names, as ">" would, when that folder exists.
// False, with why in *why, when there is nothing to write into.
bool OpenOutputFile(const char* path, OutputFile& output, std::string* why);
// All of the bytes, or false with why (a full device, a reader that went away).
bool WriteOutputBytes(OutputFile& output, const void* data, size_t size, std::string* why);
// Ends the output. A regular file is replaced only when `complete` (every write went through) and
// the bytes reached the disk; otherwise the file beside it goes and the old one stays. False with
// why when the output is not whole where it was asked for.
bool CloseOutputFile(OutputFile& output, bool complete, std::string* why);
// Open, write and close in one.
bool WriteOutputFile(const char* path, const void* data, size_t size, std::string* why);

// True when writing to `a` and to `b` would replace one and the same file, however each is spelled:
// dots, case as the kit resolves it, links, and hard links (one device and inode). A name not made
// yet counts by its folder and name. A device, FIFO or socket is never replaced, so never counts.
bool SameOutputFile(const char* a, const char* b);
