// The stage pictures as constant data, in groups the loader applies in order.
#pragma once
#include <cstdint>

#include "core/stage/asset_tables.h"

enum StagePictureUse : uint8_t {
    STAGE_LOAD,       // each file is loaded into `whole` and cut
    STAGE_CUT_HELD,   // each file's cuts come from the picture its `whole` already holds
};

enum StagePictureWhen : uint8_t {
    ON_STAGE,                  // the group's stage
    ON_OTHER_STAGES,           // any stage but the group's, 0 included
    ON_STAGE_EASY_OR_NORMAL,   // the group's stage on easy and normal
    ON_STAGE_HARD_OR_INSANE,   // the group's stage on hard and insane
};

struct StagePictureGroup {
    int8_t stage;
    StagePictureUse use;
    StagePictureWhen when;
    const PictureFile* files;
    int32_t count;
};

extern const StagePictureGroup* const stagePictureGroups;
extern const int32_t stagePictureGroupCount;
// By stage 1-6: the last talk strip, which the boss banner shows.
extern const int16_t stageBannerCaptionLines[7];
