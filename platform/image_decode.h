// Turning picture files into RGBA pixels. Every reader checks sizes against the bytes it was
// given, so a truncated or corrupt file is refused instead of read past its end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;   // width * height * 4, rows top to bottom
};

// Larger pictures are refused; no picture of the game comes near this.
constexpr int IMAGE_MAX_SIDE = 16384;
constexpr int64_t IMAGE_MAX_PIXELS = 16 * 1024 * 1024;

bool DecodeDds(const uint8_t* data, size_t size, DecodedImage& image);
bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage& image);
// Chooses the reader by the file's first bytes.
bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& image);

// The sides of a picture whose reading can wait: true only when DecodeImage is sure to take the
// file (DDS files, and the uncompressed 24-bit BMPs our own reader takes), as long as the file
// stays as it is; false when the file is refused or only reading it tells (other BMPs, read by
// SDL). Only the header is looked at: `head` holds the file's first min(`fileSize`,
// IMAGE_HEAD_BYTES) bytes, and `fileSize` is the whole file's, so the pixels need not be read.
constexpr size_t IMAGE_HEAD_BYTES = 128;
bool PeekImage(const uint8_t* head, size_t fileSize, int& width, int& height);
bool PeekDds(const uint8_t* head, size_t fileSize, int& width, int& height);
// A BMP through SDL's reader, whatever its kind.
bool DecodeBmpWithSdl(const uint8_t* data, size_t size, DecodedImage& image);
