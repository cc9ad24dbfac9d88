// Inside the kit: what libraries print on standard error while the kit starts something of theirs
// (SDL's video, the sound device, a task given to a child process) is not the program's. It is
// kept in a memory file, up to a bound, and only a start that fails says it, in its one line.
#pragma once
#include <string>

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
