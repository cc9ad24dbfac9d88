// The display as the kit meets it: which driver a game may start on, the lines that say there is
// no display or that the window's video could not start, and the driver the check holds the window to.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
// After gtest, whose names Xlib's macros (None, Bool) would take.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/harness.h"
#include "platform/kit.h"
#include "platform/process.h"
#include "platform/window.h"
#include "tests/e2e/x_server.h"

namespace {

namespace fs = std::filesystem;

// SDL's own choice is refused when it shows nothing; a driver the user names, the tests' dummy
// among them, is used as named; no driver started is refused whoever chose.
TEST(KitDisplay, ADriverThatShowsNothingIsRefusedOnlyWhenSdlChoseIt)
{
    const struct {
        const char* driver;   // null: none started
        bool chosenBySdl, refused;
    } cases[] = {
        {"x11", true, false},      {"x11", false, false},      {"wayland", true, false},
        {"KMSDRM", true, false},   {"offscreen", true, true},  {"offscreen", false, false},
        {"dummy", true, true},     {"dummy", false, false},    {"Offscreen", true, true},
        {nullptr, true, true},     {nullptr, false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VideoDriverShowsNothing(c.driver, !c.chosenBySdl), c.refused)
            << (c.driver ? c.driver : "(none)") << (c.chosenBySdl ? " chosen by SDL" : " named by the user");
}

// The line names what is missing, why (what SDL and the display library said in the probe, or how
// the probe ended), and what chooses a driver.
TEST(KitDisplay, TheNoDisplayLineSaysWhatIsMissingAndWhy)
{
    const std::string xlib = "Authorization required, but no authorization protocol specified";
    const struct {
        const char* display;
        const char* wayland;
        const char* named;
        const char* driver;
        std::string reason;
        std::vector<std::string> said;
    } cases[] = {
        {nullptr, nullptr, nullptr, "offscreen", "", {"DISPLAY and WAYLAND_DISPLAY are unset", "'offscreen'"}},
        {"", "", nullptr, nullptr, "", {"DISPLAY and WAYLAND_DISPLAY are unset", "none of its video drivers started"}},
        {":5", nullptr, nullptr, "offscreen", "stderr: " + xlib,
         {"SDL opened no display at DISPLAY=:5, and", "shows nothing (stderr: " + xlib + ")"}},
        {nullptr, "wayland-1", nullptr, nullptr, "SDL: No available displays",
         {"SDL opened no display at WAYLAND_DISPLAY=wayland-1, and none of its video drivers started (SDL: No "
          "available displays)"}},
        {nullptr, nullptr, "x11", nullptr, "SDL: x11 not available",
         {"SDL_VIDEODRIVER=x11 started no display (DISPLAY and WAYLAND_DISPLAY are unset) (SDL: x11 not available)"}},
        {":5", "wayland-1", "wayland", nullptr, "",
         {"SDL_VIDEODRIVER=wayland started no display at DISPLAY=:5 or WAYLAND_DISPLAY=wayland-1;"}},
    };
    for (const auto& c : cases) {
        const std::string line = NoDisplayMessage(c.display, c.wayland, c.named, c.driver, c.reason);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        for (const std::string& said : c.said) EXPECT_NE(line.find(said), std::string::npos) << said << " in: " << line;
        EXPECT_NE(line.find("; SDL_VIDEODRIVER chooses a driver"), std::string::npos) << line;
    }
    // A look at the display that brought no answer names the displays SDL was to try, and how it ended.
    const struct {
        const char* display;
        const char* wayland;
        const char* named;
        const char* ending;   // empty: timed out
        std::vector<const char*> said;
    } unanswered[] = {
        {":7", nullptr, nullptr, "", {"no display: DISPLAY=:7 did not answer within 10 s"}},
        {":7", "wayland-1", nullptr, "", {"DISPLAY=:7 or WAYLAND_DISPLAY=wayland-1 did not answer"}},
        {nullptr, "wayland-1", "wayland", "", {"SDL_VIDEODRIVER=wayland at WAYLAND_DISPLAY=wayland-1 did not answer"}},
        {"", nullptr, nullptr, "", {"DISPLAY and WAYLAND_DISPLAY are unset", "did not answer"}},
        {":7", nullptr, nullptr, "ended on SIGKILL (Killed)",
         {"asking SDL for a display at DISPLAY=:7 ended on SIGKILL (Killed) without an answer (stderr: said)"}},
        {nullptr, "wayland-1", "wayland", "ended on SIGSEGV (Segmentation fault)",
         {"asking SDL_VIDEODRIVER=wayland for a display at WAYLAND_DISPLAY=wayland-1 ended on SIGSEGV"}},
    };
    for (const auto& c : unanswered) {
        const std::string line = NoAnswerMessage(c.display, c.wayland, c.named, c.ending, *c.ending ? "stderr: said" : "");
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        for (const char* said : c.said) EXPECT_NE(line.find(said), std::string::npos) << said << " in: " << line;
        EXPECT_NE(line.find("; SDL_VIDEODRIVER chooses a driver"), std::string::npos) << line;
    }
    // Whatever the environment holds, each stays one line of bounded length.
    const char* odd = ":0\nDISPLAY=:1\x1b[2J0000000000000000000000000000000000000000000000000000000000000000000000000000000";
    for (const std::string& line : {NoDisplayMessage(odd, odd, odd, nullptr, ""), NoDisplayMessage(odd, odd, nullptr, odd, ""),
                                    NoAnswerMessage(odd, odd, odd, "", ""), NoAnswerMessage(odd, odd, nullptr, "ended", "")}) {
        EXPECT_EQ(line.find_first_of("\n\x1b"), std::string::npos) << line;
        EXPECT_LT(line.size(), 420u) << line;
    }
}

// Held to the driver SDL found before the question, the window's video start fails when that
// display has gone, rather than fall back on a driver that shows nothing, and says why in one line:
// SDL's reason, with what the display library printed on the way.
TEST(KitDisplay, AHeldDriverThatCannotStartFailsWithSdlsReason)
{
    const struct {
        const char* driver;
        const char* line;
    } cases[] = {
        {"x11", "video start failed: x11 not available\n"},
        // libwayland complains of the missing runtime folder before SDL gives up.
        {"wayland", "video start failed: wayland not available (stderr: error: XDG_RUNTIME_DIR is invalid or not set "
                    "in the environment.)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        std::string pattern = (fs::temp_directory_path() / "orvante-held-XXXXXX").string();
        const fs::path folder = mkdtemp(pattern.data());
        const fs::path said = folder / "stderr.txt";
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) unsetenv(name);
            setenv("ORVANTE_RENDERER", "gpu", 1);   // no OpenGL probe
            if (!freopen(said.c_str(), "w", stderr)) _exit(3);
            HarnessReset();
            HarnessSetHeadless(false);
            HoldVideoDriver(c.driver);
            const int started = StartPlatform();
            std::fflush(nullptr);
            _exit(started == -1 ? 0 : 1);
        }
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the video started without its display";
        std::ifstream in(said);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text, c.line);
        fs::remove_all(folder);
    }
}

// The game's window on a real X server (Xvfb), and X errors as its own connection meets them, each
// in a child of its own that goes on as the game would. Only an error that says the game's window
// is gone (BadWindow, or BadDrawable from a drawing request) ends it, in one line and status 1; any
// other, about a window that does not exist (as a drag's source that has closed) or not about a
// window at all, is said by nobody, Xlib's own six lines included, and the game plays on. A game
// shut down once its window has gone (the window taken by another program since its last frame)
// finds it so too, rather than wait for good on the server to hide it.
TEST(KitDisplay, OnlyAnXErrorThatSaysTheGamesWindowIsGoneEndsTheGame)
{
    const XServer server;
    if (server.number < 0) GTEST_SKIP() << "Xvfb did not start (tools/setup.sh test installs it)";
    enum Asked { ATTRIBUTES, GEOMETRY, PROPERTY, PROPERTY_BY_NO_ATOM, SHUT_DOWN };
    enum Of { A_GONE_WINDOW, THE_GAMES_WINDOW, THE_GAMES_WINDOW_DESTROYED };   // destroyed by another program
    const std::string lost =
        "window lost: the game's window on DISPLAY=" + server.Name() + " was destroyed by another program (";
    const struct {
        const char* what;
        Asked asked;
        Of of;
        std::string line;   // the last line on stderr, when the game ends
    } cases[] = {
        {"a property of a window that has gone", PROPERTY, A_GONE_WINDOW, ""},
        {"the geometry of a window that has gone", GEOMETRY, A_GONE_WINDOW, ""},
        {"the attributes of a window that has gone", ATTRIBUTES, A_GONE_WINDOW, ""},
        {"a property of the game's window by an atom that does not exist", PROPERTY_BY_NO_ATOM, THE_GAMES_WINDOW, ""},
        {"the attributes of the game's window, destroyed", ATTRIBUTES, THE_GAMES_WINDOW_DESTROYED,
         lost + "BadWindow (invalid Window parameter), request " + std::to_string(X_GetWindowAttributes) + ".0)"},
        {"the geometry of the game's window, destroyed", GEOMETRY, THE_GAMES_WINDOW_DESTROYED,
         lost + "BadDrawable (invalid Pixmap or Window parameter), request " + std::to_string(X_GetGeometry) + ".0)"},
        {"the game shut down, its window destroyed", SHUT_DOWN, THE_GAMES_WINDOW_DESTROYED,
         lost + "BadDrawable (invalid Pixmap or Window parameter), request " + std::to_string(X_GetGeometry) + ".0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string pattern = (fs::temp_directory_path() / "orvante-x-errors-XXXXXX").string();
        const fs::path folder = mkdtemp(pattern.data());
        const fs::path said = folder / "stderr.txt";
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            alarm(20);   // a game that waits for good
            for (const char* name : {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) unsetenv(name);
            setenv("DISPLAY", server.Name().c_str(), 1);
            setenv("ORVANTE_RENDERER", "soft", 1);   // no OpenGL probe
            if (!freopen(said.c_str(), "w", stderr) || setvbuf(stderr, nullptr, _IONBF, 0) != 0) _exit(2);
            HarnessReset();
            HarnessSetHeadless(false);
            ChangeWindowMode(1);
            HoldVideoDriver("x11");
            if (StartPlatform() != 0) _exit(3);
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (!SDL_GetWindowWMInfo(PlatformWindow(), &info) || info.subsystem != SDL_SYSWM_X11) _exit(4);
            Display* const game = info.info.x11.display;
            Display* const other = XOpenDisplay(server.Name().c_str());
            if (!other) _exit(5);
            Window asked = info.info.x11.window;
            if (c.of == A_GONE_WINDOW) asked = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
            if (c.of != THE_GAMES_WINDOW) XDestroyWindow(other, asked);
            XSync(other, False);
            Window root;
            int x, y;
            unsigned width, height, border, depth;
            XWindowAttributes attributes;
            Atom type;
            int format;
            unsigned long items, left;
            unsigned char* data = nullptr;
            switch (c.asked) {
            case ATTRIBUTES: XGetWindowAttributes(game, asked, &attributes); break;
            case GEOMETRY: XGetGeometry(game, asked, &root, &x, &y, &width, &height, &border, &depth); break;
            case PROPERTY:
            case PROPERTY_BY_NO_ATOM:
                XGetWindowProperty(game, asked, c.asked == PROPERTY ? XA_WM_NAME : Atom(0x1fffffff), 0, 1, False,
                                   AnyPropertyType, &type, &format, &items, &left, &data);
                break;
            case SHUT_DOWN: ShutDownPlatform(); _exit(7);
            }
            XSync(game, False);
            // Played on: the next frame's pump finds nothing wrong.
            _exit(PumpWindowMessages() == 0 ? 0 : 6);
        }
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        std::ifstream in(said);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        fs::remove_all(folder);
        ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << text;
        EXPECT_EQ(WEXITSTATUS(status), c.line.empty() ? 0 : 1)
            << "2 to 5: the window did not start; 6: the game did not play on; 7: it shut down unsaid\n" << text;
        // The window's drawing line, and the line that ends the game if it ends.
        EXPECT_EQ(text.rfind("drawing: ", 0), 0u) << text;
        EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '\n')), c.line.empty() ? 1u : 2u) << text;
        if (!c.line.empty()) {
            EXPECT_EQ(text.substr(text.find('\n') + 1), c.line + "\n");
        }
    }
}

// The window starts on the driver the display check found, whatever SDL would choose by then:
// found as named (the dummy driver), it is still the one the window starts on once it is named no
// more, where SDL left to choose would fall back on another or find none.
TEST(KitDisplay, TheDisplayCheckHoldsTheDriverItFoundForTheWindow)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) unsetenv(name);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!freopen("/dev/null", "w", stderr)) _exit(9);
        if (CheckDisplay() != 0) _exit(2);
        unsetenv("SDL_VIDEODRIVER");
        HarnessReset();
        HarnessSetHeadless(false);
        ChangeWindowMode(1);
        if (StartPlatform() != 0) _exit(3);
        const char* driver = SDL_GetCurrentVideoDriver();
        _exit(driver && std::string(driver) == "dummy" ? 0 : 4);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the check found no display; 3: the window did not start; 4: it started on "
                                         "another driver";
}

}  // namespace
