/*
 * Checks the spawn functions: which calls refuse during stage clear, while the player respawns, or
 * off screen, and which fields each created object, bullet, shell, explosion, spark, item, effect
 * and popup starts with. The fixture gives each test a fresh list, a parent taken from the object
 * pool at (10, -20) px, trig tables for velocity checks, and known global rank, difficulty, scroll
 * and field size. Creates wraps one spawn call, seeds the generator, and treats "nothing added" as
 * a refusal. A refusal must also take no pool object and draw no random numbers. Random-based
 * fields are checked by reseeding and replaying the same draws.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"
#include "tests/core/rules_test_support.h"

namespace {

class SpawnTest : public ::testing::Test {
protected:
    ObjectList list{};
    GameObject* parent = nullptr;
    void SetUp() override
    {
        // Spawned velocities are read from sinTable and cosTable, so the tables must be filled
        // before any spawn.
        BuildTrigTables();
        // The explosion test expects the large-explosion cooldown to start at 2, which needs the
        // cooldown lengths set.
        SetSoundCooldownLengths();
        std::memset(soundCooldown, 0, sizeof soundCooldown);
        InitList(&list);
        // A pool record, as a live parent always is.
        parent = AllocObject();
        ResetObject(parent);
        // Attached parts and bullets place themselves relative to this position, so (7, -16) px
        // and (13, -16) px below come from it.
        parent->x = 10 * 1024;
        parent->y = -20 * 1024;
        battlePhase = BATTLE_PHASE_NONE;
        respawnTimer = 0;
        rank = 0;
        difficulty = DIFFICULTY_NORMAL;
        horizontalScroll = 0;
        fieldHalfWidth = 240;
        fieldHalfHeight = 240;
    }
    void TearDown() override
    {
        ClearList(&list);
        FreeObject(parent);
        std::memset(soundCooldown, 0, sizeof soundCooldown);
        battlePhase = BATTLE_PHASE_NONE;
        respawnTimer = 0;
        // TearDown leaves rank at 200, not the 0 that SetUp sets.
        rank = 200;
        difficulty = DIFFICULTY_NORMAL;
    }
    // Runs a spawn call and reports whether it created anything, checking a refusal draws nothing.
    template <typename F>
    bool Creates(F spawn)
    {
        // The list's node count and the pool's live count are both taken before the call, so a
        // refusal can be told apart from a call that used the pool without linking anything.
        const int32_t before = CountNodes(list);
        const int32_t live = LiveObjectCount();
        // Seeding with 77 lets DrawsSince(77) count every draw the spawn call made.
        GameSrand(77);
        spawn();
        const int32_t added = CountNodes(list) - before;
        if (added == 0) {
            EXPECT_EQ(LiveObjectCount(), live);
            EXPECT_EQ(DrawsSince(77), 0);
        }
        return added > 0;
    }
};

TEST_F(SpawnTest, StageClearRefusesEnemiesBossesAndParts)
{
    // Once the stage is cleared, attached stage objects, bosses, boss parts, enemies and enemy
    // parts are refused. Free stage objects, bullets, shells, explosions, items and effects are
    // still created.
    battlePhase = BATTLE_PHASE_CLEARED;
    EXPECT_TRUE(Creates([&] { SpawnStageObject(3, &list, 0, 0, 0); }));
    EXPECT_FALSE(Creates([&] { AttachStageObject(3, &list, 1, 2, 0, parent, 0); }));
    EXPECT_FALSE(Creates([&] { SpawnBossObject(3, &list, 0, 0, 0); }));
    EXPECT_FALSE(Creates([&] { AttachBossPart(3, &list, 1, 2, 0, parent, 0); }));
    EXPECT_FALSE(Creates([&] { SpawnEnemy(3, &list, 0, 0, 0); }));
    EXPECT_FALSE(Creates([&] { AttachEnemyPart(3, &list, 1, 2, 0, parent, 0); }));
    EXPECT_TRUE(Creates([&] { FireEnemyBullet(&list, &list, 0, 0, 3, 0, 1, 0); }));
    EXPECT_TRUE(Creates([&] { SpawnShellObject(&list, 0, 0, 3, 0, 2, 0); }));
    EXPECT_TRUE(Creates([&] { SpawnExplosion(&list, 0, 0, 16, 6, 3, 2, 8); }));
    EXPECT_TRUE(Creates([&] { DropItem(&list, 0, 0, 1); }));
    EXPECT_TRUE(Creates([&] { SpawnEffect(&list, 0, 0, 1, 8, 8); }));
}

TEST_F(SpawnTest, KindZeroRefusalsSpareTheStageEventEnemy)
{
    // With kind 0, boss objects and enemy parts are refused, while enemies, boss parts and
    // attached stage objects are still created.
    EXPECT_FALSE(Creates([&] { SpawnBossObject(0, &list, 0, 0, 0); }));
    EXPECT_FALSE(Creates([&] { AttachEnemyPart(0, &list, 0, 0, 0, parent, 0); }));
    EXPECT_TRUE(Creates([&] { SpawnEnemy(0, &list, 0, 0, 0); }));
    EXPECT_TRUE(Creates([&] { AttachBossPart(0, &list, 0, 0, 0, parent, 0); }));
    EXPECT_TRUE(Creates([&] { AttachStageObject(0, &list, 0, 0, 0, parent, 0); }));
}

TEST_F(SpawnTest, BirthFieldsOfObjectsAndParts)
{
    // A free stage object starts SPAWNED, with the given 300 in angle2 and multiplier 1. Enemies
    // and boss parts get multiplier 32.
    GameObject* stageObject = SpawnStageObject(4, &list, 5, 6, 300);
    EXPECT_EQ(stageObject->state, OBJ_STATE_SPAWNED);
    EXPECT_EQ(stageObject->angle2, 300);
    EXPECT_EQ(stageObject->multiplier, 1);
    SpawnEnemy(7, &list, 5, 6, 1500);  // stored as given: it is a heading, not an index
    EXPECT_EQ(list.last->angle, 1500);
    EXPECT_EQ(list.last->multiplier, 32);

    // The offset (-3, 4) px is stored in fixed point, and the position is the parent's plus the
    // offset: (10 - 3, -20 + 4) = (7, -16) px. The given angle 128 fills both angle and angle2.
    AttachBossPart(9, &list, -3, 4, 128, parent, 5);
    const GameObject* part = list.last;
    EXPECT_EQ(part->kind, 9);
    EXPECT_EQ(part->offsetX, -3 * 1024);
    EXPECT_EQ(part->offsetY, 4 * 1024);
    EXPECT_EQ(part->x, 7 * 1024);
    EXPECT_EQ(part->y, -16 * 1024);
    EXPECT_EQ(part->angle, 128);
    EXPECT_EQ(part->angle2, 128);
    EXPECT_EQ(part->slot, 5);
    EXPECT_EQ(part->multiplier, 32);
    EXPECT_EQ(GetParent(part), parent);
    // An attached stage object keeps multiplier 1, like a free one.
    AttachStageObject(9, &list, 0, 0, 0, parent, 1);
    EXPECT_EQ(list.last->multiplier, 1);
}

// The expected speed of a kind-4 enemy bullet and of an attached bullet at the given rank and
// difficulty.
struct SpeedCase { int32_t rank, difficulty, enemy, attached; };

TEST_F(SpawnTest, BulletSpeedByRankAndDifficulty)
{
    // Difficulties 0 and 3 give both bullet types the same speed. Difficulty 1 makes attached
    // bullets slower than enemy bullets (376 vs 404), and difficulty 2 makes them faster (438 vs
    // 404). Rank 19 matches rank 0 and rank 180 matches rank 200, so rank changes speed only in
    // steps.
    const SpeedCase cases[] = {
        {0, 0, 329, 329},   {0, 1, 404, 376},   {0, 2, 404, 438},   {0, 3, 526, 526},
        {200, 0, 369, 369}, {200, 1, 454, 421}, {200, 2, 454, 492}, {200, 3, 590, 590},
        {19, 1, 404, 376},  {180, 0, 369, 369},
    };
    for (const SpeedCase& c : cases) {
        rank = c.rank;
        difficulty = c.difficulty;
        FireEnemyBullet(nullptr, &list, 0, 0, 3, 0, 4, 0);
        EXPECT_EQ(list.last->speed, c.enemy) << "rank " << c.rank << " difficulty " << c.difficulty;
        FireAttachedBullet(nullptr, &list, 0, 0, 3, 0, 4, 0, parent);
        EXPECT_EQ(list.last->speed, c.attached) << "rank " << c.rank << " difficulty " << c.difficulty;
    }
    // Kinds from 10 on keep their speed as given.
    FireEnemyBullet(nullptr, &list, 0, 0, 3, 0, 10, 0);
    EXPECT_EQ(list.last->speed, 300);
}

TEST_F(SpawnTest, EnemyBulletRecord)
{
    // Heading -1024 wraps to 0. The 404 speed is rank 0 at normal difficulty, and vx = 127 * 404 /
    // 100 = 513.08, truncated to 513. The x and y are copied into offsetX and offsetY.
    FireEnemyBullet(nullptr, &list, 1000, 2000, 3, -1024, 6, 0);
    const GameObject* b = list.last;
    EXPECT_EQ(b->state, OBJ_STATE_SPAWNED);
    EXPECT_EQ(b->angle, 0);
    EXPECT_EQ(b->speed, 404);
    EXPECT_EQ(b->vx, 127 * 404 / 100);
    EXPECT_EQ(b->vx, 513);
    EXPECT_EQ(b->vy, 0);
    EXPECT_EQ(b->x, 1000);
    EXPECT_EQ(b->y, 2000);
    EXPECT_EQ(b->work[3], 300);
    EXPECT_EQ(b->boxHalfW[0], 2);
    EXPECT_EQ(b->boxHalfH[0], 2);
    EXPECT_EQ(b->animFrame, 1);
    EXPECT_EQ(b->offsetX, 1000);
    EXPECT_EQ(b->offsetY, 2000);
    EXPECT_EQ(b->dropItem, 6);

    // Heading 1024 + 768 wraps to 768, and a last argument of -1 leaves offsetX and dropItem at 0.
    FireEnemyBullet(nullptr, &list, 1000, 2000, 2, 1024 + 768, 1, -1);
    b = list.last;
    EXPECT_EQ(b->angle, 768);
    EXPECT_EQ(b->vy, sinTable[768] * b->speed / 100);
    EXPECT_EQ(b->offsetX, 0);
    EXPECT_EQ(b->dropItem, 0);

    FireEnemyBullet(nullptr, &list, 0, 0, 2, 0, 1, 0);
    EXPECT_EQ(list.last->dropItem, 3);
}

TEST_F(SpawnTest, AttachedBulletRecord)
{
    // The raw offsets go into work[4] and work[5], and the position is parent plus offset: (10 +
    // 3, -20 + 4) px. Heading 2048 + 256 wraps to 256.
    FireAttachedBullet(nullptr, &list, 3 * 1024, 4 * 1024, 2, 2048 + 256, 8, 0, parent);
    const GameObject* b = list.last;
    EXPECT_EQ(b->work[4], 3 * 1024);
    EXPECT_EQ(b->work[5], 4 * 1024);
    EXPECT_EQ(b->x, 13 * 1024);
    EXPECT_EQ(b->y, -16 * 1024);
    EXPECT_EQ(b->angle, 256);
    EXPECT_EQ(b->offsetX, 3 * 1024);
    EXPECT_EQ(b->dropItem, 6);
    EXPECT_EQ(GetParent(b), parent);

    FireAttachedBullet(nullptr, &list, 0, 0, 2, 0, 12, 1, parent);
    EXPECT_EQ(list.last->offsetX, 0);
    EXPECT_EQ(list.last->dropItem, 0);
}

TEST_F(SpawnTest, RespawningPlayerAndOffScreenRefusals)
{
    // While the respawn timer runs, kind-9 enemy bullets are refused but kind 10 is not. Attached
    // bullets of kind 9 are still created.
    respawnTimer = 5;
    EXPECT_FALSE(Creates([&] { FireEnemyBullet(nullptr, &list, 0, 0, 3, 0, 9, 0); }));
    EXPECT_TRUE(Creates([&] { FireEnemyBullet(nullptr, &list, 0, 0, 3, 0, 10, 0); }));
    EXPECT_TRUE(Creates([&] { FireAttachedBullet(nullptr, &list, 0, 0, 3, 0, 9, 0, parent); }));
    respawnTimer = 0;

    // 240 px is the field's half width. A point exactly on the edge is accepted and one fixed unit
    // past it is refused. Enemy bullets of kind 9 and attached bullets of kind 9 are exempt, and
    // attached kind 8 is not.
    const int32_t edge = 240 * 1024;
    EXPECT_FALSE(Creates([&] { FireEnemyBullet(nullptr, &list, edge + 1, 0, 3, 0, 5, 0); }));
    EXPECT_FALSE(Creates([&] { FireEnemyBullet(nullptr, &list, 0, -edge - 1, 3, 0, 5, 0); }));
    EXPECT_TRUE(Creates([&] { FireEnemyBullet(nullptr, &list, edge, -edge, 3, 0, 5, 0); }));
    EXPECT_TRUE(Creates([&] { FireEnemyBullet(nullptr, &list, edge + 1, 0, 3, 0, 9, 0); }));
    EXPECT_FALSE(Creates([&] { FireAttachedBullet(nullptr, &list, edge + 1, 0, 3, 0, 8, 0, parent); }));
    EXPECT_TRUE(Creates([&] { FireAttachedBullet(nullptr, &list, edge + 1, 0, 3, 0, 9, 0, parent); }));
    EXPECT_FALSE(Creates([&] { SpawnShellObject(&list, 0, edge + 1, 3, 0, 40, 0); }));

    // The screen follows the horizontal scroll.
    horizontalScroll = 8;
    EXPECT_TRUE(Creates([&] { FireEnemyBullet(nullptr, &list, edge + 1, 0, 3, 0, 5, 0); }));
    EXPECT_FALSE(Creates([&] { FireEnemyBullet(nullptr, &list, -edge + 7 * 1024, 0, 3, 0, 5, 0); }));
}

TEST_F(SpawnTest, ShellRecord)
{
    // Heading -256 wraps to 768. A shell's speed 5 is not rank-scaled, and its velocity is the
    // table value times speed with no division by 100 (sinTable[768] gives -127 * 5).
    SpawnShellObject(&list, 100, 200, 5, -256, 2, 9);
    const GameObject* s = list.last;
    EXPECT_EQ(s->angle, 768);
    EXPECT_EQ(s->speed, 5);
    EXPECT_EQ(s->vx, cosTable[768] * 5);
    EXPECT_EQ(s->vy, -127 * 5);
    EXPECT_EQ(s->delay, 9);
    EXPECT_EQ(s->kind, 2);
    EXPECT_EQ(s->boxHalfW[0], 2);
}

TEST_F(SpawnTest, ExplosionDrawsDelayAngleSpeedPerDebris)
{
    GameSrand(4321);
    int32_t draws[12];
    for (int32_t& d : draws) d = GameRand();

    GameSrand(4321);
    // These arguments make a kind-2 centre with speed 6 and four kind-3 debris, for 5 nodes, each
    // debris carrying slot 8. Each debris draws three numbers in order: delay % 4, angle % 1024,
    // and speed 16 + draw % 6. That makes 12 draws, replayed here from the same seed.
    SpawnExplosion(&list, 50, 60, 16, 6, 3, 2, 8);
    EXPECT_EQ(DrawsSince(4321), 12);
    ASSERT_EQ(CountNodes(list), 5);
    const GameObject* centre = list.first;
    EXPECT_EQ(centre->kind, 2);
    EXPECT_EQ(centre->angle, 256);
    EXPECT_EQ(centre->speed, 6);
    EXPECT_EQ(centre->vx, 0);
    // The centre moves along heading 256 at speed 6, so vx is 0 and vy is 127 * 6 = 762.
    EXPECT_EQ(centre->vy, 127 * 6);
    EXPECT_EQ(centre->slot, 8);
    for (int32_t k = 0; k < 4; ++k) {
        const GameObject* d = NodeAt(list, 1 + k);
        const int32_t angle = draws[3 * k + 1] % 1024;
        const int32_t speed = 16 + draws[3 * k + 2] % 6;
        EXPECT_EQ(d->kind, 3);
        EXPECT_EQ(d->delay, draws[3 * k] % 4);
        EXPECT_EQ(d->angle, angle);
        EXPECT_EQ(d->speed, speed);
        EXPECT_EQ(d->vx, cosTable[angle] * speed);
        EXPECT_EQ(d->vy, sinTable[angle] * speed);
        EXPECT_EQ(d->x, 50);
        EXPECT_EQ(d->y, 60);
    }
    EXPECT_EQ(soundCooldown[SOUND_LARGE_EXPLOSION], 0);
}

TEST_F(SpawnTest, ExplosionAlternativeRowsOddCountsAndTheLargeSound)
{
    GameSrand(5);
    // These arguments also give 12 draws and 5 nodes, but every node carries the slot 10008, and
    // this call starts the large-explosion sound with cooldown 2.
    SpawnExplosion(&list, 0, 0, 20, 12, 102, 1, 10008);
    EXPECT_EQ(DrawsSince(5), 12);
    ASSERT_EQ(CountNodes(list), 5);
    for (const GameObject* o = list.first; o; o = o->next) EXPECT_EQ(o->slot, 10008);
    EXPECT_EQ(soundCooldown[SOUND_LARGE_EXPLOSION], 2);
    ClearList(&list);

    GameSrand(5);
    SpawnExplosion(&list, 0, 0, 16, 6, 3, 2, 7);
    EXPECT_EQ(DrawsSince(5), 12);
    EXPECT_EQ(CountNodes(list), 5);
}

TEST_F(SpawnTest, ImpactSparks)
{
    GameSrand(11);
    // With 500 as its fourth argument the call makes one still kind-8 spark at heading 256 and
    // draws nothing.
    SpawnImpactSparks(&list, 0, 0, 500, 99);
    EXPECT_EQ(DrawsSince(11), 0);
    ASSERT_EQ(CountNodes(list), 1);
    EXPECT_EQ(list.first->kind, 8);
    EXPECT_EQ(list.first->angle, 256);
    EXPECT_EQ(list.first->vy, 0);
    ClearList(&list);

    GameSrand(11);
    // With 17 it draws twice and still makes one node.
    SpawnImpactSparks(&list, 0, 0, 17, 99);
    EXPECT_EQ(DrawsSince(11), 2);
    EXPECT_EQ(CountNodes(list), 1);
    ClearList(&list);

    GameSrand(11);
    const int32_t angleDraw = GameRand();
    const int32_t speedDraw = GameRand();
    GameSrand(11);
    // With 1009 it makes four kind-3 sparks and eight draws, two per spark. The first spark's
    // heading is its first draw % 512 and its speed is (second draw % 32 + 4) * 2.
    SpawnImpactSparks(&list, 0, 0, 1009, 99);
    EXPECT_EQ(DrawsSince(11), 8);
    ASSERT_EQ(CountNodes(list), 4);  // 1009 is not 9: no flash
    EXPECT_EQ(list.first->kind, 3);
    EXPECT_EQ(list.first->angle, angleDraw % 512);
    EXPECT_EQ(list.first->speed, (speedDraw % 32 + 4) * 2);
    ClearList(&list);

    // Values 9, 16 and 19 add a fifth, still node at the list's end, of kind 5, 6 or 7 in turn. It
    // takes the heading 99 passed as the last argument.
    const int32_t flashes[3][2] = {{9, 5}, {16, 6}, {19, 7}};
    for (const auto& f : flashes) {
        SpawnImpactSparks(&list, 0, 0, f[0], 99);
        ASSERT_EQ(CountNodes(list), 5);
        EXPECT_EQ(list.last->kind, f[1]);
        EXPECT_EQ(list.last->angle, 99);
        EXPECT_EQ(list.last->speed, 0);
        EXPECT_EQ(list.last->vx, 0);
        ClearList(&list);
    }
}

TEST_F(SpawnTest, ItemsEffectsAndPopups)
{
    // Passing 105 gives animFrame 5 and speed -60, while passing 99 keeps animFrame 99 with speed
    // -20.
    GameObject* item = DropItem(&list, 1, 2, 105);
    EXPECT_EQ(item->animFrame, 5);
    EXPECT_EQ(item->speed, -60);
    EXPECT_EQ(item->vx, 64);
    EXPECT_EQ(item->vy, -256);
    EXPECT_EQ(item->angle2, 256);
    EXPECT_EQ(item->boxHalfW[0], 16);
    item = DropItem(&list, 1, 2, 99);
    EXPECT_EQ(item->animFrame, 99);
    EXPECT_EQ(item->speed, -20);

    // The effect is created at (42, -10) px, not at the (200, 0) px asked for, and its state is 0.
    // The second one, asked at (-235, -238) px, ends at (-240, -240) px.
    GameObject* effect = SpawnEffect(&list, 200 * 1024, 0, 12, 99, 10);
    EXPECT_EQ(effect->x, 42 * 1024);
    EXPECT_EQ(effect->y, -10 * 1024);
    EXPECT_EQ(effect->state, 0);
    effect = SpawnEffect(&list, -235 * 1024, -238 * 1024, 12, 10, 10);
    EXPECT_EQ(effect->x, -240 * 1024);
    EXPECT_EQ(effect->y, -240 * 1024);
    ClearList(&list);

    // A multiplier of 1 makes no popup at all.
    SpawnMultiplierPopup(&list, 0, 0, 1);
    EXPECT_EQ(CountNodes(list), 0);

    // A multiplier of 5 makes two sprites: kind 70 at (-20, -13) px first, then kind 65 at the
    // given point.
    SpawnMultiplierPopup(&list, 0, 0, 5);
    ASSERT_EQ(CountNodes(list), 2);
    EXPECT_EQ(NodeAt(list, 0)->kind, 70);
    EXPECT_EQ(NodeAt(list, 0)->x, -20 * 1024);
    EXPECT_EQ(NodeAt(list, 0)->y, -13 * 1024);
    EXPECT_EQ(NodeAt(list, 1)->kind, 65);
    EXPECT_EQ(NodeAt(list, 1)->x, 0);
    ClearList(&list);

    // At the bottom-right corner the three sprites are pushed inside the field.
    SpawnMultiplierPopup(&list, 240 * 1024, 240 * 1024, 32);
    ASSERT_EQ(CountNodes(list), 3);
    // The three sprites are spaced 20 px apart (180, 200, 220 px), and all sit at y 214 px when
    // started at the corner.
    EXPECT_EQ(NodeAt(list, 0)->x, 180 * 1024);
    EXPECT_EQ(NodeAt(list, 0)->y, 214 * 1024);
    EXPECT_EQ(NodeAt(list, 1)->kind, 63);
    EXPECT_EQ(NodeAt(list, 1)->x, 200 * 1024);
    EXPECT_EQ(NodeAt(list, 2)->kind, 62);
    EXPECT_EQ(NodeAt(list, 2)->x, 220 * 1024);
    for (const GameObject* o = list.first; o; o = o->next) EXPECT_EQ(o->state, 0);

    // A plain object keeps the raw x given, starts in state 0, and is appended at the end of the
    // list.
    GameObject* plain = SpawnPlainObject(&list, 3, 4, 77);
    EXPECT_EQ(plain->kind, 77);
    EXPECT_EQ(plain->state, 0);
    EXPECT_EQ(plain->x, 3);
    EXPECT_EQ(list.last, plain);
}

}  // namespace
