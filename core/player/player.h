// The player's ship: the first step of every frame of play.
#pragma once
#include <cstdint>

// Where each arm rests this frame, in field units: the ship position pushed out by the arm
// distance along the arm's place angle. Rewritten at the head of every player step.
extern int32_t leftArmRestX, leftArmRestY, rightArmRestX, rightArmRestY;

// Counters, death and re-entry, the stage script, the controls, movement, bank, fire level,
// warp, arms, the mounts' firing and the rank, in that order.
void UpdatePlayer();
