// Inside the kit: the descriptors the program was started with, as SetUpStandardDescriptors
// (platform/process.h) notes them before it opens anything, so that a name which leads to one of
// them (/dev/stdout, /dev/fd/N) names what the program was given. And what libraries print on
// standard error while the kit starts something of theirs (SDL's video, the sound device, a task
// given to a child process), which is not the program's: it is kept in a memory file, up to a
// bound, and only a start that fails says it, in its one line.
#pragma once
#include <string>

// Whether the program was started with `fd` open. False for every one until they are noted.
bool StartedWithDescriptor(int fd);
// Whether `fd` is one of 0, 1 and 2 that the program was started without: the null device holds
// its number only so that nothing else takes it. False for every one until they are noted.
bool StartedWithoutStandardDescriptor(int fd);

// A memory file that takes at most a bound's worth (16 KB) of writes and refuses the rest: a library
// that never stops talking costs no more. -1 when none could be made.
int OpenSaidFile();
// What was written to it so far.
std::string ReadSaidFile(int fd);

// From KeepStderr to GiveBackStderr, standard error goes to a said file; the program's own is then
// put back and what was written meanwhile comes back (empty when nothing was kept). Where no said
// file can be made, standard error is left as it is.
void KeepStderr();
std::string GiveBackStderr();
