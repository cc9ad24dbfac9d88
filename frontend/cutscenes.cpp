// The cut-scene player. Each frame: input, the panel, the curtain, the clock, the step's values,
// the frame picture and the captions over it.
#include "frontend/cutscenes.h"

#include "core/io/end_frame.h"
#include "core/io/input.h"
#include "core/stage/music.h"
#include "core/stage/pictures.h"
#include "core/stage/stage_pictures.h"
#include "core/world/globals.h"
#include "core/world/rules.h"
#include "frontend/scenes.h"
#include "frontend/screen_pictures.h"

// Playback state of the one scene being played; BeginCutscene fills it, RunCutsceneFrame reads and
// changes it each frame, and EndCutscene reads its scene to release the right files.
CutsceneRun cutsceneRun;
ImageHandle cutscenePanels[SCENE_PANELS_MAX];
ImageHandle cutsceneStrips[SCENE_STRIPS_MAX];
ImageHandle namePlates[NAME_PLATE_COUNT];
ImageHandle cutsceneFrames[SCENE_FRAME_PICTURES];
ImageHandle cutsceneLeadIn;

// The curtain has 40 columns spaced SCENE_WIPE_FRAMES (16) pixels apart, so together they span the
// 640-pixel screen.
enum {
    SCREEN_W = 640, SCREEN_H = 480,
    CURTAIN_COLUMNS = 40,
    REDDEN_START = 100,
    REDDEN_TINT_FROM = 112,
    REDDEN_AFTER_FRAME = 40,
    REDDEN_EVERY = 4,
    REDDEN_GREEN_BASE = 1151,
    REDDEN_GREEN_STEP = 8,
    FLASH_AFTER_FRAME = 20,
    FLASH_PERIOD = 60,
    FLASH_FIRST_FROM = 4, FLASH_FIRST_TO = 8,
    FLASH_SECOND_FROM = 34, FLASH_SECOND_TO = 38,
    FLASH_FIRST_PANEL = 10,
    FLASH_PAIR_FRAMES = 100,
    DEMO_CAPTION_X = 1, DEMO_CAPTION_Y = 393, DEMO_STRIP_Y = 423,
    DEMO_BLINK_PERIOD = 40, DEMO_BLINK_SHOWN = 20,
};

// Yields 1 only for an index from 0 up to the smaller of 100 and count; SCENE_NOTHING (-1) yields
// 0, so nothing is drawn.
static int32_t Shows(int32_t index, int32_t count) { return index >= 0 && index < SCENE_INDEX_LIMIT && index < count; }

static const CutsceneScript& Script() { return cutsceneScripts[cutsceneRun.scene]; }

// Steps are indexed from the script's firstStep, so in a script whose firstStep is -1, run.step -1
// reads steps[0].
static const CutsceneStep& CurrentStep() { return Script().steps[cutsceneRun.step - Script().firstStep]; }

// The panel; under a reddening step it turns red once the count reaches 112.
static void DrawPanel()
{
    CutsceneRun& run = cutsceneRun;
    if (!Shows(run.panel, SCENE_PANELS_MAX)) return;
    int32_t green = 255;
    if (run.redden >= REDDEN_START) {
        // The count rises once every 4 frames after frame 40, from frame 44 on, so it reaches 112
        // after 12 rises, at frame 88; it goes back to 0 when the step changes.
        if (stageFrame > REDDEN_AFTER_FRAME && stageFrame % REDDEN_EVERY == 0) run.redden += 1;
        // Green is 1151 - 8 × count: 255 at 112, 247 at 113, and -1 at 144, which the next line
        // clamps to 0, giving full red.
        if (run.redden >= REDDEN_TINT_FROM) green = REDDEN_GREEN_BASE - REDDEN_GREEN_STEP * run.redden;
        if (green < 0) green = 0;
    }
    SetTintColor(255, green, green);
    DrawImageAt(SCENE_PANEL_X, SCENE_PANEL_Y, cutscenePanels[run.panel], 1);
    // Resets the tint so later images are drawn untinted.
    SetTintColor(255, 255, 255);
}

static void PaintCurtainColumns(int32_t width)
{
    ColorCode black = MakeColorCode(0, 0, 0);
    for (int32_t i = 0; i < CURTAIN_COLUMNS; ++i)
        PaintRectangle(SCENE_WIPE_FRAMES * i, 0, SCENE_WIPE_FRAMES * i + width, SCREEN_H, black, 1);
}

// The black curtain at both ends of a step; 1 when the caption may show in this frame. The
// caption stays hidden near the ends even where no curtain is drawn.
static int32_t DrawCurtain()
{
    const CutsceneRun& run = cutsceneRun;
    // Reads run.length before ApplyStep runs in this frame, so it uses the length stored in the
    // previous frame.
    int32_t t = stageFrame, length = run.length;
    if (t == 0 || t == length) {
        if (run.curtain == 1) PaintRectangle(0, 0, SCREEN_W, SCREEN_H, MakeColorCode(0, 0, 0), 1);
        return 0;
    }
    if (t > 0 && t < SCENE_WIPE_FRAMES) {
        // The columns start 15 pixels wide at t = 1 and narrow by one pixel per frame, which opens
        // the curtain.
        if (run.curtain == 1) PaintCurtainColumns(SCENE_WIPE_FRAMES - t);
        return 0;
    }
    if (t > length - SCENE_WIPE_FRAMES && t < length) {
        // Mirrors the opening: width 1 at t = length - 15, growing to 15 at t = length - 1, which
        // closes the curtain.
        if (run.curtain == 1) PaintCurtainColumns(SCENE_WIPE_FRAMES - (length - t));
        return 0;
    }
    return 1;
}

// The opening's flashing panels: two at a time, a new pair every 100 frames.
static int32_t FlashingPanel()
{
    if (stageFrame <= FLASH_AFTER_FRAME) return SCENE_NOTHING;
    int32_t phase = stageFrame % FLASH_PERIOD;
    // For example, at frame 126 the phase is 6 and pair is 2, so panel 12 is shown; at frame 156
    // the phase is 36, so panel 13 is shown.
    int32_t pair = 2 * (stageFrame / FLASH_PAIR_FRAMES);
    if (phase >= FLASH_FIRST_FROM && phase <= FLASH_FIRST_TO) return FLASH_FIRST_PANEL + pair;
    if (phase >= FLASH_SECOND_FROM && phase <= FLASH_SECOND_TO) return FLASH_FIRST_PANEL + 1 + pair;
    return SCENE_NOTHING;
}

static void ApplyStep()
{
    CutsceneRun& run = cutsceneRun;
    const CutsceneStep& step = CurrentStep();
    // The curtain is turned back on at the middle of every step, so a STEP_NO_WIPE step keeps it
    // off only until the middle of the next step.
    if (stageFrame == run.length / 2) run.curtain = 1;
    run.frame = step.frame;
    run.panel = step.panel;
    run.plate = step.plate;
    run.strip = step.line;
    run.length = step.length;
    // This uses the length just taken from the step.
    if ((step.flags & STEP_NO_WIPE) != 0 && stageFrame > run.length / 2) run.curtain = 0;
    // This is called on every frame of the step, not only the first.
    if (step.music != MUSIC_CUE_NONE) PlayMusicSlot(step.music);
    if (step.sound != 0 && stageFrame == SCENE_SOUND_FRAME) PlaySoundEffect(step.sound);
    // Applied every frame, so it only starts the count: setting it each time would hold the
    // counter at 100 and 101 and the panel would never redden.
    if ((step.flags & STEP_REDDENS) != 0 && run.redden < REDDEN_START) run.redden = REDDEN_START;
    // Overrides the panel set above, and the panel may become SCENE_NOTHING between flashes.
    if ((step.flags & STEP_PANELS_FLASH) != 0) run.panel = FlashingPanel();
}

static void DrawCaptions(int32_t captionShown)
{
    const CutsceneRun& run = cutsceneRun;
    if (captionShown == 0 || !Shows(run.strip, SCENE_STRIPS_MAX)) return;
    if (Shows(run.plate, NAME_PLATE_COUNT)) DrawImageAt(SCENE_PLATE_X, SCENE_PLATE_Y, namePlates[run.plate], 1);
    DrawImageAt(SCENE_STRIP_X, SCENE_STRIP_Y, cutsceneStrips[run.strip], 1);
}

void DrawDemoCaptions()
{
    if (stageFrame % DEMO_BLINK_PERIOD < DEMO_BLINK_SHOWN) DrawImageAt(DEMO_CAPTION_X, DEMO_CAPTION_Y, demoCaption, 1);
    DrawImageAt(DEMO_CAPTION_X, DEMO_STRIP_Y, captionStrip, 1);
}

void BeginCutscene(int32_t scene)
{
    fireLatch = 1;
    stageFrame = 0;
    switch (scene) {
    case SCENE_OPENING:
        LoadMusicSet(MUSIC_SET_TITLE);
        LoadStageGraphics(0);
        break;
    case SCENE_ENDING:
        LoadMusicSet(MUSIC_SET_SCENES);
        PlayMusicSlot(1);
        LoadStageGraphics(0);
        break;
    default:
        LoadMusicSet(MUSIC_SET_SCENES);
        PlayMusicSlot(stage == 2 || stage == 4 ? 1 : 0);
        break;
    }
    // Fields in order: scene, step, length 200, curtain on, panel 0, plate none, strip 0, frame 0,
    // redden 0, result 1. Result stays 1 unless input ends the scene.
    cutsceneRun = CutsceneRun{scene, cutsceneScripts[scene].firstStep, SCENE_STEP_LENGTH, 1, 0, SCENE_NOTHING, 0, 0,
                              0, 1};
    LoadScreenPictures(Script().files, Script().fileCount);
}

// Requires cutsceneRun.scene to still hold the scene passed to BeginCutscene.
void EndCutscene() { ReleaseScreenPictures(Script().files, Script().fileCount); }

int32_t RunCutsceneFrame()
{
    CutsceneRun& run = cutsceneRun;
    inputBits = ReadInput();
    // Every early exit sets result 0. Only in demo mode does fire also set gameAborted.
    if (TakePress(inputBits, INPUT_FIRE, &fireLatch)) {
        if (playMode == PLAY_MODE_DEMO) gameAborted = 1;
        run.result = 0;
        return 1;
    }
    if (IsKeyHeld(KEY_ESCAPE) == 1) {
        escapePressed = 1;
        run.result = 0;
        return 1;
    }
    if (run.scene != SCENE_OPENING && IsKeyHeld(KEY_SPACE) == 1) {
        gameAborted = 1;
        run.result = 0;
        return 1;
    }

    SetBlendState(BLEND_NONE, 100);
    DrawPanel();
    // Drawn before stageFrame advances, so the curtain and caption visibility use the frame number
    // counted before this frame's step.
    int32_t captionShown = DrawCurtain();

    stageFrame += 1;
    // A step runs from frame 0 to frame length, which is length + 1 frames.
    if (stageFrame > run.length) {
        run.step += 1;
        stageFrame = 0;
        run.redden = 0;
    }
    if (run.step >= Script().stepCount) return 1;   // the last frame is not shown

    ApplyStep();
    // The frame picture is drawn after the panel and the curtain.
    if (Shows(run.frame, SCENE_FRAME_PICTURES)) DrawImageAt(0, 0, cutsceneFrames[run.frame], 1);
    DrawCaptions(captionShown);
    if (playMode == PLAY_MODE_DEMO && run.scene != SCENE_OPENING && run.scene != SCENE_ENDING) DrawDemoCaptions();
    // The lead-in picture covers everything drawn before it while run.step is -1.
    if (run.step == -1) DrawImageAt(0, 0, cutsceneLeadIn, 1);

    // A failing EndFrame ends the scene with result still 1.
    if (EndFrame() < 0) return 1;
    return 0;
}

int32_t PlayCutscene(int32_t scene)
{
    BeginCutscene(scene);
    while (RunCutsceneFrame() == 0) {
    }
    EndCutscene();
    return cutsceneRun.result;
}
