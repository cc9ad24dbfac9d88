// What the shot type handlers share: the family handlers the dispatch calls, and the small steps
// every family is built from (speed, move, frame cycle, fizzle, the owner arm, blast timing).
#pragma once
#include <cstdint>

#include "core/player/shot_pool.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"

// point shots that fly on their own (shot_types_flying.cpp)
void RunStraightShot(int32_t slot);                           // types 0, 1, 10, 18
void RunHomingShot(const ShotManager* manager, int32_t slot);   // types 4, 12
void RunBurstShot(const ShotManager* manager, int32_t slot);    // type 8
// shells and blasts (shot_types_blasts.cpp)
void RunShell(int32_t slot);       // types 6, 13
void RunShellBlast(int32_t slot);  // types 7, 14
void RunItemBlast(int32_t slot);   // type 20
// shots standing at their arm while its weapon is held (shot_types_arm.cpp)
void RunArmLaser(int32_t slot);                               // type 9
void RunLance(int32_t slot);                                  // type 19
void RunOrbitingBlade(int32_t slot);                          // type 15
void RunSaw(const ShotManager* manager, int32_t slot);          // type 16
// thrown shots that come back or bounce (shot_types_thrown.cpp)
void RunBouncingBlade(int32_t slot);   // type 11
void RunBoomerang(int32_t slot);       // type 17

enum { SHOT_AGE_MODULUS = 65535 };

// The first run of a shot: its state (flying or area) and damage.
inline bool IsFirstRun(int32_t slot) { return shotPool.shotState[slot] == SHOT_STATE_NEW; }
inline void SetUpShot(int32_t slot, int32_t state, int32_t damage)
{
    shotPool.shotState[slot] = state;
    shotPool.shotDamage[slot] = damage;
}

// Velocity of k/1024 px per table unit along the shot's heading.
inline void SetShotSpeed(int32_t slot, int32_t k)
{
    shotPool.shotVX[slot] = cosTable[shotPool.shotAngle[slot]] * k;
    shotPool.shotVY[slot] = sinTable[shotPool.shotAngle[slot]] * k;
}

inline void MoveShot(int32_t slot)
{
    shotPool.shotX[slot] += shotPool.shotVX[slot];
    shotPool.shotY[slot] += shotPool.shotVY[slot];
}

inline void SetShotRadius(int32_t slot, int32_t r)
{
    shotPool.shotBoxHalfW[slot][0] = shotPool.shotBoxHalfH[slot][0] = r;
}

inline void AdvanceShotAge(int32_t slot) { shotPool.shotAge[slot] = (shotPool.shotAge[slot] + 1) % SHOT_AGE_MODULUS; }

// Once drawn, a flying shot's picture cycles through columns 1-4.
inline void CycleShotFrame(int32_t slot)
{
    if (shotPool.shotAnimFrame[slot] > 0) shotPool.shotAnimFrame[slot] = (stageFrame / 3) % 4 + 1;
}

// The shot gives up where it is and plays its hit animation.
inline void FizzleShot(int32_t slot)
{
    if (shotPool.shotState[slot] == SHOT_STATE_HIT) return;
    shotPool.shotState[slot] = SHOT_STATE_HIT;
    shotPool.shotAnimTick[slot] = 0;
    shotPool.shotAnimFrame[slot] = 5;
}

inline void FreeShot(int32_t slot) { shotPool.shotState[slot] = SHOT_STATE_FREE; }

inline bool IsOwnersWeapon(int32_t slot, int32_t kind)
{
    int32_t owner = shotPool.shotOwner[slot];
    return owner >= 0 && owner <= 2 && mountWeapon[owner] == kind;
}
// The weapon that fired the shot is still in the owner's hand and firing.
inline bool IsWeaponHeld(int32_t slot, int32_t kind) { return fireLevel > 0 && IsOwnersWeapon(slot, kind); }

inline bool IsLeftArmShot(int32_t slot) { return shotPool.shotOwner[slot] == 1; }
inline int32_t OwnerArmX(int32_t slot) { return IsLeftArmShot(slot) ? leftArmX : rightArmX; }
inline int32_t OwnerArmY(int32_t slot) { return IsLeftArmShot(slot) ? leftArmY : rightArmY; }
inline int32_t OwnerArmFireAngle(int32_t slot) { return IsLeftArmShot(slot) ? leftArmFireAngle : rightArmFireAngle; }

// Places the shot `forward` px from its owner arm along `heading`.
inline void StandAtOwnerArm(int32_t slot, int32_t forward, int32_t heading)
{
    shotPool.shotX[slot] = OffsetXAlongHeading(OwnerArmX(slot), 0, forward, heading);
    shotPool.shotY[slot] = OffsetYAlongHeading(OwnerArmY(slot), 0, forward, heading);
}
