// A small world for running stage-3 and stage-4 enemies by hand: the real managers and lists, a
// player standing still, and the globals the handlers read, all put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/field_math.h"
#include "core/globals.h"
#include "core/objects.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "enemies/enemy_family.h"
#include "platform/random.h"

class Stage34Fixture : public ::testing::Test {
protected:
    static constexpr int32_t PX = 1024;

    void SetUp() override
    {
        saved = Saved{difficulty, rank, battlePhase, respawnTimer, scrollSpeed, largeEnemyCount, bossSignalC,
                      stageFrame, fieldHalfWidth, fieldHalfHeight, horizontalScroll, score, stage};
        std::memcpy(savedGates, scriptGate, sizeof scriptGate);
        std::memcpy(savedCooldowns, soundCooldown, sizeof soundCooldown);
        seed = GameRandState();
        BuildTrigTables();
        BuildFamilyManagers();
        ClearAll();
        difficulty = DIFFICULTY_NORMAL;
        rank = 0;
        battlePhase = BATTLE_PHASE_NONE;
        respawnTimer = 0;
        scrollSpeed = 0;
        largeEnemyCount = 0;
        bossSignalC = 0;
        stageFrame = 1;
        fieldHalfWidth = 240;
        fieldHalfHeight = 240;
        horizontalScroll = 0;
        score = 0;
        GameSrand(1234);
    }

    void TearDown() override
    {
        ClearAll();
        difficulty = saved.difficulty;
        rank = saved.rank;
        battlePhase = saved.battlePhase;
        respawnTimer = saved.respawnTimer;
        scrollSpeed = saved.scrollSpeed;
        largeEnemyCount = saved.largeEnemyCount;
        bossSignalC = saved.bossSignalC;
        stageFrame = saved.stageFrame;
        fieldHalfWidth = saved.fieldHalfWidth;
        fieldHalfHeight = saved.fieldHalfHeight;
        horizontalScroll = saved.horizontalScroll;
        score = saved.score;
        stage = saved.stage;
        std::memcpy(scriptGate, savedGates, sizeof scriptGate);
        std::memcpy(soundCooldown, savedCooldowns, sizeof soundCooldown);
        GameSrand(seed);
    }

    // Empties the lists and stands the player 200 px below the centre.
    static void ClearAll()
    {
        ClearList(&enemyList);
        ClearList(&bulletListA);
        ClearList(&particleList);
        ClearList(&stageObjectList);
        ClearList(&sparkList);
        ClearList(&playerList);
        Player()->x = 0;
        Player()->y = 200 * PX;
    }

    // An enemy as the spawn routines leave it, on enemyList.
    static GameObject* Spawn(int32_t kind, int32_t xPx, int32_t yPx, int32_t heading)
    {
        SpawnEnemy(kind, &enemyList, xPx * PX, yPx * PX, heading);
        return enemyList.last;
    }

    static std::vector<GameObject*> Nodes(const ObjectList& list)
    {
        std::vector<GameObject*> nodes;
        for (GameObject* o = list.first; o; o = o->next) nodes.push_back(o);
        return nodes;
    }

    static int32_t Count(const ObjectList& list) { return static_cast<int32_t>(Nodes(list).size()); }

    struct Saved {
        int32_t difficulty, rank, battlePhase, respawnTimer, scrollSpeed;
        int16_t largeEnemyCount;
        int32_t bossSignalC, stageFrame, fieldHalfWidth, fieldHalfHeight, horizontalScroll, score, stage;
    };
    Saved saved{};
    int32_t savedGates[5]{};
    int32_t savedCooldowns[SOUND_TABLE_SIZE]{};
    uint32_t seed = 0;
};
