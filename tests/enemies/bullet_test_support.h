// A play field for bullet tests: the real lists and managers, a live ship at a known place, no
// barrier shots, and every global the bullet family reads at a quiet value. Whatever a test
// changes is put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "core/player/shot_pool.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"
#include "enemies/bullet_family.h"
#include "enemies/enemy_bullets.h"
#include "tests/core/rules_test_support.h"
#include "tests/enemies/family_field.h"

class BulletFieldTest : public FamilyFieldTest {
protected:
    static constexpr int32_t kPx = 1024;

    void SetUp() override
    {
        FamilyFieldTest::SetUp();

        BuildTrigTables();
        BuildFamilyManagers();
        SetSoundCooldownLengths();
        std::memset(soundCooldown, 0, sizeof soundCooldown);
        std::memset(&shotPool, 0, sizeof shotPool);
        GameObject* player = Player();
        player->x = 0;
        player->y = 200 * kPx;
        player->boxHalfW[0] = player->boxHalfH[0] = 4;
        player->hitPoints = 3;
        stage = 1;
        difficulty = DIFFICULTY_NORMAL;
        rank = 0;
        battlePhase = BATTLE_PHASE_NONE;
        bossTimer = 100000;
        cancelBulletsTimer = 0;
        respawnTimer = 0;
        invincibleTimer = 0;
        shields = 3;
        missCount = 0;
        nearestBulletDistance = 640;
        horizontalScroll = 0;
        fieldHalfWidth = 240;
        fieldHalfHeight = 240;
        bounceWallLeft = -480 * kPx;
        bounceWallRight = 480 * kPx;
        stageFrame = 0;
        scrollSpeed = 0;
        fieldQuiet = 1;
    }

    void TearDown() override
    {
        for (ObjectList* list : {&bulletListA, &bulletListB, &particleList, &sparkList, &stageObjectList, &enemyList})
            ClearList(list);
        FamilyFieldTest::TearDown();
    }

    // A bullet fired the way the game fires it, as the last of its list.
    GameObject* Fire(int32_t kind, int32_t xPx, int32_t yPx, int32_t speed, int32_t heading,
                     ObjectList* list = &bulletListA)
    {
        FireEnemyBullet(list, list, xPx * kPx, yPx * kPx, speed, heading, kind, 0);
        return list->last;
    }

    // One walk of each list, A first, as a play frame runs them.
    static void Frame()
    {
        UpdateEnemyBullets(&bulletManagerA);
        UpdateEnemyBullets(&bulletManagerB);
    }

    static bool Played(int32_t sound) { return soundCooldown[sound] != 0; }

    static bool Listed(const ObjectList& list, const GameObject* object)
    {
        for (const GameObject* o = list.first; o; o = o->next)
            if (o == object) return true;
        return false;
    }
};
