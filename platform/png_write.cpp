/*
 * Builds a PNG file in memory from 8-bit RGB pixels without any compression library. Each row gets
 * filter byte 0, and the rows are wrapped in stored, uncompressed deflate blocks inside a zlib
 * stream. Each chunk is written with its length, its type, its body and a CRC-32.
 */
#include "platform/png_write.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting before and after lets the result of an earlier call be passed back in to continue
    // over more bytes; the default of 0 starts afresh.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(const std::vector<uint8_t>& data)
{
    // a starts at 1 and b sums the running a, both modulo 65521; b ends up in the high half.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body)
{
    PutU32(out, uint32_t(body.size()));
    // The CRC covers the type and the body but not the length, so it starts after the length is
    // written.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    PutU32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::vector<uint8_t> EncodePngRgb(int width, int height, const uint8_t* rgb)
{
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32(header, uint32_t(width));
    PutU32(header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});   // 8 bits, RGB, deflate, no filter, no interlace
    PutChunk(out, "IHDR", header);

    // Every row starts with filter type 0.
    const size_t rowBytes = size_t(width) * 3;
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        // rgb must hold height rows of width * 3 bytes each, packed with no padding.
        raw.insert(raw.end(), rgb + y * rowBytes, rgb + (y + 1) * rowBytes);
    }
    // The first byte is deflate with a 32K window, and the pair makes a multiple of 31 as zlib
    // requires.
    std::vector<uint8_t> zlib = {0x78, 0x01};
    size_t offset = 0;
    // A do-while writes one block even when raw is empty, so the stream always has a final block.
    do {
        // A stored block holds at most 65535 bytes. For example, 320x200 gives 200 rows of 961
        // bytes, 192200 in all, so the blocks are 65535, 65535 and 61130 bytes.
        const size_t length = std::min<size_t>(65535, raw.size() - offset);
        const bool last = offset + length == raw.size();
        // The first byte of each block is the final flag with block type 0 (stored). The length
        // then follows low byte first, and after it the length's complement.
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(uint8_t(length));
        zlib.push_back(uint8_t(length >> 8));
        zlib.push_back(uint8_t(~length));
        zlib.push_back(uint8_t(~length >> 8));
        zlib.insert(zlib.end(), raw.begin() + offset, raw.begin() + offset + length);
        offset += length;
    } while (offset < raw.size());
    PutU32(zlib, Adler32(raw));
    PutChunk(out, "IDAT", zlib);
    PutChunk(out, "IEND", {});
    return out;
}
