// Pictures a screen outside play loads on entry and frees on exit, from its loading table.
#pragma once
#include <cstdint>

#include "core/stage/asset_tables.h"

void LoadScreenPictures(const PictureFile* files, int32_t count);
// Frees every picture the files' loads made, the sheets behind cuts included, and sets the
// handles to 0.
void ReleaseScreenPictures(const PictureFile* files, int32_t count);
