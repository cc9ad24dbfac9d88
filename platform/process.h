// The process as the programs' main functions set it up: its standard descriptors, the ending
// signals, the children it forks, and the display check. The game's own code never
// includes this; kit.h is what it calls.
//
// In main, in this order:
//   1. SetUpStandardDescriptors(), before anything opens a file, then IgnoreBrokenPipes(), before
//      anything is written;
//   2. CatchEndingSignals(), once, from where TERM and INT should end the program as it chooses
//      (SDL, which puts handlers of its own only in place of the default, then leaves them alone);
//   3. in the game, CheckDisplay(), before the start-up question (AskYesNo) and StartPlatform: the
//      window is then held to the video driver it found.
#pragma once
#include <sys/types.h>

// Notes the descriptors the program was started with (a name such as /dev/stdout then leads only
// to one of them), then opens each of 0, 1 and 2 that is closed on /dev/null, so that no file, pipe
// or connection opened later takes its number and, with it, what the program writes to standard
// output or error.
void SetUpStandardDescriptors();

// A write to a pipe or socket nobody reads any more (`orvante 2>&1 | true`, a launcher whose log
// reader went) fails with EPIPE from now on, rather than end the program by SIGPIPE: a line on a
// standard error nobody reads is lost quietly, an output the program names is said to have
// failed, and the program ends with the status it gives. Ignored for good, and so in every child
// and in whatever a child starts in turn (SDL's zenity), which write only to their parent.
void IgnoreBrokenPipes();

// TERM and INT are caught from now on, for the rest of the process's life: only noted, so that a
// wait on a child ends, the child and its group are ended and reaped, and the program ends as it
// chooses (the window's pump reads the note as a quit request). A signal the program was started
// ignoring stays ignored, here and in every child; one it was started holding back in its mask is
// let through (one already waiting is noted at once). A second one noted before the program has
// ended ends it at once, by the signal: a program stuck where it cannot act on the first (a
// display that hangs) still ends. Interrupted system calls go on, as with the default, except
// waits, which end early. HUP and QUIT are left as the program was started with them: they end it
// at once, as they end `cat`, and the children go with it.
void CatchEndingSignals();
bool EndingSignalCaught();
// For a program that has tidied up after an ending signal was noted: the first one noted gets back
// the default action, which it had before it was caught, and is raised, so that it ends the program
// (the shell sees 128 + its number). Returns only when none is noted.
void EndByCaughtSignal();

// Forks: 0 in the child, its number here, -1 when none could be made. The child stays in this
// process's group (a terminal's Ctrl-C reaches both). TERM, INT, HUP and QUIT end the child unless
// this process was started ignoring them, and so does the end of this process, however it ends:
// the kernel tells the child. A child that leads a process group of its own takes the group down
// with it.
pid_t ForkChild();

// -1, after one line on stderr that gives the reason, when the video driver (named in
// SDL_VIDEODRIVER, or SDL's own choice) starts no display, SDL's own choice would show the game
// nowhere, or the display gave no answer; 1 when TERM or INT was noted meanwhile; else 0.
int CheckDisplay();
