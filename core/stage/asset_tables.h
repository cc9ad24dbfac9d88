// The loading tables: every picture, sound effect and tune the game loads by name, as constant
// data. The game's loaders walk them, and so does the stand-in data generator, so each stand-in
// file is made to fit exactly what the game cuts from it. Every table of pictures, the screens'
// included, is listed in pictureTables (frontend/picture_tables.h) for the generator.
#pragma once
#include <cstdint>
#include "platform/kit.h"

// What a picture shows; the generator draws its placeholder art by it.
enum PictureRole : uint8_t {
    ROLE_SHIP, ROLE_ARM, ROLE_SHOT, ROLE_BULLET, ROLE_ENEMY, ROLE_BOSS, ROLE_ITEM, ROLE_EFFECT,
    ROLE_EXPLOSION, ROLE_TILE, ROLE_PORTRAIT, ROLE_WINDOW, ROLE_PANEL, ROLE_CAPTION, ROLE_SCREEN,
    ROLE_DIGITS, ROLE_FONT,
    ROLE_STORY,         // a comic panel of the story scenes
    ROLE_STORY_FRAME,   // the full-screen frame around a story panel, open where the panel shows
};

// A run of `count` sub-pictures of one sheet written to target[0 .. count-1]. Cell i sits at
// (x + stepX * (i % wrap) + lineStepX * (i / wrap), y + stepY * (i % wrap) + lineStepY * (i / wrap))
// and is w by h. A single cut is a run of one. Later runs may overwrite entries of earlier ones.
struct PictureCut {
    ImageHandle* target;
    int16_t count, wrap;
    int16_t x, y, w, h;
    int16_t stepX, stepY;
    int16_t lineStepX, lineStepY;
    PictureRole role;
    const char* label;      // the name the placeholder art writes into the cell where it fits
    const char* glyphs;     // ROLE_DIGITS: the character of each cell, in order
};

// One picture file: loaded whole (and cut by `cuts`), or loaded as a grid of equal cells.
struct PictureFile {
    const char* path;
    ImageHandle* whole;     // where the whole picture is kept; nullptr: the loader keeps it (pictures.h)
    const PictureCut* cuts;
    int16_t cutCount;
    // grid load: gridCount cells, gridAcross by gridDown, each cellWidth by cellHeight, into grid[]
    int16_t gridCount, gridAcross, gridDown, cellWidth, cellHeight;
    ImageHandle* grid;
    // least size of the picture; it grows to hold every cut and grid cell
    int16_t width, height;
    PictureRole role;
    const char* label;
};

struct PictureTable {
    const PictureFile* files;
    int32_t count;
};

// Single cut and runs, for building tables as constant data.
constexpr PictureCut Cut(ImageHandle* target, int x, int y, int w, int h, PictureRole role,
                         const char* label) {
    return {target, 1, 1, int16_t(x), int16_t(y), int16_t(w), int16_t(h), 0, 0, 0, 0, role, label, nullptr};
}
constexpr PictureCut Run(ImageHandle* target, int count, int x, int y, int w, int h, int stepX, int stepY,
                         PictureRole role, const char* label) {
    return {target, int16_t(count), int16_t(count), int16_t(x), int16_t(y), int16_t(w), int16_t(h),
            int16_t(stepX), int16_t(stepY), 0, 0, role, label, nullptr};
}
constexpr PictureCut WrappedRun(ImageHandle* target, int count, int wrap, int x, int y, int w, int h,
                                int stepX, int stepY, int lineStepX, int lineStepY, PictureRole role,
                                const char* label) {
    return {target, int16_t(count), int16_t(wrap), int16_t(x), int16_t(y), int16_t(w), int16_t(h),
            int16_t(stepX), int16_t(stepY), int16_t(lineStepX), int16_t(lineStepY), role, label, nullptr};
}
constexpr PictureCut GlyphRun(ImageHandle* target, int count, int x, int y, int w, int h, int stepX,
                              int stepY, const char* glyphs) {
    return {target, int16_t(count), int16_t(count), int16_t(x), int16_t(y), int16_t(w), int16_t(h),
            int16_t(stepX), int16_t(stepY), 0, 0, ROLE_DIGITS, nullptr, glyphs};
}
// Top-left corner of cell i of a run.
constexpr int CutCellX(const PictureCut& cut, int i) {
    return cut.x + cut.stepX * (i % cut.wrap) + cut.lineStepX * (i / cut.wrap);
}
constexpr int CutCellY(const PictureCut& cut, int i) {
    return cut.y + cut.stepY * (i % cut.wrap) + cut.lineStepY * (i / cut.wrap);
}
// Top-left corner of cell n of a grid load, as the kit cuts it: rows of gridAcross cells.
constexpr int GridCellX(const PictureFile& file, int n) {
    return n % file.gridAcross * file.cellWidth;
}
constexpr int GridCellY(const PictureFile& file, int n) {
    return n / file.gridAcross * file.cellHeight;
}

// The pictures every stage shares, in load order.
extern const PictureFile commonPictureFiles[];
extern const int32_t commonPictureFileCount;

// Pictures a screen loads whole by path and frees when it ends (the start-up logo).
extern const PictureFile screenPictureFiles[];
extern const int32_t screenPictureFileCount;

// What a sound effect sounds like; the generator synthesizes its stand-in by it.
enum SoundRole : uint8_t {
    SOUND_ROLE_SHOT, SOUND_ROLE_LASER, SOUND_ROLE_HIT, SOUND_ROLE_EXPLOSION, SOUND_ROLE_BIG_EXPLOSION,
    SOUND_ROLE_ITEM, SOUND_ROLE_MENU, SOUND_ROLE_MACHINE, SOUND_ROLE_SWEEP,
};

struct SoundEffectFile {
    int32_t number;   // the effect number, index into soundHandles
    const char* path;
    int32_t volume;   // hundredths of a decibel offset by 10000 (10000 = full)
    SoundRole role;
};

enum { SOUND_EFFECT_COUNT = 36 };
extern const SoundEffectFile soundEffectFiles[SOUND_EFFECT_COUNT];

enum { MUSIC_SLOT_COUNT = 5 };

// One music set. A set with a row for one stage and a row for any stage takes the first row
// that matches.
struct MusicSetRow {
    int32_t set;
    int32_t onlyOnStage;                   // 0: any stage
    const char* paths[MUSIC_SLOT_COUNT];   // nullptr: the slot holds no tune
    int32_t modes[MUSIC_SLOT_COUNT];
};

enum { MUSIC_SET_ROW_COUNT = 14 };
extern const MusicSetRow musicSetRows[MUSIC_SET_ROW_COUNT];
