// A stage-1 game past its opening frames, played back from the replay buffer so the fire button is
// ours to script, with empty target lists. Shared by the weapon and shot type tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "core/io/replay.h"
#include "core/player/player.h"
#include "core/player/shots.h"
#include "core/player/weapons.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "platform/random.h"
#include "tests/core/play_reset.h"
#include "tests/core/saved_play_setup.h"
#include "tests/core/test_targets.h"

namespace weapons_test {

constexpr int32_t PX = 1024;
constexpr int32_t kArmDistance = 48;

class WeaponsFixture : public ::testing::Test {
protected:
    SavedPlaySetup savedPlay_;

    void SetUp() override
    {
        ResetShotWorld({&playerList, &bossList, &enemyList, &stageObjectList, &particleList, &itemList, &sparkList});
        GameSrand(7);
        ResetStageOnePlayback();
        replayIndex = REPLAY_FIRST_FRAME - 1;
        stageFrame = frameClock = 149;   // the next step is the first that reads the controls
        horizontalScroll = 0;
        inputBits = 0;
        whiteFlash = 0;
        for (int32_t m = 0; m < 3; ++m) mountCooldown[m] = 0, burstStep[m] = 0;
        ArmWeapons(1, 1, 1);
    }

    // Gives the mounts their weapons and puts each arm at its rest point.
    static void ArmWeapons(int16_t ship, int16_t left, int16_t right)
    {
        mountWeapon[0] = ship;
        mountWeapon[1] = left;
        mountWeapon[2] = right;
        SetArmAngles(0);
        SetArmAngles(1);
        const GameObject* p = Player();
        leftArmX = leftArmAimX = OffsetXAlongHeading(p->x, 0, kArmDistance, leftArmPlaceAngle);
        leftArmY = leftArmAimY = OffsetYAlongHeading(p->y, 0, kArmDistance, leftArmPlaceAngle);
        rightArmX = rightArmAimX = OffsetXAlongHeading(p->x, 0, kArmDistance, rightArmPlaceAngle);
        rightArmY = rightArmAimY = OffsetYAlongHeading(p->y, 0, kArmDistance, rightArmPlaceAngle);
    }

    // The controls read on stage frame `frame` (150 is the first).
    static void HoldFrom(int32_t first, int32_t last, int32_t bits)
    {
        for (int32_t f = first; f <= last; ++f) replayBuffer[f - 150 + REPLAY_FIRST_FRAME] = uint8_t(bits);
    }

    // One frame of play as far as the player's shots go.
    static void PlayFrame()
    {
        UpdatePlayer();
        UpdateShots(&shotManager);
    }
};

}  // namespace weapons_test
