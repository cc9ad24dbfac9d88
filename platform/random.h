// The game's one source of chance. Our own generator, never the C library's:
// state = state * 214013 + 2531011 (mod 2^32), result = bits 16..30 of the new state.
#pragma once
#include <cstdint>

int32_t GameRand();
void GameSrand(uint32_t seed);
uint32_t GameRandState();
