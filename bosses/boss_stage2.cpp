// Stage 2's mid-boss and final boss.
#include "bosses/boss_family.h"

void UpdateStage2Boss(BossManager* manager, GameObject* boss)
{
    (void)manager;
    switch (boss->kind) {
    default: break;
    }
}
