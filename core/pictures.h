// The pictures every stage shares, cut into handle tables.
#pragma once
#include "platform/kit.h"

extern ImageHandle bossSprites[32][16];
extern ImageHandle enemySprites[32][16];

void LoadCommonPictures();
