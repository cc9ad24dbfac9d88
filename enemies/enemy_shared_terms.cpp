/*
 * Turrets built from SetUpTurret follow their carrier through GetParent each frame and read the
 * carrier's work[0] as its phase, so a carrier must keep its firing phase in work[0].
 * FireFromPoint turns a (side, forward) px offset along a heading before firing into list A.
 * HoldColumnGate sets one of three script gates from the enemy's x.
 */
#include "enemies/enemy_shared_terms.h"

#include "core/field_math.h"
#include "core/globals.h"
#include "core/spawn.h"
#include "enemies/enemy_family.h"

void SetUpTurret(GameObject* turret)
{
    SetUpEnemy(turret, 70, 70, 25, 0);
    // Replaces the class 100 that SetUpEnemy gives.
    turret->hitClass = HIT_CLASS_INTANGIBLE;
    for (int32_t& w : turret->work) w = 0;
}

void TurretStep(GameObject* turret)
{
    // Without a carrier, x and y keep their last values.
    if (const GameObject* carrier = GetParent(turret)) {
        turret->x = carrier->x + turret->offsetX;
        turret->y = carrier->y + turret->offsetY;
    }
    AgeTick(turret);
    turret->animFrame = 0;
}

int32_t CarrierPhase(const GameObject* turret)
{
    const GameObject* carrier = GetParent(turret);
    return carrier ? carrier->work[0] : 0;
}

void FireFromPoint(const EnemyManager* manager, const GameObject* object, int32_t side, int32_t forward,
                   int32_t along, int32_t speed, int32_t heading, int32_t kind)
{
    FireEnemyBullet(manager->bulletsA, manager->bulletsA, OffsetXAlongHeading(object->x, side, forward, along),
                    OffsetYAlongHeading(object->y, side, forward, along), speed, heading, kind, 0);
}

void HoldColumnGate(const GameObject* enemy)
{
    // Positions are in field units of 1024 per px, so the edge is 81920.
    const int32_t edge = 80 * 1024;
    if (enemy->x <= -edge)
        scriptGate[0] = 8;
    else if (enemy->x < edge)
        scriptGate[2] = 8;
    else
        scriptGate[4] = 8;
}
