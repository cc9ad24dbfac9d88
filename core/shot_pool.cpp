#include "core/shot_pool.h"

#include <cstring>

ShotPool shotPool;

void ResetShotPool() { std::memset(&shotPool, 0, sizeof shotPool); }
