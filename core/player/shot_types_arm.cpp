// Shots that stand at their arm and live only while the arm's weapon is held: the laser, the
// lance, the orbiting blades and the saw.
#include <cstdint>

#include "core/player/shot_types_common.h"
#include "core/world/rules.h"

enum {
    LASER_REACH = 75,
    ORBIT_TURN = 32,
    ORBIT_REACH = 160,
    SAW_TURN = 32,
    SAW_SIZE_LIMIT = 15,
    SAW_PUSH = 4,
    SAW_PUSH_LIMIT = 60,
};

// Forward offsets and half sizes of the boxes along the shot's heading.
static const int32_t kLaserBoxForward[4] = {-48, -16, 16, 48};
static const int32_t kLaserBoxHalf = 9;
static const int32_t kLanceBoxForward[4] = {14, 39, 55, 69};
static const int32_t kLanceBoxHalf[4] = {20, 16, 12, 8};

static void SetBox(int32_t slot, int32_t box, int32_t forward, int32_t half)
{
    shotPool.shotBoxX[slot][box] = 0;
    shotPool.shotBoxY[slot][box] = forward;
    shotPool.shotBoxHalfW[slot][box] = shotPool.shotBoxHalfH[slot][box] = half;
}

static int32_t CyclingFrame() { return (stageFrame / 3) % 4; }

// Frees the slot once its weapon is no longer held; false then.
static bool KeepWhileHeld(int32_t slot, int32_t weapon)
{
    if (IsWeaponHeld(slot, weapon)) return true;
    FreeShot(slot);
    return false;
}

void RunArmLaser(int32_t slot)
{
    ShotPool& p = shotPool;
    if (IsFirstRun(slot)) {
        p.shotNoCull[slot] = 1;
        for (int32_t b = 0; b < 4; ++b) SetBox(slot, b, kLaserBoxForward[b], kLaserBoxHalf);
        SetUpShot(slot, SHOT_STATE_AREA, 52);
    }
    p.shotAnimFrame[slot] = CyclingFrame();
    PlaySoundEffect(SOUND_BLADE);
    if (!KeepWhileHeld(slot, 6) || p.shotState[slot] != SHOT_STATE_AREA) return;
    int32_t heading = OwnerArmFireAngle(slot);
    StandAtOwnerArm(slot, LASER_REACH, heading);
    p.shotAngle[slot] = heading;
}

void RunLance(int32_t slot)
{
    ShotPool& p = shotPool;
    if (IsFirstRun(slot)) {
        p.shotNoCull[slot] = 1;
        for (int32_t b = 0; b < 4; ++b) SetBox(slot, b, kLanceBoxForward[b], kLanceBoxHalf[b]);
        SetUpShot(slot, SHOT_STATE_AREA, 60);
    }
    p.shotAnimFrame[slot] = CyclingFrame();
    PlaySoundEffect(SOUND_DRILL);
    if (!KeepWhileHeld(slot, 11) || p.shotState[slot] != SHOT_STATE_AREA) return;
    StandAtOwnerArm(slot, 0, 0);
    p.shotAngle[slot] = OwnerArmFireAngle(slot);
}

// Four blades spiral out from the arm, the left arm's turning one way and the right arm's the other.
void RunOrbitingBlade(int32_t slot)
{
    ShotPool& p = shotPool;
    if (IsFirstRun(slot)) {
        p.shotNoCull[slot] = 1;
        SetShotRadius(slot, 20);
        p.shotWorkB[slot] = p.shotAngle[slot];
        p.shotWorkC[slot] = 0;
        p.shotAngle[slot] = 256;
        SetUpShot(slot, SHOT_STATE_AREA, 64);
    }
    p.shotAnimFrame[slot] = CyclingFrame();
    if (!KeepWhileHeld(slot, 14) || p.shotState[slot] != SHOT_STATE_AREA) return;
    int32_t turn = IsLeftArmShot(slot) ? -ORBIT_TURN : ORBIT_TURN;
    p.shotWorkB[slot] = WrapAngle(p.shotWorkB[slot] + turn);
    StandAtOwnerArm(slot, p.shotWorkC[slot], p.shotWorkB[slot]);
    if (p.shotWorkC[slot] < ORBIT_REACH) p.shotWorkC[slot] += 1;
}

// The saw spins at its arm, grows, and pushes the arm out from the ship while it runs.
void RunSaw(const ShotManager* manager, int32_t slot)
{
    ShotPool& p = shotPool;
    if (IsFirstRun(slot)) {
        p.shotNoCull[slot] = 1;
        SetShotRadius(slot, 9);
        p.shotSize[slot] = 1;
        SetUpShot(slot, SHOT_STATE_AREA, 32);
    }
    p.shotAnimFrame[slot] = 0;
    PlaySoundEffect(SOUND_SAW);
    if (!KeepWhileHeld(slot, 15) || p.shotState[slot] != SHOT_STATE_AREA) return;
    StandAtOwnerArm(slot, 0, 0);
    // Kept within one turn: the heading also turns the sparks of the saw's hits.
    int32_t turn = IsLeftArmShot(slot) ? SAW_TURN : -SAW_TURN;
    p.shotAngle[slot] = WrapAngle(p.shotAngle[slot] + turn);
    if (p.shotSize[slot] < SAW_SIZE_LIMIT) p.shotSize[slot] += 1;
    SetShotRadius(slot, p.shotSize[slot] * 50 / 10);
    int32_t& push = manager->player->record.partOffsetX[p.shotOwner[slot]];
    push += SAW_PUSH;
    if (push > SAW_PUSH_LIMIT) push = SAW_PUSH_LIMIT;
}
