// Small picture files built in memory for the kit's tests, and a scratch folder.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace testimg {

// Channels in red, green, blue, alpha order; each writer below reorders them into its file's byte
// order.
struct Rgba {
    uint8_t r, g, b, a;
};

// Little-endian: low byte first, and bits above 16 are dropped.
inline void PutU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Low half first, so all 32 bits land little-endian, as BMP and DDS both store them.
inline void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// 24-bit BMP, rows given top to bottom.
inline std::vector<uint8_t> Bmp24(int width, int height, const std::vector<Rgba>& pixels)
{
    // Each row is padded to a multiple of 4 bytes: width 5 gives 15 bytes, (15 + 3) & ~3 = 16.
    const uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
    std::vector<uint8_t> out = {'B', 'M'};
    // File size: the 14-byte file header and 40-byte info header make 54, then the padded rows.
    PutU32(out, 54 + stride * height);
    PutU32(out, 0);
    PutU32(out, 54);
    PutU32(out, 40);
    PutU32(out, uint32_t(width));
    // A positive height means rows are stored bottom to top, hence the loop from the last row.
    PutU32(out, uint32_t(height));
    PutU16(out, 1);
    PutU16(out, 24);
    // Compression (0, none), image size, both resolutions and both palette counts.
    for (int i = 0; i < 6; ++i) PutU32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Rgba& p = pixels[size_t(y) * width + x];
            // BMP keeps each pixel as blue, green, red.
            out.insert(out.end(), {p.b, p.g, p.r});
        }
        for (uint32_t pad = uint32_t(width) * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

inline std::vector<uint8_t> DdsHeader(int width, int height, uint32_t pfFlags, uint32_t fourCC, uint32_t bits,
                                      uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    std::vector<uint8_t> out = {'D', 'D', 'S', ' '};
    PutU32(out, 124);
    PutU32(out, 0x1007);   // caps, height, width, pixel format
    PutU32(out, uint32_t(height));
    PutU32(out, uint32_t(width));
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    // Pitch, depth and mipmap count above, then the 11 reserved words, bring the pixel format to
    // its offset.
    for (int i = 0; i < 11; ++i) PutU32(out, 0);
    PutU32(out, 32);
    PutU32(out, pfFlags);
    PutU32(out, fourCC);
    PutU32(out, bits);
    PutU32(out, r);
    PutU32(out, g);
    PutU32(out, b);
    PutU32(out, a);
    // Texture capability, then caps2 to caps4 and the last reserved word, for 128 bytes in all.
    PutU32(out, 0x1000);
    for (int i = 0; i < 4; ++i) PutU32(out, 0);
    return out;
}

// 32-bit DDS with alpha, stored as B, G, R, A bytes.
inline std::vector<uint8_t> Dds32(int width, int height, const std::vector<Rgba>& pixels)
{
    // Flags 0x41 mark RGB with alpha; the masks, read little-endian, match the B, G, R, A bytes
    // below.
    std::vector<uint8_t> out = DdsHeader(width, height, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    for (const Rgba& p : pixels) out.insert(out.end(), {p.b, p.g, p.r, p.a});
    return out;
}

inline uint32_t FourCC(const char* code)
{
    // The first character goes in the lowest byte, so the code reads as text in the file.
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}

inline std::vector<uint8_t> DdsBlocks(int width, int height, const char* code, const std::vector<uint8_t>& blocks)
{
    // Flag 0x4 says the format is named by the code alone; `blocks` must already be in that
    // compressed layout.
    std::vector<uint8_t> out = DdsHeader(width, height, 0x4, FourCC(code), 0, 0, 0, 0, 0);
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}

// A fresh folder under the build's temporary space, removed with the object.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvante-kit-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing.
        std::filesystem::remove_all(path, ignored);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    // An empty vector still leaves an empty file.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace testimg
