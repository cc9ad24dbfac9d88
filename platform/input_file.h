// Files a user names on a command line for a program to read (the headless runner's key script and
// replay). They are read as the shell's "<" reads them, unlike the game's own files: whatever the
// name opens (a regular file, a pipe, a FIFO, a device, /dev/stdin, /dev/fd/N) is read once, up to
// a bound. Paths resolve as every kit path does.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum InputRead {
    INPUT_READ,
    INPUT_TOO_LARGE,   // it holds more than the limit
    INPUT_NOT_READ,    // it cannot be opened or read
};

// What to do with an input that holds more than the limit.
enum InputPastLimit {
    INPUT_KEEPS_ITS_START,   // its first `limit` bytes are the input; the rest is never read
    INPUT_REFUSED_WHOLE,     // it is refused: a regular file by its size before a byte is read, any
                             // other once one byte more than the limit has come
};

// Reads the input `path` names once, to its end or to `limit` bytes, into `bytes`. A FIFO is
// waited on until its writer comes, as "<" waits. INPUT_NOT_READ with the system's reason in *why
// when given (a folder: "Is a directory"; /dev/stdin for a program started with it closed: "Bad
// file descriptor", as for an output); `bytes` is then empty, and so it is for INPUT_TOO_LARGE.
InputRead ReadInputFile(const char* path, size_t limit, InputPastLimit pastLimit, std::vector<uint8_t>& bytes,
                        std::string* why);

// True when `a` and `b` name one and the same pipe, FIFO or socket (one device and inode), which
// only one reader could read: the other would find it used up, or wait for a writer that has been
// and gone. A regular file or a device, which each reader reads for itself, never counts.
bool SameInputStream(const char* a, const char* b);
