// The DDS pictures, read back with the game's own reader, show in every cell the game cuts from
// them what was painted there, edges included: DXT1 codes 4x4 blocks, a cell's edge often lies
// inside a block whose other pixels are the magenta between cells, and no colour of those may
// bleed into the cell. The transparent colour stays exactly where it was painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/picture_tables.h"
#include "mkdata_fixture.h"
#include "platform/image_decode.h"
#include "tools/mkdata/picture_art.h"
#include "tools/mkdata/picture_files.h"
#include "tools/mkdata/text.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsMagenta(Rgb c) { return c.r == 255 && c.g == 0 && c.b == 255; }

// As the game keeps a texel once loaded: magenta keyed out, so transparent is alpha 0.
bool LoadsTransparent(const uint8_t* texel) {
    return texel[3] == 0 || (texel[0] == 255 && texel[1] == 0 && texel[2] == 255);
}

// How far each channel of a decoded colour may stray from the colour it stands for: DXT1 keeps its
// end colours in 5:6:5 bits, up to 7, 3 and 7 off, and rounds what it mixes of them down, one more.
constexpr int kSlack[3] = {8, 4, 8};

// Whether `texel` is, within the rounding, `share`/`parts` of the way from `a` to `b`.
bool Near(const uint8_t* texel, Rgb a, Rgb b, int share, int parts) {
    const int from[3] = {a.r, a.g, a.b}, to[3] = {b.r, b.g, b.b};
    for (int c = 0; c < 3; c++)
        if (std::abs(texel[c] * parts - (from[c] * (parts - share) + to[c] * share)) > kSlack[c] * parts)
            return false;
    return true;
}

// Whether `texel` is a colour DXT1 can make of `colours`: one of them, or a third or half of the
// way between two.
bool MadeOf(const uint8_t* texel, const std::vector<Rgb>& colours) {
    for (Rgb a : colours)
        for (Rgb b : colours)
            if (Near(texel, a, b, 0, 1) || Near(texel, a, b, 1, 3) || Near(texel, a, b, 1, 2)) return true;
    return false;
}

struct Faults {
    int count = 0;
    std::string first;
    void Add(const std::string& where, int x, int y, Rgb painted, const uint8_t* texel, const char* what) {
        if (count++ > 0) return;
        std::ostringstream text;
        text << where << " (" << x << ", " << y << ") painted " << int(painted.r) << "," << int(painted.g) << ","
             << int(painted.b) << " decodes to " << int(texel[0]) << "," << int(texel[1]) << "," << int(texel[2])
             << " alpha " << int(texel[3]) << ": " << what;
        first = text.str();
    }
};

// Compares one cell of a decoded picture with what was painted, block by block. A part of a block
// the cell holds with at most two colours (magenta aside) decodes to each pixel's own colour within
// the rounding; a part with more, as a word on a plate has, to colours made of that part's own,
// except on the cell's edge, its outline on screen, where every pixel keeps its own colour.
void CheckCell(const Raster& painted, const DecodedImage& image, const PixelBox& cell, const std::string& where,
               Faults* faults) {
    const int right = std::min(cell.x + cell.w, painted.width), bottom = std::min(cell.y + cell.h, painted.height);
    for (int by = cell.y / 4 * 4; by < bottom; by += 4)
        for (int bx = cell.x / 4 * 4; bx < right; bx += 4) {
            const int x0 = std::max(bx, cell.x), x1 = std::min(bx + 4, right);
            const int y0 = std::max(by, cell.y), y1 = std::min(by + 4, bottom);
            std::vector<Rgb> colours;
            for (int y = y0; y < y1; y++)
                for (int x = x0; x < x1; x++) {
                    Rgb p = PixelAt(painted, x, y);
                    bool known = std::any_of(colours.begin(), colours.end(),
                                             [&](Rgb c) { return c.r == p.r && c.g == p.g && c.b == p.b; });
                    if (!IsMagenta(p) && !known) colours.push_back(p);
                }
            for (int y = y0; y < y1; y++)
                for (int x = x0; x < x1; x++) {
                    Rgb p = PixelAt(painted, x, y);
                    const uint8_t* texel = &image.rgba[(size_t(y) * image.width + x) * 4];
                    if (IsMagenta(p) != LoadsTransparent(texel)) {
                        faults->Add(where, x, y, p, texel, IsMagenta(p) ? "colour where transparent was painted"
                                                                        : "a hole in the painting");
                        continue;
                    }
                    if (IsMagenta(p)) continue;
                    const bool edge =
                        x == cell.x || y == cell.y || x == cell.x + cell.w - 1 || y == cell.y + cell.h - 1;
                    if (!(edge || colours.size() <= 2 ? Near(texel, p, p, 0, 1) : MadeOf(texel, colours)))
                        faults->Add(where, x, y, p, texel,
                                    edge ? "the cell's edge in another colour" : "a colour not painted there");
                }
        }
}

// Every cell the game's tables cut from the file at `path`; a file loaded whole is one cell.
std::vector<PixelBox> CellsOf(const std::string& path, int width, int height) {
    std::vector<PixelBox> cells;
    for (int32_t t = 0; t < pictureTableCount; t++)
        for (int32_t f = 0; f < pictureTables[t].count; f++) {
            const PictureFile& file = pictureTables[t].files[f];
            if (Lower(file.path) != Lower(path)) continue;
            if (file.cutCount == 0 && file.grid == nullptr) cells.push_back({0, 0, width, height});
            for (int c = 0; c < file.cutCount; c++) {
                const PictureCut& cut = file.cuts[c];
                for (int i = 0; i < cut.count; i++) cells.push_back({CutCellX(cut, i), CutCellY(cut, i), cut.w, cut.h});
            }
            for (int n = 0; n < file.gridCount && file.grid != nullptr; n++)
                cells.push_back({GridCellX(file, n), GridCellY(file, n), file.cellWidth, file.cellHeight});
        }
    return cells;
}

// The pictures are painted again here with the generator's own painters, whose words need its fonts.
struct MkdataDds : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_TRUE(OpenTextFonts()); }
    static void TearDownTestSuite() { CloseTextFonts(); }
};

TEST_F(MkdataDds, EveryCellDecodesToWhatWasPainted) {
    int compressedCells = 0;
    for (const PlannedPicture& picture : PlanPictures()) {
        const std::string path = Lower(picture.path);
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".dds") != 0) continue;
        std::vector<uint8_t> bytes = ReadBytes(StandInFolder() + "/" + picture.path);
        DecodedImage image;
        ASSERT_TRUE(DecodeDds(bytes.data(), bytes.size(), image)) << picture.path;
        Raster painted = PaintPicture(picture);
        ASSERT_EQ(image.width, painted.width) << picture.path;
        ASSERT_EQ(image.height, painted.height) << picture.path;
        std::vector<PixelBox> cells = CellsOf(picture.path, image.width, image.height);
        EXPECT_FALSE(cells.empty()) << picture.path;
        if (std::string(bytes.begin() + 84, bytes.begin() + 88) == "DXT1") compressedCells += int(cells.size());
        Faults faults;
        for (const PixelBox& cell : cells) CheckCell(painted, image, cell, picture.path, &faults);
        EXPECT_EQ(faults.count, 0) << faults.first;
    }
    EXPECT_GT(compressedCells, 0) << "no compressed picture was looked at";
}

// The encoder alone, on the cases the sheets meet: a plate starting one pixel into its blocks on
// the magenta between cells; a cell that paints magenta beside two colours in one block; a word
// whose letter and outline come up to the plate's frame, four colours in one block. DXT1's colours
// lie on one line, so no code keeps both the frame and the text with a dark between them: the
// frame keeps its own colour, and the word keeps its light and its dark, the stroke decoding to
// the text's colour or the frame's, its outline to its own or the plate's, within the rounding.
TEST_F(MkdataDds, BlocksKeepTheirCellsColours) {
    const Rgb fill = {25, 25, 35}, frame = {220, 200, 60}, text = {255, 240, 120}, outline = {16, 16, 24};
    struct Case {
        const char* name;
        int width, height;
        PixelBox cell;
        int plateRows;       // rows of the cell painted as a plate; the rest stays magenta
        bool wordAtFrame;    // a letter's stroke and its outline just inside the plate's left frame
    };
    const Case cases[] = {
        {"plate one pixel in", 12, 12, {1, 1, 10, 10}, 10, false},
        {"plate over transparent rows", 8, 8, {0, 0, 8, 8}, 3, false},
        {"word against the frame", 8, 8, {0, 0, 8, 8}, 8, true},
    };
    for (const Case& c : cases) {
        Raster raster = MakeRaster(c.width, c.height, kMagenta);
        FillRect(raster, c.cell.x, c.cell.y, c.cell.w, c.plateRows, fill);
        FrameRect(raster, c.cell.x, c.cell.y, c.cell.w, c.plateRows, frame);
        Plot(raster, c.cell.x + 1, c.cell.y + 1, text);
        if (c.wordAtFrame) {
            FillRect(raster, c.cell.x + 1, c.cell.y + 1, 1, c.plateRows - 2, text);
            FillRect(raster, c.cell.x + 2, c.cell.y + 1, 1, c.plateRows - 2, outline);
        }
        std::vector<uint8_t> bytes = EncodeDdsDxt1(raster, {c.cell});
        DecodedImage image;
        ASSERT_TRUE(DecodeDds(bytes.data(), bytes.size(), image)) << c.name;
        Faults faults;
        CheckCell(raster, image, c.cell, c.name, &faults);
        for (int y = c.cell.y + 1; c.wordAtFrame && y < c.cell.y + c.plateRows - 1; y++) {
            const uint8_t* stroke = &image.rgba[(size_t(y) * image.width + c.cell.x + 1) * 4];
            const uint8_t* rim = stroke + 4;
            if (!Near(stroke, text, text, 0, 1) && !Near(stroke, frame, frame, 0, 1))
                faults.Add(c.name, c.cell.x + 1, y, text, stroke, "the stroke no longer light");
            if (!Near(rim, outline, outline, 0, 1) && !Near(rim, fill, fill, 0, 1))
                faults.Add(c.name, c.cell.x + 2, y, outline, rim, "the outline no longer dark");
        }
        EXPECT_EQ(faults.count, 0) << faults.first;
    }
}

}  // namespace
