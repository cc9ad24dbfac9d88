#include "core/world/rules.h"

#include "core/player/weapons.h"
#include "core/stage/sound_effects.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/spawn.h"
#include "platform/kit.h"

const DifficultyRow difficultyTable[4] = {
    // full-shield points/frame, full-shield pickup, kill factor, clear per shield, clear per life, extend step
    {60, 7500, 3, 30000, 60000, 1500000},
    {80, 10000, 4, 40000, 80000, 2000000},
    {100, 12500, 5, 50000, 100000, 2500000},
    {120, 15000, 6, 60000, 120000, 3000000},
};

int32_t soundCooldownFrames[SOUND_TABLE_SIZE];
int32_t soundCooldown[SOUND_TABLE_SIZE];

// Frames before the same effect may start again; the long ones are sounds that would
// otherwise stack into noise when fired every frame.
static const int32_t cooldownLengths[SOUND_TABLE_SIZE] = {
    0,                                  // unused
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2,       // 1-10
    2, 2, 2, 2, 10, 8, 2, 0, 2, 2,      // 11-20 (18 unused)
    2, 2, 2, 8, 8, 8, 8, 2, 10, 2,      // 21-30
    2, 2, 2, 2, 2, 2, 2,                // 31-37
};

void SetSoundCooldownLengths()
{
    for (int32_t i = 0; i < SOUND_TABLE_SIZE; ++i) soundCooldownFrames[i] = cooldownLengths[i];
}

void AddScore(int32_t points, ObjectList* playerList)
{
    score += points;
    if (score >= SCORE_CAP) {
        score = SCORE_CAP;
        return;
    }
    extendProgress += points;
    const DifficultyRow& row = difficultyTable[difficulty];
    GameObject* player = &playerList->record;
    if (player->hitPoints > 0 && extendProgress >= row.extendStep && extendsLeft > 0) {
        player->hitPoints += 1;
        extendBannerY = 482;
        extendsLeft -= 1;
        PlaySoundEffect(SOUND_EXTEND);
        extendProgress -= row.extendStep;
    }
}

void KillPlayer(ObjectList* playerList, int16_t allLives, ObjectList* particleList)
{
    GameObject* player = &playerList->record;
    if (player->hitPoints <= 0) return;

    player->hitPoints -= 1;
    if (allLives > 0) player->hitPoints = 0;

    // The fewer lives left, the more the game eases off.
    int32_t relief = (10 - player->hitPoints) * 12;
    if (relief < 0) relief = 0;
    rank -= relief;
    if (rank < 0) rank = 0;

    respawnTimer = 1;
    shields = 0;
    invincibleTimer = 250;
    reentryTimer = 250;

    player->kind = 0;        // bank
    fireLevel = 0;
    player->dropItem = 48;   // arm distance
    warpFrames = 0;
    warpEnergy = 400;

    const int32_t x = player->x;
    const int32_t y = player->y;
    const int32_t d = 20 * 1024;
    SpawnExplosion(particleList, x, y, 20, 12, 102, 1, 8);
    SpawnExplosion(particleList, x - d, y - d, 16, 6, 3, 2, 8);
    SpawnExplosion(particleList, x - d, y + d, 16, 6, 3, 2, 8);
    SpawnExplosion(particleList, x + d, y - d, 16, 6, 3, 2, 8);
    SpawnExplosion(particleList, x + d, y + d, 16, 6, 3, 2, 8);

    PlaySoundEffect(SOUND_PLAYER_HIT);

    // Each arm falls back to the weapon it had before its last pick-up.
    for (int32_t arm = 0; arm < 2; ++arm) {
        for (int32_t i = 9; i >= 1; --i) armWeaponHistory[arm][i] = armWeaponHistory[arm][i - 1];
    }
    mountWeapon[1] = armWeaponHistory[0][9];
    mountWeapon[2] = armWeaponHistory[1][9];
    SetArmAngles(0);
    SetArmAngles(1);

    // Parked below the field; the player's step flies it back in as reentryTimer runs down.
    player->x = 0;
    player->y = (4 * reentryTimer - 480) * 1024;
}

void DestroyWithoutScore(ObjectList*, ObjectList*, GameObject* target, ObjectList*)
{
    PlaySoundEffect(SOUND_EXPLOSION);
    target->state = OBJ_STATE_DYING;
    target->step = 0;
}

void DestroyWithScore(ObjectList* playerList, ObjectList* itemList, GameObject* target, ObjectList* sparkList)
{
    DestroyWithoutScore(playerList, itemList, target, sparkList);
    if (target->scoreValue <= 0) return;
    AddScore(target->scoreValue * difficultyTable[difficulty].killFactor * target->multiplier / 24, playerList);
    if (target->multiplier >= 2) SpawnMultiplierPopup(sparkList, target->x, target->y, target->multiplier);
}

void DestroyWithScoreAndItem(ObjectList* playerList, ObjectList* itemList, GameObject* target,
                             ObjectList* sparkList)
{
    DestroyWithScore(playerList, itemList, target, sparkList);
    if (target->dropItem > 0) DropItem(itemList, target->x, target->y, target->dropItem - 1);
}

void RaiseRank()
{
    // More shields, faster climb: every 72, 60, 48 or 36 frames.
    if (stageFrame % (72 - 12 * shields) == 0) rank += 1;
    if (rank > 200) rank = 200;
}

void PlaySoundEffect(int32_t number)
{
    if (soundCooldown[number] != 0) return;
    StartSound(soundHandles[number], SOUND_PLAY_ONCE, 1);
    soundCooldown[number] = soundCooldownFrames[number];
}

void TickSoundCooldowns()
{
    for (int32_t i = 0; i < SOUND_TABLE_SIZE; ++i) {
        if (soundCooldown[i] > 0) soundCooldown[i] -= 1;
    }
}
