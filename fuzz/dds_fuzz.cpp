// DDS pictures (masked 24/32-bit and DXT blocks) down to pixels: a picture is refused or has
// exactly the sides its header claims.
#include "fuzz/fuzz_support.h"
#include "platform/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DecodedImage image;
    if (!DecodeDds(data, size, image)) return 0;
    FUZZ_CHECK(size >= 128);
    FUZZ_CHECK(uint32_t(image.width) == ReadLe32(data + 16) && uint32_t(image.height) == ReadLe32(data + 12));
    FUZZ_CHECK(int64_t(image.width) * image.height <= IMAGE_MAX_PIXELS);
    FUZZ_CHECK(image.rgba.size() == size_t(image.width) * image.height * 4);
    return 0;
}
