// Stage 5's mid-boss and final boss.
#include "bosses/boss_family.h"

void UpdateStage5Boss(BossManager* manager, GameObject* boss)
{
    (void)manager;
    switch (boss->kind) {
    default: break;
    }
}
