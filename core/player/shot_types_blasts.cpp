// Shells that slow down and burst into growing blasts, and the item's screen-wide blast.
#include <cstdint>

#include "core/player/shot_types_common.h"
#include "core/world/rules.h"

// Ages past which a blast shows pictures 1, 2 and 3, and past which it is gone.
struct BlastTiming {
    int16_t frame1, frame2, frame3, end;
};

struct ShellKind {
    int16_t shellType, blastType, speedFactor, sizeLimit;
    BlastTiming timing;
};

// The small shell (weapon 13) flies three times as fast, bursts smaller and fades sooner.
static const ShellKind kShellKinds[] = {
    {6, 7, 1, 38, {14, 20, 26, 32}},
    {13, 14, 3, 19, {7, 10, 13, 16}},
};

enum {
    SHELL_START_SPEED = 32,
    SHELL_SLOWING_AGE = 4,
    SHELL_SLOWDOWN = 2,
    BLAST_RISE = 8,
    BLAST_START_SIZE = 5,
    BLAST_DAMAGE = 70,
    ITEM_BLAST_DAMAGE = 100,
    ITEM_BLAST_SIZE_LIMIT = 100,
    ITEM_BLAST_GROWTH = 3,
    ITEM_BLAST_FLASH = 196,
};

static const BlastTiming kItemBlastTiming = {14, 20, 26, 32};

static const ShellKind& ShellKindOf(int32_t type)
{
    return type == 13 || type == 14 ? kShellKinds[1] : kShellKinds[0];
}

// Ages the blast and picks its picture. Returns false once the blast is over (the slot is freed).
static bool RunBlastTiming(int32_t slot, const BlastTiming& t)
{
    ShotPool& p = shotPool;
    AdvanceShotAge(slot);
    int32_t age = p.shotAge[slot];
    if (age > t.end) {
        FreeShot(slot);
        return false;
    }
    p.shotAnimFrame[slot] = age > t.frame3 ? 3 : age > t.frame2 ? 2 : age > t.frame1 ? 1 : 0;
    return true;
}

static void SetBlastRadius(int32_t slot) { SetShotRadius(slot, shotPool.shotSize[slot] * 45 / 10); }

void RunShell(int32_t slot)
{
    ShotPool& p = shotPool;
    const ShellKind& k = ShellKindOf(p.shotType[slot]);
    if (IsFirstRun(slot)) {
        p.shotNoCull[slot] = 1;
        p.shotWorkB[slot] = SHELL_START_SPEED;
        SetShotSpeed(slot, p.shotWorkB[slot] * k.speedFactor);
        SetShotRadius(slot, 4);
        p.shotSizeLimit[slot] = k.sizeLimit;
        SetUpShot(slot, SHOT_STATE_FLYING, 0);
    }
    AdvanceShotAge(slot);
    SetShotSpeed(slot, p.shotWorkB[slot] * k.speedFactor);
    if (p.shotState[slot] == SHOT_STATE_FLYING) {
        MoveShot(slot);
        p.shotAnimFrame[slot] = 0;
    }
    if (p.shotAge[slot] < SHELL_SLOWING_AGE) return;
    p.shotWorkB[slot] -= SHELL_SLOWDOWN;
    if (p.shotWorkB[slot] > 0) return;
    // Stopped: the shell bursts. The blast drifts on only along the vertical of its heading.
    p.shotWorkB[slot] = 0;
    p.shotType[slot] = k.blastType;
    p.shotVY[slot] = sinTable[p.shotAngle[slot]] * BLAST_RISE * k.speedFactor;
    p.shotState[slot] = SHOT_STATE_AREA;
    p.shotAge[slot] = 0;
    p.shotSize[slot] = BLAST_START_SIZE;
    p.shotAnimFrame[slot] = 0;
    p.shotDamage[slot] = 0;
    PlaySoundEffect(SOUND_SHELL_BURST);
}

void RunShellBlast(int32_t slot)
{
    ShotPool& p = shotPool;
    const ShellKind& k = ShellKindOf(p.shotType[slot]);
    p.shotNoCull[slot] = 1;
    p.shotDamage[slot] = BLAST_DAMAGE;
    if (p.shotState[slot] != SHOT_STATE_AREA) return;
    if (!RunBlastTiming(slot, k.timing)) return;
    p.shotY[slot] += p.shotVY[slot];
    if (p.shotSize[slot] < p.shotSizeLimit[slot]) p.shotSize[slot] += 1;
    SetBlastRadius(slot);
}

void RunItemBlast(int32_t slot)
{
    ShotPool& p = shotPool;
    if (p.shotWorkB[slot] == 0) {
        p.shotNoCull[slot] = 1;
        p.shotDamage[slot] = ITEM_BLAST_DAMAGE;
        p.shotSizeLimit[slot] = ITEM_BLAST_SIZE_LIMIT;
        p.shotState[slot] = SHOT_STATE_AREA;
        p.shotAge[slot] = 0;
        p.shotSize[slot] = BLAST_START_SIZE;
        p.shotAnimFrame[slot] = 0;
        p.shotWorkB[slot] = 1;
    }
    if (p.shotState[slot] != SHOT_STATE_AREA) return;
    if (!RunBlastTiming(slot, kItemBlastTiming)) return;
    p.shotY[slot] += p.shotVY[slot];
    p.shotSize[slot] += ITEM_BLAST_GROWTH;
    if (p.shotSize[slot] > p.shotSizeLimit[slot]) {
        p.shotSize[slot] = p.shotSizeLimit[slot];
        // The screen flashes white once, when the blast reaches its full size.
        if (p.shotWorkB[slot] == 1) {
            whiteFlash = ITEM_BLAST_FLASH;
            p.shotWorkB[slot] = 2;
        }
    }
    SetBlastRadius(slot);
}
