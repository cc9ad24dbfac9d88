// Files a user names on a command line for a program's output (the headless runner's replay,
// pictures and statistics), opened as the shell's ">" opens them: at the name exactly as written
// (no case-free lookup, unlike the game's own files), made 0666 less the umask, an existing file
// truncated and written in place (its mode, owner, hard links and links stay), a device or FIFO
// written straight into, a name for a descriptor the program was started with written through it.
// Nothing is ever written beside an output, and nothing is removed but a file the open itself made
// for an output its check refused.
#pragma once
#include <cstddef>
#include <string>

// True when `path` leads to one of 0, 1 and 2 that the program was started without
// (platform/standard_descriptors.h): a name for it names nothing the user gave, to read or to write.
bool NamesAStandardDescriptorStartedWithout(const char* path);
// Where the links at `path` lead, followed one by one as opening it follows them, a relative
// target read from its link's own folder; the name it ends on need not exist. A name for one of the
// program's own descriptors (/dev/fd/N, /proc/self/fd/N) is where it stops: that names the
// descriptor, which an output writes through.
std::string NameLinksLeadTo(const char* path);

// Where the file open at `fd` stands now, as the system names it for the descriptor; empty when it
// cannot tell.
std::string NameOfOpenFile(int fd);

// A program's own rule of which files an output may not be, asked of the descriptor an output was
// opened at, before anything in it is touched: the file as it is then, whatever its name led to
// when it was checked before. False, with why, refuses it.
typedef bool (*OutputCheck)(int fd, std::string* why);

// A descriptor to write the output `path` names into, or -1 with why in *why. A FIFO must already
// have its reader: one with none is refused at once rather than waited on, and so is a socket, a
// folder and a name ending in '/'. A file `check` refuses is left as it was (one the open made is
// taken away again).
int OpenOutputFile(const char* path, std::string* why, OutputCheck check = nullptr);
// All of the bytes, or false with why (a full device, a reader that went away).
bool WriteOutputBytes(int fd, const void* data, size_t size, std::string* why);
// False with why when the close reports what a write could not (a device may refuse only then).
bool CloseOutputFile(int fd, std::string* why);
// Open, write and close in one.
bool WriteOutputFile(const char* path, const void* data, size_t size, std::string* why,
                     OutputCheck check = nullptr);
