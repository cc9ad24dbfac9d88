// What every family test field shares: each global the enemy, bullet and stage-object families
// read or write (with the ship's record, the shot pool, the sound cool-downs and the generator)
// is saved as a test starts and written back as it ends, so a test can set what it likes.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/player/shot_pool.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "platform/random.h"

class SavedFamilyGlobals {
public:
    void Save()
    {
        kept_.clear();
        Keep(battlePhase); Keep(bossTimer); Keep(bossTimerStart); Keep(killAllTimer); Keep(cancelBulletsTimer);
        Keep(respawnTimer); Keep(invincibleTimer); Keep(reentryTimer); Keep(shields); Keep(missCount);
        Keep(score); Keep(extendProgress); Keep(extendsLeft); Keep(rank); Keep(difficulty); Keep(stage);
        Keep(stageFrame); Keep(scrollSpeed); Keep(scrollPosition); Keep(horizontalScroll);
        Keep(fieldHalfWidth); Keep(fieldHalfHeight); Keep(bounceWallLeft); Keep(bounceWallRight);
        Keep(nearestBulletDistance); Keep(largeEnemyCount); Keep(fieldQuiet); Keep(scriptGate);
        Keep(bossSignalC); Keep(whiteFlash); Keep(overlayFade); Keep(talkSceneOne); Keep(talkSceneTwo);
        Keep(inputBits); Keep(fireLatch); Keep(fireLevel); Keep(warpFrames); Keep(warpEnergy);
        Keep(mountWeapon); Keep(armWeaponHistory); Keep(leftArmFireAngle); Keep(rightArmFireAngle);
        Keep(leftArmPlaceAngle); Keep(rightArmPlaceAngle);
        Keep(playerList.record); Keep(shotPool); Keep(soundCooldown);
        randState_ = GameRandState();
    }
    void Restore() const
    {
        for (const Kept& k : kept_) std::memcpy(k.at, k.bytes.data(), k.bytes.size());
        GameSrand(randState_);
    }

private:
    struct Kept {
        void* at;
        std::vector<unsigned char> bytes;
    };
    template <typename T>
    void Keep(T& global)
    {
        const auto* from = reinterpret_cast<const unsigned char*>(&global);
        kept_.push_back({static_cast<void*>(&global), std::vector<unsigned char>(from, from + sizeof global)});
    }
    std::vector<Kept> kept_;
    uint32_t randState_ = 0;
};

// Saves in SetUp and restores in TearDown: a fixture deriving from it calls these first and last.
class FamilyFieldTest : public ::testing::Test {
protected:
    void SetUp() override { saved_.Save(); }
    void TearDown() override { saved_.Restore(); }

private:
    SavedFamilyGlobals saved_;
};

// The lists the family tests play on, emptied; the ship's own list is left alone.
inline void ClearPlayLists()
{
    for (ObjectList* list : {&enemyList, &bulletListA, &bulletListB, &particleList, &itemList, &bossList, &sparkList,
                             &sceneryList, &stageObjectList, &shellList})
        ClearList(list);
}

// The quiet field the enemy tests start from: tables and managers built, the play lists empty,
// the sound cool-downs clear, no fight on (a boss clock far from its end), no timers running,
// no script gate held and a field of 240 px either way on normal.
inline void QuietEnemyField()
{
    BuildTrigTables();
    BuildFamilyManagers();
    SetSoundCooldownLengths();
    ClearPlayLists();
    std::memset(soundCooldown, 0, sizeof soundCooldown);
    std::memset(scriptGate, 0, sizeof scriptGate);
    battlePhase = BATTLE_PHASE_NONE;
    bossTimer = bossTimerStart = 100000;
    killAllTimer = cancelBulletsTimer = 0;
    respawnTimer = invincibleTimer = reentryTimer = 0;
    difficulty = DIFFICULTY_NORMAL;
    fieldHalfWidth = fieldHalfHeight = 240;
    largeEnemyCount = 0;
    missCount = 0;
}
