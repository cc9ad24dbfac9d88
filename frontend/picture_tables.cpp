/*
 * Gathers every picture-file table the game has, common, stage and per-screen, into one array of
 * file-array and count pairs, so code can walk all picture files without knowing each screen.
 */
#include "frontend/picture_tables.h"

#include <iterator>

#include "core/stage/stage_pictures.h"
#include "frontend/cutscenes.h"
#include "frontend/ending.h"
#include "frontend/results.h"
#include "frontend/roulette.h"
#include "frontend/title_menu.h"
#include "frontend/transformation.h"

// The entries are pointers set in other files. Each pair gives a screen's file array and its
// length.
extern const PictureTable pictureTables[] = {
    {commonPictureFiles, commonPictureFileCount},
    {stagePictureFiles, stagePictureFileCount},
    {screenPictureFiles, screenPictureFileCount},
    {titlePictureFiles, titlePictureFileCount},
    {titleCaptionPictureFiles, titleCaptionPictureFileCount},
    {resultsPictureFiles, resultsPictureFileCount},
    {cutscenePictureFiles, cutscenePictureFileCount},
    {transformationPictureFiles, transformationPictureFileCount},
    {endingPictureFiles, endingPictureFileCount},
    {roulettePictureFiles, roulettePictureFileCount},
};
// The count comes from the array itself, so adding a table needs one edit only.
extern const int32_t pictureTableCount = int32_t(std::size(pictureTables));
