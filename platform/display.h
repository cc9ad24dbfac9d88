// The display as the kit meets it: the check before the start-up question (CheckDisplay, in
// platform/process.h) and the video driver it holds the window to, the lines that say there is
// none, and the end of a game whose display goes once its window stands.
#pragma once
#include <string>

// How long a child's look at the display may take before it is given up.
constexpr int CHILD_PATIENCE_MS = 10000;

// True when a game on `driver` would show nothing: no driver started (null), or SDL chose one of
// its own that shows nothing (`offscreen`, `dummy`); a driver the user names is used as named.
bool VideoDriverShowsNothing(const char* driver, bool namedByUser);
// The line that says so: what is missing, with the probe's reason, and what chooses a driver.
// `named` is SDL_VIDEODRIVER (null when unset), `driver` the one that started (null: none).
std::string NoDisplayMessage(const char* display, const char* waylandDisplay, const char* named, const char* driver,
                             const std::string& reason);
// The line for a look at the display that brought no answer: it timed out (`ending` empty), or its
// process ended without one, as `ending` says (ChildEnding). It names the displays SDL was to try.
std::string NoAnswerMessage(const char* display, const char* waylandDisplay, const char* named,
                            const std::string& ending, const std::string& reason);

// The driver SDL's video is started with from then on (empty: SDL chooses); CheckDisplay holds it
// to the one SDL found there.
void HoldVideoDriver(const std::string& driver);
const std::string& HeldVideoDriver();

// The window's video did not start: one line on stderr with SDL's reason and what the display
// library printed meanwhile (`said`).
void SayVideoStartFailed(const std::string& said);

// A window whose display has gone (its X server or Wayland compositor ended, its X window destroyed
// by another program) ends the process with status 1, once one line on stderr has said so, in
// whichever call finds it. Xlib tells the kit itself, from WatchXDisplay on (called before the X
// connection opens, so that a loss while the window starts is said too); SDL's Wayland driver asks
// to quit, as a closed window does, and the pump asks EndIfDisplayLost to tell the two apart. Any
// other X error (about another program's window, a drag from a window that has closed) is no
// concern of the game's, which plays on without a word.
void WatchXDisplay();
void EndIfDisplayLost();
// A window the game sends nothing about (hidden, minimised, moved into another program's window)
// draws no error when it goes: this asks the X server whether the game's window still stands, and
// ends the game as above when it does not. Called while the game holds still, and before the
// window is taken down, which would wait for good on a window that has gone.
void EndIfWindowGone();
