// The window's renderer side of drawing: textures for sheets, a 640x480 target texture
// scaled into the window at present.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/raster.h"

struct SDL_Window;
struct SDL_Texture;

bool GpuCreate(SDL_Window* window, int width, int height);
bool GpuResize(int width, int height);
void GpuDestroy();
bool GpuActive();
void GpuUploadSheet(Sheet& sheet);
void GpuReleaseSheet(Sheet& sheet);
void GpuClear();
void GpuDrawPicture(const Picture& picture, const Placement& placement, const DrawStyle& style);
void GpuFillBoxes(const std::vector<Box>& boxes, const uint8_t rgb[3], const DrawStyle& style);
void GpuPresent();
bool GpuReadPixel(int x, int y, uint8_t rgb[3]);
