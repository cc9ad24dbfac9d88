// Stage 4's mid-boss and final boss.
#include "bosses/boss_family.h"

void UpdateStage4Boss(BossManager* manager, GameObject* boss)
{
    (void)manager;
    switch (boss->kind) {
    default: break;
    }
}
