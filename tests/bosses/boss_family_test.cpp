#include <gtest/gtest.h>

#include "tests/bosses/boss_test_support.h"
#include "tests/core/rules_test_support.h"

namespace {

using BossFamilyTest = BossFamilyFixture;

// Kind 8 has no handler on stage 1: the walk runs no handler for it, so a test sets its fields
// and sees only the shared rules.
GameObject* Bystander(int32_t xPx = 0, int32_t yPx = 0)
{
    GameObject* o = BossFamilyFixture::MakeBoss(8, xPx, yPx);
    o->state = OBJ_STATE_ACTIVE;
    return o;
}

TEST_F(BossFamilyTest, MultiplierFollowsTheFightClock)
{
    GameObject* o = Bystander();
    bossTimerStart = 3000;
    const int32_t curve[][2] = {{2999, 31}, {2250, 20}, {1500, 8}, {750, 4}, {1, 1}, {0, 1}};
    for (const auto& point : curve) {
        bossTimer = point[0];
        Frame();
        EXPECT_EQ(o->multiplier, point[1]) << "timer " << point[0];
    }
    // A clock started at 1 has no half time to divide by: at 0 it pays the least.
    bossTimerStart = 1;
    bossTimer = 0;
    Frame();
    EXPECT_EQ(o->multiplier, 1);
}

// Before the fight's clock runs, a target's multiplier decays with its age; class 98 keeps it.
TEST_F(BossFamilyTest, MultiplierDecaysOnlyForTargetsOutsideTheClock)
{
    GameObject* target = Bystander();
    target->hitClass = HIT_CLASS_NORMAL;
    GameObject* intangible = Bystander();
    intangible->hitClass = HIT_CLASS_INTANGIBLE;
    bossTimer = bossTimerStart = 3000;
    Frame();
    EXPECT_EQ(target->multiplier, 31);
    EXPECT_EQ(intangible->multiplier, 32);
}

TEST_F(BossFamilyTest, KindsOutsideTheTableGoAtOnceAndUnhandledOnesAreCulled)
{
    GameObject* dropped[3];
    const int32_t droppedKinds[3] = {0, 13, 40};
    for (int i = 0; i < 3; ++i) {
        dropped[i] = Bystander();
        dropped[i]->kind = droppedKinds[i];
    }
    GameObject* inside = Bystander(360, 0);
    GameObject* outside = Bystander(0, -361);
    Frame();
    EXPECT_EQ(Count(bossList), 2);
    EXPECT_EQ(bossList.first, inside);
    EXPECT_EQ(inside->state, OBJ_STATE_ACTIVE);
    EXPECT_EQ(outside->state, OBJ_STATE_REMOVE);   // culled, still listed
    Frame();
    EXPECT_EQ(Count(bossList), 1);
}

TEST_F(BossFamilyTest, ContactWithThePlayer)
{
    struct Case {
        int32_t shields, hitClass;
        int32_t shieldsAfter, hitPointsAfter, missAfter, invincibleAfter;   // -1: the death's own
        bool playerDies;
    };
    const Case cases[] = {
        {3, HIT_CLASS_NORMAL, 1, 20, 1, 100, false},
        {1, HIT_CLASS_NORMAL, 0, 20, 1, 100, false},
        {0, HIT_CLASS_NORMAL, 0, 20, 1, -1, true},
        {2, HIT_CLASS_SHIELDED, 1, 100, 1, 100, false},   // armour hurts but loses nothing
        {2, HIT_CLASS_INTANGIBLE, 2, 100, 0, 0, false},   // class 98 does neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shields " << c.shields << " class " << c.hitClass);
        ClearWorld();
        GameObject* player = Player();
        player->hitPoints = 3;
        player->x = 0;
        player->y = 100 * 1024;
        player->boxHalfW[0] = player->boxHalfH[0] = 4;
        respawnTimer = invincibleTimer = 0;
        missCount = 0;
        shields = c.shields;
        GameObject* o = Bystander(0, 100);
        o->hitClass = c.hitClass;
        o->hitPoints = 100;
        SetBossBox(o, 0, 0, 0, 20, 20);
        Frame();
        EXPECT_EQ(shields, c.shieldsAfter);
        EXPECT_EQ(o->hitPoints, c.hitPointsAfter);
        EXPECT_EQ(missCount, c.missAfter);
        if (c.invincibleAfter >= 0) {
            EXPECT_EQ(invincibleTimer, c.invincibleAfter);
        }
        EXPECT_EQ(respawnTimer > 0, c.playerDies);
    }
}

TEST_F(BossFamilyTest, RammingBelowZeroDestroysWithScore)
{
    Player()->y = 0;
    GameObject* o = Bystander();
    o->hitClass = HIT_CLASS_NORMAL;
    o->hitPoints = o->scoreValue = 79;
    SetBossBox(o, 0, 0, 0, 20, 20);
    shields = 1;
    Frame();
    EXPECT_EQ(o->state, OBJ_STATE_DYING);
    EXPECT_EQ(o->step, 0);
    EXPECT_EQ(score, 79 * 4 * 32 / 24);
}

TEST_F(BossFamilyTest, GlobalKillAndParentDeathSpareTheExempt)
{
    GameObject* parent = Bystander();
    parent->state = OBJ_STATE_DYING;
    AttachBossPart(8, &bossList, 0, 0, 256, parent, 1);
    GameObject* child = bossList.last;
    child->state = OBJ_STATE_ACTIVE;
    child->step = 1;
    AttachBossPart(8, &bossList, 0, 0, 256, parent, 2);
    GameObject* exempt = bossList.last;
    exempt->state = OBJ_STATE_ACTIVE;
    exempt->exemptFlag = 1;
    Frame();
    EXPECT_EQ(child->state, OBJ_STATE_DYING);
    EXPECT_EQ(child->step, 1);   // the parent rule keeps the step
    EXPECT_EQ(exempt->state, OBJ_STATE_ACTIVE);

    for (int32_t* trigger : {&killAllTimer, &bossTimer, &battlePhase}) {
        SCOPED_TRACE(trigger == &killAllTimer ? "killAllTimer" : trigger == &bossTimer ? "bossTimer" : "phase");
        const int32_t before = *trigger;
        *trigger = trigger == &killAllTimer ? 1 : 0;
        GameObject* victim = Bystander();
        victim->step = 1;
        exempt->state = OBJ_STATE_ACTIVE;
        Frame();
        EXPECT_EQ(victim->state, OBJ_STATE_DYING);
        EXPECT_EQ(victim->step, 0);
        EXPECT_EQ(exempt->state, OBJ_STATE_ACTIVE);
        *trigger = before;
    }
}

TEST_F(BossFamilyTest, ARemovedParentCountsAsDead)
{
    GameObject* parent = Bystander();
    AttachBossPart(8, &bossList, 0, 0, 256, parent, 1);
    GameObject* child = bossList.last;
    child->state = OBJ_STATE_ACTIVE;
    parent->kind = 0;   // dropped in the next step
    Frame();
    EXPECT_EQ(Count(bossList), 1);
    EXPECT_EQ(child->state, OBJ_STATE_DYING);
    ClearParentSlot(child);   // writes nothing to the freed record
    EXPECT_EQ(ParentWork(child, 6), 0);
}

// The controller's death counted frame by frame: when it counts itself out, the blast ring, and
// the frame that ends the fight (the state-4 frame after the last death frame); one that sees its
// core gone starts with step 1, one killed by a global rule with 0.
TEST_F(BossFamilyTest, ControllerDeathTimeline)
{
    struct Case {
        BossFight fight;
        int32_t entryStep;
        int32_t countedOut, blast, finished, scatters;
    };
    const Case cases[] = {
        {FIGHT_STAGE1_FINAL, 1, 1, 179, 201, 21},
        {FIGHT_STAGE1_FINAL, 0, 2, 180, 202, 22},
        {FIGHT_STAGE1_MID, 1, 1, 59, 81, 9},
        {FIGHT_STAGE1_MID, 0, 2, 60, 82, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fight " << c.fight << " entered with step " << c.entryStep);
        ClearWorld();
        GameObject* controller = Bystander();
        controller->state = OBJ_STATE_DYING;
        controller->step = c.entryStep;
        bossesAlive = 1;
        int32_t countedOut = 0, blast = 0, finished = 0;
        const uint32_t seed = GameRandState();
        int32_t particlesDraws = 0;
        for (int32_t frame = 1; frame <= 300 && controller->state == OBJ_STATE_DYING; ++frame) {
            ControllerDeathStep(&bossManager, controller, c.fight);
            EXPECT_EQ(killAllTimer, 3);
            EXPECT_EQ(cancelBulletsTimer, 3);
            if (bossesAlive == 0 && countedOut == 0) countedOut = frame;
            if (shellList.first && blast == 0) blast = frame;
            if (controller->state == OBJ_STATE_FINISHED) finished = frame + 1;
        }
        particlesDraws = DrawsSince(seed);
        EXPECT_EQ(countedOut, c.countedOut);
        EXPECT_EQ(blast, c.blast);
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(whiteFlash, 196);
        // Each scatter: 8 placing draws and four explosions of one debris particle (3 draws each);
        // the closing explosion of four particles adds 12.
        EXPECT_EQ(particlesDraws, c.scatters * (8 + 4 * 3) + 12);
        whiteFlash = 0;
        killAllTimer = cancelBulletsTimer = 0;
    }
}

TEST_F(BossFamilyTest, FightEnds)
{
    struct Case {
        BossFight fight;
        int32_t missCount, difficulty;
        int32_t phase, scroll, timer;
    };
    const Case cases[] = {
        {FIGHT_STAGE1_FINAL, 0, 1, 0, 5000, 1234},
        {FIGHT_STAGE1_MID, 0, 1, 10, 120000, 100000},
        {FIGHT_STAGE5_MID, 0, 1, 10, 119840, 100000},
        {FIGHT_STAGE6_FINAL, 3, 1, 8, 5000, 1234},
        {FIGHT_STAGE6_FINAL, 4, 1, 0, 5000, 1234},
        {FIGHT_STAGE6_FINAL, 0, 0, 0, 5000, 1234},   // never on easy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fight " << c.fight << " misses " << c.missCount);
        battlePhase = 9;
        scrollPosition = 5000;
        bossTimer = bossTimerStart = 1234;
        missCount = static_cast<int16_t>(c.missCount);
        difficulty = c.difficulty;
        driftSpeed = 0;
        GameObject controller{};
        controller.state = OBJ_STATE_FINISHED;
        EndFight(&controller, c.fight);
        EXPECT_EQ(controller.state, OBJ_STATE_REMOVE);
        EXPECT_EQ(battlePhase, c.phase);
        EXPECT_EQ(scrollPosition, c.scroll);
        EXPECT_EQ(bossTimer, c.timer);
        EXPECT_EQ(bossTimerStart, c.timer);
    }
}

// The break banner slides in only for a core that was shot down.
TEST_F(BossFamilyTest, FinalCoreDeathAndBanner)
{
    for (int32_t hitPoints : {0, 500}) {
        SCOPED_TRACE(hitPoints);
        ClearWorld();
        bannerOffset = 481;
        GameObject* controller = Bystander();
        AttachPart(&bossManager, controller, 8, 0, 0, 256, 0);
        GameObject* core = bossList.last;
        core->state = OBJ_STATE_DYING;
        core->hitPoints = hitPoints;
        int32_t frames = 0;
        int16_t seventh = 0;
        while (core->state == OBJ_STATE_DYING && frames < 300) {
            FinalCoreDeathStep(&bossManager, core);
            ++frames;
            if (frames == 7) seventh = bannerOffset;
        }
        EXPECT_EQ(controller->childAlive[0], 0);
        EXPECT_EQ(frames, 199);
        EXPECT_EQ(seventh, hitPoints <= 0 ? 90 : 481);
        EXPECT_EQ(bannerOffset, -320);
    }
}

// A part shot down (step 0) ends in its second death frame; one that died with its owner while
// active (step 1) in its first.
TEST_F(BossFamilyTest, PartDeathFollowsTheStepRule)
{
    for (int32_t entry : {0, 1}) {
        GameObject part{};
        part.state = OBJ_STATE_DYING;
        part.step = entry;
        int32_t frames = 1;
        while (!PartDeathStep(&bossManager, &part, 3, 1)) ++frames;
        EXPECT_EQ(frames, entry == 0 ? 2 : 1);
        EXPECT_EQ(part.state, OBJ_STATE_REMOVE);
    }
}

}  // namespace
