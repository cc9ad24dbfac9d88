// Window and system: start-up, the start-up question, the display mode, presenting and
// shutting down. Headless, the same calls run without a window on an off-screen picture.
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/child_question.h"
#include "platform/gpu_target.h"
#include "platform/kit.h"
#include "platform/one_line.h"
#include "platform/process.h"
#include "platform/platform_internal.h"
#include "platform/raster.h"
#include "platform/sound_internal.h"
#include "platform/standard_descriptors.h"

namespace {

struct WindowSettings {
    std::string title = "ORVANTE";
    bool windowed = false;    // desktop full screen unless told otherwise
    bool resizable = false;
} settings;

bool started = false;
bool devicesStarted = false;   // pads and sound, after the first picture
SDL_Window* window = nullptr;
uint64_t lastPresentTicks = 0;   // wall time of the last present, for a mixer with no device
int targetWidth = 640, targetHeight = 480;
DrawPath drawPath = DRAW_PATH_GPU;   // how a window draws

constexpr int DEFAULT_WIDTH = 640, DEFAULT_HEIGHT = 480;
// How long a question put to a child process about the display may take before it is given up.
constexpr int CHILD_PATIENCE_MS = 10000;

bool CreateTarget(int width, int height)
{
    if (PlatformIsHeadless()) {
        SoftCreate(width, height);
    } else if (drawPath == DRAW_PATH_SOFT) {
        if (!GpuShowSoftPicture(width, height)) return false;
        SoftCreate(width, height);
    } else if (!GpuResize(width, height)) {
        return false;
    }
    targetWidth = width;
    targetHeight = height;
    return true;
}

// What OpenGL a window here would draw with.
struct OpenGlProbe {
    bool noDevice = false; // no graphics device: OpenGL, not asked, could only draw in software
    bool known = false;    // false when the probe did not run: decide as if there were a card
    bool present = false;  // a context could be had
    std::string renderer;  // its renderer string
};

// Asked in a child process, started before this process starts SDL's video and read once the
// window stands: the driver an OpenGL context loads stays in a process for good (Mesa's software
// rasteriser, some 70 MB of it, and its start-up takes longer than the game's), and a window that
// will not draw with it must not carry it. What a driver prints on the way is not the game's.
ChildQuestion StartOpenGlProbe()
{
    return StartChildQuestion(
        [] {
            // '+' and the renderer string, or '-' for no OpenGL.
            if (SDL_Init(SDL_INIT_VIDEO) == 0) {
                SDL_Window* hidden = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
                if (hidden && SDL_GL_CreateContext(hidden)) return "+" + CurrentGlRenderer();
            }
            return std::string("-");
        });
}

OpenGlProbe FinishOpenGlProbe(const ChildQuestion& child)
{
    OpenGlProbe probe;
    // A driver that hangs must not hold the game: after a while, or once the game is told to end,
    // the window decides without it.
    const std::string answer = FinishChildQuestion(child, CHILD_PATIENCE_MS).answer;
    if (answer.empty()) return probe;
    probe.known = true;
    probe.present = answer[0] == '+';
    probe.renderer = answer.substr(1);
    return probe;
}

// Decides how the new window draws and makes its renderer and picture; `lines` gets the line that
// says so, after one naming a setting it could not use.
bool StartWindowDrawing(SDL_Window* newWindow, const char* setting, const OpenGlProbe& probe, std::string& lines)
{
    const bool software =
        probe.noDevice || (probe.known && (!probe.present || NamesSoftwareRasteriser("", probe.renderer)));
    std::string complaint;
    drawPath = ChooseDrawPath(setting, software, &complaint);
    if (!complaint.empty()) lines += complaint + "\n";
    const bool forced = complaint.empty() && setting && *setting;
    // Shown without OpenGL where OpenGL would be drawn in software anyway.
    std::string unacceleratedRefused;
    if (!GpuCreate(newWindow, drawPath == DRAW_PATH_SOFT && software, &unacceleratedRefused)) return false;
    // No renderer but SDL's own: it draws in software whatever OpenGL there is.
    const bool softwareRenderer = NamesSoftwareRasteriser(GpuRendererName(), "");
    if (!forced && softwareRenderer) drawPath = DRAW_PATH_SOFT;
    const char* why = forced ? "set by ORVANTE_RENDERER"
                      : software || softwareRenderer ? "no graphics card"
                                                     : "graphics card";
    const bool gpuSet = setting && std::strcmp(setting, "gpu") == 0;
    const std::string gl = probe.known    ? (probe.present ? OneLine(probe.renderer) : "none")
                           : gpuSet       ? "not asked"
                           : probe.noDevice ? "not asked, no graphics device"
                                          : "not known";
    const std::string renderer =
        GpuRendererName() +
        (unacceleratedRefused.empty() ? "" : ", as SDL could not make its unaccelerated one: " + OneLine(unacceleratedRefused));
    lines += std::string("drawing: ") + (drawPath == DRAW_PATH_SOFT ? "soft" : "gpu") + " (" + why +
             "; OpenGL: " + gl + "; renderer: " + renderer + ")\n";
    return CreateTarget(DEFAULT_WIDTH, DEFAULT_HEIGHT);
}

bool ContainsWord(const std::string& text, const char* word)
{
    std::string lower = text;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(word) != std::string::npos;
}

}  // namespace

bool NamesSoftwareRasteriser(const std::string& rendererName, const std::string& glRenderer)
{
    if (rendererName == "software") return true;
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (ContainsWord(glRenderer, rasteriser)) return true;
    return false;
}

bool HasGraphicsDevice(const std::string& devices)
{
    std::error_code error;
    if (std::filesystem::exists(devices + "/dxg", error) || std::filesystem::exists(devices + "/nvidia0", error))
        return true;
    for (const auto& entry : std::filesystem::directory_iterator(devices + "/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
}

DrawPath ChooseDrawPath(const char* setting, bool softwareRasteriser, std::string* complaint)
{
    if (setting && std::strcmp(setting, "soft") == 0) return DRAW_PATH_SOFT;
    if (setting && std::strcmp(setting, "gpu") == 0) return DRAW_PATH_GPU;
    if (setting && *setting && complaint)
        *complaint = "ORVANTE_RENDERER=" + EscapedPiece(setting) + " is neither soft nor gpu; choosing as if unset";
    return softwareRasteriser ? DRAW_PATH_SOFT : DRAW_PATH_GPU;
}

bool PlatformStarted()
{
    return started;
}

SDL_Window* PlatformWindow()
{
    return window;
}

int TargetWidth()
{
    return started ? targetWidth : 0;
}

int TargetHeight()
{
    return started ? targetHeight : 0;
}

int SetWindowTitle(const char* text)
{
    settings.title = text ? text : "";
    if (window) SDL_SetWindowTitle(window, settings.title.c_str());
    return 0;
}

int ChangeWindowMode(int windowed)
{
    settings.windowed = windowed == 1;
    return 0;
}

int AllowWindowResize(int enable, int)
{
    settings.resizable = enable != 0;
    return 0;
}

// The kit keeps no log file of its own; SDL's messages go to stderr either way.
int EnableLogFile(int)
{
    return 0;
}

namespace {

// The driver SDL found for the game before the question, which it is then held to.
std::string heldVideoDriver;

bool ShowYesNoBox(const std::string& text, const std::string& caption)
{
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData box = {};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int chosen = 0;
    return SDL_ShowMessageBox(&box, &chosen) == 0 && chosen == 1;
}

// A setting from the environment, as the lines quote it.
std::string Setting(const char* name, const char* value)
{
    return std::string(name) + "=" + EscapedPiece(value);
}

// Where SDL was to look for a display: "DISPLAY=:0 or WAYLAND_DISPLAY (unset)".
std::string DisplaysNamed(const char* display, const char* waylandDisplay)
{
    const bool displaySet = display && *display, waylandSet = waylandDisplay && *waylandDisplay;
    return (displaySet ? Setting("DISPLAY", display) : std::string("DISPLAY (unset)")) +
           (waylandSet ? " or " + Setting("WAYLAND_DISPLAY", waylandDisplay) : std::string(" or WAYLAND_DISPLAY (unset)"));
}

std::string WithReason(const std::string& text, const std::string& reason)
{
    return reason.empty() ? text : text + " (" + reason + ")";
}

// SDL's reason for a video start that failed, with what the display library printed, in one line.
void SayVideoStartFailed(const std::string& said)
{
    const std::string reason = OneLine(SDL_GetError());
    const std::string line =
        WithReason("video start failed: " + (reason.empty() ? "SDL gave no reason" : reason), LibraryReason("", said));
    std::fprintf(stderr, "%s\n", line.c_str());
}

constexpr const char* CHOOSING = "; SDL_VIDEODRIVER chooses a driver (x11, wayland, kmsdrm)";

// Once its display has gone the game cannot go on, and it must not end through exit(), as the
// display library that found the loss would have it: the sound mixer's thread still runs, and the
// destructors exit runs free the sounds under it. The line is said, with what a start under way had
// kept from standard error, and the process ends where it stands.
[[noreturn]] void EndForLostDisplay(const std::string& line)
{
    const std::string said = GiveBackStderr();
    std::fprintf(stderr, "%s\n", WithReason(line, LibraryReason("", said)).c_str());
    std::fflush(stderr);
    _exit(1);
}

// "DISPLAY=:0", as the environment holds it now.
std::string SettingNow(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? Setting(name, value) : std::string(name) + " (unset)";
}

// "display lost: the connection to DISPLAY=:0 broke (closed by the display)".
[[noreturn]] void SayDisplayLost(const char* setting, const std::string& why)
{
    EndForLostDisplay("display lost: the connection to " + SettingNow(setting) + " broke (" + why + ")");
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
    return window && SDL_GetWindowWMInfo(window, &info);
}

// The game's window on X, or 0. Asked afresh each time: SDL makes it anew when a renderer needs OpenGL.
Window XWindowOfGame()
{
    SDL_SysWMinfo info;
    return WindowSystemInfo(info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.window : 0;
}

XErrorHandler previousXErrorHandler = nullptr;
decltype(&XGetErrorText) getXErrorText = nullptr;

// An X error on the game's window: the window no longer exists, destroyed by another program (the
// game destroys its own only once it no longer counts it as standing). Xlib would say so in six
// lines and end the program through exit(). Any other error is left to the handler that was there
// before, which may take it calmly or end the program as Xlib does.
int SayXWindowLost(Display* display, XErrorEvent* error)
{
    const bool windowGone = error->error_code == BadWindow || error->error_code == BadDrawable;
    const Window shown = XWindowOfGame();
    if (!shown || error->resourceid != shown || !windowGone)
        return previousXErrorHandler ? previousXErrorHandler(display, error) : 0;
    char text[200] = "";
    if (getXErrorText) getXErrorText(display, error->error_code, text, sizeof text);
    char request[40];
    std::snprintf(request, sizeof request, "request %d.%d", error->request_code, error->minor_code);
    EndForLostDisplay("window lost: the game's window on " + SettingNow("DISPLAY") + " was destroyed by another program (" +
                      OneLine(text, 100) + ", " + request + ")");
}

// The display library is SDL's, looked up rather than linked. Watched from before its connection
// opens, so that a loss while the window starts is said too; once for the process, so that the
// handler found before stays the one that was there before the game's.
void WatchXDisplay()
{
    static const bool watching = [] {
        // Held for good: the handlers are kept in the library, which must not go with SDL's video.
        void* const x11 = SDL_LoadObject("libX11.so.6");
        if (!x11) return false;
        auto setIo = reinterpret_cast<decltype(&XSetIOErrorHandler)>(SDL_LoadFunction(x11, "XSetIOErrorHandler"));
        auto set = reinterpret_cast<decltype(&XSetErrorHandler)>(SDL_LoadFunction(x11, "XSetErrorHandler"));
        getXErrorText = reinterpret_cast<decltype(&XGetErrorText)>(SDL_LoadFunction(x11, "XGetErrorText"));
        if (setIo) setIo(SayXDisplayLost);
        if (set) previousXErrorHandler = set(SayXWindowLost);
        return true;
    }();
    (void)watching;
}

// The window goes, with what draws on it; from then on an X error that names it is not its loss.
void CloseWindow()
{
    GpuDestroy();
    SoftDestroy();
    SDL_Window* const closing = window;
    window = nullptr;
    if (closing) SDL_DestroyWindow(closing);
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
        const std::string said = LibraryReason("", GiveBackStderr());
        const std::string where = Setting(named.setting, value);
        why += (why.empty() ? "" : "; ") +
               (said.empty() ? "no " + std::string(named.server) + " answered at " + where : where + ": " + said);
    }
    return why;
}

}  // namespace

void EndIfDisplayLost()
{
    const int error = WaylandDisplayError();
    if (error) SayDisplayLost("WAYLAND_DISPLAY", std::strerror(error));
}

int AskYesNo(const char* text, const char* caption)
{
    if (PlatformIsHeadless()) return HeadlessAnswer() == 1 ? 1 : 0;
    if (HeadlessAnswer() >= 0) return HeadlessAnswer();
    const std::string message = text ? text : "", title = caption ? caption : "";
    if (EndingSignalCaught()) return -1;
    // SDL's box blocks until it is answered and may be shown by a process of its own (zenity, or a
    // fork for X11), so it is shown from a child leading a group of its own: told to end, the game
    // ends the whole group, and nothing of the box is left.
    const ChildQuestion box = StartChildQuestion([&] { return std::string(ShowYesNoBox(message, title) ? "1" : "0"); });
    const std::string answer =
        box.pid < 0 ? (ShowYesNoBox(message, title) ? "1" : "0") : FinishChildQuestion(box, -1).answer;
    // Told to end, the game has started nothing of SDL's yet to shut down.
    if (EndingSignalCaught()) return -1;
    return answer == "1" ? 1 : 0;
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
    std::string message = "no display: ";
    if (named) {
        message += Setting("SDL_VIDEODRIVER", named) + " started no display at " + DisplaysNamed(display, waylandDisplay);
    } else {
        const bool anySet = (display && *display) || (waylandDisplay && *waylandDisplay);
        message += anySet ? "SDL opened no display at " + DisplaysNamed(display, waylandDisplay)
                          : "DISPLAY and WAYLAND_DISPLAY are unset";
        message += driver ? ", and the video driver it falls back on, '" + EscapedPiece(driver) + "', shows nothing"
                          : ", and none of its video drivers started";
    }
    return WithReason(message, reason) + CHOOSING;
}

std::string NoAnswerMessage(const char* display, const char* waylandDisplay, const char* named,
                            const std::string& ending, const std::string& reason)
{
    const bool displaySet = display && *display, waylandSet = waylandDisplay && *waylandDisplay;
    std::string where = displaySet ? Setting("DISPLAY", display) : "";
    if (waylandSet) where += (displaySet ? " or " : "") + Setting("WAYLAND_DISPLAY", waylandDisplay);
    const std::string driver = named ? Setting("SDL_VIDEODRIVER", named) : "";
    std::string message = "no display: ";
    if (ending.empty()) {
        const std::string unset = "(DISPLAY and WAYLAND_DISPLAY are unset)";
        if (named)
            message += driver + (where.empty() ? " " + unset : " at " + where);
        else
            message += where.empty() ? "SDL's video drivers " + unset : where;
        message += " did not answer within " + std::to_string(CHILD_PATIENCE_MS / 1000) + " s";
    } else {
        message += "the process asking " + (named ? driver : std::string("SDL")) + " for a display" +
                   (where.empty() ? std::string() : " at " + where) + " " + ending + " without an answer";
    }
    return WithReason(message, reason) + CHOOSING;
}

void HoldVideoDriver(const std::string& driver)
{
    heldVideoDriver = driver;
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
    const ChildQuestion probe = StartChildQuestion(
        [named] {
            const bool started = SDL_VideoInit(nullptr) == 0;
            const char* driver = started ? SDL_GetCurrentVideoDriver() : nullptr;
            // The answer's first line: a driver's name has no line break, and SDL's error is made one line.
            std::string answer = started ? std::string("+") + driver : "-" + OneLine(SDL_GetError());
            if (!named && VideoDriverShowsNothing(driver, false)) answer += "\n" + WhyNoDisplayWhereNamed();
            return answer;
        });
    if (probe.pid < 0) return 0;   // nobody could be asked: start as if there were a display
    const ChildEnd end = FinishChildQuestion(probe, CHILD_PATIENCE_MS);
    if (end.wait == CHILD_TOLD_TO_END) return 1;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (end.wait != CHILD_ANSWERED || end.answer.empty()) {
        const std::string ending = end.wait == CHILD_TIMED_OUT ? "" : ChildEnding(end.status);
        std::fprintf(stderr, "%s\n", NoAnswerMessage(display, wayland, named, ending, LibraryReason("", end.said)).c_str());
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
    const std::string reason = !whyNamed.empty() ? whyNamed : LibraryReason(started ? "" : found.substr(1), end.said);
    std::fprintf(stderr, "%s\n",
                 NoDisplayMessage(display, wayland, named, started ? driver.c_str() : nullptr, reason).c_str());
    return -1;
}

int StartPlatform()
{
    if (started) return 0;
    ResetDrawState();
    ResetPictureState();
    ForgetReportedFiles();   // each run names a file that does not load once
    HeadlessOnStart();
    if (PlatformIsHeadless()) {
        if (SDL_Init(SDL_INIT_EVENTS) != 0) return -1;
        SoftCreate(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    } else {
        // Told to draw with the renderer, the window has nothing to ask of OpenGL; with no
        // graphics device, OpenGL would draw in software, so there is no need to ask either.
        const char* setting = std::getenv("ORVANTE_RENDERER");
        const bool gpuSet = setting && std::strcmp(setting, "gpu") == 0;
        const bool device = gpuSet || HasGraphicsDevice("/dev");
        // Held to the driver found before the question, SDL fails when that display has gone
        // rather than fall back on one that shows nothing. Set before the OpenGL probe, which
        // asks the same driver.
        if (!heldVideoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, heldVideoDriver.c_str());
        const ChildQuestion probe = device && !gpuSet ? StartOpenGlProbe() : ChildQuestion();
        // From before its connection opens, so that one that breaks while the window starts is said too.
        if (heldVideoDriver == "x11") WatchXDisplay();
        // What the display and OpenGL libraries print on the way (a decoration plug-in missing, a
        // driver that did not load) is said only if the start fails.
        KeepStderr();
        const bool videoStarted = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        Uint32 flags = settings.windowed ? 0u : Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (videoStarted)
            window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      DEFAULT_WIDTH, DEFAULT_HEIGHT, flags);
        OpenGlProbe openGl = FinishOpenGlProbe(probe);
        openGl.noDevice = !device;
        std::string lines;
        const bool drawing = window && StartWindowDrawing(window, setting, openGl, lines);
        const std::string said = GiveBackStderr();
        std::fputs(lines.c_str(), stderr);
        if (!drawing) {
            SayVideoStartFailed(said);
            CloseWindow();
            SDL_Quit();
            return -1;
        }
    }
    targetWidth = DEFAULT_WIDTH;
    targetHeight = DEFAULT_HEIGHT;
    started = true;
    StartInput();
    lastPresentTicks = SDL_GetTicks64();
    return 0;
}

int SetDisplayMode(int width, int height, int, int)
{
    if (!started || width <= 0 || height <= 0 || width > 4096 || height > 4096) return -1;
    if (width == targetWidth && height == targetHeight) return 0;
    if (!CreateTarget(width, height)) return -1;
    if (window && settings.windowed) SDL_SetWindowSize(window, width, height);
    return 0;
}

int PresentFrame()
{
    if (!started) return -1;
    if (PlatformDrawsPixels() && !PlatformIsHeadless()) {
        if (drawPath == DRAW_PATH_SOFT)
            GpuPresentSoftPicture(SoftPixels());
        else
            GpuPresent();
    }
    CountPresentedFrame();
    if (PlatformIsHeadless()) {
        HeadlessOnPresent();
    } else {
        // With no audio device nothing else moves the mixer, so a sound started in a window
        // would play forever; wall time moves it instead (a no-op while a device plays).
        const uint64_t now = SDL_GetTicks64();
        SoundOnPresent(int32_t(std::min<uint64_t>(now - lastPresentTicks, INT32_MAX)));
        lastPresentTicks = now;
    }
    RunPresentHook();
    // Pads and sound come up once the first picture is out, so that the window shows as soon as
    // it can: SDL announces the pads already plugged in as it finds them (the pump opens the
    // first), and until the sound device opens the mixer is moved on by wall time, as without one.
    if (!PlatformIsHeadless() && !devicesStarted) {
        devicesStarted = true;
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        SoundStartup();   // a machine without sound still plays
    }
    return 0;
}

int SelectDrawTarget(int target)
{
    return target == DRAW_TARGET_BACK_BUFFER ? 0 : -1;
}

int ClearDrawTarget()
{
    if (!started || !PlatformDrawsPixels()) return 0;
    if (GpuActive())
        GpuClear();
    else
        SoftClear();
    return 0;
}

int ShutDownPlatform()
{
    if (!started) return 0;
    SoundShutdown();
    ResetPictureState();
    StopInput();
    CloseWindow();
    drawPath = DRAW_PATH_GPU;
    started = false;
    devicesStarted = false;
    SDL_Quit();
    return 0;
}
