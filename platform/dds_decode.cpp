// DDS pictures: uncompressed 24/32-bit with channel masks, and DXT1/3/5 blocks.
#include <squish.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/image_decode.h"

namespace {

// PeekDds reads the header out of the head bytes alone, so the whole 128-byte header must fit in
// them, as the assertion checks.
constexpr size_t DDS_DATA_OFFSET = 128;   // magic + 124-byte header
static_assert(DDS_DATA_OFFSET <= IMAGE_HEAD_BYTES, "a peek must see the whole header");
constexpr uint32_t DDSD_PITCH = 0x8;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;

// Little-endian, whatever the host's byte order; the caller must have four bytes at `p`.
uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The first character goes in the low byte, so FourCC('D','X','T','1') equals ReadU32 over the
// bytes "DXT1" at header + 84.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}

// One channel out of a packed pixel, scaled to 0..255 whatever the mask's width.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t top = 0;

    // `shift` is the mask's lowest set bit and `top` the largest raw value it holds: mask 0x7C00
    // gives shift 10 and top 31.
    explicit Channel(uint32_t m) : mask(m)
    {
        if (mask == 0) return;
        shift = std::countr_zero(mask);
        top = mask >> shift;
    }
    uint8_t Extract(uint32_t pixel, uint8_t absent) const
    {
        // A channel without a mask reads as `absent`: 0 for colour, 255 for alpha, so a picture
        // without alpha comes out opaque.
        if (mask == 0) return absent;
        uint64_t value = (pixel & mask) >> shift;
        // Rounded scaling, in 64 bits so that a 32-bit mask cannot overflow: with top 31, raw 16
        // gives (4080 + 15) / 31 = 132, and an 8-bit channel keeps its value.
        return static_cast<uint8_t>((value * 255 + top / 2) / top);
    }
};

// Everything a DDS file must hold to be read, checked before any pixel is.
struct DdsLayout {
    int width = 0, height = 0;
    const uint8_t* pixels = nullptr;   // past the header
    ImageKind kind = IMAGE_KIND_DDS_MASKED;
    bool blocks = false;
    // Blocks.
    int squishFlags = 0;
    size_t blockBytes = 0;
    // Uncompressed, by channel masks.
    size_t bytesPerPixel = 0, pitch = 0;
    uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
};

bool MaskedLayout(const uint8_t* header, size_t dataSize, DdsLayout& layout)
{
    uint32_t flags = ReadU32(header + 8);
    uint32_t pitchField = ReadU32(header + 20);
    uint32_t pfFlags = ReadU32(header + 80);
    uint32_t bitCount = ReadU32(header + 88);
    if (bitCount != 24 && bitCount != 32) return false;
    uint32_t rMask = ReadU32(header + 92), gMask = ReadU32(header + 96);
    uint32_t bMask = ReadU32(header + 100), aMask = ReadU32(header + 104);
    // No colour masks at all means the usual layout: blue in the first byte, red in the third, as
    // DecodeMasked assembles pixels little-endian.
    if (rMask == 0 && gMask == 0 && bMask == 0) {
        rMask = 0xFF0000;
        gMask = 0xFF00;
        bMask = 0xFF;
    }
    // Alpha counts only when the format flags claim it and a pixel has a fourth byte.
    if (!(pfFlags & DDPF_ALPHAPIXELS) || bitCount == 24) aMask = 0;

    const size_t bytesPerPixel = bitCount / 8;
    const size_t rowBytes = size_t(layout.width) * bytesPerPixel;
    size_t pitch = rowBytes;
    // The stored pitch is taken only when flagged and between rowBytes and rowBytes + 16;
    // otherwise rows are packed: width 3 at 24 bits gives rowBytes 9, so 12 is taken and 40 is
    // not.
    if ((flags & DDSD_PITCH) && pitchField >= rowBytes && pitchField <= rowBytes + 16) pitch = pitchField;
    // The last row needs only its own bytes, not a full pitch: width 3, height 2, pitch 12 needs
    // 12 + 9 = 21; height is at least 1 here, so height - 1 cannot wrap.
    if (pitch * size_t(layout.height - 1) + rowBytes > dataSize) return false;
    layout.bytesPerPixel = bytesPerPixel;
    layout.pitch = pitch;
    layout.rMask = rMask;
    layout.gMask = gMask;
    layout.bMask = bMask;
    layout.aMask = aMask;
    return true;
}

bool BlockLayout(uint32_t fourCC, size_t dataSize, DdsLayout& layout)
{
    switch (fourCC) {
    case FourCC('D', 'X', 'T', '1'):
        layout.squishFlags = squish::kDxt1;
        layout.blockBytes = 8;
        layout.kind = IMAGE_KIND_DDS_DXT1;
        break;
    case FourCC('D', 'X', 'T', '3'):
        layout.squishFlags = squish::kDxt3;
        layout.blockBytes = 16;
        layout.kind = IMAGE_KIND_DDS_DXT3;
        break;
    case FourCC('D', 'X', 'T', '5'):
        layout.squishFlags = squish::kDxt5;
        layout.blockBytes = 16;
        layout.kind = IMAGE_KIND_DDS_DXT5;
        break;
    default: return false;
    }
    // Partial blocks count whole: width 5 and height 3 give 2 × 1 = 2 blocks.
    size_t blocks = size_t((layout.width + 3) / 4) * size_t((layout.height + 3) / 4);
    if (blocks * layout.blockBytes > dataSize) return false;
    layout.blocks = true;
    return true;
}

bool ReadLayout(const uint8_t* data, size_t size, DdsLayout& layout)
{
    if (size < DDS_DATA_OFFSET || std::memcmp(data, "DDS ", 4) != 0) return false;
    const uint8_t* header = data;
    if (ReadU32(header + 4) != 124) return false;
    uint32_t height = ReadU32(header + 12);
    uint32_t width = ReadU32(header + 16);
    // Every later size product rests on these bounds; width × height is taken in 64 bits so the
    // check itself cannot overflow.
    if (width == 0 || height == 0 || width > IMAGE_MAX_SIDE || height > IMAGE_MAX_SIDE) return false;
    if (int64_t(width) * height > IMAGE_MAX_PIXELS) return false;
    layout.width = int(width);
    layout.height = int(height);
    layout.pixels = data + DDS_DATA_OFFSET;
    // Cannot wrap, as size was checked against the offset above.
    const size_t pixelBytes = size - DDS_DATA_OFFSET;
    uint32_t pfFlags = ReadU32(header + 80);
    // A file flagged both ways is read as blocks.
    if (pfFlags & DDPF_FOURCC) return BlockLayout(ReadU32(header + 84), pixelBytes, layout);
    if (pfFlags & DDPF_RGB) return MaskedLayout(header, pixelBytes, layout);
    return false;
}

void DecodeMasked(const DdsLayout& layout, uint8_t* rgba)
{
    const Channel r(layout.rMask), g(layout.gMask), b(layout.bMask), a(layout.aMask);
    for (int y = 0; y < layout.height; ++y) {
        // Source rows step by the pitch, while the output is packed RGBA, width × 4 bytes a row.
        const uint8_t* src = layout.pixels + layout.pitch * y;
        uint8_t* dst = rgba + size_t(y) * layout.width * 4;
        for (int x = 0; x < layout.width; ++x, src += layout.bytesPerPixel, dst += 4) {
            uint32_t pixel = src[0] | uint32_t(src[1]) << 8 | uint32_t(src[2]) << 16;
            if (layout.bytesPerPixel == 4) pixel |= uint32_t(src[3]) << 24;
            dst[0] = r.Extract(pixel, 0);
            dst[1] = g.Extract(pixel, 0);
            dst[2] = b.Extract(pixel, 0);
            dst[3] = a.Extract(pixel, 255);
        }
    }
}

void DecodeBlocks(const DdsLayout& layout, uint8_t* rgba)
{
    const int width = layout.width, height = layout.height;
    // Block by block on this thread: the library's whole-image call hands the blocks to OpenMP
    // workers that then busy-wait long after the few small sheets we load are done.
    const uint8_t* block = layout.pixels;
    // Blocks are stored row by row; an edge block is decompressed whole, but only its rows and
    // columns inside the picture are copied: at width 5 the second block in a row gives one
    // column.
    for (int by = 0; by < height; by += 4) {
        for (int bx = 0; bx < width; bx += 4, block += layout.blockBytes) {
            uint8_t texels[16 * 4];
            squish::Decompress(texels, block, layout.squishFlags);
            const int rows = std::min(4, height - by), columns = std::min(4, width - bx);
            for (int row = 0; row < rows; ++row)
                std::memcpy(&rgba[(size_t(by + row) * width + bx) * 4], &texels[row * 16], size_t(columns) * 4);
        }
    }
}

}  // namespace

// `fileSize` is the whole file's size while `head` holds only its first bytes; only header fields
// are read, so the size checks still judge the full file.
bool PeekDds(const uint8_t* head, size_t fileSize, int& width, int& height, ImageKind* kind)
{
    DdsLayout layout;
    if (!ReadLayout(head, fileSize, layout)) return false;
    width = layout.width;
    height = layout.height;
    if (kind) *kind = layout.kind;
    return true;
}

bool DecodeDds(const uint8_t* data, size_t size, DecodedImage& image)
{
    DdsLayout layout;
    // On a bad file `image` is left as it was and false returned.
    if (!ReadLayout(data, size, layout)) return false;
    image.width = layout.width;
    image.height = layout.height;
    image.kind = layout.kind;
    image.rgba.resize(size_t(layout.width) * layout.height * 4);
    if (layout.blocks)
        DecodeBlocks(layout, image.rgba.data());
    else
        DecodeMasked(layout, image.rgba.data());
    return true;
}
