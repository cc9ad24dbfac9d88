// The window as the rest of the kit sees it, and how it draws: with the renderer (a graphics card)
// or by showing the software picture.
#pragma once
#include <string>

struct SDL_Window;

// Between StartPlatform and ShutDownPlatform.
bool PlatformStarted();

// The game's window; null while there is none.
SDL_Window* PlatformWindow();

// True when the renderer would draw without a graphics card: SDL's software renderer, or OpenGL
// done by one of Mesa's software rasterisers.
bool NamesSoftwareRasteriser(const std::string& rendererName, const std::string& glRenderer);

// True when the machine shows a graphics device under `devices` (normally "/dev"): a DRI card or
// render node, an NVIDIA device, or WSL's GPU. Without one OpenGL can only draw in software, so
// there is nothing to ask it.
bool HasGraphicsDevice(const std::string& devices);

enum DrawPath { DRAW_PATH_GPU, DRAW_PATH_SOFT };
// The path for a window: `setting` is ORVANTE_RENDERER ("soft" or "gpu"; null or empty when
// unset), `softwareRasteriser` what NamesSoftwareRasteriser found. Any other setting is named
// in `complaint` and chooses as if unset.
DrawPath ChooseDrawPath(const char* setting, bool softwareRasteriser, std::string* complaint);

// The drawing target, held by the window code alone: how it is drawn (the renderer draws it, or it
// is the software picture, as it always is headless), and its size, 0 by 0 until the kit has
// started. The renderer's textures and the software picture are made to it.
DrawPath TargetPath();
int TargetWidth();
int TargetHeight();
