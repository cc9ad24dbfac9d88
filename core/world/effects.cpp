// Sparks, scenery and explosion particles. Explosion particles wait out their start delay, then
// fly and animate until their kind's last step; spark emitters drop two small explosions on
// their way. Sparks only age; scenery only falls.
#include "core/world/effects.h"

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/spawn.h"

static const ParticleKindRow particleKinds[] = {
    {11, 12, 3},   // 0: debris
    {11, 12, 3},   // 1
    {11, 12, 2},   // 2
    {4, 5, 4},     // 3: impact sparks
    {7, 8, 5},     // 4
    {4, 5, 4},     // 5-7: muzzle flashes
    {4, 5, 4},
    {4, 5, 4},
    {5, 6, 4},     // 8
};
static const ParticleKindRow emitterRow = {15, 16, 1};
static const ParticleKindRow unknownKindRow = {0, 1, 0};

// Fall per frame of scenery kinds 101-108.
static const int32_t sceneryFall[8] = {1024, 1024, 1280, 1280, 1536, 1536, 3584, 3584};

enum {
    SPARK_SHIELD_FULL_A = 2,
    SPARK_SHIELD_FULL_B = 3,
    SPARK_FIRST_PICTURE = 45,   // score and bonus pictures stay longer
    SPARK_LAST_KIND = 100,
    SCENERY_BOTTOM = 240 * 1024,
};

ParticleKindRow ParticleKind(int32_t kind)
{
    const int32_t rows = static_cast<int32_t>(sizeof particleKinds / sizeof particleKinds[0]);
    if (kind >= 0 && kind < rows) return particleKinds[kind];
    if (kind >= PARTICLE_FIRST_EMITTER && kind <= PARTICLE_LAST_EMITTER) return emitterRow;
    return unknownKindRow;
}

static void StepLiveParticle(GameObject* particle, ObjectList* list)
{
    // A muzzle flash keeps the heading of the shot that made it, which need not be a whole
    // turn's worth; only the table lookup is folded, the picture keeps its angle.
    const int32_t heading = WrapAngle(particle->angle);
    particle->vx = cosTable[heading] * particle->speed;
    particle->vy = sinTable[heading] * particle->speed;
    particle->x += particle->vx;
    // Particles sink with the ground.
    particle->y += particle->vy + driftSpeed;
    particle->animTick += 1;

    const ParticleKindRow row = ParticleKind(particle->kind);
    if (particle->kind >= PARTICLE_FIRST_EMITTER && particle->kind <= PARTICLE_LAST_EMITTER) {
        particle->animSteps += 1;
        if (particle->animTick % 8 == 0) {
            const int32_t centreKind = particle->kind - PARTICLE_FIRST_EMITTER;
            const int32_t count = particle->slot >= 10000 ? 10000 : 0;
            SpawnExplosion(list, particle->x, particle->y, 0, 0, 0, centreKind, count);
        }
    } else if (particle->animTick > row.tickLimit) {
        particle->animTick = 0;
        particle->animFrame = (particle->animFrame + 1) % row.frames;
        particle->animSteps += 1;
        // Debris slows down to a drift.
        if (particle->speed > 2) particle->speed -= 1;
    }
}

void UpdateParticles(ParticleManager* manager)
{
    ObjectList* list = manager->particles;
    GameObject* particle = list->first;
    while (particle) {
        if (particle->state == OBJ_STATE_SPAWNED) {
            particle->delay -= 1;
            if (particle->delay < 0) particle->state = OBJ_STATE_ACTIVE;
        }
        if (particle->state == OBJ_STATE_ACTIVE) {
            StepLiveParticle(particle, list);
            if (particle->animSteps > ParticleKind(particle->kind).lastStep) {
                particle = RemoveNode(list, particle);
                continue;
            }
        }
        particle = particle->next;
    }
}

// True when the object is done and must leave the list.
static bool StepEffect(GameObject* effect)
{
    effect->age += 1;
    const int32_t kind = effect->kind;
    if (kind >= SCENERY_FIRST_KIND && kind <= SCENERY_LAST_KIND) {
        effect->y += sceneryFall[kind - SCENERY_FIRST_KIND];
        return effect->y > SCENERY_BOTTOM;
    }
    if (kind > SPARK_LAST_KIND) return false;
    // The shield-full sparkle alternates between its two pictures.
    if (effect->age % 4 == 0) {
        if (kind == SPARK_SHIELD_FULL_A) effect->kind = SPARK_SHIELD_FULL_B;
        else if (kind == SPARK_SHIELD_FULL_B) effect->kind = SPARK_SHIELD_FULL_A;
    }
    const int32_t lifetime = kind < SPARK_FIRST_PICTURE ? 60 : 100;
    return effect->age > lifetime;
}

void UpdateEffects(EffectManager* manager)
{
    ObjectList* list = manager->effects;
    GameObject* effect = list->first;
    while (effect) {
        if (StepEffect(effect)) effect = RemoveNode(list, effect);
        else effect = effect->next;
    }
}
