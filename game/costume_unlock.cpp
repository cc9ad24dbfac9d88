// The costume a first clear of stage 2, 4 or 6 wins in normal play (two for stage 6).
#include "game/main_loop.h"

#include "core/world/globals.h"
#include "platform/random.h"

void UnlockCostume(int32_t slot)
{
    // Insane draws from the last row alone; the other difficulties from rows 1 to 3.
    int32_t low = 4, count = 12, tests = 12;
    if (difficulty == DIFFICULTY_INSANE) {
        low = 16;
        count = 4;
        tests = 5;
    }
    int32_t draw = GameRand();
    int32_t id = draw % count + low;
    for (int32_t i = 0; i < tests; ++i) {
        if (costumeAvailable[id / 4][id % 4] == 0) {
            costumeAvailable[id / 4][id % 4] = 1;
            wonCostume[slot] = static_cast<int16_t>(id);
            return;
        }
        id += 1;
        if (id == low + count) id = low;
    }
}

void UnlockStageCostumes()
{
    if (playMode != PLAY_MODE_NORMAL) return;
    if (bestStageReached[difficulty] >= stage) return;
    bestStageReached[difficulty] = static_cast<int16_t>(stage);
    if (stage == 3 || stage == 5 || stage == 7) UnlockCostume(0);
    if (stage == 7) UnlockCostume(1);
}
