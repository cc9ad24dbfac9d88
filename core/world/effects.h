// Sparks, scenery and explosion particles: short-lived pictures that touch nothing.
#pragma once
#include <cstdint>

#include "core/world/objects.h"

// How a particle kind animates: removed once animSteps exceeds lastStep; animFrame counts
// modulo frames; the frame changes when animTick exceeds tickLimit (debris and centres only).
struct ParticleKindRow {
    int32_t lastStep;
    int32_t frames;
    int32_t tickLimit;
};

enum {
    PARTICLE_FIRST_EMITTER = 100,   // 100-102 drop small explosions of centre kind 0-2
    PARTICLE_LAST_EMITTER = 102,
    SCENERY_FIRST_KIND = 101,
    SCENERY_LAST_KIND = 108,
};

// The row of a particle kind; a kind without one is dropped on its first live frame.
ParticleKindRow ParticleKind(int32_t kind);

void UpdateParticles(ParticleManager* manager);
// For whichever list the manager holds: the sparks or the falling scenery.
void UpdateEffects(EffectManager* manager);
