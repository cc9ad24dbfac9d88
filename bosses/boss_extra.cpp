// The stage-6 extra boss.
#include "bosses/boss_family.h"

void UpdateExtraBoss(BossManager* manager, GameObject* boss)
{
    (void)manager;
    switch (boss->kind) {
    default: break;
    }
}
