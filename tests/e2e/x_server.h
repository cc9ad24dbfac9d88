// A real X server for the game to show its window on, Xvfb, and another X program acting on that
// window, for the tests that take the display away from a game in play.
#pragma once
#include <sys/types.h>

#include <string>

// Xvfb started on a display number it finds free (-displayfd), taking connections once made; none
// (number -1) where Xvfb is not installed or did not start. It goes with the test, however that
// ends, and with the object, leaving nothing of its own behind.
struct XServer {
    pid_t pid = -1;
    int number = -1;
    ino_t socket = 0;   // its socket's file, /tmp/.X11-unix/X<number>, which a server killed leaves
    dev_t socketDevice = 0;
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    std::string Name() const { return ":" + std::to_string(number); }
};

// What another program does to a window: destroys it (`xdotool windowclose`), or has the server
// end the connection of the program that shows it (`xkill`); hides it and a second later destroys
// it; moves it into a window of its own, unshown and away from the pointer, as a window manager's
// frame holds its client, and a second later destroys that window, as a frame goes with a window
// manager that has not kept its clients; or offers it a drag and drop (Xdnd)
// from a window that does not exist (one that closed half-way through the drag): entering with
// more than three types, so that the type list is read from that window, or moving over it, so
// that the answer goes to that window. Or nothing: the window is only looked for.
enum WindowAction { DESTROY_WINDOW, KILL_ITS_CLIENT, HIDE_THEN_DESTROY, MOVE_INTO_A_WINDOW_THEN_DESTROY_IT,
                    DRAG_ENTERS_FROM_NOWHERE, DRAG_MOVES_FROM_NOWHERE, ONLY_FIND };
// Finds on `display` the window of the process `owner` (the number it carries in _NET_WM_PID) and
// does `action` to it; false when there was no such window.
bool ActOnWindowOf(const std::string& display, pid_t owner, WindowAction action);
