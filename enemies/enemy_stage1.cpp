// Stage 1's enemy kinds.
#include "enemies/enemy_family.h"

void UpdateStage1Enemy(EnemyManager* manager, GameObject* enemy)
{
    (void)manager;
    switch (enemy->kind) {
    default: break;
    }
}
