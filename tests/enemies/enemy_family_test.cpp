// The enemy family's shared rules, on hand-made enemies. Kind 30 has no handler on any stage, so
// these records show the rules alone.
#include "tests/enemies/enemy_test_support.h"

#include "core/world/spawn.h"
#include "tests/core/rules_test_support.h"

namespace {

constexpr int32_t kBare = 30;   // no handler anywhere

using EnemyFamily = EnemyFieldTest;

TEST_F(EnemyFamily, EndOfStageKillSparesOnlyTheEventMarker)
{
    struct Case {
        const char* name;
        // Each row gives the battle phase, the boss timer and the kill-all timer, and whether the
        // bare enemies die.
        int32_t phase, timer, killAll;
        bool kills;
    };
    // Bare enemies are killed when the stage is cleared, when the boss phase runs out of time
    // (timer 0), or when the kill-all timer is set. A quiet phase with time left and no kill-all
    // spares them.
    const Case cases[] = {
        {"quiet", BATTLE_PHASE_NONE, 100000, 0, false},
        {"stage cleared", BATTLE_PHASE_CLEARED, 100000, 0, true},
        {"time over", BATTLE_PHASE_BOSS, 0, 0, true},
        {"kill-all timer", BATTLE_PHASE_NONE, 100000, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battlePhase = c.phase;
        bossTimer = c.timer;
        killAllTimer = c.killAll;
        const int32_t scoreBefore = score;
        GameObject* spawned = AddEnemy(kBare, 0, 0, OBJ_STATE_SPAWNED);
        GameObject* active = AddEnemy(kBare, 0, 0, OBJ_STATE_ACTIVE);
        // Step 1 is set so the check below can show that the kill resets step to 0.
        active->step = 1;
        GameObject* marker = AddEnemy(0, 0, 0, OBJ_STATE_ACTIVE);
        UpdateEnemies(&enemyManager);
        const int32_t doomed = c.kills ? OBJ_STATE_DYING : OBJ_STATE_SPAWNED;
        EXPECT_EQ(spawned->state, doomed);
        EXPECT_EQ(active->state, c.kills ? OBJ_STATE_DYING : OBJ_STATE_ACTIVE);
        EXPECT_EQ(active->step, c.kills ? 0 : 1);
        EXPECT_EQ(marker->state, OBJ_STATE_ACTIVE);
        // A kill by these rules never adds to the score.
        EXPECT_EQ(score, scoreBefore);
        ClearPlayLists();
    }
}

TEST_F(EnemyFamily, ContactCostsAShieldOrTheShip)
{
    struct Case {
        int32_t shieldsBefore, shieldsAfter, livesAfter, invincible, draws;
    };
    // While shields remain the ship keeps its 3 lives, gets 100 frames of invincibility, and the
    // walk makes 24 draws. With no shields a life is lost and invincibility is 250; the draws are
    // not checked then.
    const Case cases[] = {
        {3, 1, 3, 100, 24},
        {2, 1, 3, 100, 24},
        {1, 0, 3, 100, 24},
        {0, 0, 2, 250, -1},   // the ship is lost (its own explosions draw too)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shieldsBefore);
        player->hitPoints = 3;
        player->x = 0;
        player->y = 200 * kPx;
        shields = c.shieldsBefore;
        invincibleTimer = respawnTimer = 0;
        missCount = 0;
        std::memset(soundCooldown, 0, sizeof soundCooldown);
        // The enemy sits 10 px below the ship, so they overlap. Its 200 hit points drop to 120
        // from the contact, and it stays active.
        GameObject* e = AddEnemy(kBare, 0, 210);
        e->hitPoints = 200;
        // The generator is reseeded to 77 so DrawsSince counts only this walk's draws.
        GameSrand(77);
        UpdateEnemies(&enemyManager);
        if (c.draws >= 0) {
            EXPECT_EQ(DrawsSince(77), c.draws);
        }
        EXPECT_EQ(shields, c.shieldsAfter);
        EXPECT_EQ(player->hitPoints, c.livesAfter);
        EXPECT_EQ(invincibleTimer, c.invincible);
        EXPECT_EQ(missCount, 1);
        EXPECT_EQ(e->hitPoints, 120);
        EXPECT_EQ(e->state, OBJ_STATE_ACTIVE);
        ASSERT_NE(sparkList.first, nullptr);
        // Every contact leaves a kind-55 spark, and missCount goes up by exactly one.
        EXPECT_EQ(sparkList.first->kind, 55);
        ClearPlayLists();
    }
}

TEST_F(EnemyFamily, ContactNeedsALiveSolidEnemyAndAnOpenShip)
{
    struct Case {
        const char* name;
        int32_t state, hitClass, respawn, invincible;
    };
    // Each row breaks one condition: the enemy is dying, its hit class is 99 instead of 100, the
    // ship is re-entering, or the ship is invincible. In each case the contact costs nothing on
    // either side.
    const Case cases[] = {
        {"dying", OBJ_STATE_DYING, 100, 0, 0},
        {"intangible", OBJ_STATE_ACTIVE, 99, 0, 0},
        {"re-entering", OBJ_STATE_ACTIVE, 100, 1, 0},
        {"invincible", OBJ_STATE_ACTIVE, 100, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shields = 2;
        respawnTimer = c.respawn;
        invincibleTimer = c.invincible;
        missCount = 0;
        GameObject* e = AddEnemy(kBare, 0, 200, c.state);
        e->hitClass = c.hitClass;
        e->step = 1;
        UpdateEnemies(&enemyManager);
        EXPECT_EQ(shields, 2);
        EXPECT_EQ(missCount, 0);
        EXPECT_EQ(e->hitPoints, 100);
        ClearPlayLists();
    }
    respawnTimer = invincibleTimer = 0;
}

TEST_F(EnemyFamily, RammingKillScoresAndDropsButEightyPointsLiveOn)
{
    shields = 3;
    // Contact takes 80 hit points. At 80 the enemy is left at 0 yet stays active and scores
    // nothing; at 79 it dies.
    GameObject* survivor = AddEnemy(kBare, 0, 200);
    survivor->hitPoints = 80;
    UpdateEnemies(&enemyManager);
    EXPECT_EQ(survivor->hitPoints, 0);
    EXPECT_EQ(survivor->state, OBJ_STATE_ACTIVE);
    EXPECT_EQ(score, 0);

    ClearPlayLists();
    // The first contact set the invincibility timer, so it is cleared for the second contact to
    // count.
    invincibleTimer = 0;
    GameObject* rammer = AddEnemy(kBare, 0, 200);
    rammer->hitPoints = 79;
    rammer->scoreValue = 90;
    rammer->dropItem = 21;   // item type 20
    UpdateEnemies(&enemyManager);
    EXPECT_EQ(rammer->state, OBJ_STATE_DYING);
    EXPECT_EQ(rammer->step, 0);
    // Worked through: 90 × 4 = 360, × 32 = 11520, / 24 = 480.
    EXPECT_EQ(score, 90 * 4 * 32 / 24);   // scored with the multiplier it had before this walk's decay
    ASSERT_NE(itemList.first, nullptr);
    EXPECT_EQ(itemList.first->animFrame, 20);
}

TEST_F(EnemyFamily, CullAtTheMarginAndRemovalOneWalkLater)
{
    // The line lies at 360 px on each axis: the field's 240 px plus the 120 px margin.
    const int32_t edge = (240 + 120) * kPx;
    struct Case {
        int32_t x, y;
        bool culled;
    };
    // On each side, a position exactly on the line stays and one unit past it is culled.
    const Case cases[] = {
        {edge, 0, false}, {edge + 1, 0, true}, {-edge, 0, false}, {-edge - 1, 0, true},
        {0, edge, false}, {0, edge + 1, true}, {0, -edge, false}, {0, -edge - 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        GameObject* e = AddEnemy(kBare, 0, 0);
        e->x = c.x;
        e->y = c.y;
        UpdateEnemies(&enemyManager);
        // A culled enemy is only marked REMOVE in this walk and is unlinked in the next.
        EXPECT_EQ(e->state, c.culled ? OBJ_STATE_REMOVE : OBJ_STATE_ACTIVE);
        EXPECT_TRUE(InList(enemyList, e));
        UpdateEnemies(&enemyManager);
        EXPECT_EQ(InList(enemyList, e), !c.culled);
        ClearPlayLists();
    }
    // a wider field moves the line with it
    fieldHalfWidth = 300;
    GameObject* e = AddEnemy(kBare, 0, 0);
    e->x = edge + 60 * kPx;
    UpdateEnemies(&enemyManager);
    EXPECT_EQ(e->state, OBJ_STATE_ACTIVE);
}

TEST_F(EnemyFamily, PairRulesGiveMarginsAndLargeWeights)
{
    struct Case {
        int32_t kind, stage, margin, weight;
    };
    // The usual rule is a 120 margin and weight 0. Some kind and stage pairs raise the margin to
    // 160, 180, 240 or 600, and some give weight 1 or 2. Kind 899, kind -1, stage 0 and stage 7
    // all fall back to 120 and 0.
    const Case cases[] = {
        {0, 1, 120, 0},  {1, 4, 160, 0},  {7, 2, 180, 0},  {8, 6, 240, 0},  {11, 3, 160, 1}, {13, 5, 180, 0},
        {15, 2, 120, 1}, {20, 2, 120, 1}, {21, 2, 120, 0}, {16, 3, 180, 1}, {17, 3, 180, 2}, {21, 3, 240, 0},
        {22, 3, 600, 0}, {23, 3, 240, 0}, {19, 5, 240, 0}, {23, 5, 120, 0}, {18, 6, 120, 1}, {19, 1, 120, 0},
        {29, 4, 120, 0}, {30, 3, 120, 0}, {899, 5, 120, 0}, {-1, 1, 120, 0}, {17, 0, 120, 0}, {17, 7, 120, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " stage " << c.stage);
        const EnemyPairRule rule = EnemyRuleFor(c.kind, c.stage);
        EXPECT_EQ(rule.cullMargin, c.margin);
        EXPECT_EQ(rule.largeWeight, c.weight);
    }
}

TEST_F(EnemyFamily, LargeEnemiesAreCountedWhateverTheirState)
{
    stage = 3;
    // The four weights add up to 5 even though every enemy is in REMOVE.
    AddEnemy(16, 0, 0, OBJ_STATE_REMOVE);   // removed in this walk, counted all the same
    AddEnemy(17, 0, 0, OBJ_STATE_REMOVE);
    AddEnemy(20, 0, 0, OBJ_STATE_REMOVE);
    AddEnemy(15, 0, 0, OBJ_STATE_REMOVE);
    UpdateEnemies(&enemyManager);
    EXPECT_EQ(largeEnemyCount, 5);
    // All four are unlinked in that same walk, and the next walk counts 0, so the count is rebuilt
    // on every walk.
    EXPECT_EQ(enemyList.first, nullptr);
    UpdateEnemies(&enemyManager);
    EXPECT_EQ(largeEnemyCount, 0);
}

TEST_F(EnemyFamily, OnlyBusyKindsDisturbTheQuietField)
{
    for (int32_t kind : {0, 2, 13, 1, kBare}) {
        SCOPED_TRACE(kind);
        fieldQuiet = 1;
        AddEnemy(kind, 0, 0, OBJ_STATE_REMOVE);
        UpdateEnemies(&enemyManager);
        // Kinds 0, 2 and 13 leave the quiet flag at 1. Any other kind present clears it, even when
        // it is in the remove state.
        EXPECT_EQ(fieldQuiet, kind == 0 || kind == 2 || kind == 13 ? 1 : 0);
    }
}

TEST_F(EnemyFamily, ParentRuleRaisesChildrenOfDyingOrGoneParents)
{
    struct Case {
        const char* name;
        int32_t parentState, childState, expected;
    };
    // A child whose parent is dying or removed becomes dying, even if it was only spawned. A live
    // parent leaves the child as it was, and a removed parent leaves the list in this walk.
    const Case cases[] = {
        {"dying parent", OBJ_STATE_DYING, OBJ_STATE_ACTIVE, OBJ_STATE_DYING},
        {"dying parent, spawned child", OBJ_STATE_DYING, OBJ_STATE_SPAWNED, OBJ_STATE_DYING},
        {"live parent", OBJ_STATE_ACTIVE, OBJ_STATE_ACTIVE, OBJ_STATE_ACTIVE},
        {"removed parent", OBJ_STATE_REMOVE, OBJ_STATE_ACTIVE, OBJ_STATE_DYING},
        {"dying child stays dying", OBJ_STATE_DYING, OBJ_STATE_DYING, OBJ_STATE_DYING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = AddEnemy(kBare, 0, 0, c.parentState);
        GameObject* child = AddEnemy(kBare, 0, 0, c.childState);
        child->step = 1;
        SetParent(child, parent);
        UpdateEnemies(&enemyManager);
        EXPECT_EQ(child->state, c.expected);
        EXPECT_EQ(InList(enemyList, parent), c.parentState != OBJ_STATE_REMOVE);
        ClearPlayLists();
    }
}

// However an enemy is killed (by the parent rule, or by its own handler on touching a ground
// structure) it starts its death at step 0, even when its start delay had long run out: the
// burst comes in the second walk after the kill and the enemy leaves in the third.
TEST_F(EnemyFamily, EveryKillStartsTheDeathFromStepZero)
{
    struct Case {
        const char* name;
        int32_t kind;
        bool byParent;
    };
    const Case cases[] = {
        {"stage-1 turret whose carrier dies", 15, true},
        {"homing missile on a ground structure", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The carrier is a bare enemy at (0, -100) px, and the ground structure is at (150, -100)
        // px: active, started, solid, with a 30 px half box.
        GameObject* carrier = AddEnemy(kBare, 0, -100);
        GameObject* ground = SpawnStageObject(1, &stageObjectList, 150 * kPx, -100 * kPx, 0);
        ground->state = OBJ_STATE_ACTIVE;
        ground->step = 1;
        ground->hitClass = HIT_CLASS_STAGE_OBJECT;
        ground->boxHalfW[0] = ground->boxHalfH[0] = 30;
        GameObject* e = nullptr;
        if (c.byParent) {
            // The part is attached to the carrier at distance 21 with heading 256 in slot 0, and
            // it is read back as the list's last node.
            AttachEnemyPart(c.kind, &enemyList, 0, 21, 256, carrier, 0);
            e = enemyList.last;
        } else {
            e = AddEnemy(c.kind, -150, -100, OBJ_STATE_SPAWNED);
        }
        invincibleTimer = 1;   // the missile makes for the ship
        // Four walks are enough for both enemies to be active and started, which the asserts check
        // before the kill.
        for (int32_t i = 0; i < 4; ++i) UpdateEnemies(&enemyManager);
        ASSERT_EQ(e->state, OBJ_STATE_ACTIVE);
        ASSERT_EQ(e->step, 1);   // started

        if (c.byParent) {
            carrier->state = OBJ_STATE_DYING;   // as a shot leaves it
        } else {
            // The missile is moved onto the structure's centre so its handler sees the touch in
            // the next walk.
            e->x = ground->x;
            e->y = ground->y;
        }
        UpdateEnemies(&enemyManager);   // the kill
        EXPECT_EQ(e->state, OBJ_STATE_DYING);
        EXPECT_EQ(e->step, 0);
        // After the kill, the first walk draws nothing, the second draws 18 for the burst, and
        // after the third the enemy is gone.
        const int32_t drawsByWalk[3] = {0, 18, 0};
        for (int32_t walk = 0; walk < 3; ++walk) {
            SCOPED_TRACE(walk + 1);
            GameSrand(9);
            UpdateEnemies(&enemyManager);
            EXPECT_EQ(DrawsSince(9), drawsByWalk[walk]);
            EXPECT_EQ(InList(enemyList, e), walk < 2);
        }
        ClearPlayLists();
    }
}

TEST_F(EnemyFamily, CulledChildOfADyingParentDiesInsteadOfLeaving)
{
    GameObject* parent = AddEnemy(kBare, 0, 0);
    // The child is 400 px to the side, past the 360 px line, so the first walk culls it.
    GameObject* child = AddEnemy(kBare, 400, 0);
    SetParent(child, parent);
    UpdateEnemies(&enemyManager);
    EXPECT_EQ(child->state, OBJ_STATE_REMOVE);   // culled, waiting for the next walk
    parent->state = OBJ_STATE_DYING;
    child->x = 0;
    // the parent dies before the child's turn in the next walk; the child was still in state 0 as
    // the walk reached it, so it leaves
    UpdateEnemies(&enemyManager);
    EXPECT_FALSE(InList(enemyList, child));

    // culled and orphaned in the same walk: the parent rule wins and the child plays its death
    GameObject* second = AddEnemy(kBare, 400, 0);
    SetParent(second, parent);
    UpdateEnemies(&enemyManager);
    EXPECT_EQ(second->state, OBJ_STATE_DYING);
    EXPECT_TRUE(InList(enemyList, second));
}

TEST_F(EnemyFamily, FightMultiplierFollowsTheClock)
{
    // With a 6000-frame fight the multiplier follows the time left: 5999 gives 31, 4500 gives 20,
    // 3000 gives 8, 1500 gives 4, and 375 or less gives 1.
    bossTimerStart = 6000;
    struct Case {
        int32_t timer, multiplier;
    };
    const Case cases[] = {{5999, 31}, {4500, 20}, {3000, 8}, {1500, 4}, {375, 1}, {374, 1}, {0, 1}};
    GameObject* e = AddEnemy(kBare, 0, 0, OBJ_STATE_DYING);   // any class and state
    e->hitClass = HIT_CLASS_INTANGIBLE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        battlePhase = BATTLE_PHASE_BOSS;
        bossTimer = c.timer;
        // The multiplier is set to 2 before every walk, so each result comes from the clock and
        // not from the previous value.
        e->multiplier = 2;
        UpdateEnemies(&enemyManager);
        EXPECT_EQ(e->multiplier, c.multiplier);
    }
}

TEST_F(EnemyFamily, MultiplierDecaysWithAgeOutsideFights)
{
    struct Case {
        const char* name;
        int32_t maxHitPoints, age, state, hitClass, before, after;
    };
    // Outside fights an active enemy of class 100 loses one point on some frames: with 900 hp at
    // age 22 but not 23, with 90 hp at age 4, and at age 0. Spawned, dying and class-98 enemies
    // keep their value. The value never drops below 1, and 0 is raised to 1.
    const Case cases[] = {
        {"900 hp on its 11th frame", 900, 22, OBJ_STATE_ACTIVE, 100, 32, 31},
        {"900 hp between steps", 900, 23, OBJ_STATE_ACTIVE, 100, 32, 32},
        {"90 hp every second frame", 90, 4, OBJ_STATE_ACTIVE, 100, 32, 31},
        {"age stuck at 0", 900, 0, OBJ_STATE_ACTIVE, 100, 32, 31},
        {"spawned", 900, 0, OBJ_STATE_SPAWNED, 100, 32, 32},
        {"dying", 900, 0, OBJ_STATE_DYING, 100, 32, 32},
        {"intangible", 900, 0, OBJ_STATE_ACTIVE, 98, 32, 32},
        {"floor", 900, 0, OBJ_STATE_ACTIVE, 100, 1, 1},
        {"raised to 1", 900, 1, OBJ_STATE_ACTIVE, 100, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* e = AddEnemy(kBare, 0, 0, c.state);
        e->step = 1;
        e->maxHitPoints = c.maxHitPoints;
        e->age = c.age;
        e->hitClass = c.hitClass;
        e->multiplier = c.before;
        UpdateEnemies(&enemyManager);
        EXPECT_EQ(e->multiplier, c.after);
        ClearPlayLists();
    }
}

TEST_F(EnemyFamily, KindsBeyondTheTableHaveNoHandlerButObeyTheRules)
{
    for (int32_t s : {0, 1, 6, 7}) {
        stage = s;
        for (int32_t kind : {30, 57, 899}) {
            SCOPED_TRACE(::testing::Message() << "kind " << kind << " stage " << s);
            // A kind with no handler stays spawned, while one at 361 px, one past the line, is
            // still culled.
            GameObject* e = AddEnemy(kind, 0, 0, OBJ_STATE_SPAWNED);
            GameObject* gone = AddEnemy(kind, 361, 0, OBJ_STATE_SPAWNED);
            UpdateEnemies(&enemyManager);
            EXPECT_EQ(e->state, OBJ_STATE_SPAWNED);
            EXPECT_EQ(gone->state, OBJ_STATE_REMOVE);
            ClearPlayLists();
        }
    }
}

TEST_F(EnemyFamily, TouchesOnlyStartedSolidStageObjects)
{
    struct Case {
        const char* name;
        // Each row gives the structure's hit class, state, step and x in px, and whether the enemy
        // touches it.
        int32_t hitClass, state, step, xPx;
        int32_t touches;
    };
    // Only an active structure of class 99 with step 1 that overlaps counts. The half-widths 8 and
    // 20 reach 28 px together, so the structure at 20 px overlaps and the one at 60 px does not.
    const Case cases[] = {
        {"started", 99, OBJ_STATE_ACTIVE, 1, 20, 1},  {"class 98", 98, OBJ_STATE_ACTIVE, 1, 20, 0},
        {"spawned", 99, OBJ_STATE_SPAWNED, 1, 20, 0}, {"not started", 99, OBJ_STATE_ACTIVE, 0, 20, 0},
        {"apart", 99, OBJ_STATE_ACTIVE, 1, 60, 0},
    };
    GameObject* e = AddEnemy(5, 0, 0);
    e->boxHalfW[0] = e->boxHalfH[0] = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearList(&stageObjectList);
        GameObject* decoy = SpawnStageObject(1, &stageObjectList, 0, 0, 0);   // never started: skipped
        decoy->boxHalfW[0] = decoy->boxHalfH[0] = 30;
        GameObject* o = SpawnStageObject(1, &stageObjectList, c.xPx * kPx, 0, 0);
        o->hitClass = c.hitClass;
        o->state = c.state;
        o->step = c.step;
        o->boxHalfW[0] = o->boxHalfH[0] = 20;
        const int32_t before = o->state;
        EXPECT_EQ(TouchesStageObject(&enemyManager, e), c.touches);
        // The query leaves the structure's state as it was.
        EXPECT_EQ(o->state, before);
    }
}

}   // namespace
