// Window and system: its settings, how it draws, start-up, the display mode, presenting and
// shutting down. Headless, the same calls run without a window on an off-screen picture.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/child_task.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/gpu_target.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/one_line.h"
#include "platform/picture.h"
#include "platform/pump.h"
#include "platform/raster.h"
#include "platform/sound_internal.h"
#include "platform/standard_descriptors.h"
#include "platform/window.h"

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

// What the game draws into, held here alone: the renderer and the software picture are made to it.
struct DrawTarget {
    DrawPath path = DRAW_PATH_GPU;   // headless, always the software picture
    int width = 0, height = 0;
} target;

constexpr int DEFAULT_WIDTH = 640, DEFAULT_HEIGHT = 480;

// The target made at a size, as it is drawn: a window's renderer draws into a texture of that size
// or shows the software picture through one, and headless there is only the picture.
bool MakeTarget(int width, int height)
{
    const bool soft = target.path == DRAW_PATH_SOFT;
    if (window && !(soft ? GpuShowSoftPicture(width, height) : GpuResize(width, height))) return false;
    if (soft) SoftCreate(width, height);
    target.width = width;
    target.height = height;
    return true;
}

// Asked in a child process, started before this process starts SDL's video and read once the
// window stands: the driver an OpenGL context loads stays in a process for good (Mesa's software
// rasteriser, some 70 MB of it, and its start-up takes longer than the game's), and a window that
// will not draw with it must not carry it. What a driver prints on the way is not the game's. The
// answer is '+' and the renderer string, or '-' for no OpenGL.
ChildTask StartOpenGlProbe()
{
    return StartChildTask([] {
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            SDL_Window* hidden = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (hidden && SDL_GL_CreateContext(hidden)) return "+" + CurrentGlRenderer();
        }
        return std::string("-");
    });
}

// Decides how the new window draws and makes its renderer and picture; `lines` gets the line that
// says so, after one naming a setting it could not use. `openGl` is the probe's answer, empty when
// it was not asked (no graphics device, or the renderer set) or gave none.
bool StartWindowDrawing(SDL_Window* newWindow, const char* setting, bool device, const std::string& openGl,
                        std::string& lines)
{
    const bool glKnown = !openGl.empty(), glPresent = glKnown && openGl[0] == '+';
    const bool software = !device || (glKnown && (!glPresent || NamesSoftwareRasteriser("", openGl.substr(1))));
    std::string complaint;
    target.path = ChooseDrawPath(setting, software, &complaint);
    if (!complaint.empty()) lines += complaint + "\n";
    const bool forced = complaint.empty() && setting && *setting;
    // Shown without OpenGL where OpenGL would be drawn in software anyway.
    std::string unacceleratedRefused;
    if (!GpuCreate(newWindow, target.path == DRAW_PATH_SOFT && software, &unacceleratedRefused)) return false;
    // No renderer but SDL's own: it draws in software whatever OpenGL there is.
    const bool softwareRenderer = NamesSoftwareRasteriser(GpuRendererName(), "");
    if (!forced && softwareRenderer) target.path = DRAW_PATH_SOFT;
    const char* why = forced ? "set by ORVANTE_RENDERER"
                      : software || softwareRenderer ? "no graphics card"
                                                     : "graphics card";
    const bool gpuSet = setting && std::strcmp(setting, "gpu") == 0;
    const std::string gl = glKnown ? (glPresent ? EscapedPiece(openGl.substr(1), REASON_MOST) : "none")
                           : gpuSet ? "not asked"
                           : !device ? "not asked, no graphics device"
                                     : "not known";
    const std::string renderer =
        GpuRendererName() +
        (unacceleratedRefused.empty() ? "" : ", as SDL could not make its unaccelerated one: " + EscapedPiece(unacceleratedRefused, REASON_MOST));
    lines += std::string("drawing: ") + (target.path == DRAW_PATH_SOFT ? "soft" : "gpu") + " (" + why +
             "; OpenGL: " + gl + "; renderer: " + renderer + ")\n";
    return MakeTarget(DEFAULT_WIDTH, DEFAULT_HEIGHT);
}

}  // namespace

bool NamesSoftwareRasteriser(const std::string& rendererName, const std::string& glRenderer)
{
    if (rendererName == "software") return true;
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (strcasestr(glRenderer.c_str(), rasteriser)) return true;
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

DrawPath TargetPath()
{
    return target.path;
}

int TargetWidth()
{
    return started ? target.width : 0;
}

int TargetHeight()
{
    return started ? target.height : 0;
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

// All that StartPlatform makes goes, for a start that failed as at the end: the sound, the
// pictures, the pads, the window with what draws on it (from then on an X error that names it is
// not its loss) and SDL.
void TearDown()
{
    // SDL waits on the server for a shown window to hide before destroying it: one that has gone
    // would never answer.
    EndIfWindowGone();
    SoundShutdown();
    ResetPictureState();
    StopInput();
    GpuDestroy();
    SoftDestroy();
    SDL_Window* const closing = window;
    window = nullptr;
    if (closing) SDL_DestroyWindow(closing);
    target = DrawTarget();
    started = devicesStarted = false;
    SDL_Quit();
}

// The window, on the driver found before the question, and how it draws; false, once one line on
// stderr has said why, when it cannot start.
bool StartWindow()
{
    // Told to draw with the renderer, the window has nothing to ask of OpenGL; with no graphics
    // device, OpenGL would draw in software, so there is no need to ask either.
    const char* setting = std::getenv("ORVANTE_RENDERER");
    const bool gpuSet = setting && std::strcmp(setting, "gpu") == 0;
    const bool device = gpuSet || HasGraphicsDevice("/dev");
    // Held to the driver found before the question, SDL fails when that display has gone rather
    // than fall back on one that shows nothing. Set before the OpenGL probe, which asks the same
    // driver.
    if (!HeldVideoDriver().empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, HeldVideoDriver().c_str());
    const ChildTask probe = device && !gpuSet ? StartOpenGlProbe() : ChildTask();
    // From before its connection opens, so that one that breaks while the window starts is said too.
    if (HeldVideoDriver() == "x11") WatchXDisplay();
    // What the display and OpenGL libraries print on the way (a decoration plug-in missing, a
    // driver that did not load) is said only if the start fails.
    KeepStderr();
    const bool videoStarted = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    Uint32 flags = settings.windowed ? 0u : Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (videoStarted)
        window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  DEFAULT_WIDTH, DEFAULT_HEIGHT, flags);
    // A driver that hangs must not hold the game: after a while, or once the game is told to end,
    // the window decides without it.
    const std::string openGl = FinishChildTask(probe, CHILD_PATIENCE_MS).answer;
    std::string lines;
    const bool drawing = window && StartWindowDrawing(window, setting, device, openGl, lines);
    const std::string said = GiveBackStderr();
    std::fputs(lines.c_str(), stderr);
    if (!drawing) SayVideoStartFailed(said);
    return drawing;
}

}  // namespace

int StartPlatform()
{
    if (started) return 0;
    ResetDrawState();
    ResetPictureState();
    ForgetReportedFiles();   // each run names a file that does not load once
    HeadlessOnStart();
    if (PlatformIsHeadless()) target.path = DRAW_PATH_SOFT;
    const bool made = PlatformIsHeadless() ? SDL_Init(SDL_INIT_EVENTS) == 0 && MakeTarget(DEFAULT_WIDTH, DEFAULT_HEIGHT)
                                           : StartWindow();
    if (!made) {
        TearDown();
        return -1;
    }
    started = true;
    StartInput();
    lastPresentTicks = SDL_GetTicks64();
    return 0;
}

int SetDisplayMode(int width, int height, int, int)
{
    if (!started || width <= 0 || height <= 0 || width > 4096 || height > 4096) return -1;
    if (width == target.width && height == target.height) return 0;
    if (!MakeTarget(width, height)) return -1;
    if (window && settings.windowed) SDL_SetWindowSize(window, width, height);
    return 0;
}

int PresentFrame()
{
    if (!started) return -1;
    if (PlatformDrawsPixels() && window) {
        if (target.path == DRAW_PATH_SOFT)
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
    if (started) TearDown();
    return 0;
}
