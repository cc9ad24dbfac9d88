// Stage 4's enemy kinds.
#include "enemies/enemy_family.h"

void UpdateStage4Enemy(EnemyManager* manager, GameObject* enemy)
{
    (void)manager;
    switch (enemy->kind) {
    default: break;
    }
}
