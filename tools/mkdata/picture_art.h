// Stand-in pictures made from the game's loading tables: one picture per distinct path, just
// large enough for every cut and grid cell any table makes from it, with placeholder art by role.
#pragma once
#include <string>
#include <vector>

#include "core/stage/asset_tables.h"
#include "tools/mkdata/raster.h"

struct PlannedPicture {
    std::string path;
    int width = 0, height = 0;
    PictureRole role = ROLE_SCREEN;
    const char* label = nullptr;
    bool whole = false;                       // shown whole somewhere: art over the full picture
    const ImageHandle* wholeTarget = nullptr; // the handle it is first loaded whole into
    std::vector<const PictureCut*> cuts;      // in table order
    std::vector<const PictureFile*> grids;
};

// Every picture of every table, merged by path (names compare case-insensitively, as the game
// resolves them), in the order first met.
std::vector<PlannedPicture> PlanPictures();

Raster PaintPicture(const PlannedPicture& picture);

// The bytes of the file: BMP or DDS as the name says; DDS fonts, portraits and story panels uncompressed,
// other DDS pictures DXT1.
std::vector<uint8_t> EncodePicture(const PlannedPicture& picture, const Raster& raster);
