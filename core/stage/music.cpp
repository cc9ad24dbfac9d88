/*
 * Loads one music set of up to five tunes and switches playback among its slots. LoadMusicSet
 * halts and releases every slot, takes the first matching row of musicSetRows, loads its paths,
 * copies its modes and clears musicSlotCurrent. PlayMusicSlot then starts one slot at a time under
 * those modes, so it relies on the four globals a load has set.
 */
#include "core/stage/music.h"

#include "core/world/globals.h"
#include "platform/kit.h"

int32_t musicSlotHandles[MUSIC_SLOT_COUNT];
int32_t musicSlotModes[MUSIC_SLOT_COUNT];
int32_t musicSlotCurrent = -1;
int32_t musicSetLoaded = -1;

namespace {

// The row of a set, the stage-specific row first; nullptr for a set number with no tunes.
const MusicSetRow* FindMusicSetRow(int32_t set) {
    // Rows are tried in table order, so a stage-specific row wins only when it is listed before
    // the any-stage row of the same set; the global `stage` is read at load time.
    for (const MusicSetRow& row : musicSetRows)
        if (row.set == set && (row.onlyOnStage == 0 || row.onlyOnStage == stage)) return &row;
    return nullptr;
}

// With no slot current there is nothing to stop.
void HaltCurrentSlot() {
    if (musicSlotCurrent < 0) return;
    if (IsSoundPlaying(musicSlotHandles[musicSlotCurrent])) HaltSound(musicSlotHandles[musicSlotCurrent]);
}

}  // namespace

void LoadMusicSet(int32_t set) {
    // Asking again for the loaded set keeps the current tune playing and keeps any slot already
    // turned LOCKED.
    if (set == musicSetLoaded) return;
    SetSoundLoadMode(2);
    HaltCurrentSlot();
    // Every slot returns to 0, empty or not, so no handle of the previous set survives into the
    // new one.
    for (int32_t& handle : musicSlotHandles) {
        if (handle != 0) ReleaseHandle(handle, 0);
        handle = 0;
    }
    const MusicSetRow* row = FindMusicSetRow(set);
    // A set with no row leaves every handle 0 and the previous set's modes in place, yet still
    // counts as loaded.
    if (row != nullptr) {
        for (int slot = 0; slot < MUSIC_SLOT_COUNT; slot++) {
            if (row->paths[slot] == nullptr) continue;
            musicSlotHandles[slot] = LoadSoundFile(row->paths[slot], 3, -1);
            SetSoundVolume(10000, musicSlotHandles[slot]);
        }
        for (int slot = 0; slot < MUSIC_SLOT_COUNT; slot++) musicSlotModes[slot] = row->modes[slot];
    }
    musicSetLoaded = set;
    musicSlotCurrent = -1;
}

void PlayMusicSlot(int32_t slot) {
    if (slot == -1) {
        HaltCurrentSlot();
        musicSlotCurrent = -1;
        return;
    }
    if (slot < 0 || slot >= MUSIC_SLOT_COUNT) return;
    if (musicSlotModes[slot] == MUSIC_MODE_LOCKED) return;
    // An uninterruptible tune that still plays blocks every request but -1; once it has ended it
    // turns LOCKED, so it cannot restart before the set is loaded again.
    if (musicSlotCurrent >= 0 && musicSlotModes[musicSlotCurrent] == MUSIC_MODE_ONCE_UNINTERRUPTIBLE) {
        if (IsSoundPlaying(musicSlotHandles[musicSlotCurrent])) return;
        musicSlotModes[musicSlotCurrent] = MUSIC_MODE_LOCKED;
    }
    // The current slot is never restarted, even a ONCE tune that has already ended.
    if (slot == musicSlotCurrent) return;
    HaltCurrentSlot();
    int playType = musicSlotModes[slot] == MUSIC_MODE_LOOP ? SOUND_PLAY_LOOP : SOUND_PLAY_ONCE;
    StartSound(musicSlotHandles[slot], playType, 1);
    musicSlotCurrent = slot;
}
