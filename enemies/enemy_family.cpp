// The enemy family's shared terms.
#include "enemies/enemy_family.h"

#include "core/field_math.h"
#include "core/objects.h"
#include "core/spawn.h"

void SetUpEnemy(GameObject* enemy, int32_t hitPoints, int32_t scoreValue, int32_t radius, int32_t speed)
{
    enemy->state = OBJ_STATE_ACTIVE;
    enemy->delay = 0;
    enemy->vx = 0;
    enemy->vy = 0;
    enemy->dropItem = 0;
    enemy->animTick = 0;
    enemy->animFrame = 0;
    enemy->age = 0;
    enemy->step = 0;
    enemy->hitPoints = hitPoints;
    enemy->maxHitPoints = hitPoints;
    enemy->scoreValue = scoreValue;
    enemy->hitClass = HIT_CLASS_NORMAL;
    enemy->boxIsRect = 0;
    enemy->boxX[0] = 0;
    enemy->boxY[0] = 0;
    enemy->boxHalfW[0] = radius;
    enemy->boxHalfH[0] = radius;
    enemy->speed = speed;
}

bool EnemyStarted(GameObject* enemy)
{
    if (enemy->step == 0) {
        enemy->delay--;
        if (enemy->delay < 0) enemy->step = 1;
    }
    return enemy->step == 1;
}

bool EnemyDeathStep(GameObject* enemy)
{
    enemy->step++;
    if (enemy->step >= 3) enemy->state = OBJ_STATE_REMOVE;
    return enemy->step == 2;
}

void AdvanceAlong(GameObject* object, int32_t heading)
{
    object->vx = cosTable[heading] * object->speed;
    object->vy = sinTable[heading] * object->speed;
    object->x += object->vx;
    object->y += object->vy;
}

int32_t AimAtPlayer(const EnemyManager* manager, const GameObject* object)
{
    const GameObject* player = &manager->player->record;
    return ComputeAimAngle(object->x, object->y, player->x, player->y);
}

void AgeTick(GameObject* object) { object->age = (object->age + 1) % 65535; }

void FrameToggle(GameObject* object, int32_t n)
{
    if (object->age % n != 0) return;
    object->animFrame++;
    if (object->animFrame > 1) object->animFrame = 0;
}

void SmallDeathBurst(const EnemyManager* manager, const GameObject* enemy)
{
    SpawnExplosion(manager->particles, enemy->x, enemy->y, 0, 0, 0, 1, 0);
    SpawnExplosion(manager->particles, enemy->x, enemy->y, 16, 0, 102, 2, 4);
    SpawnExplosion(manager->particles, enemy->x, enemy->y, 16, 0, 3, 2, 8);
}

void LargeDeathBurst(const EnemyManager* manager, const GameObject* enemy)
{
    static const int32_t corners[4][2] = {{-48, -48}, {48, -48}, {-48, 48}, {48, 48}};
    SpawnExplosion(manager->particles, enemy->x, enemy->y, 20, 0, 3, 0, 8);
    for (const auto& c : corners)
        SpawnExplosion(manager->particles, enemy->x + c[0] * 1024, enemy->y + c[1] * 1024, 20, 10, 102, 1, 2);
}
