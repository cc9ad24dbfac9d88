// Thousands of deterministic mutations of small valid BMP and DDS files through the decoders
// and the loader: each must be refused or decoded, never read out of bounds (run under ASan).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/image_decode.h"
#include "tests/platform/headless_kit.h"
#include "tests/platform/test_images.h"

namespace {

using testimg::Rgba;

std::vector<std::vector<uint8_t>> Seeds()
{
    std::vector<Rgba> pixels;
    for (int i = 0; i < 64; ++i) pixels.push_back({uint8_t(i * 4), uint8_t(255 - i), uint8_t(i * 9), uint8_t(i * 3)});
    std::vector<uint8_t> dxt1(4 * 8), dxt5(4 * 16);
    for (size_t i = 0; i < dxt1.size(); ++i) dxt1[i] = uint8_t(i * 37 + 11);
    for (size_t i = 0; i < dxt5.size(); ++i) dxt5[i] = uint8_t(i * 53 + 7);
    std::vector<uint8_t> dds24 = testimg::DdsHeader(5, 3, 0x40, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    for (int i = 0; i < 5 * 3 * 3; ++i) dds24.push_back(uint8_t(i));
    return {
        testimg::Bmp24(5, 3, std::vector<Rgba>(pixels.begin(), pixels.begin() + 15)),
        testimg::Bmp24(8, 8, pixels),
        testimg::Dds32(8, 8, pixels),
        dds24,
        testimg::DdsBlocks(8, 8, "DXT1", dxt1),
        testimg::DdsBlocks(8, 8, "DXT3", dxt5),
        testimg::DdsBlocks(8, 8, "DXT5", dxt5),
    };
}

// One mutation: byte noise, a header field set to an edge value, a cut, or junk appended.
std::vector<uint8_t> Mutate(const std::vector<uint8_t>& seed, std::mt19937& random)
{
    std::vector<uint8_t> file = seed;
    const uint32_t edges[] = {0, 1, 2, 3, 4, 0x7F, 0x80, 0xFF, 0x7FFF, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000,
                              0xFFFFFFFF, 124, 32, 40, 54, 128};
    const int steps = 1 + int(random() % 4);
    for (int step = 0; step < steps && !file.empty(); ++step) {
        switch (random() % 5) {
        case 0: file[random() % file.size()] ^= uint8_t(1u << (random() % 8)); break;
        case 1: file[random() % file.size()] = uint8_t(random()); break;
        case 2: {
            // Header fields live in the first 128 bytes of both formats.
            size_t at = random() % std::min<size_t>(file.size(), 128) & ~size_t(1);
            uint32_t value = edges[random() % std::size(edges)];
            for (int i = 0; i < 4 && at + i < file.size(); ++i) file[at + i] = uint8_t(value >> (8 * i));
            break;
        }
        case 3: file.resize(random() % file.size()); break;
        case 4: for (int i = int(random() % 64); i > 0; --i) file.push_back(uint8_t(random())); break;
        }
    }
    return file;
}

TEST(KitImageFuzz, MutatedFilesNeverCrashTheDecoders)
{
    std::mt19937 random(20240611);
    int inputs = 0, decoded = 0;
    for (const std::vector<uint8_t>& seed : Seeds()) {
        DecodedImage image;
        ASSERT_TRUE(DecodeImage(seed.data(), seed.size(), image)) << "seed " << inputs;
        for (int i = 0; i < 1000; ++i) {
            std::vector<uint8_t> file = Mutate(seed, random);
            if (DecodeImage(file.data(), file.size(), image)) {
                ++decoded;
                EXPECT_EQ(image.rgba.size(), size_t(image.width) * image.height * 4);
            }
            ++inputs;
        }
    }
    std::printf("image fuzz: %d inputs, %d decoded, the rest refused\n", inputs, decoded);
    RecordProperty("inputs", inputs);
    EXPECT_EQ(inputs, 7000);
}

// A picture is read when first drawn only where its header promises the read: whatever the
// mutation, a file PeekImage takes decodes to the sides it gave, and a DDS file refused at reading
// is refused at peeking too, so a handle is -1 exactly when it was before. Our reader of 24-bit
// BMPs gives what SDL's gives, file for file.
TEST(KitImageFuzz, PeekingPromisesWhatReadingGives)
{
    std::mt19937 random(99);
    int peeked = 0, ours = 0;
    for (const std::vector<uint8_t>& seed : Seeds()) {
        for (int i = 0; i < 1000; ++i) {
            const std::vector<uint8_t> file = Mutate(seed, random);
            DecodedImage image;
            const bool decodes = DecodeImage(file.data(), file.size(), image);
            int width = 0, height = 0;
            // Only the head is there to be looked at, so a peek past it is an overflow.
            const std::vector<uint8_t> head(file.begin(), file.begin() + std::min(file.size(), IMAGE_HEAD_BYTES));
            if (PeekImage(head.data(), file.size(), width, height)) {
                ++peeked;
                ASSERT_TRUE(decodes) << "seed " << &seed - &Seeds()[0] << " mutation " << i;
                EXPECT_EQ(width, image.width);
                EXPECT_EQ(height, image.height);
            } else if (file.size() >= 4 && std::equal(file.begin(), file.begin() + 4, "DDS ")) {
                EXPECT_FALSE(decodes);
            }
            if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') continue;
            DecodedImage bySdl;
            const bool sdlDecodes = DecodeBmpWithSdl(file.data(), file.size(), bySdl);
            ASSERT_EQ(decodes, sdlDecodes);
            if (!decodes) continue;
            ours += PeekImage(head.data(), file.size(), width, height);
            EXPECT_EQ(image.width, bySdl.width);
            EXPECT_EQ(image.height, bySdl.height);
            EXPECT_TRUE(image.rgba == bySdl.rgba);
        }
    }
    std::printf("peeking: %d files promised, %d of them BMPs our reader took\n", peeked, ours);
}

TEST_F(HeadlessKit, MutatedFilesThroughTheLoaderGiveMinusOneOrAPicture)
{
    testimg::ScratchFolder folder;
    std::mt19937 random(7);
    SetTransparentColor(255, 0, 255);
    int inputs = 0;
    testing::internal::CaptureStderr();
    for (const std::vector<uint8_t>& seed : Seeds()) {
        for (int i = 0; i < 60; ++i, ++inputs) {
            testimg::WriteBytes(folder / "m.img", Mutate(seed, random));
            ImageHandle handle = LoadImageFile((folder / "m.img").c_str(), 0);
            EXPECT_TRUE(handle == -1 || handle > 0);
            DrawImageRotated(320, 240, 1.5, 0.3, handle, 1, 1);
            ReleaseHandle(handle, 0);
        }
    }
    const std::string said = testing::internal::GetCapturedStderr();
    // However often it fails to load, the file is named once.
    EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
    std::printf("loader fuzz: %d inputs\n", inputs);
}

}  // namespace
