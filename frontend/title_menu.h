// The title menu: the intro, the main menu and its screens (level, practice stage, replay list,
// closet, pad setting) and the attract demo that starts by itself. It leaves its choice in
// playMode, difficulty, stage, replayBuffer and quitGame.
#pragma once
#include <cstdint>

#include "core/stage/asset_tables.h"
#include "platform/kit.h"

// The screens of titleState.
enum TitleScreen {
    TITLE_MAIN_MENU = 0, TITLE_LEVEL = 1, TITLE_PRACTICE = 2, TITLE_REPLAY_LIST = 3, TITLE_CLOSET = 4,
    TITLE_CONFIG = 5,
};

enum {
    TITLE_MENU_FRAME = 79,      // the first frame of the menu; the intro runs before it
    TITLE_DEMO_IDLE = 640,      // idle frames after which the attract demo starts
    // The replay list's rows are 24-high letters set from y 3 every 16 px; this many end above
    // the captions at y 423, the last ending at y 411.
    REPLAY_ROWS = 25,
};

// Values of one title run, reset on entry.
struct TitleRun {
    int32_t cursor;
    int32_t done;
    int32_t idle;
    int32_t introFade;       // 511 down to -512: fade from black, to white and back
    int32_t slide;           // x offset of the character picture
    int32_t logoFlash;       // 256 = not yet shown
    int32_t subtitleFlash;
    int32_t padOption;       // the pad setting being edited
};
extern TitleRun titleRun;

// The difficulty last chosen, kept across title runs (not across program runs).
extern int32_t levelCursor;
extern int32_t replayCount, replayTopRow, replayRowsShown;

// Its pictures, loaded on entry and freed on exit.
extern ImageHandle titleLogo, titleLogoFlash, titleSubtitle, titleSubtitleFlash;
extern ImageHandle titleCharacterA, titleCharacterB, titleBackPicture;
extern ImageHandle titleCaptionLeft, titleCaptionRight;   // cut from captionSheet

// The picture files the title loads (the closet's included), for the stand-in generator.
extern const PictureFile* const titlePictureFiles;
extern const int32_t titlePictureFileCount;
// The captions the title cuts from captionSheet, listed under that sheet's file for the generator.
extern const PictureFile* const titleCaptionPictureFiles;
extern const int32_t titleCaptionPictureFileCount;

void RunTitleMenu();

// The parts of a run, callable one by one.
void BeginTitleRun();
// One title frame; 1 when the run is over.
int32_t RunTitleFrame();
void EndTitleRun();

// The screens' steps, run in the input phase of a menu frame.
void RunMainMenu();
void RunLevelSelection();
void RunPracticeSelection();
void RunReplayList();
void RunPadConfiguration();

// The stages practice offers on the current difficulty: the saved limit, kept within 1..6.
int32_t PracticeStageCount();
