// Files a user names on a command line for a program's output (the headless runner's replay,
// pictures and statistics), opened as the shell's ">" opens them: at the name exactly as written
// (no case-free lookup, unlike the game's own files), made 0666 less the umask, an existing file
// truncated and written in place (its mode, owner, hard links and links stay), a device or FIFO
// written straight into, a name for a descriptor the program was started with written through it.
// Nothing is ever written beside an output, and nothing is removed.
#pragma once
#include <cstddef>
#include <string>

// True when `path` leads to one of 0, 1 and 2 that the program was started without
// (platform/standard_descriptors.h): a name for it names nothing the user gave, to read or to write.
bool NamesAStandardDescriptorStartedWithout(const char* path);

// A descriptor to write the output `path` names into, or -1 with why in *why. A FIFO must already
// have its reader: one with none is refused at once rather than waited on, and so is a socket, a
// folder and a name ending in '/'.
int OpenOutputFile(const char* path, std::string* why);
// All of the bytes, or false with why (a full device, a reader that went away).
bool WriteOutputBytes(int fd, const void* data, size_t size, std::string* why);
// False with why when the close reports what a write could not (a device may refuse only then).
bool CloseOutputFile(int fd, std::string* why);
// Open, write and close in one.
bool WriteOutputFile(const char* path, const void* data, size_t size, std::string* why);

// True when `a` and `b` are one regular file, which writing to one would truncate under the
// other: one device and inode where they exist, however spelled (links, dots, hard links); the
// same name in the same folder where they do not (a dangling link counts as the name it leads
// to). A device, FIFO or socket takes several outputs, so never counts.
bool SameOutputFile(const char* a, const char* b);

// True when the output `path` would write a file of `folder` (a folder as the game names one: found
// in any case, a link to a folder elsewhere counting as that folder), however it is spelled: its
// name, as written or where its links lead, with dots and the folder's links resolved, stands in
// there or below, made yet or not, in any case of the folder's name; or it is a regular file that
// also stands in there (a hard link to one, a descriptor open on one). A folder is no file.
bool OutputInFolder(const char* path, const char* folder);
