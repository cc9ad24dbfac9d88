// Picture files and handles: DDS blocks decode to known pixels, corrupt files are refused,
// sub-images share their sheet.
#include <gtest/gtest.h>

#include "platform/image_decode.h"
#include "tests/platform/headless_kit.h"
#include "tests/platform/test_images.h"

namespace {

using testimg::Rgba;
using Rgb = std::array<int, 3>;

// RGBA bytes of pixel (x, y), rows being width × 4 bytes; (3, 3) of a 4-wide image starts at byte
// 60.
std::array<int, 4> At(const DecodedImage& image, int x, int y)
{
    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Colour block: red (0xF800) and blue (0x001F) as the two end colours; row 0 uses indices 0..3.
std::vector<uint8_t> ColourBlock(uint16_t c0, uint16_t c1)
{
    // Both colours little-endian, then one index byte per row; 0xE4 is binary 11 10 01 00, read
    // from the low pair up as indices 0, 1, 2, 3.
    return {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8), 0xE4, 0, 0, 0};
}

TEST(KitDds, Dxt1FourColourAndThreeColourBlocks)
{
    DecodedImage image;
    ASSERT_TRUE(DecodeDds(testimg::DdsBlocks(4, 4, "DXT1", ColourBlock(0xF800, 0x001F)).data(),
                          128 + 8, image));
    ASSERT_EQ(image.width, 4);
    // 0xF800 is above 0x001F, so four colours: index 2 is two thirds red plus one third blue,
    // (170, 0, 85), index 3 the reverse; rows 1 to 3 hold index 0, hence red at (3, 3).
    EXPECT_EQ(At(image, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(At(image, 1, 0), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(At(image, 2, 0), (std::array<int, 4>{170, 0, 85, 255}));
    EXPECT_EQ(At(image, 3, 0), (std::array<int, 4>{85, 0, 170, 255}));
    EXPECT_EQ(At(image, 3, 3), (std::array<int, 4>{255, 0, 0, 255}));

    // With the first end colour not above the second, index 3 is transparent black.
    std::vector<uint8_t> file = testimg::DdsBlocks(4, 4, "DXT1", ColourBlock(0x001F, 0xF800));
    ASSERT_TRUE(DecodeDds(file.data(), file.size(), image));
    // Three-colour mode: index 2 is the mean, 255 / 2 rounded down to 127.
    EXPECT_EQ(At(image, 2, 0), (std::array<int, 4>{127, 0, 127, 255}));
    EXPECT_EQ(At(image, 3, 0), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST(KitDds, Dxt3ExplicitAndDxt5InterpolatedAlpha)
{
    std::vector<uint8_t> blocks = {0x8F, 0, 0, 0, 0, 0, 0, 0};   // alpha nibbles 0xF, 0x8, then 0
    std::vector<uint8_t> colour = ColourBlock(0xF800, 0x001F);
    blocks.insert(blocks.end(), colour.begin(), colour.end());
    DecodedImage image;
    std::vector<uint8_t> file = testimg::DdsBlocks(4, 4, "DXT3", blocks);
    ASSERT_TRUE(DecodeDds(file.data(), file.size(), image));
    EXPECT_EQ(At(image, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    // Four-bit alpha widens by repeating the nibble: 0x8 gives 0x88.
    EXPECT_EQ(At(image, 1, 0), (std::array<int, 4>{0, 0, 255, 0x88}));
    EXPECT_EQ(At(image, 2, 0), (std::array<int, 4>{170, 0, 85, 0}));

    // Alpha end points 255 and 0; pixel 0 uses index 0, pixel 1 index 1, pixel 2 index 2.
    blocks = {255, 0, 0x88, 0, 0, 0, 0, 0};
    blocks.insert(blocks.end(), colour.begin(), colour.end());
    file = testimg::DdsBlocks(4, 4, "DXT5", blocks);
    ASSERT_TRUE(DecodeDds(file.data(), file.size(), image));
    EXPECT_EQ(At(image, 0, 0)[3], 255);
    EXPECT_EQ(At(image, 1, 0)[3], 0);
    // 0x88 packs 3-bit indices from the low bit: 000, 001, then bits 6 to 8 give 2. With the first
    // end point above the second, index 2 is (6 × 255 + 0) / 7 = 218 after truncation.
    EXPECT_EQ(At(image, 2, 0)[3], 218);
    EXPECT_EQ(At(image, 3, 3)[3], 255);
}

TEST(KitDds, OddSizesUseWholeBlocks)
{
    std::vector<uint8_t> blocks;
    // 5 × 6 needs 2 × 2 blocks; clearing byte 4 makes each block solid in its first colour,
    // alternating red and blue in row order, so (4, 0) lies in blue block 1 and (0, 5) in red
    // block 2.
    for (int i = 0; i < 4; ++i) {
        std::vector<uint8_t> b = ColourBlock(i % 2 ? 0x001F : 0xF800, 0);
        b[4] = 0;
        blocks.insert(blocks.end(), b.begin(), b.end());
    }
    std::vector<uint8_t> file = testimg::DdsBlocks(5, 6, "DXT1", blocks);
    DecodedImage image;
    ASSERT_TRUE(DecodeDds(file.data(), file.size(), image));
    EXPECT_EQ(At(image, 4, 0), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(At(image, 0, 5), (std::array<int, 4>{255, 0, 0, 255}));
    file.pop_back();   // one byte short of the last block
    EXPECT_FALSE(DecodeDds(file.data(), file.size(), image));
}

TEST(KitDds, UncompressedFollowsTheChannelMasks)
{
    DecodedImage image;
    std::vector<uint8_t> file = testimg::Dds32(2, 1, {{30, 20, 10, 40}, {1, 2, 3, 4}});
    ASSERT_TRUE(DecodeDds(file.data(), file.size(), image));
    EXPECT_EQ(At(image, 0, 0), (std::array<int, 4>{30, 20, 10, 40}));
    EXPECT_EQ(At(image, 1, 0), (std::array<int, 4>{1, 2, 3, 4}));

    // Red in the low byte, no alpha flag: alpha is opaque whatever the fourth byte holds.
    file = testimg::DdsHeader(1, 1, 0x40, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    // With red in the low byte, the stored 11 comes out as red.
    file.insert(file.end(), {11, 22, 33, 0});
    ASSERT_TRUE(DecodeDds(file.data(), file.size(), image));
    EXPECT_EQ(At(image, 0, 0), (std::array<int, 4>{11, 22, 33, 255}));

    // 24-bit, 5-6-5 style narrow masks widen to the full range.
    file = testimg::DdsHeader(2, 1, 0x40, 0, 24, 0xF800, 0x07E0, 0x001F, 0);
    // Little-endian 24-bit values 0x00FFFF and 0x00001F: the first fills all three fields, each
    // widening its maximum to 255; the second holds only the 5-bit blue field.
    file.insert(file.end(), {0xFF, 0xFF, 0, 0x1F, 0, 0});
    ASSERT_TRUE(DecodeDds(file.data(), file.size(), image));
    EXPECT_EQ(At(image, 0, 0), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(At(image, 1, 0), (std::array<int, 4>{0, 0, 255, 255}));
}

TEST(KitDds, CorruptFilesAreRefused)
{
    // Each header arrives with no pixel data; they also carry a zero width, 70000-pixel sides, a
    // DX10 code or a 16-bit depth.
    std::vector<std::vector<uint8_t>> bad = {
        {},
        {'D', 'D', 'S', ' '},
        testimg::DdsHeader(4, 4, 0x4, testimg::FourCC("DXT1"), 0, 0, 0, 0, 0),   // no blocks
        testimg::DdsHeader(4, 4, 0x4, testimg::FourCC("DX10"), 0, 0, 0, 0, 0),
        testimg::DdsHeader(0, 4, 0x41, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0),
        testimg::DdsHeader(70000, 70000, 0x41, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0),
        testimg::DdsHeader(2, 2, 0x41, 0, 16, 0xF, 0xF0, 0xF00, 0),   // 16-bit is not a format we take
    };
    std::vector<uint8_t> shortRow = testimg::Dds32(2, 2, std::vector<Rgba>(4, {1, 2, 3, 4}));
    // Four 32-bit pixels need 16 bytes; dropping one leaves the last row short.
    shortRow.pop_back();
    bad.push_back(shortRow);
    for (size_t i = 0; i < bad.size(); ++i) {
        DecodedImage image;
        EXPECT_FALSE(DecodeImage(bad[i].data(), bad[i].size(), image)) << "case " << i;
    }
}

class KitImages : public HeadlessKit {
protected:
    testimg::ScratchFolder folder;
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        testimg::WriteBytes(folder / name, bytes);
        // Returns the full path as a string for the load calls.
        return folder / name;
    }
};

TEST_F(KitImages, HandlesZeroAndMinusOneAreSilentNoOps)
{
    // Both sentinels are refused with a nonzero status, or -1 for a cut.
    for (int32_t handle : {0, -1}) {
        EXPECT_NE(ReleaseHandle(handle, 0), 0);
        EXPECT_NE(DrawImageAt(0, 0, handle, 1), 0);
        EXPECT_NE(DrawImageRotated(0, 0, 1.0, 0.0, handle, 1, 0), 0);
        EXPECT_EQ(MakeSubImage(0, 0, 1, 1, handle), -1);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadImageFile((folder / "missing.bmp").c_str(), 0), -1);
    EXPECT_EQ(LoadImageFile(nullptr, 0), -1);
    // A BM signature with nothing usable behind it.
    const std::string junk = Write("junk.bmp", {'B', 'M', 1, 2, 3});
    EXPECT_EQ(LoadImageFile(junk.c_str(), 0), -1);

    // Pre-filled with 7 to show that a failed grid load writes -1 into every slot.
    ImageHandle handles[6] = {7, 7, 7, 7, 7, 7};
    // Arguments: cell count, cells across, cells down, cell width and height.
    EXPECT_EQ(LoadImageGrid((folder / "missing.bmp").c_str(), 6, 3, 2, 8, 8, handles), -1);
    const std::string said = testing::internal::GetCapturedStderr();
    for (ImageHandle h : handles) EXPECT_EQ(h, -1);
    // Each file that does not load is named once, however often it is asked for.
    EXPECT_EQ(said, "cannot load picture " + folder / "missing.bmp" + ": missing or unreadable\n" +
                        "cannot load picture " + junk + ": damaged or of a kind not read here\n");
}

TEST_F(KitImages, GridCellsGoRowByRowAndShareTheSheet)
{
    // A 4x2 sheet of 2x1 cells: (0,0) red, (2,0) green, (0,1) blue, (2,1) white.
    const Rgba R = {255, 0, 0, 255}, G = {0, 255, 0, 255}, B = {0, 0, 255, 255}, W = {255, 255, 255, 255};
    // Pixels are listed top row first, so the cells read red, green, blue, white.
    const std::string path = Write("grid.bmp", testimg::Bmp24(4, 2, {R, R, G, G, B, B, W, W}));
    ImageHandle cells[4] = {};
    ASSERT_EQ(LoadImageGrid(path.c_str(), 4, 2, 2, 2, 1, cells), 0);
    const Rgb expected[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(cells[i], 0);
        int width = 0, height = 0;
        GetImageSize(cells[i], &width, &height);
        EXPECT_EQ(width, 2);
        EXPECT_EQ(height, 1);
        DrawImageAt(10 * i, 0, cells[i], 1);
        // Checks the cell's second pixel at x + 1; both pixels of a cell share one colour.
        EXPECT_EQ(Pixel(10 * i + 1, 0), expected[i]) << "cell " << i;
    }
    // Releasing a cell leaves the others and the sheet alone.
    EXPECT_EQ(ReleaseHandle(cells[0], 0), 0);
    // The released handle is refused while cell 3 still draws.
    EXPECT_NE(DrawImageAt(0, 5, cells[0], 1), 0);
    DrawImageAt(0, 5, cells[3], 1);
    EXPECT_EQ(Pixel(0, 5), expected[3]);
}

TEST_F(KitImages, SubImageOutlivesItsSheetHandle)
{
    const Rgba R = {255, 0, 0, 255}, G = {0, 255, 0, 255};
    ImageHandle sheet = LoadImageFile(Write("s.bmp", testimg::Bmp24(2, 1, {R, G})).c_str(), 0);
    ASSERT_GT(sheet, 0);
    ImageHandle right = MakeSubImage(1, 0, 1, 1, sheet);
    ImageHandle rightOfRight = MakeSubImage(0, 0, 1, 1, right);
    ASSERT_GT(right, 0);
    EXPECT_NE(right, sheet);
    // Releasing the sheet leaves its pixels alive for the cuts; a second release of the same
    // handle fails.
    EXPECT_EQ(ReleaseHandle(sheet, 0), 0);
    EXPECT_NE(ReleaseHandle(sheet, 0), 0);   // already gone
    DrawImageAt(0, 0, right, 1);
    // rightOfRight cuts (0, 0) out of right, which is the sheet's green pixel.
    DrawImageAt(1, 0, rightOfRight, 1);
    EXPECT_EQ(Pixel(0, 0), (Rgb{0, 255, 0}));
    EXPECT_EQ(Pixel(1, 0), (Rgb{0, 255, 0}));

    // A cut reaching past the sheet draws only what lies on it.
    ClearDrawTarget();
    ImageHandle wide = MakeSubImage(0, 0, 4, 1, right);
    // right is one pixel wide, so the 4-wide cut draws one green pixel and (1, 0) stays cleared
    // black.
    DrawImageAt(0, 0, wide, 1);
    EXPECT_EQ(Pixel(0, 0), (Rgb{0, 255, 0}));
    EXPECT_EQ(Pixel(1, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(MakeSubImage(0, 0, 0, 1, right), -1);

    // Releasing all also invalidates handles made by cutting.
    EXPECT_EQ(ReleaseAllImages(0), 0);
    EXPECT_NE(DrawImageAt(0, 0, right, 1), 0);
}

TEST_F(KitImages, FreedHandlesAreReusedAndNeverZero)
{
    const std::string path = Write("one.bmp", testimg::Bmp24(1, 1, {{1, 2, 3, 255}}));
    ImageHandle first = LoadImageFile(path.c_str(), 0);
    ImageHandle second = LoadImageFile(path.c_str(), 0);
    EXPECT_GE(first, 1);
    EXPECT_NE(first, second);
    ReleaseHandle(first, 0);
    // The freed number is handed out again to the next load rather than a new one.
    EXPECT_EQ(LoadImageFile(path.c_str(), 0), first);
}

}  // namespace
