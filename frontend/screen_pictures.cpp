/*
 * Walks a screen's picture table in order, loading or freeing each file; a count of 0 does
 * nothing.
 */
#include "frontend/screen_pictures.h"

#include "core/stage/pictures.h"

void LoadScreenPictures(const PictureFile* files, int32_t count)
{
    for (int32_t f = 0; f < count; ++f) LoadPictureFile(files[f]);
}

void ReleaseScreenPictures(const PictureFile* files, int32_t count)
{
    for (int32_t f = 0; f < count; ++f) ReleasePictureFile(files[f]);
}
