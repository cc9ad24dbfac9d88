// A fixture for running enemy handlers directly on hand-made records: it clears the lists the
// handlers spawn into, sets the globals they read to plain values and puts everything back.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"
#include "enemies/enemy_family.h"
#include "platform/random.h"
#include "tests/enemies/family_field.h"

constexpr int32_t kPx = 1024;

using EnemyHandler = void (*)(EnemyManager*, GameObject*);

class HandMadeEnemyTest : public FamilyFieldTest {
protected:
    void SetUp() override
    {
        BuildTrigTables();
        BuildFamilyManagers();
        FamilyFieldTest::SetUp();
        ClearLists();

        difficulty = DIFFICULTY_NORMAL;
        rank = 0;
        stage = 1;
        stageFrame = 1;
        scrollSpeed = 0;
        battlePhase = BATTLE_PHASE_NONE;
        respawnTimer = 0;
        largeEnemyCount = 0;
        horizontalScroll = 0;
        std::memset(scriptGate, 0, sizeof scriptGate);
        Player()->x = 0;
        Player()->y = 200 * kPx;
    }

    void TearDown() override
    {
        ClearLists();
        FamilyFieldTest::TearDown();
    }

    static void ClearLists()
    {
        ClearList(&enemyList);
        ClearList(&bulletListA);
        ClearList(&bulletListB);
        ClearList(&particleList);
    }

    // An enemy as the spawn routine leaves it (state 1), positions in px.
    static GameObject* Spawn(int32_t kind, int32_t x, int32_t y, int32_t heading)
    {
        SpawnEnemy(kind, &enemyList, x * kPx, y * kPx, heading);
        return enemyList.last;
    }

    // One handler call per frame, with the stage clock running as in play.
    static void Run(EnemyHandler handler, GameObject* enemy, int32_t frames = 1)
    {
        for (int32_t i = 0; i < frames; i++) {
            handler(&enemyManager, enemy);
            stageFrame++;
        }
    }

    static std::vector<GameObject*> All(const ObjectList& list, int32_t kind = -1)
    {
        std::vector<GameObject*> found;
        for (GameObject* o = list.first; o; o = o->next)
            if (kind < 0 || o->kind == kind) found.push_back(o);
        return found;
    }
    static int32_t Count(const ObjectList& list, int32_t kind = -1)
    {
        return static_cast<int32_t>(All(list, kind).size());
    }

    // The stage's dispatch sets up each of its kinds first..last and leaves the next kind alone.
    static void ExpectDispatchReaches(EnemyHandler dispatch, int32_t first, int32_t last)
    {
        for (int32_t kind = first; kind <= last; kind++) {
            GameObject* enemy = Spawn(kind, 0, -100, 256);
            dispatch(&enemyManager, enemy);
            EXPECT_EQ(enemy->state, OBJ_STATE_ACTIVE) << "kind " << kind;
        }
        GameObject* unknown = Spawn(last + 1, 0, -100, 256);
        dispatch(&enemyManager, unknown);
        EXPECT_EQ(unknown->state, OBJ_STATE_SPAWNED);
    }

    // Runs the death sequence from a fresh kill and checks its shape: nothing in the first
    // call, the burst (drawing `draws` random numbers) in the second, removal in the third.
    static void ExpectDeathSequence(EnemyHandler handler, GameObject* enemy, int32_t draws)
    {
        enemy->state = OBJ_STATE_DYING;
        enemy->step = 0;
        const int32_t particles = Count(particleList);
        GameSrand(5);
        handler(&enemyManager, enemy);
        EXPECT_EQ(Count(particleList), particles);
        EXPECT_EQ(GameRandState(), 5u);
        handler(&enemyManager, enemy);
        EXPECT_GT(Count(particleList), particles);
        uint32_t state = 5;
        for (int32_t i = 0; i < draws; i++) state = state * 214013u + 2531011u;
        EXPECT_EQ(GameRandState(), state) << "draws";
        EXPECT_EQ(enemy->state, OBJ_STATE_DYING);
        handler(&enemyManager, enemy);
        EXPECT_EQ(enemy->state, OBJ_STATE_REMOVE);
    }
};
