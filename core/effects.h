// Sparks, scenery and explosion particles.
#pragma once
#include "core/objects.h"

void UpdateParticles(ParticleManager* manager);
void UpdateEffects(EffectManager* manager);
