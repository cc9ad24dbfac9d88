// Picture handles. A sheet lives as long as any handle cut from it, so releasing a sub-image
// never frees its sheet, and releasing the sheet's own handle leaves its sub-images drawable.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/files.h"
#include "platform/gpu_target.h"
#include "platform/handles.h"
#include "platform/harness.h"
#include "platform/image_decode.h"
#include "platform/kit.h"
#include "platform/picture.h"
#include "platform/sound_internal.h"

namespace {

// Slot i holds handle i + 1; freed slots are reused lowest first.
std::vector<std::unique_ptr<Picture>> pictures;

struct ColorKey {
    bool set = false;
    uint8_t r = 0, g = 0, b = 0;
} colorKey;

ImageHandle Store(std::shared_ptr<Sheet> sheet, int x, int y, int width, int height)
{
    auto picture = std::make_unique<Picture>();
    picture->sheet = std::move(sheet);
    picture->x = x;
    picture->y = y;
    picture->width = width;
    picture->height = height;
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (!pictures[i]) {
            pictures[i] = std::move(picture);
            return static_cast<ImageHandle>(i + 1);
        }
    }
    if (pictures.size() >= size_t(IMAGE_HANDLE_LAST)) return -1;
    pictures.push_back(std::move(picture));
    return static_cast<ImageHandle>(pictures.size());
}

// The largest picture file worth reading: the largest picture the readers take, at four bytes a
// pixel, twice over for a DDS file's smaller mipmap levels and any header.
constexpr size_t kMaxPictureFileBytes = size_t(IMAGE_MAX_PIXELS) * 4 * 2;

// Empty when the picture read now has the sides and kind its header promised at load; otherwise
// what changed, for the line that names the file.
std::string ChangeFromHeader(const Sheet& sheet, const DecodedImage& image)
{
    const bool sides = image.width != sheet.width || image.height != sheet.height;
    const bool kind = image.kind != sheet.kind;
    if (!sides && !kind) return "";
    const auto describe = [&](int width, int height, ImageKind imageKind) {
        std::string text = sides ? std::to_string(width) + "x" + std::to_string(height) : "";
        if (sides && kind) text += " ";
        return kind ? text + ImageKindName(imageKind) : text;
    };
    return std::string("the file changed after it was loaded: ") +
           (sides && kind ? "other sides and kind" : sides ? "other sides" : "another kind") + " (" +
           describe(image.width, image.height, image.kind) + ", not " +
           describe(sheet.width, sheet.height, sheet.kind) + ")";
}

// The file read and decoded into the sheet's pixels, the transparent colour keyed out and opacity
// noted. With `takenOnHeader` (a sheet whose sides and kind were taken on its header's word at
// load) the file may have been written since: touched, copied over with the same bytes, or given
// new pixels. Play has cut the sheet by those sides already, so what the file holds now is drawn
// as long as it keeps them and its kind; a picture of other sides or another kind is refused.
// False, said on standard error, when the file cannot be read or decoded or is refused.
bool ReadSheetPixels(Sheet& sheet, const char* path, bool takenOnHeader)
{
    std::vector<uint8_t> bytes;
    if (!ReadDataFile("picture", path, kMaxPictureFileBytes, bytes)) return false;
    DecodedImage image;
    if (!DecodeImage(bytes.data(), bytes.size(), image)) {
        ReportLoadFailure("picture", path, false);
        return false;
    }
    const std::string change = takenOnHeader ? ChangeFromHeader(sheet, image) : "";
    if (!change.empty()) {
        ReportLoadProblem("picture", path, change);
        return false;
    }
    sheet.kind = image.kind;
    sheet.width = image.width;
    sheet.height = image.height;
    bool opaque = true;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        uint8_t* p = &image.rgba[i];
        if (sheet.keyed && p[0] == sheet.key[0] && p[1] == sheet.key[1] && p[2] == sheet.key[2]) std::memset(p, 0, 4);
        opaque = opaque && p[3] == 255;
    }
    sheet.rgba = std::move(image.rgba);
    sheet.opaque = opaque;
    return true;
}

std::shared_ptr<Sheet> LoadSheet(const char* path)
{
    if (!path) return nullptr;
    std::vector<uint8_t> head;
    size_t fileSize = 0;
    if (!ReadDataFile("picture", path, kMaxPictureFileBytes, head, IMAGE_HEAD_BYTES, &fileSize)) return nullptr;
    auto sheet = std::make_shared<Sheet>();
    sheet->keyed = colorKey.set;
    sheet->key[0] = colorKey.r;
    sheet->key[1] = colorKey.g;
    sheet->key[2] = colorKey.b;
    // Most pictures are only read when first drawn, so start-up reads only what its first
    // screens show; where the header alone cannot promise the read will succeed, it happens now.
    if (head.size() == std::min(fileSize, IMAGE_HEAD_BYTES) &&
        PeekImage(head.data(), fileSize, sheet->width, sheet->height, &sheet->kind)) {
        sheet->pending = true;
        sheet->path = path;
        return sheet;
    }
    return ReadSheetPixels(*sheet, path, false) ? sheet : nullptr;
}

}  // namespace

uint64_t NewSheetSerial()
{
    static uint64_t last = 0;
    return ++last;
}

bool PrepareSheet(Sheet& sheet)
{
    if (sheet.pending) {
        // The file was taken on its header's word; one written since draws only if it kept its
        // sides and kind.
        sheet.pending = false;
        sheet.unreadable = !ReadSheetPixels(sheet, sheet.path.c_str(), true);
    }
    if (sheet.unreadable) return false;
    if (!sheet.textureTried && GpuActive()) {
        sheet.textureTried = true;
        GpuUploadSheet(sheet);
        // The window draws from the texture alone and never reads the pixels back.
        if (sheet.texture) {
            sheet.rgba = std::vector<uint8_t>();
#ifdef __GLIBC__
            // The window renderer asks the C library to keep freed memory for its frames; the
            // decoded copy is freed once, so its pages go back now rather than staying with the heap.
            malloc_trim(0);
#endif
        }
    }
    return true;
}

Sheet::~Sheet()
{
    GpuReleaseSheet(*this);
}

const Picture* FindPicture(int32_t handle)
{
    if (!IsImageHandleRange(handle) || size_t(handle) > pictures.size()) return nullptr;
    return pictures[handle - 1].get();
}

int SetTransparentColor(int r, int g, int b)
{
    colorKey.set = true;
    colorKey.r = static_cast<uint8_t>(r);
    colorKey.g = static_cast<uint8_t>(g);
    colorKey.b = static_cast<uint8_t>(b);
    return 0;
}

ImageHandle LoadImageFile(const char* path, int)
{
    std::shared_ptr<Sheet> sheet = LoadSheet(path);
    if (!sheet) return -1;
    int width = sheet->width, height = sheet->height;
    return Store(std::move(sheet), 0, 0, width, height);
}

int LoadImageGrid(const char* path, int count, int across, int, int cellWidth, int cellHeight,
                  ImageHandle* handles)
{
    if (!handles || count <= 0) return -1;
    std::shared_ptr<Sheet> sheet = LoadSheet(path);
    if (!sheet || across <= 0 || cellWidth <= 0 || cellHeight <= 0) {
        for (int i = 0; i < count; ++i) handles[i] = -1;
        return -1;
    }
    for (int i = 0; i < count; ++i)
        handles[i] = Store(sheet, (i % across) * cellWidth, (i / across) * cellHeight, cellWidth, cellHeight);
    return 0;
}

ImageHandle MakeSubImage(int x, int y, int width, int height, ImageHandle source)
{
    const Picture* parent = FindPicture(source);
    if (!parent || width <= 0 || height <= 0 || width > IMAGE_MAX_SIDE || height > IMAGE_MAX_SIDE) return -1;
    if (x < -IMAGE_MAX_SIDE || x > IMAGE_MAX_SIDE || y < -IMAGE_MAX_SIDE || y > IMAGE_MAX_SIDE) return -1;
    return Store(parent->sheet, parent->x + x, parent->y + y, width, height);
}

int ReleaseHandle(int32_t handle, int)
{
    if (IsSoundHandleRange(handle)) {
        ReleaseSoundHandle(handle);
        return 0;
    }
    if (!FindPicture(handle)) return -1;
    pictures[handle - 1].reset();
    return 0;
}

int ReleaseAllImages(int)
{
    pictures.clear();
    return 0;
}

int GetImageSize(ImageHandle handle, int* width, int* height)
{
    const Picture* picture = FindPicture(handle);
    if (!picture) return -1;
    if (width) *width = picture->width;
    if (height) *height = picture->height;
    return 0;
}

void ResetPictureState()
{
    pictures.clear();
    colorKey = ColorKey();
}

int32_t HarnessLivePictureCount()
{
    int32_t live = 0;
    for (const std::unique_ptr<Picture>& picture : pictures) live += picture != nullptr;
    return live;
}
