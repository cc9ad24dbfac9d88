// A boss-family fixture: the world as a stage leaves it at its start, hand-made boss records run
// through the real UpdateBosses, and every global it touches put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bosses/boss_family.h"
#include "bosses/bosses.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"
#include "platform/random.h"

// The globals a fight writes, saved when made and put back when destroyed.
struct FightGlobalsSaver {
    // Each field holds the global of the same name without the trailing underscore, read once in
    // the initializer list below.
    int32_t stage_, difficulty_, battlePhase_, bossTimer_, bossTimerStart_, killAllTimer_, cancelBulletsTimer_;
    int32_t shields_, respawnTimer_, invincibleTimer_, score_, scrollPosition_, scrollSpeed_, farScrollSpeed_;
    int32_t driftSpeed_, fieldHalfWidth_, fieldHalfHeight_, gaugeMax_[2], gaugeValue_[2], rank_;
    int32_t bounceWallLeft_, bounceWallRight_, extendProgress_, extendsLeft_;
    int16_t bossesAlive_, missCount_, bannerOffset_, whiteFlash_;
    uint8_t fieldQuiet_;
    int32_t bossSignalA_, bossSignalB_, bossSignalC_, ringX_, ringY_;
    // Sized from the global array's own element count, so the copy stays as long as `scriptGate`
    // and the whole array goes back with one memcpy.
    int32_t scriptGate_[sizeof scriptGate / sizeof scriptGate[0]];

    // The saver is a fixture member, so it is built before SetUp and destroyed after TearDown;
    // each test's writes to these globals are undone even when an assertion stops the test midway.
    FightGlobalsSaver()
        : stage_(stage), difficulty_(difficulty), battlePhase_(battlePhase), bossTimer_(bossTimer),
          bossTimerStart_(bossTimerStart), killAllTimer_(killAllTimer), cancelBulletsTimer_(cancelBulletsTimer),
          shields_(shields), respawnTimer_(respawnTimer), invincibleTimer_(invincibleTimer), score_(score),
          scrollPosition_(scrollPosition), scrollSpeed_(scrollSpeed), farScrollSpeed_(farScrollSpeed),
          driftSpeed_(driftSpeed), fieldHalfWidth_(fieldHalfWidth), fieldHalfHeight_(fieldHalfHeight),
          gaugeMax_{gaugeMax[0], gaugeMax[1]}, gaugeValue_{gaugeValue[0], gaugeValue[1]}, rank_(rank),
          bounceWallLeft_(bounceWallLeft), bounceWallRight_(bounceWallRight), extendProgress_(extendProgress),
          extendsLeft_(extendsLeft), bossesAlive_(bossesAlive), missCount_(missCount), bannerOffset_(bannerOffset),
          whiteFlash_(whiteFlash), fieldQuiet_(fieldQuiet), bossSignalA_(bossSignalA), bossSignalB_(bossSignalB),
          bossSignalC_(bossSignalC), ringX_(ringX), ringY_(ringY)
    {
        std::memcpy(scriptGate_, scriptGate, sizeof scriptGate_);
    }
    ~FightGlobalsSaver()
    {
        stage = stage_;
        difficulty = difficulty_;
        battlePhase = battlePhase_;
        bossTimer = bossTimer_;
        bossTimerStart = bossTimerStart_;
        killAllTimer = killAllTimer_;
        cancelBulletsTimer = cancelBulletsTimer_;
        shields = shields_;
        respawnTimer = respawnTimer_;
        invincibleTimer = invincibleTimer_;
        score = score_;
        scrollPosition = scrollPosition_;
        scrollSpeed = scrollSpeed_;
        farScrollSpeed = farScrollSpeed_;
        driftSpeed = driftSpeed_;
        fieldHalfWidth = fieldHalfWidth_;
        fieldHalfHeight = fieldHalfHeight_;
        for (int i = 0; i < 2; ++i) {
            gaugeMax[i] = gaugeMax_[i];
            gaugeValue[i] = gaugeValue_[i];
        }
        rank = rank_;
        bounceWallLeft = bounceWallLeft_;
        bounceWallRight = bounceWallRight_;
        extendProgress = extendProgress_;
        extendsLeft = extendsLeft_;
        bossesAlive = bossesAlive_;
        missCount = missCount_;
        bannerOffset = bannerOffset_;
        whiteFlash = whiteFlash_;
        fieldQuiet = fieldQuiet_;
        bossSignalA = bossSignalA_;
        bossSignalB = bossSignalB_;
        bossSignalC = bossSignalC_;
        ringX = ringX_;
        ringY = ringY_;
        // Copies the whole saved array back byte for byte, the reverse of the constructor's copy.
        std::memcpy(scriptGate, scriptGate_, sizeof scriptGate_);
    }
};

// Every list a stage fills, emptied.
inline void ClearBossWorld()
{
    for (ObjectList* list : {&bossList, &enemyList, &bulletListA, &bulletListB, &particleList, &itemList,
                             &sparkList, &shellList, &stageObjectList, &sceneryList})
        ClearList(list);
    // The player list is emptied as well, so nothing about the player carries over from one table
    // case to the next.
    ClearList(&playerList);
}

struct BossFamilyFixture : ::testing::Test {
    FightGlobalsSaver saved;

    void SetUp() override
    {
        // Redone in every SetUp, so each test starts from the same tables, managers and cooldowns
        // whatever order the tests run in.
        BuildTrigTables();
        BuildFamilyManagers();
        SetSoundCooldownLengths();
        // Zeroed here and again in TearDown, so a sound played in one test cannot hold back the
        // same sound in the next.
        std::memset(soundCooldown, 0, sizeof soundCooldown);
        ClearWorld();
        stage = 1;
        difficulty = DIFFICULTY_NORMAL;
        battlePhase = BATTLE_PHASE_NONE;
        // A fight sets its own clock (3000 for the stage 5 mid-boss), and the mid-boss's death
        // puts 100000 back, which its test checks.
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
        // These half sizes are in pixels, while the bounce walls below are in field units of 1024
        // per pixel: 480 px is 491520.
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
        // A fixed seed makes the random draws repeat, which exact frame counts such as 200 or 176
        // rely on.
        GameSrand(1);
    }

    void TearDown() override
    {
        ClearWorld();
        std::memset(soundCooldown, 0, sizeof soundCooldown);
    }

    // Lists only; the globals and the player's fields are left as they are, unlike ResetWorld.
    static void ClearWorld() { ClearBossWorld(); }

    // An empty world for the next case of a table, the player back where SetUp put it.
    static void ResetWorld()
    {
        // Clearing the lists drops the player record, so the next lines set up again the fields
        // SetUp gave it.
        ClearWorld();
        GameObject* player = Player();
        player->hitPoints = 3;
        player->x = 0;
        player->y = 200 * 1024;
        player->boxHalfW[0] = player->boxHalfH[0] = 4;
    }

    // The scroll running at its usual speed, at `position`.
    static void RunScrollAt(int32_t position)
    {
        scrollSpeed = 1024;
        farScrollSpeed = 341;
        driftSpeed = 512;
        scrollPosition = position;
    }

    // A hand-made record appended to the boss list as the spawn routines leave it.
    static GameObject* MakeBoss(int32_t kind, int32_t xPx, int32_t yPx)
    {
        // Pixels are scaled to field units here, and the new record is read back as the list's
        // last entry because the spawn appends it.
        SpawnBossObject(kind, &bossList, xPx * 1024, yPx * 1024, 256);
        return bossList.last;
    }

    // Only the boss list is updated; bullets and the player are not stepped, so tests sweep the
    // bullet lists and keep `invincibleTimer` raised themselves.
    static void Frame() { UpdateBosses(&bossManager); }

    // The controller (at x 0) as the script spawns it, with its first frame run: its group set up.
    static GameObject* BeginFight(int32_t kind, int32_t yPx)
    {
        // The first frame runs the controller's set-up step; for a two-call set-up such as stage
        // 6, a second Frame is still needed.
        GameObject* controller = MakeBoss(kind, 0, yPx);
        Frame();
        return controller;
    }

    static int32_t Count(const ObjectList& list)
    {
        int32_t n = 0;
        for (const GameObject* o = list.first; o; o = o->next) ++n;
        return n;
    }

    static int32_t CountKind(const ObjectList& list, int32_t kind)
    {
        int32_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const GameObject* o = list.first; o; o = o->next) n += o->kind == kind;
        return n;
    }
    static int32_t CountKind(int32_t kind) { return CountKind(bossList, kind); }

    // The kinds in the list, in list order.
    static std::vector<int32_t> Kinds(const ObjectList& list = bossList)
    {
        std::vector<int32_t> kinds;
        for (const GameObject* o = list.first; o; o = o->next) kinds.push_back(o->kind);
        return kinds;
    }

    // Returns the first match in list order whatever its state, including dying or finished
    // records, and nullptr only once no record of that kind is left.
    static GameObject* FindKind(int32_t kind)
    {
        for (GameObject* o = bossList.first; o; o = o->next)
            if (o->kind == kind) return o;
        return nullptr;
    }
};
