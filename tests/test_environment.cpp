// Every program a test starts (through the shell, a pipe or an exec of its own) inherits the test
// process's environment. It is made one and the same for every caller before any test runs, so a
// verdict never hangs on the caller's display, session bus, SDL drivers or language. A test that
// needs a display starts an X server of its own and names it to what it starts.
#include <stdlib.h>

namespace {

struct TestEnvironment {
    TestEnvironment()
    {
        // Given a display, SDL brings up libdbus, which with no session bus named starts one of its
        // own and leaks in doing so: the leak checker would fail the program over a bus nobody asked
        // for. A named bus or runtime folder would let the programs reach the caller's session.
        const char* const unset[] = {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
        for (const char* name : unset) unsetenv(name);
        // The system's and the shell's messages as the tests read them, whatever the caller's language.
        setenv("LC_ALL", "C", 1);
        // No test opens the caller's window or sound device, whatever drivers the caller's desktop
        // names: with no display left to open, any other would only fail.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

const TestEnvironment testEnvironment;

}  // namespace
