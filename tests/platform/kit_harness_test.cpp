// The headless run: frame count, closing, the present hook, the virtual clock, shots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input_file.h"
#include "platform/one_line.h"

#include "platform/png_write.h"
#include "tests/platform/headless_kit.h"
#include "tests/platform/test_images.h"

namespace {

// Frames handed to the present hook, in order; the hook is a plain function with no context
// argument, so it reports through this vector.
std::vector<int32_t> hookFrames;
void RecordFrame(int32_t frame)
{
    hookFrames.push_back(frame);
}

class KitHarness : public HeadlessKit {
    // Clears the recorded frames before installing the hook, so each test sees only its own.
    void Configure() override
    {
        HarnessCloseAfterFrames(3);
        HarnessSetAnswer(true);
        hookFrames.clear();
        HarnessSetPresentHook(RecordFrame);
    }
};

TEST_F(KitHarness, ClosesAfterTheFrameLimitAndStaysClosed)
{
    EXPECT_EQ(AskYesNo("FULL SCREEN GO", "?"), 1);
    int pumps = 0;
    // The pump after the third present is the first to report a close, so pumps ends at 3 and the
    // hook saw frames 1, 2 and 3.
    while (PumpWindowMessages() == 0) {
        ++pumps;
        PresentFrame();
        ASSERT_LT(pumps, 10);
    }
    EXPECT_EQ(pumps, 3);
    EXPECT_EQ(HarnessPresentedFrames(), 3);
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(hookFrames, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(KitHarness, RequestedCloseEndsTheNextPump)
{
    EXPECT_EQ(PumpWindowMessages(), 0);
    // A requested close shows on the very next pump, before the three-frame limit is reached.
    HarnessRequestClose();
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(PumpWindowMessages(), -1);
}

TEST_F(KitHarness, SleepingNeverBlocks)
{
    int32_t before = ReadMillisecondClock();
    // The virtual clock jumps by the whole sleep, so the difference is exact.
    SleepMilliseconds(1000000);
    EXPECT_EQ(ReadMillisecondClock() - before, 1000000);
}

class KitClock : public HeadlessKit {
    void Configure() override { HarnessSetClockStart(0x7FFFFFF0); }
};

TEST_F(KitClock, VirtualClockAdvances17PerPresentAndWrapsAt31Bits)
{
    EXPECT_EQ(ReadMillisecondClock(), 0x7FFFFFF0);
    PresentFrame();
    // 0x7FFFFFF0 + 17 is 0x80000001; keeping the low 31 bits leaves 1, and one more present gives
    // 18.
    const int32_t wrapped = ReadMillisecondClock();
    EXPECT_EQ(wrapped, 1);
    // The frame wait's modular difference sees exactly one frame across the wrap.
    EXPECT_EQ((wrapped - 0x7FFFFFF0) & 0x7FFFFFFF, 17);
    PresentFrame();
    EXPECT_EQ(ReadMillisecondClock(), 18);
}

// Reads back a PNG made of stored blocks: checks every chunk's CRC and returns the pixels.
bool ReadStoredPng(const std::vector<uint8_t>& png, int& width, int& height, std::vector<uint8_t>& rgb)
{
    // Big-endian 32-bit read, the byte order of PNG lengths, sizes and CRCs.
    auto u32 = [&](size_t at) {
        return uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3];
    };
    // Bitwise CRC-32 with the reflected polynomial, all-ones start and final inversion, as PNG
    // specifies; it covers the chunk type and data.
    auto crc = [](const uint8_t* p, size_t n) {
        uint32_t c = 0xFFFFFFFF;
        for (size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return ~c;
    };
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature, signature + 8, png.begin())) return false;
    std::vector<uint8_t> zlib;
    // A chunk is 4 length bytes, 4 type bytes, the data and a 4-byte CRC; the loop stops when
    // fewer than 12 bytes remain.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = u32(at);
        if (at + 12 + length > png.size()) return false;
        if (crc(&png[at + 4], length + 4) != u32(at + 8 + length)) return false;
        const std::string type(png.begin() + at + 4, png.begin() + at + 8);
        if (type == "IHDR") {
            width = int(u32(at + 8));
            height = int(u32(at + 12));
        }
        // IDAT data is joined in order, as one zlib stream may span several chunks.
        if (type == "IDAT") zlib.insert(zlib.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
        at += 12 + length;
    }
    std::vector<uint8_t> raw;
    // Skips the 2-byte zlib header; each stored block then has a header byte whose low bit marks
    // the last block, a little-endian length and its complement.
    for (size_t at = 2;;) {
        const bool last = zlib[at] & 1;
        const size_t length = zlib[at + 1] | zlib[at + 2] << 8;
        // For example a length of 601 (0x0259) must be followed by 0xFDA6.
        if ((length ^ 0xFFFF) != size_t(zlib[at + 3] | zlib[at + 4] << 8)) return false;
        raw.insert(raw.end(), zlib.begin() + at + 5, zlib.begin() + at + 5 + length);
        at += 5 + length;
        if (last) break;
    }
    rgb.clear();
    // Each row starts with a filter byte and only filter 0 is taken, so row y begins at y × (3 ×
    // width + 1); width 640 gives 1921.
    for (int y = 0; y < height; ++y) {
        if (raw[size_t(y) * (width * 3 + 1)] != 0) return false;
        auto row = raw.begin() + y * (width * 3 + 1) + 1;
        rgb.insert(rgb.end(), row, row + width * 3);
    }
    return true;
}

TEST_F(HeadlessKit, ShotOfAChosenFrameIsAPng)
{
    testimg::ScratchFolder folder;
    // Asks for the second presented frame to be written as two.png.
    HarnessAddShot(2, folder / "two.png");
    PaintRectangle(0, 0, 640, 480, MakeColorCode(10, 10, 10), 1);
    PresentFrame();
    // Drawn over frame 1's grey fill, which the expected pixels show survives the present.
    PaintRectangle(5, 7, 6, 8, MakeColorCode(200, 30, 40), 1);
    PresentFrame();
    PresentFrame();

    std::ifstream file(folder / "two.png", std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(ReadStoredPng(png, width, height, rgb));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // (7 × 640 + 5) × 3 = 13455 is pixel (5, 7); the six bytes cover (5, 7) and (6, 7), so the
    // rectangle ending at 6 fills column 5 only.
    const size_t at = (size_t(7) * 640 + 5) * 3;
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin() + at, rgb.begin() + at + 6),
              (std::vector<uint8_t>{200, 30, 40, 10, 10, 10}));
    // Written in place: nothing is made beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), std::filesystem::directory_iterator()), 1);
}

TEST(KitPng, TinyPictureSpansSeveralStoredBlocks)
{
    // 200 x 120 rows of 601 bytes: more than one 65535-byte block.
    std::vector<uint8_t> rgb(200 * 120 * 3);
    // i × 7 wraps modulo 256, so a misplaced block or row would change the bytes.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 7);
    int width = 0, height = 0;
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadStoredPng(EncodePngRgb(200, 120, rgb.data()), width, height, back));
    EXPECT_EQ(back, rgb);
}

// The window path, on SDL's dummy video driver, drawn by the renderer and by the software
// picture: both draw, present, and take a new picture size.
TEST(KitWindowed, DummyDisplayDrawsAndPresents)
{
    // The 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);   // never a real display from a test
    for (const char* path : {"gpu", "soft"}) {
        SCOPED_TRACE(path);
        setenv("ORVANTE_RENDERER", path, 1);
        HarnessReset();
        ChangeWindowMode(1);
        AllowWindowResize(1, 1);
        std::string said;
        if (StartPlatformSaying(&said) != 0) GTEST_SKIP() << "no video driver here: " << said;
        EXPECT_EQ(said.rfind(std::string("drawing: ") + path + " (set by ORVANTE_RENDERER", 0), 0u) << said;
        for (int width : {800, 640}) {
            // Height is three quarters of width: 600, then 480.
            EXPECT_EQ(SetDisplayMode(width, width * 3 / 4, 32, 60), 0);
            EXPECT_EQ(SelectDrawTarget(DRAW_TARGET_BACK_BUFFER), 0);
            EXPECT_EQ(ClearDrawTarget(), 0);
            PaintRectangle(10, 10, 20, 20, MakeColorCode(200, 100, 50), 1);
            // The additive circle adds 10 to each channel under it, taking (15, 15) from (200,
            // 100, 50) to (210, 110, 60); the tolerance allows renderer rounding.
            SetBlendState(BLEND_ADD, 255);
            PaintCircle(100, 100, 2400, MakeColorCode(10, 10, 10), 1);
            SetBlendState(BLEND_NONE, 100);
            uint8_t rgb[3] = {};
            ASSERT_TRUE(HarnessReadPixel(15, 15, rgb));
            EXPECT_NEAR(rgb[0], 210, 2);
            EXPECT_NEAR(rgb[1], 110, 2);
            EXPECT_NEAR(rgb[2], 60, 2);
            ASSERT_TRUE(HarnessReadPixel(width - 1, width * 3 / 4 - 1, rgb));
            EXPECT_FALSE(HarnessReadPixel(width, 0, rgb));
            EXPECT_EQ(PumpWindowMessages(), 0);
            EXPECT_EQ(PresentFrame(), 0);
        }
        EXPECT_GE(ReadMillisecondClock(), 0);
        // Shut down and reset so the next path starts from a fresh platform.
        ShutDownPlatform();
        HarnessReset();
    }
    unsetenv("ORVANTE_RENDERER");
}

// A script is text: a control byte anywhere (a comment too) is refused by its line and column,
// and a refusal quotes at most a short, escaped piece of the word it refuses. Tab, CR and CR LF
// part words as spaces do.
TEST(KitHarnessScript, ScriptsAreTextAndRefusalsQuoteShortEscapedPieces)
{
    // Ten million bytes: refusals must quote only 60 of them plus an ellipsis.
    const std::string longWord(10000000, 'a');
    const std::string quotedPiece = "\"" + std::string(60, 'a') + "...\"";
    const struct {
        std::string script;
        std::string error;   // empty: accepted
    } cases[] = {
        {"# keys\r\n0\tz  # fire\r\n+3 x\rup\r\n5", ""},
        {std::string("2400\0 right z\n", 14), "line 1, column 5: control byte \\x00: a key script is text"},
        {"0 z\n\n2 x\x1b[2J\n", "line 3, column 4: control byte \\x1b: a key script is text"},
        {"0 z # \x7f", "line 1, column 7: control byte \\x7f: a key script is text"},
        {"0 z\n\f", "line 2, column 1: control byte \\x0c: a key script is text"},
        {"0 " + longWord + "\n", "line 1: unknown key " + quotedPiece},
        {longWord + " z", "line 1: bad frame " + quotedPiece},
        {"\xff\xfe z", "line 1: bad frame \"\\xff\\xfe\""},
        {"1 z\n2147483648 x", "line 2: bad frame \"2147483648\""},
        {"5 z\n5 x", "line 2: frame 5 is not after the previous entry"},
    };
    for (const auto& c : cases) {
        // Traces a short escaped piece of the script rather than the raw text.
        SCOPED_TRACE(EscapedPiece(c.script));
        HarnessReset();
        std::string error;
        EXPECT_EQ(HarnessLoadInputScript(c.script, &error), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
    HarnessReset();
}

// Read from a pipe, an input is read once up to its bound: a key script past it is refused and
// keeps nothing, a replay keeps its first bytes and leaves the rest unread.
TEST(KitHarnessScript, APipeIsReadToItsBound)
{
    // With a bound of 10, the two 11-byte cases differ only by policy; an empty pipe still reads
    // successfully with nothing kept.
    const struct {
        size_t written;
        InputPastLimit pastLimit;
        InputRead read;
        size_t kept;
    } cases[] = {
        {10, INPUT_REFUSED_WHOLE, INPUT_READ, 10},
        {11, INPUT_REFUSED_WHOLE, INPUT_TOO_LARGE, 0},
        {11, INPUT_KEEPS_ITS_START, INPUT_READ, 10},
        {0, INPUT_KEEPS_ITS_START, INPUT_READ, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        ASSERT_EQ(write(ends[1], std::string(c.written, '7').data(), c.written), ssize_t(c.written));
        // Closing the write end lets the reader see end of file after the written bytes.
        close(ends[1]);
        std::vector<uint8_t> bytes;
        std::string why;
        // /dev/fd/N names the pipe's read end as a path.
        const std::string name = "/dev/fd/" + std::to_string(ends[0]);
        EXPECT_EQ(ReadInputFile(name.c_str(), {INPUT_AS_SHELL_OPENS, 10, c.pastLimit}, bytes, &why), c.read) << why;
        EXPECT_EQ(bytes, std::vector<uint8_t>(c.kept, '7'));
        close(ends[0]);
    }
}

}  // namespace
