// Score, lives, rank and sound-effect cooldowns.
#pragma once
#include <cstdint>

#include "core/objects.h"

void KillPlayer(ObjectList* playerList, int16_t allLives, ObjectList* particleList);
void FillSoundCooldownFrames();   // the cooldown length of every effect, once at start-up
void TickSoundCooldowns();
