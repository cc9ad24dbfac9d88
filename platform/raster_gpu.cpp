// Drawing in a real window through SDL's renderer. Consecutive draws with the same sheet and
// blend mode go out as one batch of triangles, so thousands of sprites cost a few calls.
// Where the renderer allows it, sheets are kept with premultiplied colour and every blend
// (none, alpha, additive) is the one equation  out = src' + dst * (1 - a'),  with
//   src' = texel * texel alpha * tint * amount / 255^3
//   a'   = texel alpha * amount / 255 for none and alpha, 0 for additive,
// so a sheet drawn with changing blends still goes out as one batch.
#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/gpu_target.h"
#include "platform/kit.h"
#include "platform/window.h"

namespace {

SDL_Renderer* renderer = nullptr;
SDL_Texture* target = nullptr;   // of the drawing target's size (TargetWidth, TargetHeight)

std::vector<SDL_Vertex> vertices;
std::vector<int> indices;
SDL_Texture* batchTexture = nullptr;
SDL_BlendMode batchMode = SDL_BLENDMODE_BLEND;
bool premultiplied = false;   // sheets hold premultiplied colour, drawn with PremultipliedMode()
bool softwareRenderer = false;   // SDL's own software renderer, whose plain copy is its fast path
// Where the target is the software picture (TargetPath), the renderer only shows it: one streaming
// texture, written whole every frame, and no sheet ever becomes a texture.
SDL_Texture* shown = nullptr;
bool shownSwapsRedAndBlue = false;   // the texture is in the window's order, B G R, not the picture's
std::string rendererName;

// Small sheets are packed side by side into shared textures, in shelves filled left to right,
// so sprites from different files still go out in one batch. A page goes when its last sheet
// goes; the room of a sheet released before then is not reused.
constexpr int PAGE_SIDE = 1024;
constexpr int PAGE_MAX_SHEET_SIDE = 256;   // larger sheets keep a texture of their own
constexpr int GUTTER = 1;                  // texels around each sheet, repeating its edge

struct Page {
    SDL_Texture* texture = nullptr;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    int sheets = 0;
};
std::vector<Page> pages;
bool pagesAllowed = false;   // the renderer takes textures of PAGE_SIDE

bool FitOnPage(Page& page, int width, int height, SDL_Rect& place)
{
    if (page.shelfX + width > PAGE_SIDE) {
        page.shelfY += page.shelfHeight;
        page.shelfX = 0;
        page.shelfHeight = 0;
    }
    if (page.shelfY + height > PAGE_SIDE) return false;
    place.x = page.shelfX + GUTTER;
    place.y = page.shelfY + GUTTER;
    page.shelfX += width;
    page.shelfHeight = std::max(page.shelfHeight, height);
    return true;
}

// Room for a padded sheet of width x height on the newest page or a new one; nullptr when the
// sheet is to have a texture of its own.
Page* PageWithRoom(int width, int height, SDL_Rect& place)
{
    const int largest = PAGE_MAX_SHEET_SIDE + 2 * GUTTER;
    if (!pagesAllowed || width > largest || height > largest) return nullptr;
    if (!pages.empty() && FitOnPage(pages.back(), width, height, place)) return &pages.back();
    Page page;
    page.texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, PAGE_SIDE, PAGE_SIDE);
    if (!page.texture) return nullptr;
    SDL_SetTextureScaleMode(page.texture, SDL_ScaleModeNearest);
    pages.push_back(page);
    FitOnPage(pages.back(), width, height, place);
    return &pages.back();
}

SDL_BlendMode PremultipliedMode()
{
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Custom blend modes are not on every renderer (SDL's software one has none).
bool RendererTakesPremultiplied()
{
    SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!probe) return false;
    const bool ok = SDL_SetTextureBlendMode(probe, PremultipliedMode()) == 0 &&
                    SDL_SetRenderDrawBlendMode(renderer, PremultipliedMode()) == 0;
    SDL_DestroyTexture(probe);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    return ok;
}

void Flush()
{
    if (vertices.empty()) return;
    if (batchTexture)
        SDL_SetTextureBlendMode(batchTexture, batchMode);
    else
        SDL_SetRenderDrawBlendMode(renderer, batchMode);
    SDL_RenderGeometry(renderer, batchTexture, vertices.data(), int(vertices.size()), indices.data(),
                       int(indices.size()));
    vertices.clear();
    indices.clear();
}

void Begin(SDL_Texture* texture, SDL_BlendMode mode)
{
    if (!vertices.empty() && (texture != batchTexture || mode != batchMode)) Flush();
    batchTexture = texture;
    batchMode = mode;
}

// Mesa's software OpenGL sorts triangles into tiles on this thread and fills the tiles on its
// own threads only once the commands are flushed; handing over every few hundred sprites lets
// them fill while the rest of the frame is still being sorted.
constexpr size_t QUADS_PER_HANDOVER = 250;
using GlFlushFunction = void (*)();
GlFlushFunction flushGl = nullptr;   // set when the renderer draws through OpenGL

void AddQuad(const SDL_FPoint position[4], const SDL_FPoint uv[4], SDL_Color color)
{
    if (flushGl && vertices.size() >= 4 * QUADS_PER_HANDOVER) {
        Flush();
        SDL_RenderFlush(renderer);
        flushGl();
    }
    const int first = int(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({position[i], color, uv[i]});
    for (int i : {0, 1, 2, 2, 1, 3}) indices.push_back(first + i);
}

// Without the picture's transparency the texel is copied as it is stored (premultiplied,
// it differs only where a texel is partly transparent; the game always draws with it).
SDL_BlendMode ModeFor(const DrawStyle& style, bool opaqueSheet = false)
{
    if (style.mode == BLEND_NONE && style.opaque) return SDL_BLENDMODE_NONE;
    // Over an opaque sheet at full amount, alpha blending writes the texel as it is.
    if (opaqueSheet && style.mode != BLEND_ADD && style.amount == 255) return SDL_BLENDMODE_NONE;
    if (premultiplied) return PremultipliedMode();
    return style.mode == BLEND_ADD ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// The vertex colour for a source colour `rgb` (already tinted) under the style.
SDL_Color ColorFor(const DrawStyle& style, const uint8_t rgb[3])
{
    if (!premultiplied || (style.mode == BLEND_NONE && style.opaque))
        return {rgb[0], rgb[1], rgb[2], static_cast<Uint8>(style.amount)};
    auto scaled = [&](int c) { return static_cast<Uint8>((c * style.amount + 127) / 255); };
    return {scaled(rgb[0]), scaled(rgb[1]), scaled(rgb[2]),
            static_cast<Uint8>(style.mode == BLEND_ADD ? 0 : style.amount)};
}

// Mesa's software OpenGL takes its per-frame memory from the heap and gives it back at the end of
// the frame; with the C library's default limits the freed top of the heap goes back to the
// system every frame and comes back as fresh page faults, which cost a third of a busy frame.
// Keeping up to this much freed memory costs little next to the pictures themselves.
void KeepFreedFrameMemory()
{
#ifdef __GLIBC__
    constexpr int KEEP = 32 << 20;
    mallopt(M_MMAP_THRESHOLD, KEEP);
    mallopt(M_TRIM_THRESHOLD, 2 * KEEP);
#endif
}

}  // namespace

std::string CurrentGlRenderer()
{
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(GL_RENDERER_NAME) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::vector<RendererAttempt> RendererAttempts(bool unaccelerated)
{
    std::vector<RendererAttempt> attempts;
    if (unaccelerated) attempts.push_back(RENDERER_SOFTWARE_ON_WINDOW_PIXELS);
    attempts.push_back(RENDERER_ACCELERATED);
    attempts.push_back(RENDERER_SOFTWARE);
    return attempts;
}

bool GpuCreate(SDL_Window* window, bool unaccelerated, std::string* refused)
{
    for (RendererAttempt attempt : RendererAttempts(unaccelerated)) {
        if (attempt == RENDERER_SOFTWARE_ON_WINDOW_PIXELS) {
            // Without the hint SDL hands the software renderer's frames to an OpenGL texture, which
            // is just what a machine drawing OpenGL in software must not do. Once tried, it is SDL's
            // again: SDL decides once per video start whether a window's pixels go through a
            // texture, so where this fails (Wayland gives a window no pixels of its own) the
            // software renderer cannot be had in this start either, and an accelerated one is next.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
            if (!renderer && refused) *refused = SDL_GetError();
        } else if (attempt == RENDERER_ACCELERATED) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                          SDL_RENDERER_TARGETTEXTURE);
        } else {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        }
        if (renderer) break;
    }
    if (!renderer) return false;
    KeepFreedFrameMemory();
    premultiplied = RendererTakesPremultiplied();
    SDL_RendererInfo info;
    const bool known = SDL_GetRendererInfo(renderer, &info) == 0;
    rendererName = known ? info.name : "";
    const bool openGl = rendererName.rfind("opengl", 0) == 0;
    softwareRenderer = rendererName == "software";
    flushGl = openGl ? reinterpret_cast<GlFlushFunction>(SDL_GL_GetProcAddress("glFlush")) : nullptr;
    pagesAllowed = known && (info.max_texture_width == 0 || info.max_texture_width >= PAGE_SIDE) &&
                   (info.max_texture_height == 0 || info.max_texture_height >= PAGE_SIDE);
    return true;
}

bool GpuResize(int width, int height)
{
    if (!renderer) return false;
    Flush();
    SDL_SetRenderTarget(renderer, nullptr);
    if (target) SDL_DestroyTexture(target);
    target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) return false;
    SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
    SDL_SetRenderTarget(renderer, target);
    GpuClear();
    return true;
}

void GpuDestroy()
{
    premultiplied = false;
    softwareRenderer = false;
    rendererName.clear();
    flushGl = nullptr;
    pages.clear();
    vertices.clear();
    indices.clear();
    batchTexture = nullptr;
    if (renderer) {
        SDL_SetRenderTarget(renderer, nullptr);
        if (target) SDL_DestroyTexture(target);
        SDL_DestroyRenderer(renderer);   // frees every other texture with it
    }
    renderer = nullptr;
    target = nullptr;
    shown = nullptr;
}

bool GpuActive()
{
    return renderer != nullptr && TargetPath() == DRAW_PATH_GPU;
}

void GpuUploadSheet(Sheet& sheet)
{
    if (!GpuActive() || sheet.width <= 0 || sheet.height <= 0) return;
    const int paddedW = sheet.width + 2 * GUTTER, paddedH = sheet.height + 2 * GUTTER;
    SDL_Rect place = {0, 0, sheet.width, sheet.height};
    SDL_Texture* texture = nullptr;
    Page* page = PageWithRoom(paddedW, paddedH, place);
    if (page) {
        texture = page->texture;
        ++page->sheets;
    } else {
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sheet.width,
                                    sheet.height);
        if (!texture) return;   // too large for this renderer: the picture draws nothing
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
    int width = 0, height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    sheet.texture = texture;
    sheet.textureX = place.x;
    sheet.textureY = place.y;
    sheet.textureWidth = width;
    sheet.textureHeight = height;

    // The gutter repeats the sheet's edge, so a texel looked up just past the edge reads
    // what a texture of its own would clamp to.
    const bool padded = page != nullptr;
    const int outW = padded ? paddedW : sheet.width, outH = padded ? paddedH : sheet.height;
    const int border = padded ? GUTTER : 0;
    // Sent in bands of rows, so a large sheet never needs a second whole copy beside its own.
    constexpr int BAND_ROWS = 64;
    std::vector<uint8_t> stored(size_t(outW) * std::min(outH, BAND_ROWS) * 4);
    for (int top = 0; top < outH; top += BAND_ROWS) {
        const int rows = std::min(BAND_ROWS, outH - top);
        for (int y = top; y < top + rows; ++y) {
            const int sy = std::clamp(y - border, 0, sheet.height - 1);
            for (int x = 0; x < outW; ++x) {
                const int sx = std::clamp(x - border, 0, sheet.width - 1);
                const uint8_t* in = &sheet.rgba[(size_t(sy) * sheet.width + sx) * 4];
                uint8_t* out = &stored[(size_t(y - top) * outW + x) * 4];
                for (int c = 0; c < 3; ++c) out[c] = premultiplied ? uint8_t((in[c] * in[3] + 127) / 255) : in[c];
                out[3] = in[3];
            }
        }
        const SDL_Rect rect = {place.x - border, place.y - border + top, outW, rows};
        SDL_UpdateTexture(texture, &rect, stored.data(), outW * 4);
    }
}

void GpuReleaseSheet(Sheet& sheet)
{
    SDL_Texture* texture = sheet.texture;
    sheet.texture = nullptr;
    if (!texture || !renderer) return;
    auto page = std::find_if(pages.begin(), pages.end(), [&](const Page& p) { return p.texture == texture; });
    if (page != pages.end()) {
        if (--page->sheets > 0) return;
        pages.erase(page);
    }
    if (texture == batchTexture) Flush();
    SDL_DestroyTexture(texture);
}

void GpuClear()
{
    if (!GpuActive()) return;
    Flush();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
}

void GpuDrawPicture(const Picture& picture, const Placement& at, const DrawStyle& style)
{
    const Sheet& sheet = *picture.sheet;
    if (!renderer || !PrepareSheet(*picture.sheet) || !sheet.texture) return;
    // Only the part of the picture that lies on its sheet is drawn; the rest is transparent.
    const double u0 = std::max(0, -picture.x), v0 = std::max(0, -picture.y);
    const double u1 = std::min(picture.width, sheet.width - picture.x);
    const double v1 = std::min(picture.height, sheet.height - picture.y);
    if (u1 <= u0 || v1 <= v0) return;
    if (at.rotated && !(std::fabs(at.scale) >= 1e-6 && std::fabs(at.scale) <= 1e6 && std::isfinite(at.angle)))
        return;

    const SDL_BlendMode mode = ModeFor(style, sheet.opaque);
    if (softwareRenderer && !at.rotated) {
        // The software renderer fills triangles texel by texel but copies rectangles with its
        // blitters; the copy takes tint and amount as the texture's modulation.
        Flush();
        const SDL_Color color = ColorFor(style, style.tint);
        SDL_SetTextureBlendMode(sheet.texture, mode);
        SDL_SetTextureColorMod(sheet.texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(sheet.texture, color.a);
        const SDL_Rect from = {sheet.textureX + picture.x + int(u0), sheet.textureY + picture.y + int(v0),
                               int(u1 - u0), int(v1 - v0)};
        const SDL_Rect to = {at.x + int(u0), at.y + int(v0), from.w, from.h};
        SDL_RenderCopy(renderer, sheet.texture, &from, &to);
        SDL_SetTextureColorMod(sheet.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(sheet.texture, 255);
        return;
    }
    const double c = std::cos(at.angle), s = std::sin(at.angle);
    const double halfW = picture.width / 2.0, halfH = picture.height / 2.0;
    SDL_FPoint position[4], uv[4];
    for (int corner = 0; corner < 4; ++corner) {
        const double u = (corner & 1) ? u1 : u0, v = (corner & 2) ? v1 : v0;
        uv[corner] = {float((sheet.textureX + picture.x + u) / sheet.textureWidth),
                      float((sheet.textureY + picture.y + v) / sheet.textureHeight)};
        if (!at.rotated) {
            position[corner] = {float(at.x + u), float(at.y + v)};
            continue;
        }
        const double lx = (at.mirror ? halfW - u : u - halfW) * at.scale, ly = (v - halfH) * at.scale;
        position[corner] = {float(at.cx + lx * c - ly * s), float(at.cy + lx * s + ly * c)};
    }
    Begin(sheet.texture, mode);
    AddQuad(position, uv, ColorFor(style, style.tint));
}

void GpuFillBoxes(const std::vector<Box>& boxes, const uint8_t rgb[3], const DrawStyle& style)
{
    if (!renderer || boxes.empty()) return;
    Begin(nullptr, ModeFor(style));
    uint8_t tinted[3];
    for (int c = 0; c < 3; ++c) tinted[c] = uint8_t((rgb[c] * style.tint[c] + 127) / 255);
    const SDL_Color color = ColorFor(style, tinted);
    const SDL_FPoint uv[4] = {};
    for (const Box& box : boxes) {
        const float x0 = float(box.x), y0 = float(box.y);
        const float x1 = float(box.x + box.width), y1 = float(box.y + box.height);
        const SDL_FPoint position[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
        AddQuad(position, uv, color);
    }
}

namespace {

// The picture keeps its aspect: as large as fits the renderer's output, centred, black bars
// around it.
SDL_Rect Letterbox(int width, int height)
{
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    SDL_Rect dst;
    if (int64_t(outW) * height <= int64_t(outH) * width) {
        dst.w = outW;
        dst.h = int(int64_t(outW) * height / width);
    } else {
        dst.h = outH;
        dst.w = int(int64_t(outH) * width / height);
    }
    dst.x = (outW - dst.w) / 2;
    dst.y = (outH - dst.h) / 2;
    return dst;
}

void ShowTexture(SDL_Texture* texture, int width, int height)
{
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect dst = Letterbox(width, height);
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
}

}  // namespace

void GpuPresent()
{
    if (!GpuActive() || !target) return;
    Flush();
    SDL_SetRenderTarget(renderer, nullptr);
    ShowTexture(target, TargetWidth(), TargetHeight());
    SDL_SetRenderTarget(renderer, target);
}

bool GpuShowSoftPicture(int width, int height)
{
    if (!renderer) return false;
    Flush();
    SDL_SetRenderTarget(renderer, nullptr);
    if (target) SDL_DestroyTexture(target);
    target = nullptr;
    if (shown) SDL_DestroyTexture(shown);
    // The software picture's bytes are R, G, B and one unused, in that order in memory. SDL's own
    // renderer copies a texture to the window one pixel at a time when their orders differ, so it
    // gets one in the window's order, filled by a loop the compiler makes wide.
    Uint32 format = SDL_BYTEORDER == SDL_BIG_ENDIAN ? SDL_PIXELFORMAT_RGBX8888 : SDL_PIXELFORMAT_XBGR8888;
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(SDL_RenderGetWindow(renderer));
    shownSwapsRedAndBlue = softwareRenderer && SDL_BYTEORDER == SDL_LIL_ENDIAN &&
                           (windowFormat == SDL_PIXELFORMAT_XRGB8888 || windowFormat == SDL_PIXELFORMAT_ARGB8888);
    if (shownSwapsRedAndBlue) format = windowFormat;
    shown = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!shown) return false;
    // SDL's software renderer smooths a stretch at several times the cost of the whole frame.
    SDL_SetTextureScaleMode(shown, softwareRenderer ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return true;
}

void GpuPresentSoftPicture(const uint8_t* pixels)
{
    if (!renderer || !shown) return;
    const int width = TargetWidth(), height = TargetHeight();
    if (!shownSwapsRedAndBlue) {
        SDL_UpdateTexture(shown, nullptr, pixels, width * 4);
    } else {
        void* locked = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(shown, nullptr, &locked, &pitch) != 0) return;
        for (int y = 0; y < height; ++y) {
            const uint8_t* from = pixels + size_t(y) * width * 4;
            uint8_t* to = static_cast<uint8_t*>(locked) + size_t(y) * pitch;
            for (int x = 0; x < width; ++x) {
                uint32_t pixel;
                std::memcpy(&pixel, from + x * 4, 4);
                pixel = 0xFF000000u | (pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF);
                std::memcpy(to + x * 4, &pixel, 4);
            }
        }
        SDL_UnlockTexture(shown);
    }
    ShowTexture(shown, width, height);
}

bool GpuReadShown(std::vector<uint8_t>& rgb, int& width, int& height)
{
    if (!renderer) return false;
    Flush();
    SDL_Texture* drawingOn = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_GetRendererOutputSize(renderer, &width, &height);
    rgb.resize(size_t(width) * height * 3);
    const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) == 0;
    SDL_SetRenderTarget(renderer, drawingOn);
    return read;
}

const char* GpuRendererName()
{
    return rendererName.c_str();
}

bool GpuReadPixel(int x, int y, uint8_t rgb[3])
{
    if (!renderer || x < 0 || y < 0 || x >= TargetWidth() || y >= TargetHeight()) return false;
    Flush();
    uint8_t rgba[4];
    SDL_Rect rect = {x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0) return false;
    rgb[0] = rgba[0];
    rgb[1] = rgba[1];
    rgb[2] = rgba[2];
    return true;
}
