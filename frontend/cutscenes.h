// The story scenes played as comics: a framed panel, a name plate and a caption strip under it,
// wiped in and out by a black curtain, step after step, with music cues. Scene 0 is the opening,
// scenes 1-6 come before the stage of their number, scene 7 is the ending.
#pragma once
#include <cstdint>

#include "core/stage/asset_tables.h"
#include "platform/kit.h"

enum {
    SCENE_OPENING = 0,
    SCENE_ENDING = 7,
    SCENE_COUNT = 8,
    SCENE_NOTHING = -1,          // an index below 0 (or of 100 and more) shows nothing
    SCENE_INDEX_LIMIT = 100,
    SCENE_STEP_LENGTH = 200,     // a step lasts one frame more than its length
    SCENE_WIPE_FRAMES = 16,
    SCENE_SOUND_FRAME = 4,
    SCENE_PANELS_MAX = 18,
    SCENE_STRIPS_MAX = 20,
    NAME_PLATE_COUNT = 19,
    SCENE_FRAME_PICTURES = 5,
    // where the panel shows through the frame pictures, and where the captions go
    SCENE_PANEL_X = 170, SCENE_PANEL_Y = 30, SCENE_PANEL_W = 300, SCENE_PANEL_H = 225,
    SCENE_PLATE_X = 145, SCENE_PLATE_Y = 280,
    SCENE_STRIP_X = 170, SCENE_STRIP_Y = 320,
};

enum CutsceneStepFlag : uint8_t {
    STEP_NO_WIPE = 1,        // no curtain from the middle of this step to the middle of the next
    STEP_REDDENS = 2,        // the panel turns red
    STEP_PANELS_FLASH = 4,   // the opening's flashing panels
};

enum { MUSIC_CUE_NONE = -2 };

// One step; every frame of the step applies it again.
struct CutsceneStep {
    int8_t frame, panel, plate, line;
    int8_t music;     // a slot to play, -1 stops the music, MUSIC_CUE_NONE leaves it alone
    int8_t sound;     // played on the step's frame 4; 0 for none
    uint8_t flags;
    int16_t length;   // the step lasts length + 1 frames
};

struct CutsceneScript {
    const CutsceneStep* steps;   // steps[0] is the first step
    int32_t firstStep;           // -1: the opening's lead-in
    int32_t stepCount;           // the step at which the scene has run to its end
    const PictureFile* files;
    int32_t fileCount;
};
extern const CutsceneScript cutsceneScripts[SCENE_COUNT];

// The playback values of the scene being played.
struct CutsceneRun {
    int32_t scene;
    int32_t step;
    int32_t length;
    int32_t curtain;
    int32_t panel, plate, strip, frame;
    int32_t redden;
    int32_t result;
};
extern CutsceneRun cutsceneRun;

extern ImageHandle cutscenePanels[SCENE_PANELS_MAX];
extern ImageHandle cutsceneStrips[SCENE_STRIPS_MAX];
extern ImageHandle namePlates[NAME_PLATE_COUNT];
extern ImageHandle cutsceneFrames[SCENE_FRAME_PICTURES];
extern ImageHandle cutsceneLeadIn;

// Every scene's files, one scene after another, for the stand-in generator.
extern const PictureFile* const cutscenePictureFiles;
extern const int32_t cutscenePictureFileCount;

// The attract demo's blinking caption and its strip, over the story screens it passes through.
void DrawDemoCaptions();

// The parts of PlayCutscene, callable one by one.
void BeginCutscene(int32_t scene);
// One frame; 1 when the scene is over (cutsceneRun.result tells how).
int32_t RunCutsceneFrame();
void EndCutscene();
