// A small PNG writer: RGB, stored (uncompressed) deflate blocks, no library needed.
#pragma once
#include <cstdint>
#include <vector>

std::vector<uint8_t> EncodePngRgb(int width, int height, const uint8_t* rgb);
