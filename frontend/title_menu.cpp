// The title menu. Every blended draw here is followed by SetBlendState(0, 100): the state outlives
// the frame, and a leftover amount would dim the next frame's plain draws.
#include "frontend/title_menu.h"

#include <iterator>

#include "core/draw/panel.h"
#include "core/io/end_frame.h"
#include "core/io/input.h"
#include "core/io/options.h"
#include "core/io/replay.h"
#include "core/io/statdump.h"
#include "core/stage/music.h"
#include "core/stage/pictures.h"
#include "core/stage/stage_pictures.h"
#include "core/stage/stage_script.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "frontend/closet.h"
#include "frontend/screen_pictures.h"

// Runs the title screens. RunTitleMenu calls BeginTitleRun, then RunTitleFrame until it returns
// nonzero, then EndTitleRun. Each frame first plays the intro, and once stageFrame reaches
// TITLE_MENU_FRAME and the white flash has dropped to 128 or less, it reads input and hands the
// frame to the handler titleState picks, over a dimmed backdrop for any sub-screen. Handlers share
// titleRun, titleState, stageFrame, whiteFlash and the key latches. They report what to play by
// setting stage, playMode and difficulty, and they set titleRun.done or quitGame to end the run.
TitleRun titleRun;
// BeginTitleRun does not reset this, so level selection reopens on the last level chosen.
int32_t levelCursor = DIFFICULTY_NORMAL;
// ListReplayFiles sets replayCount. replayTopRow is the first list row shown on screen.
int32_t replayCount, replayTopRow, replayRowsShown;

ImageHandle titleLogo, titleLogoFlash, titleSubtitle, titleSubtitleFlash;
ImageHandle titleCharacterA, titleCharacterB, titleBackPicture;
ImageHandle titleCaptionLeft, titleCaptionRight;
// These handles hold the whole sheets the cuts come from and are never drawn here.
static ImageHandle titleSheet, titleFlashSheet, titleCharacterSheet;

// The intro fade starts at 511 and drops 16 per frame, clamped at -512. Above 255 it is a black
// wash at alpha fade - 256, from 0 down to -255 a rising white wash, and below that a falling one.
// Whiteness reaches its peak as the value crosses -256.
enum {
    INTRO_SKIP_FRAME = 78,
    LAST_COUNTED_FRAME = 160,
    LOGO_FLASH_FRAME = 112,
    SUBTITLE_FLASH_FRAME = 128,
    FLASH_HIDDEN = 256,
    INTRO_FADE_START = 511,
    INTRO_FADE_FLOOR = -512,
    INPUT_AFTER_FLASH = 128,   // keys count once the white flash has dropped this far
    SLIDE_MAX = 180,
    MAIN_MENU_ENTRIES = 6,
    LEVEL_ENTRIES = 4,
    PRACTICE_STAGES_MAX = 6,
};

// The order matches menuEntries, which are drawn at y 276 plus 24 per row.
enum MainMenuEntry { ENTRY_START, ENTRY_REPLAY, ENTRY_PRACTICE, ENTRY_CLOSET, ENTRY_CONFIG, ENTRY_END };

static constexpr PictureCut titleSheetCuts[] = {
    Cut(&titleLogo, 0, 0, 420, 215, ROLE_CAPTION, "ORVANTE"),
    Cut(&titleSubtitle, 484, 0, 154, 30, ROLE_CAPTION, "THE QUILLSTAR"),
};
static constexpr PictureCut titleFlashCuts[] = {
    Cut(&titleLogoFlash, 0, 0, 420, 215, ROLE_EFFECT, "ORVANTE"),
    Cut(&titleSubtitleFlash, 484, 0, 154, 30, ROLE_EFFECT, "THE QUILLSTAR"),
};
static constexpr PictureCut titleCharacterCuts[] = {
    Cut(&titleCharacterA, 1, 1, 263, 478, ROLE_PORTRAIT, "ORVANTE A"),
    Cut(&titleCharacterB, 1, 480, 263, 478, ROLE_PORTRAIT, "ORVANTE B"),
};

// The closet's background and cursor are loaded with the title, so they live as long as the title
// run.
static constexpr PictureFile titleFiles[] = {
    {"data/title_.dds", &titleSheet, titleSheetCuts, 2, 0, 0, 0, 0, 0, nullptr, 0, 0, ROLE_CAPTION, nullptr},
    {"data/t_w.dds", &titleFlashSheet, titleFlashCuts, 2, 0, 0, 0, 0, 0, nullptr, 0, 0, ROLE_EFFECT, nullptr},
    {"data/orvorv.dds", &titleCharacterSheet, titleCharacterCuts, 2, 0, 0, 0, 0, 0, nullptr, 0, 0, ROLE_PORTRAIT,
     nullptr},
    {"data/titleback.bmp", &titleBackPicture, nullptr, 0, 0, 0, 0, 0, 0, nullptr, 640, 480, ROLE_SCREEN, nullptr},
    {"data/closet.bmp", &closetBackPicture, nullptr, 0, 0, 0, 0, 0, 0, nullptr, 640, 480, ROLE_SCREEN, "closet"},
    {"data/closetCur.bmp", &closetCursorPicture, nullptr, 0, 0, 0, 0, 0, 0, nullptr, 82, 100, ROLE_PANEL, nullptr},
};
extern const PictureFile* const titlePictureFiles = titleFiles;
extern const int32_t titlePictureFileCount = int32_t(std::size(titleFiles));

// The captions are cut from the common caption sheet, which stays loaded; the file is listed so the
// stand-in generator paints what the title cuts from it.
static constexpr PictureCut titleCaptionCuts[] = {
    Cut(&titleCaptionLeft, 1, 58, 272, 56, ROLE_CAPTION, "Z : DECIDE"),
    Cut(&titleCaptionRight, 1, 1, 272, 56, ROLE_CAPTION, "X : CANCEL"),
};
static constexpr PictureFile titleCaptionFiles[] = {
    {"data/capt.dds", nullptr, titleCaptionCuts, 2, 0, 0, 0, 0, 0, nullptr, 0, 0, ROLE_CAPTION, nullptr},
};
extern const PictureFile* const titleCaptionPictureFiles = titleCaptionFiles;
extern const int32_t titleCaptionPictureFileCount = int32_t(std::size(titleCaptionFiles));

static const char* const levelNames[LEVEL_ENTRIES] = {"EASY", "NORMAL", "HARD", "INSANE"};
static const char* const menuEntries[MAIN_MENU_ENTRIES] = {"START", "REPLAY", "PRACTICE", "CLOSET", "CONFIG", "END"};

// ---- drawing ----------------------------------------------------------------------------------

static void PaintScreen(int32_t red, int32_t green, int32_t blue)
{
    // Covers the whole 640 by 480 screen.
    PaintRectangle(0, 0, 640, 480, MakeColorCode(red, green, blue), 1);
}

static void PaintBlendedScreen(int32_t mode, int32_t amount, int32_t shade)
{
    SetBlendState(mode, amount);
    PaintScreen(shade, shade, shade);
    SetBlendState(BLEND_NONE, 100);
}

// A picture with its additive flash over it; a flash of 256 keeps both hidden.
static void DrawFlashingPicture(int32_t x, int32_t y, ImageHandle picture, ImageHandle flashPicture, int32_t flash)
{
    // A flash of 1 to 255 adds the flash picture over the plain one. A flash of 0 or below draws
    // the plain picture alone.
    if (flash >= FLASH_HIDDEN) return;
    DrawImageAt(x, y, picture, 1);
    if (flash > 0) {
        SetBlendState(BLEND_ADD, flash);
        DrawImageAt(x, y, flashPicture, 1);
        SetBlendState(BLEND_NONE, 100);
    }
}

static void DrawLogo() { DrawFlashingPicture(0, 0, titleLogo, titleLogoFlash, titleRun.logoFlash); }
static void DrawSubtitle() { DrawFlashingPicture(243, 430, titleSubtitle, titleSubtitleFlash, titleRun.subtitleFlash); }

// The main menu dimmed behind a sub-screen.
static void DrawDimmedBackdrop()
{
    // All four draws are tinted to 96. The character stands at 360, the place the main menu's
    // slide ends, and the tint goes back to white so later draws are not dimmed.
    SetTintColor(96, 96, 96);
    DrawImageAt(0, 0, titleBackPicture, 1);
    DrawLogo();
    DrawImageAt(360, 0, titleCharacterB, 1);
    DrawSubtitle();
    SetTintColor(255, 255, 255);
}

static void DrawCaptions()
{
    DrawImageAt(1, 423, titleCaptionLeft, 1);
    DrawImageAt(367, 423, titleCaptionRight, 1);
}

static void DrawMainMenu()
{
    DrawImageAt(0, 0, titleBackPicture, 1);
    DrawLogo();
    DrawImageAt(titleRun.slide + 180, 0, titleCharacterB, 1);
    DrawSubtitle();
    // From 0 the slide reaches 180 in 9 frames, putting the character at x 360.
    titleRun.slide += 20;
    if (titleRun.slide > SLIDE_MAX) titleRun.slide = SLIDE_MAX;
    for (int32_t entry = 0; entry < MAIN_MENU_ENTRIES; ++entry) DrawFontText(100, 276 + 24 * entry, menuEntries[entry]);
    // The cursor stands 16 pixels left of the entry it marks.
    DrawFontText(84, 276 + 24 * titleRun.cursor, ">");
}

static void DrawIntro()
{
    // This reads the fade left by the previous frame's DrawIntroFade. Character A shows until the
    // fade passes -255, then character B shows on white and starts sliding once the fade is held
    // at -512.
    if (titleRun.introFade < -255) {
        PaintScreen(255, 255, 255);
        DrawImageAt(titleRun.slide + 180, 0, titleCharacterB, 1);
        if (titleRun.introFade < -510) {
            titleRun.slide += 20;
            if (titleRun.slide > SLIDE_MAX) titleRun.slide = SLIDE_MAX;
        }
    } else {
        titleRun.slide = 0;
        DrawImageAt(180, 0, titleCharacterA, 1);
    }
}

static void DrawIntroFade()
{
    // Tracing from 511: after 16 frames the value is 255 and the black wash ends. At -1 the white
    // wash starts, and at -257 it begins to fall, reaching 14 at -497. The next step clamps to
    // -512, where nothing is painted.
    int32_t fade = titleRun.introFade;
    if (fade > 255) {
        PaintBlendedScreen(BLEND_ALPHA, fade - 256, 0);
    } else if (fade >= -255 && fade < 0) {
        PaintBlendedScreen(BLEND_ADD, -fade, 255);
    } else if (fade >= -511 && fade < -255) {
        PaintBlendedScreen(BLEND_ADD, fade + 511, 255);
    }
    titleRun.introFade -= 16;
    if (titleRun.introFade < INTRO_FADE_FLOOR) titleRun.introFade = INTRO_FADE_FLOOR;
}

static void DrawWhiteFlash()
{
    // The flash falls 8 per frame, from 255 to 0 in 32 frames. Character B is drawn again after
    // the wash so it stays on top of it.
    if (whiteFlash <= 0) return;
    SetBlendState(BLEND_ADD, whiteFlash);
    PaintScreen(255, 255, 255);
    whiteFlash = static_cast<int16_t>(whiteFlash - 8);
    if (whiteFlash < 0) whiteFlash = 0;
    SetBlendState(BLEND_NONE, 100);
    DrawImageAt(360, 0, titleCharacterB, 1);
}

static void DropFlash(int32_t* flash)
{
    // 256 and values of 0 or below are left alone. From 255 the flash goes 239, 223 and so on down
    // to 15 and then -1, where it stays.
    if (*flash >= 1 && *flash <= 255) *flash -= 16;
}

// ---- screens ----------------------------------------------------------------------------------

static void ReleaseLatches(int32_t bits)
{
    // Each latch clears when its key is up, so the next press of that key counts once.
    if (!(bits & INPUT_FIRE)) fireLatch = 0;
    if (!(bits & INPUT_WARP)) warpLatch = 0;
    if (!(bits & INPUT_UP)) upLatch = 0;
    if (!(bits & INPUT_DOWN)) downLatch = 0;
    if (!(bits & INPUT_LEFT)) leftLatch = 0;
    if (!(bits & INPUT_RIGHT)) rightLatch = 0;
}

static int32_t Pressed(int32_t bit, int32_t* latch) { return TakePress(inputBits, bit, latch); }

// Up and down presses step the cursor through `entries` rows, wrapping, each with `sound`.
// 1 when it moved.
static int32_t StepCursor(int32_t entries, int32_t sound)
{
    int32_t moved = 0;
    if (Pressed(INPUT_UP, &upLatch)) {
        // Adding entries - 1 keeps the value from going negative before the modulo. With 6
        // entries, up from 0 gives 5.
        titleRun.cursor = (titleRun.cursor + entries - 1) % entries;
        PlaySoundEffect(sound);
        moved = 1;
    }
    if (Pressed(INPUT_DOWN, &downLatch)) {
        titleRun.cursor = (titleRun.cursor + 1) % entries;
        PlaySoundEffect(sound);
        moved = 1;
    }
    return moved;
}

static void BackToMainMenu()
{
    PlaySoundEffect(SOUND_DECIDE);
    titleRun.cursor = 0;
    titleState = TITLE_MAIN_MENU;
}

// The demo plays normal difficulty from stage 1 using the fixed demo replay, and done ends the
// title run.
static void StartDemo()
{
    difficulty = DIFFICULTY_NORMAL;
    stage = 1;
    titleRun.done = 1;
    playMode = PLAY_MODE_DEMO;
    LoadReplayFile(DEMO_REPLAY_PATH);
}

static void ChooseMainMenuEntry()
{
    titleRun.idle = 0;
    PlaySoundEffect(SOUND_DECIDE);
    switch (titleRun.cursor) {
    case ENTRY_START:
    case ENTRY_REPLAY:
    case ENTRY_PRACTICE:
        stage = 1;
        playMode = titleRun.cursor;   // the first three entries are in PlayMode order
        // The level cursor reopens on the level remembered in levelCursor.
        titleRun.cursor = levelCursor;
        titleState = TITLE_LEVEL;
        break;
    case ENTRY_CLOSET:
        EnterCloset();
        titleState = TITLE_CLOSET;
        break;
    case ENTRY_CONFIG:
        titleState = TITLE_CONFIG;
        break;
    case ENTRY_END:
        titleRun.done = 1;
        // Setting quitGame makes RunTitleFrame return 1 right after the handler, before anything
        // else is drawn.
        leaveStage = 1;
        quitGame = 1;
        stage = 0;
        break;
    }
}

void RunMainMenu()
{
    if (StepCursor(MAIN_MENU_ENTRIES, SOUND_CURSOR)) titleRun.idle = 0;
    // The press is taken before the idle check: fire in the frame the count runs out is a choice
    // like any other, and the idle count it clears keeps the demo from overriding it.
    if (Pressed(INPUT_FIRE, &fireLatch)) ChooseMainMenuEntry();
    // RunTitleFrame caps the idle count at TITLE_DEMO_IDLE, so reaching it is enough to start the
    // demo.
    if (titleRun.idle >= TITLE_DEMO_IDLE) StartDemo();
}

void RunLevelSelection()
{
    StepCursor(LEVEL_ENTRIES, SOUND_CURSOR);
    // The difficulty follows the cursor at once, without any press, and it stays set if the player
    // goes back.
    difficulty = titleRun.cursor;
    levelCursor = titleRun.cursor;
    if (Pressed(INPUT_FIRE, &fireLatch)) {
        PlaySoundEffect(SOUND_DECIDE);
        switch (playMode) {
        case PLAY_MODE_NORMAL:
            stage = 1;
            titleRun.done = 1;
            break;
        case PLAY_MODE_REPLAY:
            // Lists only the replays of the chosen difficulty and opens the list at its top.
            replayCount = ListReplayFiles(difficulty);
            replayRowsShown = 0;
            replayTopRow = 0;
            titleState = TITLE_REPLAY_LIST;
            stage = 1;
            titleRun.cursor = 0;
            break;
        case PLAY_MODE_PRACTICE:
            stage = 1;
            titleRun.cursor = 0;
            titleState = TITLE_PRACTICE;
            break;
        }
    }
    // Warp is checked after fire. When both are taken in one frame, the return to the main menu
    // comes last.
    if (Pressed(INPUT_WARP, &warpLatch)) BackToMainMenu();
    DrawFontText(156, 64, "LEVEL SELECTION");
    for (int32_t level = 0; level < LEVEL_ENTRIES; ++level) DrawFontText(172, 128 + 64 * level, levelNames[level]);
    DrawFontText(156, 128 + 64 * titleRun.cursor, ">");
    DrawCaptions();
}

int32_t PracticeStageCount()
{
    // A hand-edited limit outside 1..6 would offer stage 0 or stages that do not exist.
    int32_t limit = practiceStageLimit[difficulty];
    // A limit of 0 gives 1 stage and a limit of 9 gives 6.
    if (limit < 1) return 1;
    if (limit > PRACTICE_STAGES_MAX) return PRACTICE_STAGES_MAX;
    return limit;
}

void RunPracticeSelection()
{
    int32_t stages = PracticeStageCount();
    if (Pressed(INPUT_LEFT, &leftLatch)) {
        // Left from the first stage wraps to the last allowed one, and right from the last wraps
        // to the first.
        menuCursor = static_cast<int16_t>(menuCursor - 1);
        if (menuCursor < 0) menuCursor = static_cast<int16_t>(stages - 1);
        PlaySoundEffect(SOUND_CURSOR);
    }
    if (Pressed(INPUT_RIGHT, &rightLatch)) {
        menuCursor = static_cast<int16_t>(menuCursor + 1);
        if (menuCursor > stages - 1) menuCursor = 0;
        PlaySoundEffect(SOUND_CURSOR);
    }
    if (Pressed(INPUT_FIRE, &fireLatch)) {
        PlaySoundEffect(SOUND_DECIDE);
        stage = menuCursor + 1;
        titleRun.done = 1;
        playMode = PLAY_MODE_PRACTICE;
    }
    if (Pressed(INPUT_WARP, &warpLatch)) BackToMainMenu();
    DrawFontText(172, 176, "STAGE");
    DrawFontNumber(50, 176, menuCursor + 1, 10);
    DrawFontText(156, 176, ">");
    DrawCaptions();
}

static const ReplayNameNode* ReplayNameAt(int32_t index)
{
    // A linear walk that finds a node by index, giving null when no node carries it.
    for (const ReplayNameNode* node = replayNameList.first; node != nullptr; node = node->next)
        if (node->index == index) return node;
    return nullptr;
}

void RunReplayList()
{
    replayRowsShown = REPLAY_ROWS;
    if (replayCount > 0) {
        StepCursor(replayCount, SOUND_DECIDE);
        // When the cursor goes past the last shown row, the window scrolls so the cursor becomes
        // that last row. When the cursor goes above the first row, the window scrolls so it
        // becomes the first.
        if (titleRun.cursor >= replayTopRow + REPLAY_ROWS) replayTopRow = titleRun.cursor - (REPLAY_ROWS - 1);
        if (titleRun.cursor < replayTopRow) replayTopRow = titleRun.cursor;
    }
    for (const ReplayNameNode* node = replayNameList.first; node != nullptr; node = node->next) {
        // The walk stops at the first index past the window, so this relies on the nodes coming in
        // rising index order.
        if (node->index >= replayTopRow + REPLAY_ROWS) break;
        if (node->index >= replayTopRow) DrawFontText(40, 3 + 16 * (node->index - replayTopRow), node->name);
    }
    if (Pressed(INPUT_FIRE, &fireLatch)) {
        // With no replays, fire goes back to the main menu in normal play.
        if (replayCount == 0) {
            stage = 1;
            titleRun.done = 0;
            playMode = PLAY_MODE_NORMAL;
            titleRun.cursor = 0;
            titleState = TITLE_MAIN_MENU;
        } else if (const ReplayNameNode* node = ReplayNameAt(titleRun.cursor)) {
            titleRun.done = 1;
            LoadReplayFile(ReplayFilePath(difficulty, node->name).c_str(), REPLAY_CHOSEN);
        }
    }
    if (Pressed(INPUT_WARP, &warpLatch)) BackToMainMenu();
    if (replayCount == 0) {
        DrawFontText(16, 3, "NOTHING");
    } else {
        DrawFontText(16, 3 + 16 * (titleRun.cursor - replayTopRow), ">");
    }
    DrawCaptions();
}

void RunPadConfiguration()
{
    int32_t up = Pressed(INPUT_UP, &upLatch);
    int32_t down = Pressed(INPUT_DOWN, &downLatch);
    if (up || down) {
        // There are only two options, so any up or down press flips between them, once even when
        // both come in one frame.
        titleRun.padOption = 1 - titleRun.padOption;
        PlaySoundEffect(SOUND_CURSOR);
    }
    int32_t fire = Pressed(INPUT_FIRE, &fireLatch);
    int32_t warp = Pressed(INPUT_WARP, &warpLatch);
    if (fire || warp) {
        PlaySoundEffect(SOUND_DECIDE);
        titleRun.cursor = 0;
        titleState = TITLE_MAIN_MENU;
        // Option 1 is the KEYBOARD row. Fire and warp both store the choice and write the option
        // file.
        keyboardOnly = static_cast<int16_t>(titleRun.padOption);
        WritePadOptionFile();
    }
    DrawFontText(172, 176, "PAD");
    DrawFontText(172, 240, "KEYBOARD");
    DrawFontText(156, 176 + 64 * titleRun.padOption, ">");
}

// ---- the run ----------------------------------------------------------------------------------

void BeginTitleRun()
{
    missCount = 0;
    gameResult = GAME_RESULT_NONE;
    leaveStage = 0;
    LoadStageGraphics(0);
    wonCostume[0] = wonCostume[1] = -1;
    LoadMusicSet(MUSIC_SET_TITLE);
    PlayMusicSlot(3);
    // The run starts with the intro fade at its start and both title flashes hidden.
    titleRun = TitleRun{0, 0, 0, INTRO_FADE_START, 0, FLASH_HIDDEN, FLASH_HIDDEN, keyboardOnly};
    closet = ClosetState{0, costumeChoice[0], 0};
    stageFrame = 0;
    menuCursor = 0;
    whiteFlash = 0;
    LoadScreenPictures(titlePictureFiles, titlePictureFileCount);
    // The caption sheet is already loaded, so only sub-images are cut from it here. EndTitleRun
    // frees them through the caption table.
    for (const PictureCut& cut : titleCaptionCuts) *cut.target = MakeSubImage(cut.x, cut.y, cut.w, cut.h, captionSheet);
}

void EndTitleRun()
{
    stageFrame = 0;
    if (playMode == PLAY_MODE_PRACTICE) missCount = 50;
    ReleaseScreenPictures(titlePictureFiles, titlePictureFileCount);
    ReleaseScreenPictures(titleCaptionPictureFiles, titleCaptionPictureFileCount);
}

int32_t RunTitleFrame()
{
    if (stageFrame >= TITLE_MENU_FRAME && whiteFlash <= INPUT_AFTER_FLASH) {
        inputBits = ReadInput();
        ReleaseLatches(inputBits);
        // The sub-screen states rank above the main menu, so each of them draws the dimmed menu
        // first and resets the idle count, which keeps the demo from starting while a sub-screen
        // is open.
        if (titleState > TITLE_MAIN_MENU) {
            DrawDimmedBackdrop();
            titleRun.idle = 0;
        }
        switch (titleState) {
        case TITLE_MAIN_MENU: RunMainMenu(); break;
        case TITLE_LEVEL: RunLevelSelection(); break;
        case TITLE_PRACTICE: RunPracticeSelection(); break;
        case TITLE_REPLAY_LIST: RunReplayList(); break;
        case TITLE_CLOSET: RunCloset(); break;
        case TITLE_CONFIG: RunPadConfiguration(); break;
        }
        if (quitGame != 0) return 1;   // END leaves at once
    }

    if (stageFrame < INTRO_SKIP_FRAME) {
        inputBits = ReadInput();
        // Before frame 78, a fire press skips the intro forward to frame 78.
        if (TakePress(inputBits, INPUT_FIRE, &fireLatch)) stageFrame = INTRO_SKIP_FRAME;
    }

    if (titleState == TITLE_MAIN_MENU) {
        stageFrame += 1;
        titleRun.idle += 1;
        if (stageFrame >= TITLE_MENU_FRAME) {
            DrawMainMenu();
        } else {
            DrawIntro();
        }
        // When the menu first appears, the intro fade jumps to its floor and the white flash
        // starts. Input waits about 16 frames, until the flash has dropped to 128 or less.
        if (stageFrame == TITLE_MENU_FRAME) {
            titleRun.introFade = INTRO_FADE_FLOOR;
            whiteFlash = 255;
        }
        if (titleRun.idle > TITLE_DEMO_IDLE) titleRun.idle = TITLE_DEMO_IDLE;
    } else if (stageFrame >= TITLE_MENU_FRAME) {
        // On a sub-screen the frame count keeps going only once the menu has appeared.
        stageFrame += 1;
    }

    DrawIntroFade();
    DrawWhiteFlash();

    // The cap keeps the count from growing without end, and the flash frames 112 and 128 are each
    // met once on the way up.
    if (stageFrame > LAST_COUNTED_FRAME) stageFrame = LAST_COUNTED_FRAME;
    if (stageFrame == LOGO_FLASH_FRAME) titleRun.logoFlash = 255;
    if (stageFrame == SUBTITLE_FLASH_FRAME) titleRun.subtitleFlash = 255;
    DropFlash(&titleRun.logoFlash);
    DropFlash(&titleRun.subtitleFlash);

    // Escape and space are read only after the frame has been shown.
    if (EndFrame() < 0) return 1;
    if (IsKeyHeld(KEY_ESCAPE) == 1 || windowClosed == 1) {
        leaveStage = 1;
        quitGame = 1;
        stage = 0;
        return 1;
    }
    // Space cancels any choice made this frame and returns to normal play. From level, practice or
    // replay-list selection it also goes back to the main menu, which relies on those three states
    // lying next to each other in the enum.
    if (IsKeyHeld(KEY_SPACE) == 1) {
        stage = 1;
        titleRun.done = 0;
        playMode = PLAY_MODE_NORMAL;
        if (titleState >= TITLE_LEVEL && titleState <= TITLE_REPLAY_LIST) {
            titleRun.cursor = 0;
            titleState = TITLE_MAIN_MENU;
        }
    }
    // The scroll and battle state is cleared on every title frame.
    scrollPosition = scrollRemainder = backgroundScroll = backgroundScrollRemainder = 0;
    battlePhase = BATTLE_PHASE_NONE;
    killAllTimer = 0;
    // Only the main menu counts idle frames towards the demo; every screen below it waits for a key.
    if (titleState != TITLE_MAIN_MENU && titleRun.done == 0) NoteWaitingForPress();
    return titleRun.done;
}

void RunTitleMenu()
{
    BeginTitleRun();
    // The loop body is empty because RunTitleFrame does the work and returns nonzero to leave.
    while (RunTitleFrame() == 0) {
    }
    EndTitleRun();
}
