#include "frontend/screen_pictures.h"

#include "core/pictures.h"
#include "platform/kit.h"

void LoadScreenPictures(const PictureFile* files, int32_t count)
{
    for (int32_t f = 0; f < count; ++f) LoadPictureFile(files[f]);
}

static void Release(ImageHandle* handle)
{
    ReleaseHandle(*handle, 0);
    *handle = 0;
}

void ReleaseScreenPictures(const PictureFile* files, int32_t count)
{
    for (int32_t f = 0; f < count; ++f) {
        const PictureFile& file = files[f];
        for (int32_t c = 0; c < file.cutCount; ++c)
            for (int32_t i = 0; i < file.cuts[c].count; ++i) Release(&file.cuts[c].target[i]);
        for (int32_t i = 0; file.grid != nullptr && i < file.gridCount; ++i) Release(&file.grid[i]);
        if (file.whole != nullptr) Release(file.whole);
    }
}
