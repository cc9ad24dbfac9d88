// Stage 3's mid-boss and final boss.
#include "bosses/boss_family.h"

void UpdateStage3Boss(BossManager* manager, GameObject* boss)
{
    (void)manager;
    switch (boss->kind) {
    default: break;
    }
}
