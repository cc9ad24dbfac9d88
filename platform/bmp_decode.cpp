// BMP pictures through SDL's reader, after our own look at the header so a corrupt size never
// makes it allocate a huge surface.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/image_decode.h"

namespace {

int32_t ReadS32(const uint8_t* p)
{
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}

bool HeaderLooksSane(const uint8_t* data, size_t size)
{
    if (size < 26 || data[0] != 'B' || data[1] != 'M') return false;
    int32_t infoSize = ReadS32(data + 14);
    int64_t width, height;
    if (infoSize == 12) {   // the old core header has 16-bit sides
        width = data[18] | data[19] << 8;
        height = data[20] | data[21] << 8;
    } else {
        if (infoSize < 40 || size < 26 + 4) return false;
        width = ReadS32(data + 18);
        height = ReadS32(data + 22);
    }
    height = std::llabs(height);
    if (width <= 0 || height <= 0 || width > IMAGE_MAX_SIDE || height > IMAGE_MAX_SIDE) return false;
    return width * height <= IMAGE_MAX_PIXELS;
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage& image)
{
    if (!HeaderLooksSane(data, size)) return false;
    if (size > 0x7FFFFFFF) return false;
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!stream) return false;
    SDL_Surface* loaded = SDL_LoadBMP_RW(stream, 1);
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(size_t(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + size_t(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch, size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return true;
}

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& image)
{
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) return DecodeDds(data, size, image);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, image);
    return false;
}
