// The display as the kit meets it: the check before the start-up question and the driver it holds
// the window to, the lines that say there is none, and the end of a game whose display goes.
#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/child_task.h"
#include "platform/display.h"
#include "platform/one_line.h"
#include "platform/process.h"
#include "platform/standard_descriptors.h"
#include "platform/window.h"

namespace {

// The driver SDL found for the game before the question, which it is then held to.
std::string heldVideoDriver;

// A setting from the environment, as the lines quote it: "DISPLAY=:0", or "DISPLAY (unset)".
std::string Setting(const char* name, const char* value)
{
    return value && *value ? std::string(name) + "=" + EscapedPiece(value) : std::string(name) + " (unset)";
}

// Where SDL was to look for a display, as every line says it: the settings that name one,
// "DISPLAY=:0 or WAYLAND_DISPLAY=wayland-1"; empty when neither is set.
std::string Where(const char* display, const char* waylandDisplay)
{
    std::string where = display && *display ? Setting("DISPLAY", display) : "";
    if (waylandDisplay && *waylandDisplay)
        where += (where.empty() ? "" : " or ") + Setting("WAYLAND_DISPLAY", waylandDisplay);
    return where;
}
constexpr const char* NONE_SET = "DISPLAY and WAYLAND_DISPLAY are unset";
// " at DISPLAY=:0", or " (DISPLAY and WAYLAND_DISPLAY are unset)", after what was looked for.
std::string At(const std::string& where)
{
    return where.empty() ? std::string(" (") + NONE_SET + ")" : " at " + where;
}

std::string WithReason(const std::string& text, const std::string& reason)
{
    return reason.empty() ? text : text + " (" + reason + ")";
}

constexpr const char* CHOOSING = "; SDL_VIDEODRIVER chooses a driver (x11, wayland, kmsdrm)";

// Once its display has gone the game cannot go on, and it must not end through exit(), as the
// display library that found the loss would have it: the sound mixer's thread still runs, and the
// destructors exit runs free the sounds under it. The line is said, with what a start under way had
// kept from standard error, and the process ends where it stands.
[[noreturn]] void EndForLostDisplay(const std::string& line)
{
    const std::string said = GiveBackStderr();
    std::fprintf(stderr, "%s\n", WithReason(line, PrintedReason(said)).c_str());
    std::fflush(stderr);
    _exit(1);
}

// "display lost: the connection to DISPLAY=:0 broke (closed by the display)".
[[noreturn]] void SayDisplayLost(const char* setting, const std::string& why)
{
    const std::string where = Setting(setting, std::getenv(setting));
    EndForLostDisplay("display lost: the connection to " + where + " broke (" + why + ")");
}

// Xlib, finding its connection broken wherever the game is (starting its window, presenting, in a
// pump). errno tells why only when a write or read failed just then; a connection the server
// closed, or the server gone, leaves errno as an earlier call left it.
int SayXDisplayLost(Display*)
{
    const int error = errno;
    SayDisplayLost("DISPLAY", error == EPIPE || error == ECONNRESET ? std::strerror(error) : "closed by the display");
}

// What SDL knows of the game's window on its display system, told without asking the display;
// false while there is no window.
bool WindowSystemInfo(SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    SDL_Window* const window = PlatformWindow();
    return window && SDL_GetWindowWMInfo(window, &info);
}

// The game's window on X, or 0. Asked afresh each time: SDL makes it anew when a renderer needs OpenGL.
Window XWindowOfGame()
{
    SDL_SysWMinfo info;
    return WindowSystemInfo(info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.window : 0;
}

decltype(&XGetErrorText) getXErrorText = nullptr;
decltype(&XGetGeometry) getXGeometry = nullptr;

// An X error that says the game's window no longer exists: destroyed by another program (the game
// destroys its own only once it no longer counts it as standing). Xlib's own handler would say so
// in six lines and end the program through exit(). Any other error is about something the game
// can do without, often another program's (a drag offered by a window that has closed since, a
// window manager's frame gone with it), and the game plays on: nothing is said, and nothing is
// handed on, as the handler there before the game's is Xlib's own.
int SayXWindowLost(Display* display, XErrorEvent* error)
{
    const bool windowGone = error->error_code == BadWindow || error->error_code == BadDrawable;
    const Window shown = XWindowOfGame();
    if (!windowGone || !shown || error->resourceid != shown) return 0;
    char text[200] = "";
    if (getXErrorText) getXErrorText(display, error->error_code, text, sizeof text);
    char request[40];
    std::snprintf(request, sizeof request, "request %d.%d", error->request_code, error->minor_code);
    EndForLostDisplay("window lost: the game's window on " + Setting("DISPLAY", std::getenv("DISPLAY")) +
                      " was destroyed by another program (" + EscapedPiece(text, 100) + ", " + request + ")");
}

// SDL's Wayland driver, its connection broken, asks the game to quit as a closed window does; only
// the connection tells the two apart.
int WaylandDisplayError()
{
    SDL_SysWMinfo info;
    if (!WindowSystemInfo(info) || info.subsystem != SDL_SYSWM_WAYLAND) return 0;
    using GetError = int (*)(wl_display*);
    void* wayland = SDL_LoadObject("libwayland-client.so.0");
    auto getError = wayland ? reinterpret_cast<GetError>(SDL_LoadFunction(wayland, "wl_display_get_error")) : nullptr;
    const int error = getError ? getError(info.info.wl.display) : 0;
    if (wayland) SDL_UnloadObject(wayland);
    return error;
}

// In the probe, once SDL's own choice has found no display: why each display named in the
// environment gave none, from its own driver started alone (SDL tries them all, and one the user
// never named, Wayland's default looked for without WAYLAND_DISPLAY, may complain the loudest):
// what it printed, or that nothing answered there. Empty when none is named.
std::string WhyNoDisplayWhereNamed()
{
    static const struct {
        const char* setting;
        const char* driver;
        const char* server;
    } NAMED[] = {{"DISPLAY", "x11", "X server"}, {"WAYLAND_DISPLAY", "wayland", "Wayland compositor"}};
    std::string why;
    for (const auto& named : NAMED) {
        const char* value = std::getenv(named.setting);
        if (!value || !*value) continue;
        SDL_VideoQuit();
        KeepStderr();
        if (SDL_VideoInit(named.driver) == 0) SDL_VideoQuit();
        const std::string said = PrintedReason(GiveBackStderr());
        const std::string where = Setting(named.setting, value);
        why += (why.empty() ? "" : "; ") +
               (said.empty() ? "no " + std::string(named.server) + " answered at " + where : where + ": " + said);
    }
    return why;
}

}  // namespace

void SayVideoStartFailed(const std::string& said)
{
    const std::string reason = EscapedPiece(SDL_GetError(), REASON_MOST);
    const std::string line =
        WithReason("video start failed: " + (reason.empty() ? "SDL gave no reason" : reason), PrintedReason(said));
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The display library is SDL's, looked up rather than linked, and watched once for the process.
void WatchXDisplay()
{
    static const bool watching = [] {
        // Held for good: the handlers are kept in the library, which must not go with SDL's video.
        void* const x11 = SDL_LoadObject("libX11.so.6");
        if (!x11) return false;
        auto setIo = reinterpret_cast<decltype(&XSetIOErrorHandler)>(SDL_LoadFunction(x11, "XSetIOErrorHandler"));
        auto set = reinterpret_cast<decltype(&XSetErrorHandler)>(SDL_LoadFunction(x11, "XSetErrorHandler"));
        getXErrorText = reinterpret_cast<decltype(&XGetErrorText)>(SDL_LoadFunction(x11, "XGetErrorText"));
        getXGeometry = reinterpret_cast<decltype(&XGetGeometry)>(SDL_LoadFunction(x11, "XGetGeometry"));
        if (setIo) setIo(SayXDisplayLost);
        if (set) set(SayXWindowLost);
        return true;
    }();
    (void)watching;
}

void EndIfDisplayLost()
{
    const int error = WaylandDisplayError();
    if (error) SayDisplayLost("WAYLAND_DISPLAY", std::strerror(error));
}

void EndIfWindowGone()
{
    SDL_SysWMinfo info;
    if (!getXGeometry || !WindowSystemInfo(info) || info.subsystem != SDL_SYSWM_X11) return;
    // A round trip naming the window: a window that has gone answers BadDrawable, which the error
    // handler above takes for the game's window lost.
    Window root;
    int x, y;
    unsigned width, height, border, depth;
    getXGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth);
}

bool VideoDriverShowsNothing(const char* driver, bool namedByUser)
{
    if (!driver) return true;
    if (namedByUser) return false;
    return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0;
}

std::string NoDisplayMessage(const char* display, const char* waylandDisplay, const char* named, const char* driver,
                             const std::string& reason)
{
    const std::string where = Where(display, waylandDisplay);
    std::string message = "no display: ";
    if (named) {
        message += Setting("SDL_VIDEODRIVER", named) + " started no display" + At(where);
    } else {
        message += where.empty() ? NONE_SET : "SDL opened no display at " + where;
        message += driver ? ", and the video driver it falls back on, '" + EscapedPiece(driver) + "', shows nothing"
                          : ", and none of its video drivers started";
    }
    return WithReason(message, reason) + CHOOSING;
}

std::string NoAnswerMessage(const char* display, const char* waylandDisplay, const char* named,
                            const std::string& ending, const std::string& reason)
{
    const std::string where = Where(display, waylandDisplay);
    const std::string asked = named ? Setting("SDL_VIDEODRIVER", named) : "";
    std::string message = "no display: ";
    if (ending.empty()) {
        message += named ? asked + At(where) : where.empty() ? "SDL's video drivers" + At(where) : where;
        message += " did not answer within " + std::to_string(CHILD_PATIENCE_MS / 1000) + " s";
    } else {
        message += "the process asking " + (named ? asked : std::string("SDL")) + " for a display" +
                   At(where) + " " + ending + " without an answer";
    }
    return WithReason(message, reason) + CHOOSING;
}

void HoldVideoDriver(const std::string& driver)
{
    heldVideoDriver = driver;
}

const std::string& HeldVideoDriver()
{
    return heldVideoDriver;
}

int CheckDisplay()
{
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (named && !*named) named = nullptr;
    // The video driver SDL starts, the one named in SDL_VIDEODRIVER or its own choice, found by a
    // child ('+' and its name, or '-' and SDL's reason): this process must not start SDL's video
    // to find out, as the OpenGL probe and the box are started from it later and would share its
    // display connection. A display that takes a connection and never answers, or a driver that
    // crashes, takes only the child, which is given up after a while. What SDL and the display
    // library print there is the reason given for no display; where SDL's own choice shows
    // nothing and a display was named, the child adds a line with why each named one gave none.
    const ChildTask probe = StartChildTask(
        [named] {
            const bool started = SDL_VideoInit(nullptr) == 0;
            const char* driver = started ? SDL_GetCurrentVideoDriver() : nullptr;
            // The answer's first line: a driver's name has no line break, and SDL's error is escaped.
            std::string answer = started ? std::string("+") + driver : "-" + EscapedPiece(SDL_GetError(), REASON_MOST);
            if (!named && VideoDriverShowsNothing(driver, false)) answer += "\n" + WhyNoDisplayWhereNamed();
            return answer;
        });
    if (probe.pid < 0) return 0;   // nobody could be asked: start as if there were a display
    const ChildEnd end = FinishChildTask(probe, CHILD_PATIENCE_MS);
    if (end.wait == CHILD_TOLD_TO_END) return 1;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (end.wait != CHILD_ANSWERED || end.answer.empty()) {
        const std::string ending = end.wait == CHILD_TIMED_OUT ? "" : ChildEnding(end.status);
        std::fprintf(stderr, "%s\n", NoAnswerMessage(display, wayland, named, ending, PrintedReason(end.said)).c_str());
        return -1;
    }
    const size_t lineEnd = end.answer.find('\n');
    const std::string found = end.answer.substr(0, lineEnd);
    const std::string whyNamed = lineEnd == std::string::npos ? "" : end.answer.substr(lineEnd + 1);
    const bool started = found[0] == '+';
    const std::string driver = started ? found.substr(1) : "";
    if (!VideoDriverShowsNothing(started ? driver.c_str() : nullptr, named != nullptr)) {
        HoldVideoDriver(driver);
        return 0;
    }
    // The named displays' own reasons where the child found them; else SDL's, and what was printed.
    const std::string sdl = started || found.size() < 2 ? "" : "SDL: " + found.substr(1);
    const std::string printed = PrintedReason(end.said);
    const std::string reason =
        !whyNamed.empty() ? whyNamed : sdl + (sdl.empty() || printed.empty() ? "" : "; ") + printed;
    std::fprintf(stderr, "%s\n",
                 NoDisplayMessage(display, wayland, named, started ? driver.c_str() : nullptr, reason).c_str());
    return -1;
}
