// Talk scenes during play. The stage-event marker raises a scene flag; this step sets the scene
// up by stage, moves from line to line on a fresh fire press or after 200 frames, and clears the
// flags after the last line. The window and portraits slide and lean as they are drawn.
#include <cstdint>

#include "core/draw/draw_support.h"
#include "core/stage/music.h"
#include "core/stage/pictures.h"
#include "core/stage/stage_pictures.h"
#include "core/world/globals.h"
#include "core/world/rules.h"
#include "frontend/dialogue.h"
#include "platform/kit.h"

enum {
    SPEAKER_PLAYER = 0,
    SPEAKER_FIRST_EXTRA = 9,   // the partner with an extra picture (portraitSprites[9..13])
    LEAN_FULL = 20,
    LEAN_STEP = 5,
    SLIDE_START = 400,
    SLIDE_STEP = 40,
    SPEAKER_SLIDE_MAX = 600,
    PORTRAIT_SLIDE_STEP = 10,
    PORTRAIT_SLIDE_MIN = -60,
    LINE_WAIT = 200,               // frames before a line moves on by itself
    PORTRAIT_TRANSFORMED = 7,      // the last stage's transformed player picture
    TRANSFORMATION_LINE = 9,
    MUSIC_SLOT_TRANSFORMATION = 3,
    DIM = 125,
};

struct TalkScene {
    int16_t firstLine, lineCount;
    int16_t speakers[TALK_MAX_LINES];   // from the first line on
};

// [stage - 1]; the last stage's second scene stands apart.
const TalkScene talkScenes[6] = {
    {0, 7, {1, 1, 1, 0, 0, 0, 0}},
    {0, 5, {1, 1, 0, 0, 0}},
    {0, 5, {1, 1, 0, 0, 0}},
    {0, 4, {1, 1, 0, 0}},
    {0, 5, {1, 1, 0, 0, 0}},
    {11, 15, {1, 0, 0, 0}},
};
const TalkScene lastStageSceneTwo = {0, 11, {1, 1, 0, 9, 10, 11, 12, 13, 0, 0, 0}};

// The player picture of each line: [stage - 1][line]; -1 leaves it as it is.
const int8_t linePortraits[6][TALK_MAX_LINES] = {
    {4, 4, 4, 0, 0, 0, 3, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 4, 0, 0, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 4, 0, 0, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 4, 0, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 4, 0, 0, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {6, 6, 6, 6, 6, 6, 6, 6, 5, 7, 8, 8, 8, 8, 8},
};

static bool SceneRuns() { return talkSceneOne == 1 || talkSceneTwo == 1; }
static bool TalkingStage() { return stage >= 1 && stage <= 6; }
static bool ValidLine(int32_t line) { return line >= 0 && line < TALK_MAX_LINES; }

static void ResetTalk()
{
    talkLineCount = 0;
    dialogueLine = 0;
    talkLineTimer = 0;
    fireLatch = 1;
    talkSlide = SLIDE_START;
    speakerSlide = 0;
    portraitSlide = 0;
    talkLean = 0;
}

static void SetUpScene()
{
    if (!TalkingStage()) {   // no talk outside the six stages
        talkSceneOne = talkSceneTwo = 0;
        return;
    }
    const TalkScene& scene = stage == 6 && talkSceneTwo == 1 ? lastStageSceneTwo : talkScenes[stage - 1];
    dialogueLine = scene.firstLine;
    talkLineCount = scene.lineCount;
    for (int32_t line = scene.firstLine; line < scene.lineCount; ++line)
        lineSpeaker[line] = scene.speakers[line - scene.firstLine];
    talkLean = LEAN_FULL;
}

static void ChoosePortrait()
{
    if (!TalkingStage() || !ValidLine(dialogueLine)) return;
    // The transformation happens once, on the line where the picture first turns to 7.
    if (stage == 6 && dialogueLine == TRANSFORMATION_LINE && portraitId != PORTRAIT_TRANSFORMED) {
        PlayMusicSlot(MUSIC_SLOT_TRANSFORMATION);
        whiteFlash = 255;
        PlaySoundEffect(SOUND_HYPER);
    }
    const int8_t picture = linePortraits[stage - 1][dialogueLine];
    if (picture >= 0) portraitId = picture;
}

void UpdateDialogue()
{
    if (!SceneRuns()) {
        ResetTalk();
        return;
    }
    if (talkLineCount == 0) {
        SetUpScene();
        if (!SceneRuns()) return;
    }
    ChoosePortrait();
    const bool fire = (inputBits & INPUT_FIRE) != 0;
    if (!fire) fireLatch = 0;
    if ((fireLatch == 0 && fire) || talkLineTimer > LINE_WAIT) {
        // Only a window that has slid in and leans fully to the speaker moves on; a press
        // before that is spent all the same.
        if (talkSlide == 0 && (talkLean == LEAN_FULL || talkLean == -LEAN_FULL)) {
            dialogueLine += 1;
            talkLineTimer = 0;
            if (dialogueLine >= talkLineCount) talkSceneOne = talkSceneTwo = 0;
        }
        fireLatch = 1;
    }
    talkLineTimer += 1;
}

// ---- Drawing.

static void DrawWindow(ImageHandle tail)
{
    DrawImageAt(1, 0, talkWindowSprite, 1);
    if (tail != 0) DrawImageAt(192, 121, tail, 1);
    DrawImageAt(12, 10, PictureAt(talkStrips, dialogueLine), 1);
}

static void DrawPartner() { DrawImageAt(talkSlide + talkLean + 174 + speakerSlide, 83, portraitSprites[1], 1); }

// 0-6 the usual picture (from 3 with an inset face), 7 the transformed one, 8 transformed with
// an inset face.
static void DrawPlayerCharacter()
{
    const int32_t x = -90 - talkSlide + talkLean + portraitSlide;
    const bool transformed = portraitId == 7 || portraitId == 8;
    DrawImageAt(x, 83, transformed ? portraitSprites[7] : portraitSprites[0], 1);
    if ((portraitId >= 3 && portraitId <= 6) || portraitId == 8)
        DrawImageAt(x + 193, 193, PictureAt(portraitSprites, portraitId), 1);
}

void DrawTalkWindow()
{
    talkSlide -= SLIDE_STEP;
    if (talkSlide < 0) talkSlide = 0;
    const int32_t speaker = ValidLine(dialogueLine) ? lineSpeaker[dialogueLine] : int32_t{SPEAKER_PLAYER};
    if (speaker == SPEAKER_PLAYER) {
        talkLean += LEAN_STEP;
        if (talkLean > LEAN_FULL) talkLean = LEAN_FULL;
        if (talkLean == LEAN_FULL) DrawWindow(talkTailLeftSprite);
        SetTintColor(DIM, DIM, DIM);
        DrawPartner();
        SetTintColor(255, 255, 255);
        DrawPlayerCharacter();
        if (stage == 6 && dialogueLine >= 2 && dialogueLine <= 10) {
            speakerSlide += SLIDE_STEP;
            if (speakerSlide > SPEAKER_SLIDE_MAX) speakerSlide = SPEAKER_SLIDE_MAX;
        }
        portraitSlide += PORTRAIT_SLIDE_STEP;
        if (portraitSlide > 0) portraitSlide = 0;
        return;
    }
    talkLean -= LEAN_STEP;
    if (talkLean < -LEAN_FULL) talkLean = -LEAN_FULL;
    if (talkLean == -LEAN_FULL) DrawWindow(speaker < SPEAKER_FIRST_EXTRA ? talkTailRightSprite : 0);
    SetTintColor(DIM, DIM, DIM);
    DrawPlayerCharacter();
    SetTintColor(255, 255, 255);
    DrawPartner();
    if (speaker >= SPEAKER_FIRST_EXTRA) {
        DrawImageAt(135, 123, PictureAt(portraitSprites, speaker), 1);
        portraitSlide -= PORTRAIT_SLIDE_STEP;
        if (portraitSlide < PORTRAIT_SLIDE_MIN) portraitSlide = PORTRAIT_SLIDE_MIN;
    }
}
