// Stage 6's final boss.
#include "bosses/boss_family.h"

void UpdateStage6Boss(BossManager* manager, GameObject* boss)
{
    if (boss->kind >= 21) {
        UpdateExtraBoss(manager, boss);
        return;
    }
    switch (boss->kind) {
    default: break;
    }
}
