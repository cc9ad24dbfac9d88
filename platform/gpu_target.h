// The window's renderer side of drawing: textures for sheets and a target texture of the
// picture's size, scaled into the window at present. Where drawing would not be done in hardware,
// the renderer only shows the software picture instead, streamed whole every frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster.h"

struct SDL_Window;
struct SDL_Texture;

// The renderer alone; then either GpuResize (the renderer draws) or GpuShowSoftPicture.
// `unaccelerated`: SDL's software renderer writing straight to the window, for showing the software
// picture where OpenGL would be drawn in software too. Where SDL cannot make that one (Wayland has
// no window pixels of its own), whatever renderer SDL gives is taken, and `refused` says why.
bool GpuCreate(SDL_Window* window, bool unaccelerated, std::string* refused);
// The renderers GpuCreate asks SDL for, in turn, until one is made.
enum RendererAttempt { RENDERER_SOFTWARE_ON_WINDOW_PIXELS, RENDERER_ACCELERATED, RENDERER_SOFTWARE };
std::vector<RendererAttempt> RendererAttempts(bool unaccelerated);
bool GpuResize(int width, int height);
bool GpuShowSoftPicture(int width, int height);
void GpuDestroy();
// The renderer draws the picture (false when there is none, or it only shows the software one).
bool GpuActive();
void GpuUploadSheet(Sheet& sheet);
void GpuReleaseSheet(Sheet& sheet);
void GpuClear();
void GpuDrawPicture(const Picture& picture, const Placement& placement, const DrawStyle& style);
void GpuFillBoxes(const std::vector<Box>& boxes, const uint8_t rgb[3], const DrawStyle& style);
void GpuPresent();
// The software picture's rows (SoftPixels) shown in the window.
void GpuPresentSoftPicture(const uint8_t* pixels);
bool GpuReadPixel(int x, int y, uint8_t rgb[3]);
// What the window shows after the last present: RGB rows of the renderer's whole output.
bool GpuReadShown(std::vector<uint8_t>& rgb, int& width, int& height);
// SDL's name for the renderer.
const char* GpuRendererName();
// The renderer string of the OpenGL context current on this thread; empty when there is none.
std::string CurrentGlRenderer();
