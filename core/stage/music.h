// Music sets: up to five tunes loaded together (slots 0-4), one set per screen or stage, and the
// switch between the slots of the loaded set.
#pragma once
#include <cstdint>
#include "core/stage/asset_tables.h"

enum MusicSet {
    MUSIC_SET_TITLE = 0,
    MUSIC_SET_STAGE = 1,          // stages 1-6 use the set of their number
    MUSIC_SET_SCENES = 8,
    MUSIC_SET_TRANSFORM = 9,
    MUSIC_SET_ENDING = 10,
    MUSIC_SET_GAME_OVER = 11,
    MUSIC_SET_RELEASE = 100,
};

enum MusicMode {
    MUSIC_MODE_ONCE = 0,
    MUSIC_MODE_LOOP = 1,
    MUSIC_MODE_ONCE_UNINTERRUPTIBLE = 2,   // while it plays no other slot may start
    MUSIC_MODE_LOCKED = 3,                 // never starts again
};

extern int32_t musicSlotHandles[MUSIC_SLOT_COUNT];
extern int32_t musicSlotModes[MUSIC_SLOT_COUNT];
extern int32_t musicSlotCurrent;   // the slot started last, -1 for none
extern int32_t musicSetLoaded;     // -1 until a set is loaded

// Replaces the loaded set; the set already loaded changes nothing.
void LoadMusicSet(int32_t set);
// Switches to one slot (0-4) of the loaded set, or stops the music with -1.
void PlayMusicSlot(int32_t slot);
