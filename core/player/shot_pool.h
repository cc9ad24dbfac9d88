// The player's 103 shot slots, kept apart from the object lists as parallel arrays.
#pragma once
#include <cstdint>

// Slots 100 to 102 are the ones the player's item shot tries.
enum { SHOT_SLOT_COUNT = 103 };

// A fired shot waits in NEW until its handler's first run moves it to FLYING or AREA; HIT plays
// the hit animation, and FREE releases the slot.
enum ShotState {
    SHOT_STATE_FREE = 0,
    SHOT_STATE_NEW = 1,
    SHOT_STATE_FLYING = 2,
    SHOT_STATE_AREA = 4,
    SHOT_STATE_HIT = 5,
};

struct ShotPool {
    int32_t shotX[SHOT_SLOT_COUNT], shotY[SHOT_SLOT_COUNT];
    int32_t shotVX[SHOT_SLOT_COUNT], shotVY[SHOT_SLOT_COUNT];
    // Four boxes per slot, each an offset from the shot's position with half sizes; single-box
    // shots use box 0 as a radius.
    int32_t shotBoxX[SHOT_SLOT_COUNT][4], shotBoxY[SHOT_SLOT_COUNT][4];
    int32_t shotBoxHalfW[SHOT_SLOT_COUNT][4], shotBoxHalfH[SHOT_SLOT_COUNT][4];
    int32_t shotState[SHOT_SLOT_COUNT];
    int32_t shotAge[SHOT_SLOT_COUNT];
    int32_t shotDamage[SHOT_SLOT_COUNT];
    int32_t shotType[SHOT_SLOT_COUNT];
    int32_t shotAngle[SHOT_SLOT_COUNT];
    int32_t shotAnimTick[SHOT_SLOT_COUNT], shotAnimFrame[SHOT_SLOT_COUNT];
    int32_t shotSizeLimit[SHOT_SLOT_COUNT], shotSize[SHOT_SLOT_COUNT];
    int16_t shotPierce[SHOT_SLOT_COUNT];
    int16_t shotNoCull[SHOT_SLOT_COUNT];
    int32_t shotWorkA[SHOT_SLOT_COUNT], shotBounceCooldown[SHOT_SLOT_COUNT];
    int32_t shotWorkB[SHOT_SLOT_COUNT], shotWorkC[SHOT_SLOT_COUNT];
    int32_t shotStartX[SHOT_SLOT_COUNT], shotStartY[SHOT_SLOT_COUNT];
    int32_t shotOwner[SHOT_SLOT_COUNT];
};

extern ShotPool shotPool;
