// Thrown shots: the blade that bounces off what it hits and the boomerang that returns to its arm.
#include <cstdint>

#include "core/player/shot_types_common.h"

enum {
    BLADE_SPEED = 104,
    BLADE_DAMAGE = 90,
    BOOMERANG_SPEED = 90,
    BOOMERANG_SPEED_STEP = 2,
    BOOMERANG_OUTBOUND_RUNS = 2,   // runs at full speed before it starts to slow
    BOOMERANG_HOMEWARD = 100,      // shotWorkB from here on: flying back
    BOOMERANG_CATCH_SQUARE = 400,  // caught within 20 px
};

// A bounce (in the shot update) sends the blade back through its set-up with the cooldown at 12 and
// the damage at -1: one frame out of every test, one frame at damage 0 in which a hit ends it, then
// full damage again.
void RunBouncingBlade(int32_t slot)
{
    ShotPool& p = shotPool;
    if (IsFirstRun(slot)) {
        SetUpShot(slot, SHOT_STATE_FLYING, -1);
        SetShotSpeed(slot, BLADE_SPEED);
        SetShotRadius(slot, 4);
    }
    if (!IsOwnersWeapon(slot, 10) && !IsOwnersWeapon(slot, 11) && p.shotState[slot] != SHOT_STATE_HIT) {
        FizzleShot(slot);
        p.shotWorkA[slot] = 1;   // finishes without bouncing
    }
    if (p.shotState[slot] != SHOT_STATE_FLYING) return;
    CycleShotFrame(slot);
    p.shotBounceCooldown[slot] -= 1;
    if (p.shotBounceCooldown[slot] <= 10) p.shotDamage[slot] = 0;
    if (p.shotBounceCooldown[slot] <= 9) p.shotDamage[slot] = BLADE_DAMAGE;
    if (p.shotBounceCooldown[slot] < 0) p.shotBounceCooldown[slot] = 0;
    MoveShot(slot);
}

// Flies out along its firing heading, slows to a stop, then chases its arm, speeding up, until it
// is caught. It is never culled, so it can only end by being caught or by its arm changing weapon.
void RunBoomerang(int32_t slot)
{
    ShotPool& p = shotPool;
    if (IsFirstRun(slot)) {
        p.shotNoCull[slot] = 1;
        SetShotRadius(slot, 9);
        p.shotAnimFrame[slot] = 1;
        p.shotWorkB[slot] = 0;
        p.shotWorkC[slot] = BOOMERANG_SPEED;
        SetUpShot(slot, SHOT_STATE_AREA, 20);
    }
    if (!IsOwnersWeapon(slot, 16)) FizzleShot(slot);
    if (p.shotState[slot] != SHOT_STATE_AREA) return;

    // The two arms' boomerangs spin opposite ways.
    if (p.shotAnimFrame[slot] > 0) {
        int32_t turn = (stageFrame / 3) % 4;
        p.shotAnimFrame[slot] = IsLeftArmShot(slot) ? turn + 1 : 4 - turn;
    }
    int32_t homeX = OwnerArmX(slot);
    int32_t homeY = OwnerArmY(slot);
    p.shotWorkB[slot] += 1;
    if (p.shotWorkB[slot] > BOOMERANG_OUTBOUND_RUNS && p.shotWorkB[slot] < BOOMERANG_HOMEWARD) {
        p.shotWorkC[slot] -= BOOMERANG_SPEED_STEP;
        if (p.shotWorkC[slot] <= 0) {
            p.shotWorkC[slot] = 0;
            p.shotWorkB[slot] = BOOMERANG_HOMEWARD;
        }
    } else if (p.shotWorkB[slot] >= BOOMERANG_HOMEWARD) {
        p.shotWorkC[slot] += BOOMERANG_SPEED_STEP;
        if (p.shotWorkC[slot] > BOOMERANG_SPEED) p.shotWorkC[slot] = BOOMERANG_SPEED;
        p.shotAngle[slot] = ComputeAimAngle(p.shotX[slot], p.shotY[slot], homeX, homeY);
        int32_t dx = (p.shotX[slot] - homeX) / 1024;
        int32_t dy = (p.shotY[slot] - homeY) / 1024;
        if (dx * dx + dy * dy < BOOMERANG_CATCH_SQUARE) {
            FreeShot(slot);
            return;
        }
    }
    SetShotSpeed(slot, p.shotWorkC[slot]);
    MoveShot(slot);
}
