// Turning picture files into RGBA pixels. Every reader checks sizes against the bytes it was
// given, so a truncated or corrupt file is refused instead of read past its end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Which reader a file's header sends it to: a picture read later on its header's word must still
// be of the kind that header promised.
enum ImageKind {
    IMAGE_KIND_BMP24,        // uncompressed 24-bit BMP, our own reader
    IMAGE_KIND_BMP_OTHER,    // any other BMP, SDL's reader
    IMAGE_KIND_DDS_MASKED,   // uncompressed 24- or 32-bit DDS, read by its channel masks
    IMAGE_KIND_DDS_DXT1,
    IMAGE_KIND_DDS_DXT3,
    IMAGE_KIND_DDS_DXT5,
};
// "24-bit BMP", "DXT5 DDS": for a line that tells one kind from another.
const char* ImageKindName(ImageKind kind);

struct DecodedImage {
    int width = 0;
    int height = 0;
    ImageKind kind = IMAGE_KIND_BMP24;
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
// `kind`, when given, receives the kind the header promises.
constexpr size_t IMAGE_HEAD_BYTES = 128;
bool PeekImage(const uint8_t* head, size_t fileSize, int& width, int& height, ImageKind* kind = nullptr);
bool PeekDds(const uint8_t* head, size_t fileSize, int& width, int& height, ImageKind* kind = nullptr);
// A BMP through SDL's reader, whatever its kind.
bool DecodeBmpWithSdl(const uint8_t* data, size_t size, DecodedImage& image);
