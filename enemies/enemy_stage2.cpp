// Stage 2's enemy kinds.
#include "enemies/enemy_family.h"

void UpdateStage2Enemy(EnemyManager* manager, GameObject* enemy)
{
    (void)manager;
    switch (enemy->kind) {
    default: break;
    }
}
