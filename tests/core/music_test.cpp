// Music sets and slot switching, played through the kit's mixer on the stand-in tunes.
#include <gtest/gtest.h>

#include <vector>

#include "../tools/mkdata_fixture.h"
#include "core/stage/music.h"
#include "core/world/globals.h"
#include "platform/kit.h"
#include "platform/mixer.h"
#include "platform/sound_test_access.h"

namespace {

class MusicTest : public ::testing::Test {
 protected:
    void SetUp() override {
        // The folder object is owned here and deleted in TearDown, after Reset.
        inside = new WorkingFolder(StandInFolder());
        savedStage = stage;
        Reset();
    }
    void TearDown() override {
        Reset();
        stage = savedStage;
        delete inside;
    }
    static void Reset() {
        // Loading the release set silences every slot. Setting musicSetLoaded to -1 keeps the next
        // load from being skipped as a reload of the set already loaded.
        LoadMusicSet(MUSIC_SET_RELEASE);
        musicSetLoaded = -1;
        for (int32_t& mode : musicSlotModes) mode = 0;
    }
    // Lets the mixer run long enough for any stand-in tune to end at least once.
    static void PlayOutEveryTune() {
        // Sized for two values per mixed frame. Each call mixes one second, so the loop mixes
        // eight.
        std::vector<int16_t> out(size_t(MIXER_RATE) * 2);
        for (int second = 0; second < 8; second++) SoundTestMix(out.data(), MIXER_RATE);
    }
    static bool SlotPlays(int slot) { return IsSoundPlaying(musicSlotHandles[slot]) != 0; }

    WorkingFolder* inside = nullptr;
    int32_t savedStage = 0;
};

}  // namespace

TEST_F(MusicTest, StageFourSetFillsTuneBossAndClearSlotsAndLoopsSlotZero) {
    stage = 4;
    LoadMusicSet(4);
    EXPECT_EQ(musicSetLoaded, 4);
    EXPECT_EQ(musicSlotCurrent, -1);
    // Only slots 0, 2 and 4 get a tune. Slot 1 still gets a mode, even though no tune is loaded
    // there.
    for (int slot : {0, 2, 4}) EXPECT_GT(musicSlotHandles[slot], 0) << slot;
    for (int slot : {1, 3}) EXPECT_EQ(musicSlotHandles[slot], 0) << slot;
    EXPECT_EQ(musicSlotModes[0], MUSIC_MODE_LOOP);
    EXPECT_EQ(musicSlotModes[1], MUSIC_MODE_ONCE_UNINTERRUPTIBLE);
    EXPECT_EQ(musicSlotModes[2], MUSIC_MODE_LOOP);
    PlayMusicSlot(0);
    EXPECT_EQ(musicSlotCurrent, 0);
    PlayOutEveryTune();
    // After eight seconds slot 0 still plays, so a LOOP slot restarts when it ends.
    EXPECT_TRUE(SlotPlays(0));   // looped
}

TEST_F(MusicTest, StageFourTablesNameTheStageFourTunes) {
    bool seen = false;
    for (const MusicSetRow& row : musicSetRows)
        if (row.set == 4) {
            seen = true;
            EXPECT_STREQ(row.paths[0], "data/stage4.ogg");
            EXPECT_STREQ(row.paths[2], "data/boss4.ogg");
            EXPECT_STREQ(row.paths[4], "data/clear.ogg");
        }
    EXPECT_TRUE(seen);
}

// A tune in each play mode as the current slot, and what a request for another slot does.
TEST_F(MusicTest, PlayModes) {
    struct Case {
        const char* name;
        int32_t mode;
        bool letItEnd;
        bool stillPlaysAlone;      // after the wait, before the switch
        int32_t currentAfterSwitch;
        int32_t modeAfterSwitch;
    } cases[] = {
        {"once, ended", MUSIC_MODE_ONCE, true, false, 2, MUSIC_MODE_ONCE},
        {"loop", MUSIC_MODE_LOOP, true, true, 2, MUSIC_MODE_LOOP},
        {"not interruptible while it plays", MUSIC_MODE_ONCE_UNINTERRUPTIBLE, false, true, 0, MUSIC_MODE_ONCE_UNINTERRUPTIBLE},
        {"not interruptible, ended", MUSIC_MODE_ONCE_UNINTERRUPTIBLE, true, false, 2, MUSIC_MODE_LOCKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset forces the title set to load again. Slot 0's mode is set only afterwards, because
        // a load writes the set's modes.
        Reset();
        LoadMusicSet(MUSIC_SET_TITLE);
        musicSlotModes[0] = c.mode;
        PlayMusicSlot(0);
        ASSERT_TRUE(SlotPlays(0));
        if (c.letItEnd) PlayOutEveryTune();
        EXPECT_EQ(SlotPlays(0), c.stillPlaysAlone);
        PlayMusicSlot(2);
        // An ONCE_UNINTERRUPTIBLE tune that is still playing keeps the switch from happening. Once
        // it ends, the switch goes through and the slot becomes LOCKED.
        EXPECT_EQ(musicSlotCurrent, c.currentAfterSwitch);
        EXPECT_EQ(musicSlotModes[0], c.modeAfterSwitch);
        EXPECT_EQ(SlotPlays(2), c.currentAfterSwitch == 2);
        EXPECT_EQ(SlotPlays(0), c.currentAfterSwitch == 0);
    }
}

TEST_F(MusicTest, LockedSlotNeverStartsAgain) {
    LoadMusicSet(MUSIC_SET_TITLE);
    musicSlotModes[3] = MUSIC_MODE_LOCKED;
    PlayMusicSlot(1);
    // A request for a LOCKED slot is ignored, so slot 1 stays current and keeps playing.
    PlayMusicSlot(3);
    EXPECT_EQ(musicSlotCurrent, 1);
    EXPECT_TRUE(SlotPlays(1));
    EXPECT_FALSE(SlotPlays(3));
}

TEST_F(MusicTest, SameSlotEveryFrameStartsOnceAndAnEndedTuneStaysSilent) {
    LoadMusicSet(MUSIC_SET_TITLE);
    PlayMusicSlot(1);
    PlayOutEveryTune();
    // Asking for the current slot again does not restart it, even after its tune has ended.
    for (int frame = 0; frame < 5; frame++) PlayMusicSlot(1);
    EXPECT_FALSE(SlotPlays(1));
    EXPECT_EQ(musicSlotCurrent, 1);
}

TEST_F(MusicTest, LoadingTheLoadedSetChangesNothing) {
    stage = 1;
    LoadMusicSet(1);
    PlayMusicSlot(0);
    musicSlotModes[1] = MUSIC_MODE_LOCKED;
    int32_t handles[MUSIC_SLOT_COUNT];
    for (int slot = 0; slot < MUSIC_SLOT_COUNT; slot++) handles[slot] = musicSlotHandles[slot];
    // A second load of the loaded set keeps the handles, the hand-set LOCKED mode, the current
    // slot and playback.
    LoadMusicSet(1);
    for (int slot = 0; slot < MUSIC_SLOT_COUNT; slot++) EXPECT_EQ(musicSlotHandles[slot], handles[slot]) << slot;
    EXPECT_EQ(musicSlotModes[1], MUSIC_MODE_LOCKED);
    EXPECT_EQ(musicSlotCurrent, 0);
    EXPECT_TRUE(SlotPlays(0));
}

TEST_F(MusicTest, AnotherSetStopsAndFreesTheOldTunes) {
    LoadMusicSet(MUSIC_SET_TITLE);
    PlayMusicSlot(0);
    int32_t old = musicSlotHandles[0];
    LoadMusicSet(MUSIC_SET_GAME_OVER);
    // Switching sets stops the old tune and clears the current slot; the game-over set fills only
    // slot 0.
    EXPECT_EQ(IsSoundPlaying(old), 0);
    EXPECT_EQ(musicSlotCurrent, -1);
    EXPECT_GT(musicSlotHandles[0], 0);
    for (int slot = 1; slot < MUSIC_SLOT_COUNT; slot++) EXPECT_EQ(musicSlotHandles[slot], 0) << slot;
}

TEST_F(MusicTest, ReleaseSetSilencesEverySlot) {
    LoadMusicSet(MUSIC_SET_TITLE);
    PlayMusicSlot(0);
    LoadMusicSet(MUSIC_SET_RELEASE);
    for (int slot = 0; slot < MUSIC_SLOT_COUNT; slot++) {
        EXPECT_EQ(musicSlotHandles[slot], 0);
        // With every handle at 0, a request for any slot plays nothing.
        PlayMusicSlot(slot);
        EXPECT_FALSE(SlotPlays(slot));
    }
}

TEST_F(MusicTest, UnknownSetLoadsNothingKeepsModesAndCountsAsLoaded) {
    stage = 1;
    LoadMusicSet(1);
    // Set 7 has no row, yet it counts as loaded; slots stay empty and set 1's modes remain.
    LoadMusicSet(7);
    EXPECT_EQ(musicSetLoaded, 7);
    for (int slot = 0; slot < MUSIC_SLOT_COUNT; slot++) EXPECT_EQ(musicSlotHandles[slot], 0);
    EXPECT_EQ(musicSlotModes[0], MUSIC_MODE_LOOP);
    EXPECT_EQ(musicSlotModes[1], MUSIC_MODE_ONCE_UNINTERRUPTIBLE);
}

TEST_F(MusicTest, SceneSetHasASlotTwoTuneOnlyOnStageFour) {
    stage = 4;
    LoadMusicSet(MUSIC_SET_SCENES);
    EXPECT_GT(musicSlotHandles[2], 0);
    stage = 3;
    // The release load in between keeps the scenes load from being skipped as a reload of the set
    // already loaded.
    LoadMusicSet(MUSIC_SET_RELEASE);
    LoadMusicSet(MUSIC_SET_SCENES);
    EXPECT_EQ(musicSlotHandles[2], 0);
    EXPECT_GT(musicSlotHandles[0], 0);
    EXPECT_EQ(musicSlotModes[1], MUSIC_MODE_LOOP);
}

// Stopping with no slot current (the first logo screen) must not touch the slot tables.
TEST_F(MusicTest, StopWithNothingCurrentDoesNothing) {
    PlayMusicSlot(-1);
    EXPECT_EQ(musicSlotCurrent, -1);
    LoadMusicSet(MUSIC_SET_TITLE);
    PlayMusicSlot(0);
    // With slot 0 current, -1 stops it and clears the current slot.
    PlayMusicSlot(-1);
    EXPECT_FALSE(SlotPlays(0));
    EXPECT_EQ(musicSlotCurrent, -1);
    PlayMusicSlot(-1);
    EXPECT_EQ(musicSlotCurrent, -1);
}
