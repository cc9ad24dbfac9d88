// A boss-family fixture: the world as a stage leaves it at its start, hand-made boss records run
// through the real UpdateBosses, and every global it touches put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "bosses/boss_family.h"
#include "bosses/bosses.h"
#include "core/field_math.h"
#include "core/globals.h"
#include "core/objects.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "platform/random.h"

struct BossFamilyFixture : ::testing::Test {
    // The globals a fight writes, saved and restored as they were.
    struct Saved {
        int32_t stage, difficulty, battlePhase, bossTimer, bossTimerStart, killAllTimer, cancelBulletsTimer;
        int32_t shields, respawnTimer, invincibleTimer, score, scrollPosition, scrollSpeed, farScrollSpeed;
        int32_t driftSpeed, fieldHalfWidth, fieldHalfHeight, gaugeMax[2], gaugeValue[2], rank;
        int32_t bounceWallLeft, bounceWallRight, extendProgress, extendsLeft;
        int16_t bossesAlive, missCount, bannerOffset, whiteFlash;
        uint8_t fieldQuiet;
    } saved{};

    void SetUp() override
    {
        saved = {stage, difficulty, battlePhase, bossTimer, bossTimerStart, killAllTimer, cancelBulletsTimer,
                 shields, respawnTimer, invincibleTimer, score, scrollPosition, scrollSpeed, farScrollSpeed,
                 driftSpeed, fieldHalfWidth, fieldHalfHeight, {gaugeMax[0], gaugeMax[1]},
                 {gaugeValue[0], gaugeValue[1]}, rank, bounceWallLeft, bounceWallRight, extendProgress,
                 extendsLeft, bossesAlive, missCount, bannerOffset, whiteFlash, fieldQuiet};
        BuildTrigTables();
        BuildFamilyManagers();
        SetSoundCooldownLengths();
        std::memset(soundCooldown, 0, sizeof soundCooldown);
        ClearWorld();
        stage = 1;
        difficulty = DIFFICULTY_NORMAL;
        battlePhase = BATTLE_PHASE_NONE;
        bossTimer = bossTimerStart = 100000;
        bossesAlive = 0;
        gaugeMax[0] = gaugeMax[1] = gaugeValue[0] = gaugeValue[1] = 0;
        killAllTimer = cancelBulletsTimer = 0;
        shields = respawnTimer = invincibleTimer = 0;
        missCount = 0;
        score = 0;
        extendProgress = 0;
        extendsLeft = 3;
        rank = 200;
        driftSpeed = 0;
        fieldHalfWidth = fieldHalfHeight = 240;
        bannerOffset = 481;
        whiteFlash = 0;
        bounceWallLeft = -480 * 1024;
        bounceWallRight = 480 * 1024;
        GameObject* player = Player();
        player->hitPoints = 3;
        player->x = 0;
        player->y = 200 * 1024;   // out of the bosses' way unless a test moves it
        player->boxHalfW[0] = player->boxHalfH[0] = 4;
        GameSrand(1);
    }

    void TearDown() override
    {
        ClearWorld();
        std::memset(soundCooldown, 0, sizeof soundCooldown);
        stage = saved.stage;
        difficulty = saved.difficulty;
        battlePhase = saved.battlePhase;
        bossTimer = saved.bossTimer;
        bossTimerStart = saved.bossTimerStart;
        killAllTimer = saved.killAllTimer;
        cancelBulletsTimer = saved.cancelBulletsTimer;
        shields = saved.shields;
        respawnTimer = saved.respawnTimer;
        invincibleTimer = saved.invincibleTimer;
        score = saved.score;
        scrollPosition = saved.scrollPosition;
        scrollSpeed = saved.scrollSpeed;
        farScrollSpeed = saved.farScrollSpeed;
        driftSpeed = saved.driftSpeed;
        fieldHalfWidth = saved.fieldHalfWidth;
        fieldHalfHeight = saved.fieldHalfHeight;
        for (int i = 0; i < 2; ++i) {
            gaugeMax[i] = saved.gaugeMax[i];
            gaugeValue[i] = saved.gaugeValue[i];
        }
        rank = saved.rank;
        bounceWallLeft = saved.bounceWallLeft;
        bounceWallRight = saved.bounceWallRight;
        extendProgress = saved.extendProgress;
        extendsLeft = saved.extendsLeft;
        bossesAlive = saved.bossesAlive;
        missCount = saved.missCount;
        bannerOffset = saved.bannerOffset;
        whiteFlash = saved.whiteFlash;
        fieldQuiet = saved.fieldQuiet;
    }

    static void ClearWorld()
    {
        for (ObjectList* list : {&bossList, &enemyList, &bulletListA, &bulletListB, &particleList, &itemList,
                                 &sparkList, &shellList, &stageObjectList, &sceneryList})
            ClearList(list);
        ClearList(&playerList);
    }

    // A hand-made record appended to the boss list as the spawn routines leave it.
    static GameObject* MakeBoss(int32_t kind, int32_t xPx, int32_t yPx)
    {
        SpawnBossObject(kind, &bossList, xPx * 1024, yPx * 1024, 256);
        return bossList.last;
    }

    static void Frame() { UpdateBosses(&bossManager); }

    static int32_t Count(const ObjectList& list)
    {
        int32_t n = 0;
        for (const GameObject* o = list.first; o; o = o->next) ++n;
        return n;
    }

    static GameObject* FindKind(int32_t kind)
    {
        for (GameObject* o = bossList.first; o; o = o->next)
            if (o->kind == kind) return o;
        return nullptr;
    }
};
