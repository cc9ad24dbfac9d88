/*
 * Keeps one generator state that GameRand advances, GameSrand sets and GameRandState reads.
 */
#include "platform/random.h"

static uint32_t randState = 1;

int32_t GameRand()
{
    randState = randState * 214013u + 2531011u;
    // Results range 0 to 32767.
    return (int32_t)((randState >> 16) & 0x7FFF);
}

void GameSrand(uint32_t seed) { randState = seed; }

uint32_t GameRandState() { return randState; }
