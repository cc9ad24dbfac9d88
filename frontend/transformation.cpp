// The transformation scene: the flip-book runs four frames a position, 98 positions.
#include "frontend/transformation.h"

#include <array>
#include <iterator>

#include "core/io/end_frame.h"
#include "core/io/input.h"
#include "core/stage/music.h"
#include "core/world/globals.h"
#include "frontend/cutscenes.h"
#include "frontend/scenes.h"
#include "frontend/screen_pictures.h"

// Plays the transformation scene one frame per call. BeginTransformationScene starts the music and
// loads every picture listed in transformationFiles. RunTransformationFrame draws the flip-book
// picture that flipBookTable gives for transformationRun.position, and stageFrame moves that
// position on every four frames. EndTransformationScene releases the pictures. Callers run Begin,
// then frames until one returns 1, then End, as PlayTransformationScene does.
TransformationRun transformationRun;
ImageHandle flipBookPictures[FLIP_BOOK_PICTURES];
ImageHandle transformationBackdropA[TRANSFORMATION_BACKDROPS];
ImageHandle transformationBackdropB[TRANSFORMATION_BACKDROPS];
ImageHandle transformationFrame, transformationPlate, transformationCaption;

// Maps each of the 98 positions to one of the 36 pictures. At four frames a position, the last
// picture, 35, holds from position 75 to 97, which is 23 positions or about 92 frames.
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

// The names the stand-in generator writes into the flip-book pictures.
static constexpr const char* flipBookLabels[FLIP_BOOK_PICTURES] = {
    "TRANSFORMATION 0", "TRANSFORMATION 1", "TRANSFORMATION 2", "TRANSFORMATION 3",
    "TRANSFORMATION 4", "TRANSFORMATION 5", "TRANSFORMATION 6", "TRANSFORMATION 7",
    "TRANSFORMATION 8", "TRANSFORMATION 9", "TRANSFORMATION 10", "TRANSFORMATION 11",
    "TRANSFORMATION 12", "TRANSFORMATION 13", "TRANSFORMATION 14", "TRANSFORMATION 15",
    "TRANSFORMATION 16", "TRANSFORMATION 17", "TRANSFORMATION 18", "TRANSFORMATION 19",
    "TRANSFORMATION 20", "TRANSFORMATION 21", "TRANSFORMATION 22", "TRANSFORMATION 23",
    "TRANSFORMATION 24", "TRANSFORMATION 25", "TRANSFORMATION 26", "TRANSFORMATION 27",
    "TRANSFORMATION 28", "TRANSFORMATION 29", "TRANSFORMATION 30", "TRANSFORMATION 31",
    "TRANSFORMATION 32", "TRANSFORMATION 33", "TRANSFORMATION 34", "TRANSFORMATION 35",
};

enum {
    SHEET_PICTURES = 12,   // three across, four down, 1 px apart
    SHEET_ACROSS = 3,
    SHEET_CELL_W = 300, SHEET_CELL_H = 225,
};

// One sheet of the flip-book, from picture `first` on.
static constexpr std::array<PictureCut, SHEET_PICTURES> FlipBookSheet(int32_t first)
{
    std::array<PictureCut, SHEET_PICTURES> cuts{};
    // Cells are 300x225 with a 1 px gap, so picture i sits at x = 1 + 301*(i%3), y = 1 +
    // 226*(i/3); for example, i = 4 gives x 302, y 227.
    for (int32_t i = 0; i < SHEET_PICTURES; ++i)
        cuts[i] = Cut(&flipBookPictures[first + i], 1 + (SHEET_CELL_W + 1) * (i % SHEET_ACROSS),
                      1 + (SHEET_CELL_H + 1) * (i / SHEET_ACROSS), SHEET_CELL_W, SHEET_CELL_H, ROLE_STORY,
                      flipBookLabels[first + i]);
    return cuts;
}

// The three sheets fill pictures 0-11, 12-23 and 24-35, covering all 36 flip-book handles.
static constexpr std::array<PictureCut, SHEET_PICTURES> flipBook1Cuts = FlipBookSheet(0);
static constexpr std::array<PictureCut, SHEET_PICTURES> flipBook2Cuts = FlipBookSheet(SHEET_PICTURES);
static constexpr std::array<PictureCut, SHEET_PICTURES> flipBook3Cuts = FlipBookSheet(2 * SHEET_PICTURES);

// Both backdrop sets come from the same file, A in the row at y 1 and B in the row at y 227, each
// picture 301 px right of the one before.
static constexpr PictureCut backdropCuts[] = {
    Run(&transformationBackdropA[0], TRANSFORMATION_BACKDROPS, 1, 1, 300, 225, 301, 0, ROLE_STORY, "BACKDROP A"),
    Run(&transformationBackdropB[0], TRANSFORMATION_BACKDROPS, 1, 227, 300, 225, 301, 0, ROLE_STORY, "BACKDROP B"),
};
static constexpr PictureCut plateCuts[] = {
    Cut(&transformationPlate, 0, 1, 220, 30, ROLE_CAPTION, "NAME 0"),
};

static constexpr PictureFile transformationFiles[] = {
    {"data/hensin1.dds", nullptr, flipBook1Cuts.data(), SHEET_PICTURES, 0, 0, 0, 0, 0, nullptr, 0, 0, ROLE_STORY, nullptr},
    {"data/hensin2.dds", nullptr, flipBook2Cuts.data(), SHEET_PICTURES, 0, 0, 0, 0, 0, nullptr, 0, 0, ROLE_STORY, nullptr},
    {"data/hensin3.dds", nullptr, flipBook3Cuts.data(), SHEET_PICTURES, 0, 0, 0, 0, 0, nullptr, 0, 0, ROLE_STORY, nullptr},
    {"data/hensin4.bmp", nullptr, backdropCuts, 2, 0, 0, 0, 0, 0, nullptr, 0, 0, ROLE_STORY, nullptr},
    {"data/demo_c.bmp", &transformationFrame, nullptr, 0, 0, 0, 0, 0, 0, nullptr, 640, 480, ROLE_STORY_FRAME,
     "FRAME C"},
    {"data/name.dds", nullptr, plateCuts, 1, 0, 0, 0, 0, 0, nullptr, 0, 0, ROLE_CAPTION, nullptr},
    {"data/bun_hensin.bmp", &transformationCaption, nullptr, 0, 0, 0, 0, 0, 0, nullptr, 300, 109, ROLE_CAPTION,
     "TRANSFORMATION"},
};
// The table is exported as a pointer and a count so that the load and release calls in this file
// can walk it.
extern const PictureFile* const transformationPictureFiles = transformationFiles;
extern const int32_t transformationPictureFileCount = int32_t(std::size(transformationFiles));

enum {
    BACKDROP_FLICKER_FRAMES = 2,
};

// Returns 1 when value lies in the inclusive range low..high, otherwise 0.
static int32_t Between(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// Some pictures have a flickering backdrop behind them.
static void DrawBackdrop(int32_t picture)
{
    // The index changes every two frames and cycles through the three backdrops: stageFrame 0-1
    // gives 0, 2-3 gives 1, 4-5 gives 2, and 6 wraps to 0.
    int32_t flicker = (stageFrame / BACKDROP_FLICKER_FRAMES) % TRANSFORMATION_BACKDROPS;
    // Pictures 5-7 and 15-18 get backdrop B, 10-12 and 21-26 get A, and all others get none. The
    // caller draws the backdrop before the picture so it lies behind it.
    if (Between(picture, 5, 7) || Between(picture, 15, 18))
        DrawImageAt(SCENE_PANEL_X, SCENE_PANEL_Y, transformationBackdropB[flicker], 1);
    else if (Between(picture, 10, 12) || Between(picture, 21, 26))
        DrawImageAt(SCENE_PANEL_X, SCENE_PANEL_Y, transformationBackdropA[flicker], 1);
}

void BeginTransformationScene()
{
    fireLatch = 1;
    // Restarting at 0 makes the position advance at frames 4, 8 and so on, counted from this
    // scene's start; it also restarts the backdrop flicker.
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
    // Fire is checked before Escape and Space, so it wins when several are held. In the demo, fire
    // also marks the game aborted.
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

    // Draw order is backdrop, then flip-book picture, then the full-screen frame on top, and
    // finally the name plate and caption while position is at most 70.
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
    // For example, stageFrame reaching 4 moves position from 0 to 1. Position 97 covers frames
    // 388-391; at 392 the position becomes 98.
    if (stageFrame % FLIP_BOOK_FRAMES_PER_POSITION == 0) run.position += 1;
    // The return comes before EndFrame, so the picture drawn in this call is never presented.
    // stageFrame is cleared for whoever runs next.
    if (run.position >= FLIP_BOOK_POSITIONS) {
        stageFrame = 0;
        return 1;   // the last frame is not shown
    }
    if (playMode == PLAY_MODE_DEMO) DrawDemoCaptions();
    // A negative result from EndFrame also ends the scene.
    if (EndFrame() < 0) return 1;
    return 0;
}

void PlayTransformationScene()
{
    BeginTransformationScene();
    // The loop body is empty because each call of RunTransformationFrame does the whole frame.
    while (RunTransformationFrame() == 0) {
    }
    EndTransformationScene();
}
