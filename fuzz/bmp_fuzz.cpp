// BMP pictures down to pixels: a picture is refused or has exactly the sides its header claims.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DecodedImage image;
    if (!DecodeBmp(data, size, image)) return 0;
    FUZZ_CHECK(size >= 26);
    int64_t width, height;
    if (ReadLe32(data + 14) == 12) {   // the old core header has 16-bit sides
        width = data[18] | data[19] << 8;
        height = data[20] | data[21] << 8;
    } else {
        width = int32_t(ReadLe32(data + 18));
        height = std::llabs(int32_t(ReadLe32(data + 22)));
    }
    FUZZ_CHECK(image.width == width && image.height == height);
    FUZZ_CHECK(image.width <= IMAGE_MAX_SIDE && image.height <= IMAGE_MAX_SIDE);
    FUZZ_CHECK(image.rgba.size() == size_t(image.width) * image.height * 4);
    return 0;
}
