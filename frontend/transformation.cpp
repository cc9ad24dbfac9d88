// The transformation scene: the flip-book runs four frames a position, 98 positions.
#include "frontend/transformation.h"

#include <iterator>

#include "core/globals.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "core/music.h"
#include "frontend/cutscenes.h"
#include "frontend/scenes.h"
#include "frontend/screen_pictures.h"

TransformationRun transformationRun;
ImageHandle flipBookPictures[FLIP_BOOK_PICTURES];
ImageHandle transformationBackdropA[TRANSFORMATION_BACKDROPS];
ImageHandle transformationBackdropB[TRANSFORMATION_BACKDROPS];
ImageHandle transformationFrame, transformationPlate, transformationCaption;

extern const int8_t flipBookTable[FLIP_BOOK_POSITIONS] = {
    0, 0, 0, 0, 0,                          // 0-4
    1, 2, 1, 2, 1, 2,                       // 5-10
    3, 4, 3, 4, 3, 4,                       // 11-16
    5, 5, 5, 5, 5,                          // 17-21
    6, 7, 8,                                // 22-24
    9, 9, 9,                                // 25-27
    10, 10, 10, 10, 10,                     // 28-32
    11, 12, 13,                             // 33-35
    14, 14, 14,                             // 36-38
    15, 15, 15, 15, 15,                     // 39-43
    16, 17, 18, 19,                         // 44-47
    20, 20, 20,                             // 48-50
    21, 21, 21, 21, 21,                     // 51-55
    22, 23,                                 // 56-57
    24, 24, 24, 24, 24,                     // 58-62
    25, 26, 27,                             // 63-65
    28, 28, 28,                             // 66-68
    29, 30, 31, 32, 33, 34,                 // 69-74
    35, 35, 35, 35, 35, 35, 35, 35, 35, 35, 35, 35,
    35, 35, 35, 35, 35, 35, 35, 35, 35, 35, 35,   // 75-97
};

static constexpr PictureCut flipBook1Cuts[] = {
    Cut(&flipBookPictures[0], 1, 1, 300, 225, ROLE_STORY, "TRANSFORMATION 0"),
    Cut(&flipBookPictures[1], 302, 1, 300, 225, ROLE_STORY, "TRANSFORMATION 1"),
    Cut(&flipBookPictures[2], 603, 1, 300, 225, ROLE_STORY, "TRANSFORMATION 2"),
    Cut(&flipBookPictures[3], 1, 227, 300, 225, ROLE_STORY, "TRANSFORMATION 3"),
    Cut(&flipBookPictures[4], 302, 227, 300, 225, ROLE_STORY, "TRANSFORMATION 4"),
    Cut(&flipBookPictures[5], 603, 227, 300, 225, ROLE_STORY, "TRANSFORMATION 5"),
    Cut(&flipBookPictures[6], 1, 453, 300, 225, ROLE_STORY, "TRANSFORMATION 6"),
    Cut(&flipBookPictures[7], 302, 453, 300, 225, ROLE_STORY, "TRANSFORMATION 7"),
    Cut(&flipBookPictures[8], 603, 453, 300, 225, ROLE_STORY, "TRANSFORMATION 8"),
    Cut(&flipBookPictures[9], 1, 679, 300, 225, ROLE_STORY, "TRANSFORMATION 9"),
    Cut(&flipBookPictures[10], 302, 679, 300, 225, ROLE_STORY, "TRANSFORMATION 10"),
    Cut(&flipBookPictures[11], 603, 679, 300, 225, ROLE_STORY, "TRANSFORMATION 11"),
};
static constexpr PictureCut flipBook2Cuts[] = {
    Cut(&flipBookPictures[12], 1, 1, 300, 225, ROLE_STORY, "TRANSFORMATION 12"),
    Cut(&flipBookPictures[13], 302, 1, 300, 225, ROLE_STORY, "TRANSFORMATION 13"),
    Cut(&flipBookPictures[14], 603, 1, 300, 225, ROLE_STORY, "TRANSFORMATION 14"),
    Cut(&flipBookPictures[15], 1, 227, 300, 225, ROLE_STORY, "TRANSFORMATION 15"),
    Cut(&flipBookPictures[16], 302, 227, 300, 225, ROLE_STORY, "TRANSFORMATION 16"),
    Cut(&flipBookPictures[17], 603, 227, 300, 225, ROLE_STORY, "TRANSFORMATION 17"),
    Cut(&flipBookPictures[18], 1, 453, 300, 225, ROLE_STORY, "TRANSFORMATION 18"),
    Cut(&flipBookPictures[19], 302, 453, 300, 225, ROLE_STORY, "TRANSFORMATION 19"),
    Cut(&flipBookPictures[20], 603, 453, 300, 225, ROLE_STORY, "TRANSFORMATION 20"),
    Cut(&flipBookPictures[21], 1, 679, 300, 225, ROLE_STORY, "TRANSFORMATION 21"),
    Cut(&flipBookPictures[22], 302, 679, 300, 225, ROLE_STORY, "TRANSFORMATION 22"),
    Cut(&flipBookPictures[23], 603, 679, 300, 225, ROLE_STORY, "TRANSFORMATION 23"),
};
static constexpr PictureCut flipBook3Cuts[] = {
    Cut(&flipBookPictures[24], 1, 1, 300, 225, ROLE_STORY, "TRANSFORMATION 24"),
    Cut(&flipBookPictures[25], 302, 1, 300, 225, ROLE_STORY, "TRANSFORMATION 25"),
    Cut(&flipBookPictures[26], 603, 1, 300, 225, ROLE_STORY, "TRANSFORMATION 26"),
    Cut(&flipBookPictures[27], 1, 227, 300, 225, ROLE_STORY, "TRANSFORMATION 27"),
    Cut(&flipBookPictures[28], 302, 227, 300, 225, ROLE_STORY, "TRANSFORMATION 28"),
    Cut(&flipBookPictures[29], 603, 227, 300, 225, ROLE_STORY, "TRANSFORMATION 29"),
    Cut(&flipBookPictures[30], 1, 453, 300, 225, ROLE_STORY, "TRANSFORMATION 30"),
    Cut(&flipBookPictures[31], 302, 453, 300, 225, ROLE_STORY, "TRANSFORMATION 31"),
    Cut(&flipBookPictures[32], 603, 453, 300, 225, ROLE_STORY, "TRANSFORMATION 32"),
    Cut(&flipBookPictures[33], 1, 679, 300, 225, ROLE_STORY, "TRANSFORMATION 33"),
    Cut(&flipBookPictures[34], 302, 679, 300, 225, ROLE_STORY, "TRANSFORMATION 34"),
    Cut(&flipBookPictures[35], 603, 679, 300, 225, ROLE_STORY, "TRANSFORMATION 35"),
};
static constexpr PictureCut backdropCuts[] = {
    Run(&transformationBackdropA[0], TRANSFORMATION_BACKDROPS, 1, 1, 300, 225, 301, 0, ROLE_STORY, "BACKDROP A"),
    Run(&transformationBackdropB[0], TRANSFORMATION_BACKDROPS, 1, 227, 300, 225, 301, 0, ROLE_STORY, "BACKDROP B"),
};
static constexpr PictureCut plateCuts[] = {
    Cut(&transformationPlate, 0, 1, 220, 30, ROLE_CAPTION, "NAME 0"),
};

static constexpr PictureFile transformationFiles[] = {
    {"data/hensin1.dds", nullptr, flipBook1Cuts, 12, 0, 0, 0, 0, 0, nullptr, 0, 0, ROLE_STORY, nullptr},
    {"data/hensin2.dds", nullptr, flipBook2Cuts, 12, 0, 0, 0, 0, 0, nullptr, 0, 0, ROLE_STORY, nullptr},
    {"data/hensin3.dds", nullptr, flipBook3Cuts, 12, 0, 0, 0, 0, 0, nullptr, 0, 0, ROLE_STORY, nullptr},
    {"data/hensin4.bmp", nullptr, backdropCuts, 2, 0, 0, 0, 0, 0, nullptr, 0, 0, ROLE_STORY, nullptr},
    {"data/demo_c.bmp", &transformationFrame, nullptr, 0, 0, 0, 0, 0, 0, nullptr, 640, 480, ROLE_STORY_FRAME,
     "FRAME C"},
    {"data/name.dds", nullptr, plateCuts, 1, 0, 0, 0, 0, 0, nullptr, 0, 0, ROLE_CAPTION, nullptr},
    {"data/bun_hensin.bmp", &transformationCaption, nullptr, 0, 0, 0, 0, 0, 0, nullptr, 300, 109, ROLE_CAPTION,
     "TRANSFORMATION"},
};
extern const PictureFile* const transformationPictureFiles = transformationFiles;
extern const int32_t transformationPictureFileCount = int32_t(std::size(transformationFiles));

enum {
    BACKDROP_FLICKER_FRAMES = 2,
};

static int32_t Between(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// Some pictures have a flickering backdrop behind them.
static void DrawBackdrop(int32_t picture)
{
    int32_t flicker = (stageFrame / BACKDROP_FLICKER_FRAMES) % TRANSFORMATION_BACKDROPS;
    if (Between(picture, 5, 7) || Between(picture, 15, 18))
        DrawImageAt(SCENE_PANEL_X, SCENE_PANEL_Y, transformationBackdropB[flicker], 1);
    else if (Between(picture, 10, 12) || Between(picture, 21, 26))
        DrawImageAt(SCENE_PANEL_X, SCENE_PANEL_Y, transformationBackdropA[flicker], 1);
}

void BeginTransformationScene()
{
    fireLatch = 1;
    stageFrame = 0;
    LoadMusicSet(MUSIC_SET_TRANSFORM);
    PlayMusicSlot(0);
    transformationRun = TransformationRun{0};
    LoadScreenPictures(transformationPictureFiles, transformationPictureFileCount);
}

void EndTransformationScene() { ReleaseScreenPictures(transformationPictureFiles, transformationPictureFileCount); }

int32_t RunTransformationFrame()
{
    TransformationRun& run = transformationRun;
    inputBits = ReadInput();
    if (TakePress(inputBits, INPUT_FIRE, &fireLatch)) {
        if (playMode == PLAY_MODE_DEMO) gameAborted = 1;
        return 1;
    }
    if (IsKeyHeld(KEY_ESCAPE) == 1) {
        escapePressed = 1;
        return 1;
    }
    if (IsKeyHeld(KEY_SPACE) == 1) {
        gameAborted = 1;
        return 1;
    }

    SetBlendState(BLEND_NONE, 100);
    int32_t picture = flipBookTable[run.position];
    DrawBackdrop(picture);
    DrawImageAt(SCENE_PANEL_X, SCENE_PANEL_Y, flipBookPictures[picture], 1);
    DrawImageAt(0, 0, transformationFrame, 1);
    if (run.position <= TRANSFORMATION_CAPTION_LAST) {
        DrawImageAt(SCENE_PLATE_X, SCENE_PLATE_Y, transformationPlate, 1);
        DrawImageAt(SCENE_STRIP_X, SCENE_STRIP_Y, transformationCaption, 1);
    }

    stageFrame += 1;
    if (stageFrame % FLIP_BOOK_FRAMES_PER_POSITION == 0) run.position += 1;
    if (run.position >= FLIP_BOOK_POSITIONS) {
        stageFrame = 0;
        return 1;   // the last frame is not shown
    }
    if (playMode == PLAY_MODE_DEMO) DrawDemoCaptions();
    if (EndFrame() < 0) return 1;
    return 0;
}

void PlayTransformationScene()
{
    BeginTransformationScene();
    while (RunTransformationFrame() == 0) {
    }
    EndTransformationScene();
}
