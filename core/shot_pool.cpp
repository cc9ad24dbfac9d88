/*
 * Defines shotPool, the global pool the shot functions read and write.
 */
#include "core/shot_pool.h"

ShotPool shotPool;
