#include "tools/mkdata/picture_files.h"

#include <algorithm>

#include "tools/mkdata/byte_writer.h"

namespace {

enum : uint32_t {
    DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PITCH = 0x8, DDSD_PIXELFORMAT = 0x1000,
    DDSD_LINEARSIZE = 0x80000, DDPF_ALPHAPIXELS = 0x1, DDPF_FOURCC = 0x4, DDPF_RGB = 0x40,
    DDSCAPS_TEXTURE = 0x1000,
};

void PutDdsHeader(std::vector<uint8_t>& out, const Raster& raster, bool dxt1) {
    PutTag(out, "DDS ");
    Put32(out, 124);
    uint32_t flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    flags |= dxt1 ? DDSD_LINEARSIZE : DDSD_PITCH;
    Put32(out, flags);
    Put32(out, uint32_t(raster.height));
    Put32(out, uint32_t(raster.width));
    uint32_t blocks = uint32_t((raster.width + 3) / 4) * uint32_t((raster.height + 3) / 4);
    Put32(out, dxt1 ? blocks * 8 : uint32_t(raster.width) * 4);
    Put32(out, 0);   // depth
    Put32(out, 0);   // mipmaps
    for (int i = 0; i < 11; i++) Put32(out, 0);
    Put32(out, 32);  // pixel format size
    if (dxt1) {
        Put32(out, DDPF_FOURCC);
        PutTag(out, "DXT1");
        for (int i = 0; i < 5; i++) Put32(out, 0);
    } else {
        Put32(out, DDPF_RGB | DDPF_ALPHAPIXELS);
        Put32(out, 0);
        Put32(out, 32);
        Put32(out, 0x00FF0000);
        Put32(out, 0x0000FF00);
        Put32(out, 0x000000FF);
        Put32(out, 0xFF000000);
    }
    Put32(out, DDSCAPS_TEXTURE);
    for (int i = 0; i < 4; i++) Put32(out, 0);
}

uint16_t To565(Rgb c) { return uint16_t(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)); }

Rgb From565(uint16_t v) {
    int r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    return {uint8_t((r << 3) | (r >> 2)), uint8_t((g << 2) | (g >> 4)), uint8_t((b << 3) | (b >> 2))};
}

int Distance(Rgb a, Rgb b) {
    int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

bool IsMagenta(Rgb c) { return c.r == 255 && c.g == 0 && c.b == 255; }

void EncodeBlock(const Rgb (&block)[16], std::vector<uint8_t>& out) {
    bool hasMagenta = false;
    for (const Rgb& c : block) hasMagenta = hasMagenta || IsMagenta(c);
    // The two ends: the farthest pair of the block, or magenta and the pixel farthest from it.
    Rgb endA = block[0], endB = block[0];
    int best = -1;
    for (int i = 0; i < 16; i++) {
        if (hasMagenta) {
            if (IsMagenta(block[i])) continue;
            int d = Distance(block[i], kMagenta);
            if (d > best) best = d, endA = kMagenta, endB = block[i];
            continue;
        }
        for (int j = i + 1; j < 16; j++) {
            int d = Distance(block[i], block[j]);
            if (d > best) best = d, endA = block[i], endB = block[j];
        }
    }
    uint16_t c0 = To565(endA), c1 = To565(endB);
    if (c0 < c1) std::swap(c0, c1);
    uint32_t indices = 0;
    if (c0 != c1) {
        Rgb p0 = From565(c0), p1 = From565(c1);
        Rgb palette[4] = {p0, p1,
                          {uint8_t((2 * p0.r + p1.r) / 3), uint8_t((2 * p0.g + p1.g) / 3), uint8_t((2 * p0.b + p1.b) / 3)},
                          {uint8_t((p0.r + 2 * p1.r) / 3), uint8_t((p0.g + 2 * p1.g) / 3), uint8_t((p0.b + 2 * p1.b) / 3)}};
        for (int i = 0; i < 16; i++) {
            int chosen = 0, chosenDistance = -1;
            for (int k = 0; k < 4; k++) {
                if (IsMagenta(palette[k]) != IsMagenta(block[i])) continue;
                int d = Distance(block[i], palette[k]);
                if (chosenDistance < 0 || d < chosenDistance) chosen = k, chosenDistance = d;
            }
            indices |= uint32_t(chosen) << (2 * i);
        }
    }
    Put16(out, c0);
    Put16(out, c1);
    Put32(out, indices);
}

}  // namespace

std::vector<uint8_t> EncodeBmp24(const Raster& raster) {
    int rowBytes = (raster.width * 3 + 3) / 4 * 4;
    uint32_t dataSize = uint32_t(rowBytes) * uint32_t(raster.height);
    std::vector<uint8_t> out;
    out.reserve(54 + dataSize);
    PutTag(out, "BM");
    Put32(out, 54 + dataSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, uint32_t(raster.width));
    Put32(out, uint32_t(raster.height));   // positive: rows bottom to top
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);   // no compression
    Put32(out, dataSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // Rows bottom to top, BGR, each padded to four bytes: written in place, one pass.
    size_t start = out.size();
    out.resize(start + dataSize, 0);
    for (int y = 0; y < raster.height; y++) {
        const uint8_t* source = &raster.pixels[size_t(raster.height - 1 - y) * raster.width * 3];
        uint8_t* target = out.data() + start + size_t(y) * rowBytes;
        for (int x = 0; x < raster.width; x++, source += 3, target += 3) {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
        }
    }
    return out;
}

std::vector<uint8_t> EncodeDdsUncompressed(const Raster& raster) {
    std::vector<uint8_t> out;
    PutDdsHeader(out, raster, false);
    size_t start = out.size(), pixelCount = size_t(raster.width) * raster.height;
    out.resize(start + pixelCount * 4);
    const uint8_t* source = raster.pixels.data();
    uint8_t* target = out.data() + start;
    for (size_t i = 0; i < pixelCount; i++, source += 3, target += 4) {
        target[0] = source[2];
        target[1] = source[1];
        target[2] = source[0];
        target[3] = 255;
    }
    return out;
}

std::vector<uint8_t> EncodeDdsDxt1(const Raster& raster) {
    std::vector<uint8_t> out;
    PutDdsHeader(out, raster, true);
    for (int by = 0; by < raster.height; by += 4)
        for (int bx = 0; bx < raster.width; bx += 4) {
            Rgb block[16];
            for (int i = 0; i < 16; i++) {
                int x = std::min(bx + i % 4, raster.width - 1), y = std::min(by + i / 4, raster.height - 1);
                block[i] = PixelAt(raster, x, y);
            }
            EncodeBlock(block, out);
        }
    return out;
}
