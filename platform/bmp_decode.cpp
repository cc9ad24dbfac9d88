// BMP pictures: the uncompressed 24-bit ones (all the game's) through our own reader, straight
// into the picture's memory; the rest through SDL's reader, after our own look at the header so a
// corrupt size never makes it allocate a huge surface.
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

uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(ReadS32(p));
}

int ReadU16(const uint8_t* p)
{
    return p[0] | p[1] << 8;
}

// An uncompressed 24-bit BMP with a whole header, checked down to its last row being there.
struct Bmp24 {
    int width = 0, height = 0;
    bool topDown = false;
    size_t pixelsAt = 0, pitch = 0;
};

bool ReadBmp24(const uint8_t* data, size_t size, Bmp24& bmp)
{
    if (!HeaderLooksSane(data, size)) return false;
    const uint32_t infoSize = ReadU32(data + 14);
    int64_t width, height;
    if (infoSize == 12) {
        width = ReadU16(data + 18);
        height = ReadU16(data + 20);
        if (ReadU16(data + 24) != 24) return false;
    } else {
        // 64 is OS/2's own header, which reads its fields otherwise.
        if (infoSize < 40 || infoSize == 64 || 14 + uint64_t(infoSize) > size) return false;
        width = ReadS32(data + 18);
        height = ReadS32(data + 22);
        if (ReadU16(data + 28) != 24 || ReadU32(data + 30) != 0) return false;   // 24 bits, no compression
    }
    bmp.topDown = height < 0;
    bmp.width = int(width);
    bmp.height = int(std::llabs(height));
    bmp.pitch = (size_t(bmp.width) * 3 + 3) & ~size_t(3);   // rows are padded to four bytes
    bmp.pixelsAt = ReadU32(data + 10);
    return bmp.pixelsAt <= size && (size - bmp.pixelsAt) / bmp.pitch >= size_t(bmp.height);
}

void DecodeBmp24(const uint8_t* data, const Bmp24& bmp, uint8_t* rgba)
{
    for (int row = 0; row < bmp.height; ++row) {
        const uint8_t* src = data + bmp.pixelsAt + size_t(row) * bmp.pitch;
        const int y = bmp.topDown ? row : bmp.height - 1 - row;
        uint8_t* dst = rgba + size_t(y) * bmp.width * 4;
        for (int x = 0; x < bmp.width; ++x, src += 3, dst += 4) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = 255;
        }
    }
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage& image)
{
    Bmp24 bmp;
    if (ReadBmp24(data, size, bmp)) {
        image.width = bmp.width;
        image.height = bmp.height;
        image.kind = IMAGE_KIND_BMP24;
        image.rgba.resize(size_t(bmp.width) * bmp.height * 4);
        DecodeBmp24(data, bmp, image.rgba.data());
        return true;
    }
    return DecodeBmpWithSdl(data, size, image);
}

bool DecodeBmpWithSdl(const uint8_t* data, size_t size, DecodedImage& image)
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
    image.kind = IMAGE_KIND_BMP_OTHER;
    image.rgba.resize(size_t(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + size_t(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch, size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return true;
}

// The header readers touch no byte past IMAGE_HEAD_BYTES and measure the pixels against the
// size alone, so the whole file's size stands for the bytes after the head.
bool PeekImage(const uint8_t* head, size_t fileSize, int& width, int& height, ImageKind* kind)
{
    if (fileSize >= 4 && std::memcmp(head, "DDS ", 4) == 0) return PeekDds(head, fileSize, width, height, kind);
    Bmp24 bmp;
    if (!ReadBmp24(head, fileSize, bmp)) return false;
    width = bmp.width;
    height = bmp.height;
    if (kind) *kind = IMAGE_KIND_BMP24;
    return true;
}

const char* ImageKindName(ImageKind kind)
{
    switch (kind) {
    case IMAGE_KIND_BMP24: return "24-bit BMP";
    case IMAGE_KIND_BMP_OTHER: return "BMP of another format";
    case IMAGE_KIND_DDS_MASKED: return "uncompressed DDS";
    case IMAGE_KIND_DDS_DXT1: return "DXT1 DDS";
    case IMAGE_KIND_DDS_DXT3: return "DXT3 DDS";
    case IMAGE_KIND_DDS_DXT5: return "DXT5 DDS";
    }
    return "picture";
}

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& image)
{
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) return DecodeDds(data, size, image);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, image);
    return false;
}
