// Every picture table the game loads from, the common and stage pictures and each screen's own;
// the stand-in generator writes every file of every table. Listed here, above the screens, since
// the screens keep their tables beside the code that loads them.
#pragma once
#include <cstdint>

#include "core/stage/asset_tables.h"

extern const PictureTable pictureTables[];
extern const int32_t pictureTableCount;
