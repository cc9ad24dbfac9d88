// The staff roll.
#include "frontend/ending.h"

#include <algorithm>
#include <iterator>

#include "core/io/end_frame.h"
#include "core/io/input.h"
#include "core/stage/music.h"
#include "core/stage/stage_pictures.h"
#include "core/world/globals.h"
#include "frontend/scenes.h"
#include "frontend/screen_pictures.h"

// Plays the staff roll frame by frame. BeginEnding starts the ending music, clears endingRun,
// places the seven panels past the right edge and loads the pictures. RunEndingFrame then counts
// frames, checks the leave keys, slides the panels left, draws the running credit blocks and
// starts new ones. EndEnding frees the pictures. All timing lives in endingRun, so the three calls
// must come in that order, and PlayEnding chains them.
EndingRun endingRun;
ImageHandle endingPanels[ENDING_PANELS];
ImageHandle creditLines[CREDIT_BLOCKS][CREDIT_LINES];

static constexpr PictureCut endingPanelCuts[] = {
    Run(&endingPanels[0], ENDING_PANELS, 1, 1, 197, 250, 198, 0, ROLE_STORY, "STAFF PICTURE"),
};

// A block's lines stand one under another; the generator numbers the lines of each block.
static constexpr PictureCut creditCuts[] = {
    Run(&creditLines[0][0], CREDIT_LINES, 1, 1, 596, 42, 0, 43, ROLE_CAPTION, "CREDITS 0  LINE"),
    Run(&creditLines[1][0], CREDIT_LINES, 1, 173, 596, 42, 0, 43, ROLE_CAPTION, "CREDITS 1  LINE"),
    Run(&creditLines[2][0], CREDIT_LINES, 1, 345, 596, 42, 0, 43, ROLE_CAPTION, "CREDITS 2  LINE"),
    Run(&creditLines[3][0], CREDIT_LINES, 1, 517, 596, 42, 0, 43, ROLE_CAPTION, "CREDITS 3  LINE"),
    Run(&creditLines[4][0], CREDIT_LINES, 1, 689, 596, 42, 0, 43, ROLE_CAPTION, "CREDITS 4  LINE"),
};

// Neither entry names a handle for the whole sheet, so only the cut pictures are kept and drawn.
static constexpr PictureFile endingFiles[] = {
    {"data/death.bmp", nullptr, endingPanelCuts, 1, 0, 0, 0, 0, 0, nullptr, 0, 0, ROLE_STORY, nullptr},
    {"data/staff.bmp", nullptr, creditCuts, int16_t(std::size(creditCuts)), 0, 0, 0, 0, 0, nullptr, 0, 0,
     ROLE_CAPTION, nullptr},
};
// The extern is needed because a namespace-scope const otherwise has internal linkage, and
// picture_tables.cpp could not reach the table through the header.
extern const PictureFile* const endingPictureFiles = endingFiles;
extern const int32_t endingPictureFileCount = int32_t(std::size(endingFiles));

// Panel i starts at 640 + 440 i and moves 1 pixel per frame from frame 301. Panel 0 is at 640 when
// moving starts, so it first shows at x 639 on frame 302. Panel 6 starts at 3280 and first shows
// on frame 2942.
enum {
    PANEL_START_X = 640,
    PANEL_SPACING = 440,
    PANEL_Y = 90,
    PANEL_SHOWN_FROM_X = -216,
    PANEL_SHOWN_TO_X = 639,
    CREDIT_X = 30, CREDIT_Y = 400,
    CREDIT_FADE_IN_STEP = 4,    // alpha per frame
    CREDIT_LINE_DELAY = 160,    // alpha: each line 40 frames after the one before
    CREDIT_FADE_OUT_STEP = 4,
};

// Draws at the x held before the step and then moves the panel 1 pixel left. A panel is drawn only
// while that x lies within -216..639.
static void MovePanels()
{
    EndingRun& run = endingRun;
    for (int32_t i = 0; i < ENDING_PANELS; ++i) {
        if (run.panelX[i] >= PANEL_SHOWN_FROM_X && run.panelX[i] <= PANEL_SHOWN_TO_X)
            DrawImageAt(run.panelX[i], PANEL_Y, endingPanels[i], 1);
        run.panelX[i] -= 1;
    }
}

static void DrawCreditLine(int32_t block, int32_t line, int32_t alpha)
{
    // The alpha blend is set for this one line and plain drawing is restored at once, so later
    // draws are not faded.
    SetBlendState(BLEND_ALPHA, alpha);
    DrawImageAt(CREDIT_X, CREDIT_Y, creditLines[block][line], 1);
    SetBlendState(BLEND_NONE, 100);
}

// Blocks that have not started or are over show nothing.
static void DrawCredits()
{
    // StartCreditBlocks runs after this in the frame, so a block's timer is 2 the first time it is
    // drawn. The block shows until its timer passes 500, then drops back to 0 and stays idle.
    EndingRun& run = endingRun;
    for (int32_t b = 0; b < CREDIT_BLOCKS; ++b) {
        int32_t& timer = run.creditTimer[b];
        if (timer <= 0) continue;
        timer += 1;
        if (timer > CREDIT_BLOCK_LENGTH) {
            timer = 0;
            continue;
        }
        // Lines fade in 40 frames apart. At timer 100 the alphas are 255, 240, 80 and 0, the last
        // clamped up from -80.
        if (timer < CREDIT_FADE_FROM) {
            for (int32_t l = 0; l < CREDIT_LINES; ++l)
                DrawCreditLine(b, l, std::clamp(CREDIT_FADE_IN_STEP * timer - CREDIT_LINE_DELAY * l, 0, 255));
            run.fade = 255;
        } else {
            // One fade value serves every block. This works because blocks start 600 frames apart
            // and last 500, so two blocks never run at once. From timer 436 the last line fades
            // from 251 by 4 per frame and reaches 0 at timer 500.
            run.fade = std::max(run.fade - CREDIT_FADE_OUT_STEP, 0);
            DrawCreditLine(b, CREDIT_LINES - 1, run.fade);
        }
    }
}

static void StartCreditBlocks()
{
    EndingRun& run = endingRun;
    for (int32_t b = 0; b < CREDIT_BLOCKS; ++b)
        if (run.frame == CREDIT_BLOCK_FIRST + CREDIT_BLOCK_EVERY * b) run.creditTimer[b] = 1;
}

void BeginEnding()
{
    LoadMusicSet(MUSIC_SET_ENDING);
    PlayMusicSlot(0);
    LoadStageGraphics(0);
    // Value-initialising the run zeroes every timer, which marks all credit blocks as not started,
    // and zeroes the shared fade.
    endingRun = EndingRun{};
    for (int32_t i = 0; i < ENDING_PANELS; ++i) endingRun.panelX[i] = PANEL_START_X + PANEL_SPACING * i;
    LoadScreenPictures(endingPictureFiles, endingPictureFileCount);
}

void EndEnding() { ReleaseScreenPictures(endingPictureFiles, endingPictureFileCount); }

int32_t RunEndingFrame()
{
    EndingRun& run = endingRun;
    run.frame += 1;
    // Escape sets escapePressed and stage 0. Space sets gameAborted. A fresh fire press ends the
    // roll with no flag. Each of the three leaves before anything is drawn.
    if (IsKeyHeld(KEY_ESCAPE) == 1) {
        escapePressed = 1;
        stage = 0;
        return 1;
    }
    if (IsKeyHeld(KEY_SPACE) == 1) {
        gameAborted = 1;
        return 1;
    }
    inputBits = ReadInput();
    if (TakePress(inputBits, INPUT_FIRE, &fireLatch)) return 1;

    SetBlendState(BLEND_NONE, 100);
    if (run.frame >= ENDING_TRAVEL_FROM) MovePanels();
    // The last frame is 4200. Past it the roll ends before credits are drawn or the frame is
    // shown.
    if (run.frame > ENDING_FRAMES) return 1;
    DrawCredits();
    SetBlendState(BLEND_NONE, 100);
    StartCreditBlocks();
    // A negative EndFrame result also ends the roll.
    if (EndFrame() < 0) return 1;
    return 0;
}

void PlayEnding()
{
    BeginEnding();
    // The loop body is empty because all the work is in RunEndingFrame, which returns 1 on any way
    // out.
    while (RunEndingFrame() == 0) {
    }
    EndEnding();
}
