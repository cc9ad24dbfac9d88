/*
 * Defines the single shot pool that every shot handler reads and writes.
 */
#include "core/player/shot_pool.h"

ShotPool shotPool;
