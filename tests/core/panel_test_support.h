// A headless kit with a sheet of solid colour blocks, so a painted picture can be told apart by
// the colour of a probed pixel. Shared by the panel and tally tests.
#pragma once
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/harness.h"
#include "platform/kit.h"

using PanelRgb = std::array<int, 3>;

// Block i of the sheet, 10 x 10 px, in a colour no other block has (never black).
inline PanelRgb PanelBlockColor(int i)
{
    return {(i % 16) * 16 + 8, (i / 16) * 20 + 10, 90};
}

class PanelKitTest : public ::testing::Test {
protected:
    static constexpr int kBlocks = 192;

    void SetUp() override
    {
        HarnessReset();
        HarnessSetHeadless(true);
        ASSERT_EQ(StartPlatform(), 0);
        ASSERT_EQ(SetDisplayMode(640, 480, 32, 60), 0);
        sheetPath_ = std::filesystem::temp_directory_path() /
                     ("orvante_panel_blocks_" + std::to_string(getpid()) + ".bmp");
        WriteSheet(sheetPath_.string());
        sheet_ = LoadImageFile(sheetPath_.string().c_str(), 0);
        ASSERT_GT(sheet_, 0);
        SetTintColor(255, 255, 255);
        SetBlendState(BLEND_NONE, 100);
        ClearDrawTarget();
    }
    void TearDown() override
    {
        ShutDownPlatform();
        HarnessReset();
        std::filesystem::remove(sheetPath_);
    }

    // A w x h picture in the colour of block i.
    ImageHandle Block(int i, int w = 6, int h = 6) const
    {
        return MakeSubImage((i % 16) * 10, (i / 16) * 10, w, h, sheet_);
    }

    static PanelRgb Pixel(int x, int y)
    {
        uint8_t rgb[3] = {1, 2, 3};
        EXPECT_TRUE(HarnessReadPixel(x, y, rgb));
        return {rgb[0], rgb[1], rgb[2]};
    }
    static constexpr PanelRgb kBlack = {0, 0, 0};

    // Which block's colour the pixel shows: -1 for black, -2 for anything else.
    static int BlockAt(int x, int y)
    {
        const PanelRgb c = Pixel(x, y);
        if (c == kBlack) return -1;
        for (int i = 0; i < kBlocks; ++i)
            if (PanelBlockColor(i) == c) return i;
        return -2;
    }

private:
    static void WriteSheet(const std::string& path)
    {
        const int width = 160, height = (kBlocks / 16) * 10;
        const int stride = width * 3;
        std::vector<uint8_t> out = {'B', 'M'};
        auto u16 = [&out](uint32_t v) {
            out.push_back(uint8_t(v));
            out.push_back(uint8_t(v >> 8));
        };
        auto u32 = [&u16](uint32_t v) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        };
        u32(54 + stride * height);
        u32(0);
        u32(54);
        u32(40);
        u32(width);
        u32(height);
        u16(1);
        u16(24);
        for (int i = 0; i < 6; ++i) u32(0);
        for (int y = height - 1; y >= 0; --y) {
            for (int x = 0; x < width; ++x) {
                const PanelRgb c = PanelBlockColor((y / 10) * 16 + x / 10);
                out.insert(out.end(), {uint8_t(c[2]), uint8_t(c[1]), uint8_t(c[0])});
            }
        }
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), out.size());
    }

    std::filesystem::path sheetPath_;
    ImageHandle sheet_ = 0;
};
