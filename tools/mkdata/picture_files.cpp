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

bool SameColour(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The pair of `block`'s pixels that lie farthest apart among those `counted` (the first such pair,
// so the choice never depends on anything but the pixels); a lone pixel pairs with itself.
void FarthestPair(const Rgb (&block)[16], const bool (&counted)[16], Rgb* endA, Rgb* endB) {
    int best = -1;
    for (int i = 0; i < 16; i++) {
        if (!counted[i]) continue;
        if (best < 0) best = 0, *endA = *endB = block[i];
        for (int j = i + 1; j < 16; j++) {
            if (!counted[j]) continue;
            int d = Distance(block[i], block[j]);
            if (d > best) best = d, *endA = block[i], *endB = block[j];
        }
    }
}

// The palette entry nearest `colour` among the first `count`, skipping magenta entries for a
// colour that is not magenta and the others for one that is.
uint32_t Nearest(const Rgb* palette, int count, Rgb colour) {
    int chosen = 0, chosenDistance = -1;
    for (int k = 0; k < count; k++) {
        if (IsMagenta(palette[k]) != IsMagenta(colour)) continue;
        int d = Distance(colour, palette[k]);
        if (chosenDistance < 0 || d < chosenDistance) chosen = k, chosenDistance = d;
    }
    return uint32_t(chosen);
}

// A block's two end colours and its sixteen 2-bit indices.
struct BlockCode {
    uint16_t c0 = 0, c1 = 0;
    uint32_t indices = 0;
};

// The palette a block code decodes with; in three-colour mode (c0 not above c1) the fourth entry
// is the transparent texel, given here as magenta, which is what it stands for.
void PaletteOf(const BlockCode& code, Rgb (&palette)[4]) {
    Rgb p0 = From565(code.c0), p1 = From565(code.c1);
    palette[0] = p0;
    palette[1] = p1;
    if (code.c0 > code.c1) {
        palette[2] = {uint8_t((2 * p0.r + p1.r) / 3), uint8_t((2 * p0.g + p1.g) / 3), uint8_t((2 * p0.b + p1.b) / 3)};
        palette[3] = {uint8_t((p0.r + 2 * p1.r) / 3), uint8_t((p0.g + 2 * p1.g) / 3), uint8_t((p0.b + 2 * p1.b) / 3)};
    } else {
        palette[2] = {uint8_t((p0.r + p1.r) / 2), uint8_t((p0.g + p1.g) / 2), uint8_t((p0.b + p1.b) / 2)};
        palette[3] = kMagenta;
    }
}

// The code fitted to all of a block's pixels.
BlockCode FitBlock(const Rgb (&block)[16]) {
    bool hasMagenta = false, severalColours = false;
    bool colour[16];   // not magenta
    const Rgb* firstColour = nullptr;
    for (int i = 0; i < 16; i++) {
        colour[i] = !IsMagenta(block[i]);
        hasMagenta = hasMagenta || !colour[i];
        if (!colour[i]) continue;
        if (firstColour == nullptr) firstColour = &block[i];
        else severalColours = severalColours || !SameColour(*firstColour, block[i]);
    }
    BlockCode code;
    Rgb palette[4];
    if (hasMagenta && severalColours) {
        // Magenta beside two colours or more: on one colour line with magenta the colours would
        // turn purple. Three-colour mode keeps the line to the colours and gives magenta the
        // transparent texel, which the game loads just as it loads magenta once keyed out.
        Rgb endA{}, endB{};
        FarthestPair(block, colour, &endA, &endB);
        code.c0 = To565(endA), code.c1 = To565(endB);
        if (code.c0 > code.c1) std::swap(code.c0, code.c1);
        PaletteOf(code, palette);
        for (int i = 0; i < 16; i++)
            code.indices |= (IsMagenta(block[i]) ? 3 : Nearest(palette, 3, block[i])) << (2 * i);
        return code;
    }
    // The two ends: the farthest pair of the block, or magenta and its one colour.
    Rgb endA = kMagenta, endB = kMagenta;
    if (!hasMagenta) FarthestPair(block, colour, &endA, &endB);
    else if (firstColour != nullptr) endB = *firstColour;
    code.c0 = To565(endA), code.c1 = To565(endB);
    if (code.c0 < code.c1) std::swap(code.c0, code.c1);
    if (code.c0 == code.c1) return code;   // one colour: every index 0
    PaletteOf(code, palette);
    for (int i = 0; i < 16; i++) code.indices |= Nearest(palette, 4, block[i]) << (2 * i);
    return code;
}

// Whether every pixel of `which` decodes to its own colour, as near as 5:6:5 comes.
bool KeepsColours(const BlockCode& code, const Rgb (&block)[16], const bool (&which)[16]) {
    Rgb palette[4];
    PaletteOf(code, palette);
    for (int i = 0; i < 16; i++) {
        Rgb decoded = palette[code.indices >> (2 * i) & 3];
        if (which[i] && !SameColour(decoded, IsMagenta(block[i]) ? kMagenta : From565(To565(block[i])))) return false;
    }
    return true;
}

// Among the codes whose ends are two of the colours painted in `shown` pixels, in either mode, the
// one that keeps every `edge` pixel its own colour and strays least from the other shown pixels;
// `code` stays as it was when none keeps the edge.
void FitAroundEdge(const Rgb (&block)[16], const bool (&shown)[16], const bool (&edge)[16], BlockCode* code) {
    Rgb colours[16];
    int count = 0;
    for (int i = 0; i < 16; i++)
        if (shown[i] && std::none_of(colours, colours + count, [&](Rgb c) { return SameColour(c, block[i]); }))
            colours[count++] = block[i];
    int bestCost = -1;
    for (int a = 0; a < count; a++)
        for (int b = a; b < count; b++)
            for (bool fourColours : {true, false}) {
                BlockCode trial;
                trial.c0 = To565(colours[a]), trial.c1 = To565(colours[b]);
                if (fourColours == (trial.c0 < trial.c1)) std::swap(trial.c0, trial.c1);
                if (fourColours && trial.c0 == trial.c1) continue;   // one colour has only the three-colour mode
                Rgb palette[4];
                PaletteOf(trial, palette);
                int cost = 0;
                for (int i = 0; i < 16 && cost >= 0; i++) {
                    uint32_t k = Nearest(palette, 4, block[i]);
                    trial.indices |= k << (2 * i);
                    if (!shown[i]) continue;
                    Rgb own = IsMagenta(block[i]) ? kMagenta : From565(To565(block[i]));
                    if (IsMagenta(palette[k]) != IsMagenta(own) || (edge[i] && !SameColour(palette[k], own))) cost = -1;
                    else cost += Distance(palette[k], own);
                }
                if (cost >= 0 && (bestCost < 0 || cost < bestCost)) bestCost = cost, *code = trial;
            }
}

// One block, fitted to all its pixels as painted, so the sheet still looks as painted around its
// cells. Where that fit loses the colour of a pixel on the edge of a cell the game draws, as where
// a word comes up to a plate's frame and the block holds more colours than DXT1 keeps, the block is
// fitted around that edge instead: a cell's outline stays whole, and the pixels inside it give way.
void EncodeBlock(const Rgb (&block)[16], const bool (&shown)[16], const bool (&edge)[16], std::vector<uint8_t>& out) {
    BlockCode code = FitBlock(block);
    if (!KeepsColours(code, block, edge)) FitAroundEdge(block, shown, edge, &code);
    Put16(out, code.c0);
    Put16(out, code.c1);
    Put32(out, code.indices);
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

std::vector<uint8_t> EncodeDdsDxt1(const Raster& raster, const std::vector<PixelBox>& shown) {
    // Each pixel: drawn by the game at all, and on the outermost ring of a cell it draws.
    std::vector<bool> drawn(size_t(raster.width) * raster.height, false), onEdge(drawn.size(), false);
    for (const PixelBox& box : shown)
        for (int y = std::max(box.y, 0); y < std::min(box.y + box.h, raster.height); y++)
            for (int x = std::max(box.x, 0); x < std::min(box.x + box.w, raster.width); x++) {
                drawn[size_t(y) * raster.width + x] = true;
                if (x == box.x || y == box.y || x == box.x + box.w - 1 || y == box.y + box.h - 1)
                    onEdge[size_t(y) * raster.width + x] = true;
            }
    std::vector<uint8_t> out;
    PutDdsHeader(out, raster, true);
    for (int by = 0; by < raster.height; by += 4)
        for (int bx = 0; bx < raster.width; bx += 4) {
            Rgb block[16];
            bool blockShown[16], blockEdge[16];
            for (int i = 0; i < 16; i++) {
                // Past the picture's edge a block repeats its last column and row.
                int x = std::min(bx + i % 4, raster.width - 1), y = std::min(by + i / 4, raster.height - 1);
                block[i] = PixelAt(raster, x, y);
                blockShown[i] = drawn[size_t(y) * raster.width + x];
                blockEdge[i] = onEdge[size_t(y) * raster.width + x];
            }
            EncodeBlock(block, blockShown, blockEdge, out);
        }
    return out;
}
