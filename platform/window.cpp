// Window and system: start-up, the start-up question, the display mode, presenting and
// shutting down. Headless, the same calls run without a window on an off-screen picture.
#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/gpu_target.h"
#include "platform/kit.h"
#include "platform/platform_internal.h"
#include "platform/raster.h"
#include "platform/sound_internal.h"

namespace {

struct WindowSettings {
    std::string title = "ORVANTE";
    bool windowed = false;    // desktop full screen unless told otherwise
    bool resizable = false;
} settings;

bool started = false;
SDL_Window* window = nullptr;
uint64_t lastPresentTicks = 0;   // wall time of the last present, for a mixer with no device
int targetWidth = 640, targetHeight = 480;

constexpr int DEFAULT_WIDTH = 640, DEFAULT_HEIGHT = 480;

bool CreateTarget(int width, int height)
{
    if (PlatformIsHeadless()) {
        SoftCreate(width, height);
    } else if (!GpuResize(width, height)) {
        return false;
    }
    targetWidth = width;
    targetHeight = height;
    return true;
}

}  // namespace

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

int AskYesNo(const char* text, const char* caption)
{
    if (PlatformIsHeadless()) return HeadlessAnswer() == 1 ? 1 : 0;
    if (HeadlessAnswer() >= 0) return HeadlessAnswer();
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData box = {};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = caption ? caption : "";
    box.message = text ? text : "";
    box.numbuttons = 2;
    box.buttons = buttons;
    int chosen = 0;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) return 0;
    return chosen == 1 ? 1 : 0;
}

int StartPlatform()
{
    if (started) return 0;
    ResetDrawState();
    ResetPictureState();
    HeadlessOnStart();
    if (PlatformIsHeadless()) {
        if (SDL_Init(SDL_INIT_EVENTS) != 0) return -1;
        SoftCreate(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) return -1;
        Uint32 flags = settings.windowed ? 0u : Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
        window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  DEFAULT_WIDTH, DEFAULT_HEIGHT, flags);
        if (!window || !GpuCreate(window, DEFAULT_WIDTH, DEFAULT_HEIGHT)) {
            if (window) SDL_DestroyWindow(window);
            window = nullptr;
            SDL_Quit();
            return -1;
        }
    }
    targetWidth = DEFAULT_WIDTH;
    targetHeight = DEFAULT_HEIGHT;
    started = true;
    StartInput();
    SoundStartup();   // a machine without sound still plays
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
    if (PlatformDrawsPixels() && !PlatformIsHeadless()) GpuPresent();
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
    return 0;
}

int SelectDrawTarget(int target)
{
    return target == DRAW_TARGET_BACK_BUFFER ? 0 : -1;
}

int ClearDrawTarget()
{
    if (!started || !PlatformDrawsPixels()) return 0;
    if (PlatformIsHeadless())
        SoftClear();
    else
        GpuClear();
    return 0;
}

int ShutDownPlatform()
{
    if (!started) return 0;
    SoundShutdown();
    ResetPictureState();
    StopInput();
    GpuDestroy();
    SoftDestroy();
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    started = false;
    SDL_Quit();
    return 0;
}
