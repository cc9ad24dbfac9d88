// Every object of the game is born here: each routine allocates a record, resets it, fills in
// what its family needs at birth and appends it to the given list. Some refuse (stage clear,
// kind 0, player re-entering, off screen) and then do nothing at all; none reports a refusal.
// Positions are field units unless named dx/dy/halfW/halfH (px); angles 0..1023.
#pragma once
#include <cstdint>

struct GameObject;
struct ObjectList;

// Stage objects, bosses and enemies.
GameObject* SpawnStageObject(int32_t kind, ObjectList* list, int32_t x, int32_t y, int32_t heading);
void AttachStageObject(int32_t kind, ObjectList* list, int32_t dx, int32_t dy, int32_t heading, GameObject* parent,
                       int32_t slot);
void SpawnBossObject(int32_t kind, ObjectList* list, int32_t x, int32_t y, int32_t heading);
void AttachBossPart(int32_t kind, ObjectList* list, int32_t dx, int32_t dy, int32_t heading, GameObject* parent,
                    int32_t slot);
void SpawnEnemy(int32_t kind, ObjectList* list, int32_t x, int32_t y, int32_t heading);
void AttachEnemyPart(int32_t kind, ObjectList* list, int32_t dx, int32_t dy, int32_t heading, GameObject* parent,
                     int32_t slot);

// Enemy bullets. The first list is passed by callers from their manager and not used.
void FireEnemyBullet(ObjectList* managerList, ObjectList* list, int32_t x, int32_t y, int32_t speed, int32_t heading,
                     int32_t kind, int32_t extra);
void FireAttachedBullet(ObjectList* managerList, ObjectList* list, int32_t x, int32_t y, int32_t speed,
                        int32_t heading, int32_t kind, int32_t flag, GameObject* parent);
void SpawnShellObject(ObjectList* list, int32_t x, int32_t y, int32_t speed, int32_t heading, int32_t kind,
                      int32_t delay);

// Particles; these draw random numbers.
void SpawnExplosion(ObjectList* list, int32_t x, int32_t y, int32_t debrisSpeed, int32_t centreSpeed,
                    int32_t debrisKind, int32_t centreKind, int32_t count);
void SpawnImpactSparks(ObjectList* list, int32_t x, int32_t y, int32_t shotType, int32_t heading);

// Items, effects and plain records; these never refuse.
GameObject* DropItem(ObjectList* itemList, int32_t x, int32_t y, int32_t type);
GameObject* SpawnEffect(ObjectList* list, int32_t x, int32_t y, int32_t kind, int32_t halfW, int32_t halfH);
void SpawnMultiplierPopup(ObjectList* sparkList, int32_t x, int32_t y, int32_t multiplier);
GameObject* SpawnPlainObject(ObjectList* list, int32_t x, int32_t y, int32_t kind);
