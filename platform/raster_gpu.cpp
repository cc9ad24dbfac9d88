// Drawing in a real window through SDL's renderer. Consecutive draws with the same sheet and
// blend mode go out as one batch of triangles, so thousands of sprites cost a few calls.
// Where the renderer allows it, sheets are kept with premultiplied colour and every blend
// (none, alpha, additive) is the one equation  out = src' + dst * (1 - a'),  with
//   src' = texel * texel alpha * tint * amount / 255^3
//   a'   = texel alpha * amount / 255 for none and alpha, 0 for additive,
// so a sheet drawn with changing blends still goes out as one batch.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/gpu_target.h"
#include "platform/kit.h"

namespace {

SDL_Renderer* renderer = nullptr;
SDL_Texture* target = nullptr;
int targetWidth = 0, targetHeight = 0;

std::vector<SDL_Vertex> vertices;
std::vector<int> indices;
SDL_Texture* batchTexture = nullptr;
SDL_BlendMode batchMode = SDL_BLENDMODE_BLEND;
bool premultiplied = false;   // sheets hold premultiplied colour, drawn with PremultipliedMode()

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

void AddQuad(const SDL_FPoint position[4], const SDL_FPoint uv[4], SDL_Color color)
{
    const int first = int(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({position[i], color, uv[i]});
    for (int i : {0, 1, 2, 2, 1, 3}) indices.push_back(first + i);
}

// Without the picture's transparency the texel is copied as it is stored (premultiplied,
// it differs only where a texel is partly transparent; the game always draws with it).
SDL_BlendMode ModeFor(const DrawStyle& style)
{
    if (style.mode == BLEND_NONE && style.opaque) return SDL_BLENDMODE_NONE;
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

}  // namespace

bool GpuCreate(SDL_Window* window, int width, int height)
{
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                   SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) return false;
    premultiplied = RendererTakesPremultiplied();
    if (!GpuResize(width, height)) {
        GpuDestroy();
        return false;
    }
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
    targetWidth = width;
    targetHeight = height;
    SDL_SetRenderTarget(renderer, target);
    GpuClear();
    return true;
}

void GpuDestroy()
{
    premultiplied = false;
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
}

bool GpuActive()
{
    return renderer != nullptr;
}

void GpuUploadSheet(Sheet& sheet)
{
    if (!renderer) return;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             sheet.width, sheet.height);
    if (!texture) return;   // too large for this renderer: the picture draws nothing
    if (premultiplied) {
        std::vector<uint8_t> stored(sheet.rgba);
        for (size_t i = 0; i < stored.size(); i += 4)
            for (size_t c = 0; c < 3; ++c) stored[i + c] = uint8_t((stored[i + c] * stored[i + 3] + 127) / 255);
        SDL_UpdateTexture(texture, nullptr, stored.data(), sheet.width * 4);
    } else {
        SDL_UpdateTexture(texture, nullptr, sheet.rgba.data(), sheet.width * 4);
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    sheet.texture = texture;
}

void GpuDestroyTexture(SDL_Texture* texture)
{
    if (!texture || !renderer) return;
    if (texture == batchTexture) Flush();
    SDL_DestroyTexture(texture);
}

void GpuClear()
{
    if (!renderer) return;
    Flush();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
}

void GpuDrawPicture(const Picture& picture, const Placement& at, const DrawStyle& style)
{
    const Sheet& sheet = *picture.sheet;
    if (!renderer || !sheet.texture) return;
    // Only the part of the picture that lies on its sheet is drawn; the rest is transparent.
    const double u0 = std::max(0, -picture.x), v0 = std::max(0, -picture.y);
    const double u1 = std::min(picture.width, sheet.width - picture.x);
    const double v1 = std::min(picture.height, sheet.height - picture.y);
    if (u1 <= u0 || v1 <= v0) return;
    if (at.rotated && !(std::fabs(at.scale) >= 1e-6 && std::fabs(at.scale) <= 1e6 && std::isfinite(at.angle)))
        return;

    const double c = std::cos(at.angle), s = std::sin(at.angle);
    const double halfW = picture.width / 2.0, halfH = picture.height / 2.0;
    SDL_FPoint position[4], uv[4];
    for (int corner = 0; corner < 4; ++corner) {
        const double u = (corner & 1) ? u1 : u0, v = (corner & 2) ? v1 : v0;
        uv[corner] = {float((picture.x + u) / sheet.width), float((picture.y + v) / sheet.height)};
        if (!at.rotated) {
            position[corner] = {float(at.x + u), float(at.y + v)};
            continue;
        }
        const double lx = (at.mirror ? halfW - u : u - halfW) * at.scale, ly = (v - halfH) * at.scale;
        position[corner] = {float(at.cx + lx * c - ly * s), float(at.cy + lx * s + ly * c)};
    }
    Begin(sheet.texture, ModeFor(style));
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

void GpuPresent()
{
    if (!renderer) return;
    Flush();
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    // The picture keeps its aspect: as large as fits, centred, black bars around it.
    SDL_Rect dst;
    if (int64_t(outW) * targetHeight <= int64_t(outH) * targetWidth) {
        dst.w = outW;
        dst.h = int(int64_t(outW) * targetHeight / targetWidth);
    } else {
        dst.h = outH;
        dst.w = int(int64_t(outH) * targetWidth / targetHeight);
    }
    dst.x = (outW - dst.w) / 2;
    dst.y = (outH - dst.h) / 2;
    SDL_RenderCopy(renderer, target, nullptr, &dst);
    SDL_RenderPresent(renderer);
    SDL_SetRenderTarget(renderer, target);
}

bool GpuReadPixel(int x, int y, uint8_t rgb[3])
{
    if (!renderer || x < 0 || y < 0 || x >= targetWidth || y >= targetHeight) return false;
    Flush();
    uint8_t rgba[4];
    SDL_Rect rect = {x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0) return false;
    rgb[0] = rgba[0];
    rgb[1] = rgba[1];
    rgb[2] = rgba[2];
    return true;
}
