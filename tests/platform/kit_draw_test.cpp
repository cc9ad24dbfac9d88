// Pixels drawn on the headless picture, checked against values worked out by hand from the
// blend rules (a = texel alpha * amount / 255; results rounded to nearest).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "platform/image_decode.h"
#include "tests/platform/headless_kit.h"
#include "tests/platform/test_images.h"

namespace {

using testimg::Rgba;
using Rgb = std::array<int, 3>;

const Rgb BACKGROUND = {100, 50, 200};
const Rgb WHITE = {255, 255, 255};

class KitDraw : public HeadlessKit {
protected:
    testimg::ScratchFolder folder;

    int loads = 0;

    // A picture is read when first drawn, so every load without a name of its own gets a file
    // of its own.
    ImageHandle Load(const std::vector<uint8_t>& bytes, const char* name = nullptr)
    {
        const std::string file = name ? name : "p" + std::to_string(++loads) + ".dds";
        testimg::WriteBytes(folder / file, bytes);
        ImageHandle handle = LoadImageFile((folder / file).c_str(), 0);
        EXPECT_GT(handle, 0);
        return handle;
    }
    ImageHandle Solid(Rgba color, int width = 4, int height = 4)
    {
        return Load(testimg::Dds32(width, height, std::vector<Rgba>(size_t(width) * height, color)));
    }
    void PaintBackground()
    {
        SetBlendState(BLEND_NONE, 0);
        PaintRectangle(0, 0, 640, 480, MakeColorCode(BACKGROUND[0], BACKGROUND[1], BACKGROUND[2]), 1);
    }
    void CheckBlendsAndTint(int tolerance);
};

struct BlendCase {
    int mode, amount, texelAlpha;
    Rgb expected;
};

const BlendCase BLEND_CASES[] = {
    {BLEND_NONE, 0, 255, {200, 100, 0}},     {BLEND_NONE, 100, 255, {200, 100, 0}},
    {BLEND_NONE, 300, 255, {200, 100, 0}},   {BLEND_NONE, 100, 128, {150, 75, 100}},
    {BLEND_ALPHA, 0, 255, BACKGROUND},       {BLEND_ALPHA, 100, 255, {139, 70, 122}},
    {BLEND_ALPHA, 255, 255, {200, 100, 0}},  {BLEND_ALPHA, 300, 255, {200, 100, 0}},
    {BLEND_ALPHA, 100, 128, {120, 60, 161}}, {BLEND_ADD, 0, 255, BACKGROUND},
    {BLEND_ADD, 100, 255, {178, 89, 200}},   {BLEND_ADD, 255, 255, {255, 150, 200}},
    {BLEND_ADD, 300, 255, {255, 150, 200}},  {BLEND_ADD, -5, 255, BACKGROUND},
    {BLEND_ADD, 100, 128, {139, 70, 200}},
};

void ExpectNear(const Rgb& got, const Rgb& want, int tolerance)
{
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << "channel " << c;
}

// The blend table and the tint, drawn on whichever target the fixture started; the window's
// renderer rounds in its own way, so it is held to the exact values within `tolerance`.
void KitDraw::CheckBlendsAndTint(int tolerance)
{
    for (const BlendCase& c : BLEND_CASES) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " amount " << c.amount << " alpha " << c.texelAlpha);
        PaintBackground();
        ImageHandle picture = Solid({200, 100, 0, uint8_t(c.texelAlpha)});
        SetBlendState(c.mode, c.amount);
        DrawImageAt(10, 10, picture, 1);
        ExpectNear(Pixel(11, 11), c.expected, tolerance);
        ExpectNear(Pixel(14, 11), BACKGROUND, 0);
        // Shapes blend the same way as an opaque texel.
        if (c.texelAlpha == 255) {
            PaintRectangle(100, 100, 104, 104, MakeColorCode(200, 100, 0), 1);
            ExpectNear(Pixel(101, 101), c.expected, tolerance);
        }
        ReleaseHandle(picture, 0);
    }
    SetBlendState(BLEND_NONE, 100);

    PaintBackground();
    ImageHandle picture = Solid({200, 100, 0, 255});
    SetTintColor(128, 255, 0);
    DrawImageAt(0, 0, picture, 1);
    ExpectNear(Pixel(1, 1), {100, 100, 0}, tolerance);
    SetTintColor(128, 64, 255);
    PaintRectangle(20, 20, 30, 30, MakeColorCode(255, 200, 100), 1);
    ExpectNear(Pixel(25, 25), {128, 50, 100}, tolerance);
    PaintCircle(50, 50, 3, MakeColorCode(255, 200, 100), 1);
    ExpectNear(Pixel(50, 50), {128, 50, 100}, tolerance);
    // Tint and amount together.
    SetBlendState(BLEND_ADD, 100);
    DrawImageAt(60, 60, picture, 1);
    SetBlendState(BLEND_NONE, 100);
    ExpectNear(Pixel(61, 61), {139, 60, 200}, tolerance);
    SetTintColor(255, 255, 255);
    DrawImageAt(0, 0, picture, 1);
    ExpectNear(Pixel(1, 1), {200, 100, 0}, tolerance);
}

TEST_F(KitDraw, BlendModesAmountsAndTintOverAKnownBackground)
{
    CheckBlendsAndTint(0);
}

// The window's renderer drawing, on SDL's dummy video driver in the tests (its software
// renderer), or on a real display's renderer when the test is run under one with SDL_VIDEODRIVER
// set.
class KitWindowDraw : public KitDraw {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("ORVANTE_RENDERER", "gpu", 1);
        HarnessReset();
        ChangeWindowMode(1);
        std::string said;
        if (StartPlatformSaying(&said) != 0) GTEST_SKIP() << "no video driver here: " << said;
        EXPECT_EQ(said.rfind("drawing: gpu (set by ORVANTE_RENDERER", 0), 0u) << said;
    }
    void TearDown() override
    {
        KitDraw::TearDown();
        unsetenv("ORVANTE_RENDERER");
    }
};

TEST_F(KitWindowDraw, BlendModesAmountsAndTintMatchTheExactPicture)
{
    CheckBlendsAndTint(2);
}

// Small sheets share the window renderer's textures: a picture turned and grown, or upright,
// shows only its own texels, never a neighbour's, also when its rectangle reaches past its sheet, and a sheet
// released early leaves the others drawable.
TEST_F(KitWindowDraw, PackedSheetsNeverShowTheirNeighbours)
{
    const Rgb RED = {255, 0, 0};
    ImageHandle before = Solid({0, 0, 255, 255}, 3, 3);
    ImageHandle red = Solid({255, 0, 0, 255}, 3, 3);
    ImageHandle after = Solid({0, 255, 0, 255}, 3, 3);
    ImageHandle wide = MakeSubImage(-1, -1, 5, 5, red);
    ReleaseHandle(before, 0);
    for (ImageHandle picture : {red, wide}) {
        for (double angle : {0.0, 0.3, 1.5707963267948966, 2.0}) {
            PaintBackground();
            DrawImageRotated(100, 100, 4.0, angle, picture, 1, 0);
            int strays = 0;
            for (int y = 88; y < 112; ++y)
                for (int x = 88; x < 112; ++x) strays += Pixel(x, y) != RED && Pixel(x, y) != BACKGROUND;
            EXPECT_EQ(strays, 0) << "picture " << picture << " angle " << angle;
            EXPECT_EQ(Pixel(100, 100), RED);
        }
        // Upright and unscaled, as the software renderer copies it.
        PaintBackground();
        DrawImageAt(100, 100, picture, 1);
        int strays = 0, reds = 0;
        for (int y = 90; y < 110; ++y)
            for (int x = 90; x < 110; ++x) {
                strays += Pixel(x, y) != RED && Pixel(x, y) != BACKGROUND;
                reds += Pixel(x, y) == RED;
            }
        EXPECT_EQ(strays, 0) << "picture " << picture << " upright";
        EXPECT_EQ(reds, 9) << "picture " << picture << " upright";
        EXPECT_EQ(Pixel(102, 102), RED);
    }
    ReleaseHandle(after, 0);
}

// The window receives a tall sheet in bands of rows: every row arrives in its place, packed with
// other sheets or alone.
TEST_F(KitWindowDraw, TallSheetsArriveRowByRow)
{
    for (int width : {3, 700}) {
        const int height = 300;
        std::vector<Rgba> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back({uint8_t(y), uint8_t(255 - y % 256), 7, 255});
        ImageHandle tall = Load(testimg::Dds32(width, height, pixels));
        for (int top : {0, 250}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " from row " << top);
            PaintBackground();
            DrawImageAt(0, -top, tall, 1);
            for (int y : {0, 1, 63, 64, 65, 127, 128, 200, 229}) {
                if (top + y >= height) continue;
                EXPECT_EQ(Pixel(2, y), (Rgb{(top + y) % 256, 255 - (top + y) % 256, 7})) << "row " << top + y;
            }
        }
        ReleaseHandle(tall, 0);
    }
}

TEST_F(KitDraw, TransparentColourKeysExactlyThatColourInLaterLoads)
{
    const std::vector<Rgba> pixels = {{255, 0, 255, 255}, {255, 0, 254, 255}, {10, 20, 30, 255}};
    const std::vector<uint8_t> bmp = testimg::Bmp24(3, 1, pixels);
    ImageHandle before = Load(bmp, "before.bmp");
    SetTransparentColor(255, 0, 255);
    ImageHandle after = Load(bmp, "after.bmp");

    PaintBackground();
    DrawImageAt(0, 0, before, 1);
    DrawImageAt(0, 1, after, 1);
    EXPECT_EQ(Pixel(0, 0), (Rgb{255, 0, 255}));   // loaded before the key was set
    EXPECT_EQ(Pixel(0, 1), BACKGROUND);
    EXPECT_EQ(Pixel(1, 1), (Rgb{255, 0, 254}));
    EXPECT_EQ(Pixel(2, 1), (Rgb{10, 20, 30}));
}

// A picture is read when first drawn, on the word of the header read at load. A file written in
// between (touched, copied over with the same bytes, given new pixels; the same size within the
// same second, told apart only by the time to the nanosecond) draws what it holds now, silently, as
// long as it keeps the sides and kind that header promised (24- and 32-bit uncompressed DDS are one
// kind; a BMP, an uncompressed DDS and each DXT format are others). One that no longer does, or can
// no longer be read, draws nothing and is named in one line that says what changed, once however
// often it is loaded and drawn again; whatever stands in for it is refused without blocking.
TEST_F(KitDraw, APictureWrittenBeforeItsFirstDrawDrawsWhatItHoldsWhileItKeepsItsSidesAndKind)
{
    namespace fs = std::filesystem;
    const Rgb RED = {200, 0, 0}, GREEN = {0, 200, 0};
    const auto bmp = [](int side, Rgba colour) {
        return testimg::Bmp24(side, side, std::vector<Rgba>(size_t(side) * side, colour));
    };
    const auto dds = [](int side, Rgba colour) {
        return testimg::Dds32(side, side, std::vector<Rgba>(size_t(side) * side, colour));
    };
    const Rgba red = {200, 0, 0, 255}, green = {0, 200, 0, 255};
    std::vector<uint8_t> dds24 = testimg::DdsHeader(2, 2, 0x40, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    for (int i = 0; i < 4; ++i) dds24.insert(dds24.end(), {0, 200, 0});
    const std::vector<uint8_t> dxt1 = testimg::DdsBlocks(2, 2, "DXT1", {0x00, 0xF8, 0, 0, 0, 0, 0, 0});
    const std::vector<uint8_t> dxt5 =
        testimg::DdsBlocks(2, 2, "DXT5", {255, 255, 0, 0, 0, 0, 0, 0, 0xE0, 0x07, 0, 0, 0, 0, 0, 0});
    // Loaded in the middle of a second; a change that keeps the size is a nanosecond later.
    const timespec loadedAt = {1700000000, 500000000};
    const auto nanosecondLater = [&](const std::string& path) {
        const timespec times[2] = {loadedAt, {loadedAt.tv_sec, loadedAt.tv_nsec + 1}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    const auto writeLater = [&](std::vector<uint8_t> bytes) {
        return [&, bytes](const std::string& path) {
            testimg::WriteBytes(path, bytes);
            nanosecondLater(path);
        };
    };
    const auto replaceWith = [](std::function<void(const std::string&)> make) {
        return [make](const std::string& path) {
            fs::remove(path);
            make(path);
        };
    };
    const std::vector<uint8_t> redBmp = bmp(2, red);
    struct Case {
        const char* name;
        std::vector<uint8_t> atLoad;
        std::function<void(const std::string&)> change;
        std::optional<Rgb> drawn;   // none: draws nothing
        const char* said;           // in the one line that names the file; null: not named
    };
    const Case cases[] = {
        {"kept.bmp", redBmp, [](const std::string&) {}, RED, nullptr},
        {"touched.bmp", redBmp, nanosecondLater, RED, nullptr},
        {"copied.bmp", redBmp, [&](const std::string& path) { testimg::WriteBytes(path, redBmp); }, RED, nullptr},
        {"repainted.bmp", redBmp, writeLater(bmp(2, green)), GREEN, nullptr},
        {"repainted.dds", dds(2, red), writeLater(dds24), GREEN, nullptr},
        {"resized.bmp", redBmp, writeLater(bmp(3, green)), std::nullopt, "other sides (3x3, not 2x2)"},
        {"rekinded.bmp", redBmp, writeLater(dds(2, green)), std::nullopt,
         "another kind (uncompressed DDS, not 24-bit BMP)"},
        {"rekinded.dds", dxt1, writeLater(dxt5), std::nullopt, "another kind (DXT5 DDS, not DXT1 DDS)"},
        {"reshaped.bmp", redBmp, writeLater(dds(3, green)), std::nullopt,
         "other sides and kind (3x3 uncompressed DDS, not 2x2 24-bit BMP)"},
        {"cut.bmp", redBmp, writeLater(std::vector<uint8_t>(redBmp.begin(), redBmp.end() - 4)), std::nullopt,
         "damaged"},
        {"gone.bmp", redBmp, [](const std::string& path) { fs::remove(path); }, std::nullopt, "missing"},
        {"fifo.bmp", redBmp, replaceWith([](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }),
         std::nullopt, "missing"},
        {"folder.bmp", redBmp, replaceWith([](const std::string& path) { fs::create_directory(path); }), std::nullopt,
         "missing"},
        {"device.bmp", redBmp, replaceWith([](const std::string& path) { fs::create_symlink("/dev/zero", path); }),
         std::nullopt, "missing"},
        {"grown.bmp", redBmp,
         [](const std::string& path) { fs::resize_file(path, uintmax_t(IMAGE_MAX_PIXELS) * 8 + 1); }, std::nullopt,
         "more than the"},
    };
    std::vector<ImageHandle> handles;
    for (const Case& c : cases) {
        testimg::WriteBytes(folder / c.name, c.atLoad);
        const timespec times[2] = {loadedAt, loadedAt};
        ASSERT_EQ(utimensat(AT_FDCWD, (folder / c.name).c_str(), times, 0), 0);
        handles.push_back(LoadImageFile((folder / c.name).c_str(), 0));
        ASSERT_GT(handles.back(), 0) << c.name;
    }
    for (const Case& c : cases) c.change(folder / c.name);

    PaintBackground();
    testing::internal::CaptureStderr();
    for (int i = 0; i < int(handles.size()); ++i) DrawImageAt(10 * i, 0, handles[i], 1);
    // Drawn, loaded and drawn again: nothing is named twice.
    for (int i = 0; i < int(handles.size()); ++i) {
        DrawImageAt(10 * i, 20, handles[i], 1);
        DrawImageAt(10 * i, 40, LoadImageFile((folder / cases[i].name).c_str(), 0), 1);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    for (int i = 0; i < int(handles.size()); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Pixel(10 * i, 0), c.drawn.value_or(BACKGROUND));
        EXPECT_EQ(Pixel(10 * i + 1, 1), c.drawn.value_or(BACKGROUND));
        std::vector<std::string> lines;
        std::istringstream text(said);
        for (std::string line; std::getline(text, line);)
            if (line.find(folder / c.name + ": ") != std::string::npos) lines.push_back(line);
        EXPECT_EQ(lines.size(), c.said ? 1u : 0u) << said;
        for (const std::string& line : lines)
            EXPECT_NE(line.find(c.said ? c.said : "(not named)"), std::string::npos) << line;
    }
}

// A 2x1 picture, A left of B, around the point (100, 100).
class KitTurn : public KitDraw {
protected:
    const Rgb A = {255, 0, 0}, B = {0, 0, 255};
    ImageHandle pair = 0;
    void SetUp() override
    {
        KitDraw::SetUp();
        pair = Load(testimg::Dds32(2, 1, {{255, 0, 0, 255}, {0, 0, 255, 255}}));
        PaintBackground();
    }
};

TEST_F(KitTurn, UprightAtScaleOneMatchesDrawImageAt)
{
    DrawImageRotated(100, 100, 1.0, 0.0, pair, 1, 0);
    EXPECT_EQ(Pixel(99, 100), A);
    EXPECT_EQ(Pixel(100, 100), B);
    EXPECT_EQ(Pixel(98, 100), BACKGROUND);
    EXPECT_EQ(Pixel(101, 100), BACKGROUND);
    EXPECT_EQ(Pixel(99, 99), BACKGROUND);
    EXPECT_EQ(Pixel(99, 101), BACKGROUND);
}

TEST_F(KitTurn, QuarterTurnIsClockwise)
{
    // The exact quarter and the game's own 256 * 0.006135 land on the same pixels.
    for (double angle : {1.5707963267948966, 256 * 0.006135}) {
        PaintBackground();
        DrawImageRotated(100, 100, 1.0, angle, pair, 1, 0);
        EXPECT_EQ(Pixel(100, 99), A) << angle;   // left end now points up
        EXPECT_EQ(Pixel(100, 100), B) << angle;
        for (auto [x, y] : {std::pair{99, 99}, {101, 99}, {99, 100}, {101, 100}, {100, 98}, {100, 101}})
            EXPECT_EQ(Pixel(x, y), BACKGROUND) << angle << " at " << x << "," << y;
    }
}

TEST_F(KitTurn, MirrorSwapsLeftAndRightBeforeTheTurn)
{
    DrawImageRotated(100, 100, 1.0, 0.0, pair, 1, 1);
    EXPECT_EQ(Pixel(99, 100), B);
    EXPECT_EQ(Pixel(100, 100), A);
    PaintBackground();
    DrawImageRotated(100, 100, 1.0, 1.5707963267948966, pair, 1, 1);
    EXPECT_EQ(Pixel(100, 99), B);
    EXPECT_EQ(Pixel(100, 100), A);
}

TEST_F(KitTurn, ScaleGrowsAboutTheCentre)
{
    DrawImageRotated(100, 100, 2.0, 0.0, pair, 1, 0);
    for (int y : {99, 100}) {
        EXPECT_EQ(Pixel(98, y), A);
        EXPECT_EQ(Pixel(99, y), A);
        EXPECT_EQ(Pixel(100, y), B);
        EXPECT_EQ(Pixel(101, y), B);
        EXPECT_EQ(Pixel(97, y), BACKGROUND);
        EXPECT_EQ(Pixel(102, y), BACKGROUND);
    }
    EXPECT_EQ(Pixel(99, 98), BACKGROUND);
    EXPECT_EQ(Pixel(99, 101), BACKGROUND);
}

TEST_F(KitDraw, RectanglesCoverX1ToX2MinusOne)
{
    PaintBackground();
    const ColorCode white = MakeColorCode(255, 255, 255);
    PaintRectangle(10, 20, 13, 24, white, 1);
    for (auto [x, y, inside] : {std::tuple{10, 20, true}, {12, 23, true}, {13, 20, false}, {10, 24, false},
                                {9, 20, false}, {10, 19, false}})
        EXPECT_EQ(Pixel(x, y), inside ? WHITE : BACKGROUND) << x << "," << y;

    // An outline is the rim of the same area, each pixel blended once (corners included).
    SetBlendState(BLEND_ALPHA, 100);
    PaintRectangle(50, 60, 55, 65, MakeColorCode(200, 100, 0), 0);
    SetBlendState(BLEND_NONE, 100);
    const Rgb once = {139, 70, 122};
    for (auto [x, y] : {std::pair{50, 60}, {54, 60}, {50, 64}, {54, 64}, {52, 60}, {50, 62}, {54, 62}, {52, 64}})
        EXPECT_EQ(Pixel(x, y), once) << x << "," << y;
    for (auto [x, y] : {std::pair{52, 62}, {51, 61}, {55, 60}, {50, 65}}) EXPECT_EQ(Pixel(x, y), BACKGROUND);

    // Empty and inverted rectangles paint nothing.
    PaintRectangle(300, 300, 300, 310, white, 1);
    PaintRectangle(310, 300, 305, 310, white, 1);
    EXPECT_EQ(Pixel(300, 305), BACKGROUND);
    EXPECT_EQ(Pixel(307, 305), BACKGROUND);
}

TEST_F(KitDraw, CirclesAreClippedAndCoverTheDisc)
{
    PaintBackground();
    const ColorCode white = MakeColorCode(255, 255, 255);
    PaintCircle(320, 240, 2400, white, 1);
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}}) EXPECT_EQ(Pixel(x, y), (Rgb{255, 255, 255}));

    PaintBackground();
    PaintCircle(-5000, 240, 2400, white, 1);   // wholly off the picture
    PaintCircle(50, 50, 3, white, 1);
    EXPECT_EQ(Pixel(0, 240), BACKGROUND);
    for (auto [x, y, inside] : {std::tuple{53, 50, true}, {54, 50, false}, {52, 52, true}, {53, 52, false},
                                {50, 47, true}, {50, 46, false}})
        EXPECT_EQ(Pixel(x, y), inside ? WHITE : BACKGROUND) << x << "," << y;

    // An outline leaves the middle and blends every rim pixel once.
    SetBlendState(BLEND_ALPHA, 100);
    PaintCircle(200, 200, 10, MakeColorCode(200, 100, 0), 0);
    SetBlendState(BLEND_NONE, 100);
    for (auto [x, y] : {std::pair{210, 200}, {190, 200}, {200, 190}, {200, 210}, {207, 207}})
        EXPECT_EQ(Pixel(x, y), (Rgb{139, 70, 122})) << x << "," << y;
    EXPECT_EQ(Pixel(200, 200), BACKGROUND);
    EXPECT_EQ(Pixel(205, 200), BACKGROUND);
}

TEST_F(KitDraw, PicturesClipAtEveryEdge)
{
    PaintBackground();
    ImageHandle picture = Solid({9, 9, 9, 255}, 8, 8);
    DrawImageAt(-4, -4, picture, 1);
    DrawImageAt(636, 476, picture, 1);
    DrawImageRotated(639, 0, 3.0, 0.7, picture, 1, 0);
    DrawImageAt(-2147483647, 2147483647, picture, 1);
    EXPECT_EQ(Pixel(3, 3), (Rgb{9, 9, 9}));
    EXPECT_EQ(Pixel(4, 4), BACKGROUND);
    EXPECT_EQ(Pixel(639, 479), (Rgb{9, 9, 9}));
    EXPECT_EQ(Pixel(635, 475), BACKGROUND);
}

TEST_F(KitDraw, ClearTargetPaintsBlack)
{
    PaintBackground();
    ClearDrawTarget();
    EXPECT_EQ(Pixel(320, 240), (Rgb{0, 0, 0}));
}

class KitNoDraw : public KitDraw {
    void Configure() override { HarnessSetDrawing(false); }
};

TEST_F(KitNoDraw, DrawCallsSucceedWithoutTouchingPixels)
{
    ImageHandle picture = Solid({200, 100, 0, 255});
    EXPECT_EQ(PaintRectangle(0, 0, 640, 480, MakeColorCode(255, 255, 255), 1), 0);
    EXPECT_EQ(DrawImageAt(0, 0, picture, 1), 0);
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_EQ(Pixel(1, 1), (Rgb{0, 0, 0}));
}

}  // namespace
