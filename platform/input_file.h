// Reading a file up to a bound, for the game's own files (options, replays, pictures, sounds) and for
// the inputs a user names on a command line (the headless runner's key script and replay). Paths
// resolve as every kit path does.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum InputOpening {
    // One of the game's own files: a regular file only, reached through links. Anything else in its
    // place (a FIFO, a device, a folder) is refused at once and never opened: a writer waiting on a
    // FIFO would be woken by a reader come and gone.
    INPUT_GAME_FILE,
    // A file a user names, opened as the shell's "<" opens it: a FIFO is waited on until its writer
    // comes, and anything but a folder (a pipe, a device, /dev/stdin, /dev/fd/N) is read once.
    INPUT_AS_SHELL_OPENS,
};

// What to do with an input that holds more than the limit.
enum InputPastLimit {
    INPUT_KEEPS_ITS_START,   // its first `limit` bytes are the input; the rest is never read
    INPUT_REFUSED_WHOLE,     // it is refused: a regular file by its size before a byte is read, any
                             // other once one byte more than the limit has come
};

// How a file is read: how it is opened, how much of it, and what becomes of more.
struct InputRule {
    InputOpening opening;
    size_t limit;
    InputPastLimit pastLimit;
    size_t head = SIZE_MAX;   // only this much is read (a picture's header); its size still counts
};

enum InputRead {
    INPUT_READ,
    INPUT_TOO_LARGE,   // it holds more than the limit
    INPUT_NOT_READ,    // it cannot be opened or read
};

// Reads the file `path` names once, to its end or to its limit, into `bytes`. INPUT_NOT_READ with
// the reason in *why when given: the system's, or what stands there instead of a file ("it is a
// FIFO, not a file"); /dev/stdin for a program started with it closed gives "Bad file descriptor",
// as for an output. errno is then ENOENT or ENOTDIR when nothing stands at the name (or at its
// folder's), and another error when something stands there and could not be read. `bytes` is empty
// unless INPUT_READ. *size, when given, is a regular file's size as it was opened, or the bytes that
// came when more came than the limit.
InputRead ReadInputFile(const char* path, const InputRule& rule, std::vector<uint8_t>& bytes, std::string* why,
                        size_t* size = nullptr);
