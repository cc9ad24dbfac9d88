// Reward and loss: score with its cap and extra lives, kills, losing a life, the play rank, the
// per-difficulty scoring table, and sound effects with a per-effect cooldown.
#pragma once
#include <cstdint>

struct GameObject;
struct ObjectList;

struct DifficultyRow {
    int32_t shieldFullScorePerFrame;
    int32_t shieldFullPickupBonus;
    int32_t killFactor;
    int32_t clearShieldBonus;
    int32_t clearStockBonus;
    int32_t extendStep;
};

extern const DifficultyRow difficultyTable[4];

enum { SCORE_CAP = 99999999 };

enum SoundEffect {
    SOUND_HIT = 1,
    SOUND_PLAYER_HIT = 2,
    SOUND_ENEMY_SHOT = 3,
    SOUND_PLAYER_SHOT = 4,
    SOUND_EXPLOSION = 5,
    SOUND_BIG_EXPLOSION = 6,
    SOUND_CURSOR = 7,
    SOUND_SHOT = 8,
    SOUND_SHELL_BURST = 9,
    SOUND_POWER_UP = 10,
    SOUND_SHIELD_FULL = 11,
    SOUND_BONUS = 12,
    SOUND_GUN = 13,
    SOUND_EXTEND = 14,
    SOUND_LASER = 15,
    SOUND_ROCKET = 16,
    SOUND_BOMBER = 17,
    SOUND_DECIDE = 19,
    SOUND_ROULETTE = 20,
    SOUND_PLAYER_SHOT_2 = 21,
    SOUND_PLAYER_LASER = 22,
    SOUND_BOOMERANG = 23,
    SOUND_BLADE = 24,
    SOUND_DRILL = 25,
    SOUND_SAW = 26,
    SOUND_BOOST = 27,
    SOUND_DOCKING = 28,
    SOUND_ELECTRIC = 29,
    SOUND_ENEMY_SHOT_2 = 30,
    SOUND_LARGE_EXPLOSION = 31,
    SOUND_BOMB = 32,
    SOUND_SHOCK = 33,
    SOUND_HYPER = 34,
    SOUND_SHIELD = 35,
    SOUND_WARP = 36,
    SOUND_GROUND_EXPLOSION = 37,
};

enum { SOUND_TABLE_SIZE = 38 };

// Indexed by effect number; entry 0 and 18 are unused.
extern int32_t soundCooldownFrames[SOUND_TABLE_SIZE];
extern int32_t soundCooldown[SOUND_TABLE_SIZE];

// Fills soundCooldownFrames with every effect's cooldown length; once at start-up.
void SetSoundCooldownLengths();

void AddScore(int32_t points, ObjectList* playerList);
void KillPlayer(ObjectList* playerList, int16_t allLives, ObjectList* particleList);
void DestroyWithoutScore(ObjectList* playerList, ObjectList* itemList, GameObject* target, ObjectList* sparkList);
void DestroyWithScore(ObjectList* playerList, ObjectList* itemList, GameObject* target, ObjectList* sparkList);
void DestroyWithScoreAndItem(ObjectList* playerList, ObjectList* itemList, GameObject* target,
                             ObjectList* sparkList);
void RaiseRank();
void PlaySoundEffect(int32_t number);
void TickSoundCooldowns();
