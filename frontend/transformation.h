// The transformation scene after a pre-stage scene watched to its end: a flip-book inside the
// cut-scene frame, with a flickering backdrop behind some pictures and a caption for a while.
#pragma once
#include <cstdint>

#include "core/stage/asset_tables.h"
#include "platform/kit.h"

enum {
    FLIP_BOOK_PICTURES = 36,
    FLIP_BOOK_POSITIONS = 98,
    FLIP_BOOK_FRAMES_PER_POSITION = 4,
    TRANSFORMATION_CAPTION_LAST = 70,   // the last position showing the name plate and caption
    TRANSFORMATION_BACKDROPS = 3,
};

// The picture shown at each position of the flip-book.
extern const int8_t flipBookTable[FLIP_BOOK_POSITIONS];

struct TransformationRun {
    int32_t position;
};
extern TransformationRun transformationRun;

extern ImageHandle flipBookPictures[FLIP_BOOK_PICTURES];
extern ImageHandle transformationBackdropA[TRANSFORMATION_BACKDROPS];
extern ImageHandle transformationBackdropB[TRANSFORMATION_BACKDROPS];
extern ImageHandle transformationFrame, transformationPlate, transformationCaption;

extern const PictureFile* const transformationPictureFiles;
extern const int32_t transformationPictureFileCount;

// The parts of PlayTransformationScene, callable one by one.
void BeginTransformationScene();
// One frame; 1 when the scene is over.
int32_t RunTransformationFrame();
void EndTransformationScene();
