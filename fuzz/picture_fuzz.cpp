// Picture files through the loader the game calls, on a headless kit: a file gives -1 or a picture
// of the decoded size, which can be drawn and released.
#include "fuzz/fuzz_support.h"
#include "platform/harness.h"
#include "platform/image_decode.h"
#include "platform/kit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratchFolder();
    HarnessReset();
    HarnessSetHeadless(true);
    if (StartPlatform() != 0 || SetDisplayMode(640, 480, 32, 60) != 0) std::exit(1);
    SetTransparentColor(255, 0, 255);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteScratchFile("picture.img", data, size);
    DecodedImage image;
    const bool decodes = DecodeImage(data, size, image);
    ImageHandle handle = LoadImageFile("picture.img", 0);
    FUZZ_CHECK(decodes == (handle != -1));
    if (handle == -1) return 0;
    FUZZ_CHECK(handle > 0);
    int width = 0, height = 0;
    FUZZ_CHECK(GetImageSize(handle, &width, &height) == 0);
    FUZZ_CHECK(width == image.width && height == image.height);
    DrawImageRotated(320, 240, 0.25, 0.3, handle, 1, 1);
    FUZZ_CHECK(ReleaseHandle(handle, 0) == 0);
    return 0;
}
