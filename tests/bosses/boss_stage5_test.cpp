#include <gtest/gtest.h>

#include <vector>

#include "tests/bosses/boss_test_support.h"

namespace {

enum { PX = 1024 };

struct Stage5BossTest : BossFamilyFixture {
    void SetUp() override
    {
        BossFamilyFixture::SetUp();
        stage = 5;
        RunScrollAt(100000);
    }

    // One frame of the bosses with the player kept out of reach; what they fire is swept away so
    // long runs never fill the pools.
    static void Step()
    {
        invincibleTimer = 10;
        Frame();
        for (ObjectList* list : {&bulletListA, &bulletListB, &enemyList, &particleList, &shellList})
            ClearList(list);
    }

    static GameObject* BeginFight(int32_t kind, int32_t yPx)
    {
        GameObject* controller = MakeBoss(kind, 0, yPx);
        Step();
        return controller;
    }

    static GameObject* InSlot(int32_t slot)
    {
        for (GameObject* o = bossList.first; o; o = o->next)
            if (o->parent.ptr != nullptr && o->slot == slot && o->state != OBJ_STATE_REMOVE) return o;
        return nullptr;
    }

    static void ShootDown(GameObject* part)
    {
        part->hitPoints = 0;
        part->state = OBJ_STATE_DYING;
        part->step = 0;
    }
};

// ---- the mid-boss

// Riding in with the ground from the script's spawn height, the boss stops the scroll on its
// 200th active frame at -170 px and starts to sway.
TEST_F(Stage5BossTest, MidBossStopsTheScrollWhereItArrives)
{
    GameObject* boss = BeginFight(21, -420);
    EXPECT_EQ(battlePhase, BATTLE_PHASE_BOSS);
    EXPECT_EQ(bossTimer, 3000);
    EXPECT_EQ(Count(bossList), 12);   // controller and eleven parts on normal
    int32_t frames = 0;
    while (scrollSpeed != 0 && frames < 400) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 200);
    EXPECT_EQ(boss->y, -174080);
    EXPECT_EQ(boss->work[0], 1);
    EXPECT_EQ(farScrollSpeed, 0);
    EXPECT_EQ(driftSpeed, 0);
    // The core rides along at its offset.
    const GameObject* core = FindKind(22);
    EXPECT_EQ(core->x, boss->x + 1 * PX);
    EXPECT_EQ(core->y, boss->y - 27 * PX);
}

// Guns join on hard and insane; the claws' drop period grows by 50 frames per living gun or turret.
TEST_F(Stage5BossTest, MidBossGunsAndClawPeriod)
{
    struct Case {
        int32_t level, parts, period;
        int32_t gunsLost;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, 12, 350, 0},
        {DIFFICULTY_NORMAL, 12, 250, 2},
        {DIFFICULTY_HARD, 14, 450, 0},
        {DIFFICULTY_INSANE, 14, 150, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ClearWorld();
        difficulty = c.level;
        GameObject* boss = BeginFight(21, -100);
        EXPECT_EQ(Count(bossList), c.parts);
        for (int32_t s = 5; s < 5 + c.gunsLost; ++s) boss->childAlive[s] = 0;
        Step();
        const GameObject* claw = FindKind(24);
        EXPECT_EQ(claw->work[1], c.period);
        EXPECT_EQ(claw->hitClass, HIT_CLASS_SHIELDED);
        EXPECT_EQ(FindKind(27)->hitClass, HIT_CLASS_SHIELDED);
    }
}

// The turret barrel points down for the first 201 frames of each 600 and never above the
// horizontal: a target above the field's middle is held at the nearer edge of the lower half.
TEST_F(Stage5BossTest, TurretBarrelStaysInTheLowerHalf)
{
    GameObject* boss = BeginFight(21, -100);
    scrollSpeed = 0;
    GameObject* turret = InSlot(5);
    struct Case {
        int32_t playerX, playerY, age, barrel;
    };
    const Case cases[] = {
        {0, 200, 150, 256},     // the down window
        {-400, -120, 300, 496}, // up and to the left
        {400, -120, 300, 16},   // up and to the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        Player()->x = c.playerX * PX;
        Player()->y = c.playerY * PX;
        turret->work[0] = 0;
        for (int i = 0; i < 150; ++i) {
            boss->work[0] = 2;   // held settling: no burst starts, the boss stays put
            boss->work[3] = 5;
            turret->age = c.age;
            Step();
        }
        EXPECT_EQ(turret->partAngle[0], c.barrel);
    }
}

// Phases cycle sway (501 frames), settle, dive to 120 px, climb to -120 px, sway; the claws fan
// out only in the dive, and the left claw's drops and the turrets' bursts start only in the sway.
TEST_F(Stage5BossTest, MidBossPhaseCycleAndWhoFiresWhen)
{
    GameObject* boss = BeginFight(21, -171);
    Player()->x = 0;
    Player()->y = 150 * PX;
    std::vector<int32_t> phases, lengths;
    int32_t fans[5] = {}, drops[5] = {}, turretShots[5] = {};
    int32_t phase = -1, length = 0;
    for (int32_t frame = 0; frame < 1400 && phases.size() < 6; ++frame) {
        invincibleTimer = 10;
        Frame();
        const int32_t now = boss->work[0];
        for (const GameObject* b = bulletListA.first; b; b = b->next) {
            if (b->kind == 28) ++fans[now];
            if (b->kind == 26) ++drops[now];
            if (b->kind == 1) ++turretShots[now];
        }
        for (ObjectList* list : {&bulletListA, &particleList}) ClearList(list);
        if (now != phase) {
            if (phase >= 0) lengths.push_back(length);
            phases.push_back(now);
            phase = now;
            length = 0;
        }
        ++length;
    }
    EXPECT_EQ(phases, (std::vector<int32_t>{1, 2, 3, 4, 1, 2}));
    ASSERT_GE(lengths.size(), 1u);
    EXPECT_EQ(lengths[0], 501);   // the stop frame, then 500 sway frames; the 501st hands over
    EXPECT_GT(boss->y, -130 * PX);
    EXPECT_GT(fans[3], 0);
    EXPECT_EQ(fans[1] + fans[2] + fans[4], 0);
    EXPECT_GT(drops[1] + turretShots[1], 0);
    EXPECT_EQ(drops[3] + turretShots[3], 0);
}

// The core shot down, the mid-boss dies from its active state with step 1: it counts itself out
// in its first death frame, blasts in its 59th and ends in its 81st, restoring the scroll and
// jumping the script. The same with the scroll never stopped.
TEST_F(Stage5BossTest, MidBossDeathRestoresTheScroll)
{
    for (bool stopped : {true, false}) {
        SCOPED_TRACE(stopped);
        ClearWorld();
        scrollSpeed = 1024;
        farScrollSpeed = 341;
        driftSpeed = 512;
        bossesAlive = 0;
        killAllTimer = cancelBulletsTimer = 0;   // the player's step, which lowers them, is not run here
        GameObject* boss = BeginFight(21, stopped ? -171 : -400);
        Step();
        EXPECT_EQ(scrollSpeed, stopped ? 0 : 1024);
        ShootDown(FindKind(22));
        Step();   // the core clears its slot
        Step();   // the controller sees it
        ASSERT_EQ(boss->state, OBJ_STATE_DYING);
        EXPECT_EQ(bossesAlive, 1);
        int32_t deathFrames = 1, blast = 0;
        whiteFlash = 0;   // the blast's flash marks its frame, also above the field where no ring is placed
        while (FindKind(21) && deathFrames < 200) {
            Frame();
            if (deathFrames == 1) {
                EXPECT_EQ(bossesAlive, 0);
            }
            if (blast == 0 && whiteFlash == 196) blast = deathFrames;
            if (FindKind(21)) ++deathFrames;
        }
        EXPECT_EQ(blast, 59);
        EXPECT_EQ(deathFrames, 81);
        EXPECT_EQ(bossesAlive, 0);
        EXPECT_EQ(Count(bossList), 0);
        EXPECT_EQ(battlePhase, BATTLE_PHASE_NONE);
        EXPECT_EQ(scrollPosition, 119840);
        EXPECT_EQ(bossTimer, 100000);
        EXPECT_EQ(scrollSpeed, 1024);
        EXPECT_EQ(farScrollSpeed, 341);
        EXPECT_EQ(driftSpeed, 512);
    }
}

// ---- the final boss

// The entry slides down for 106 active frames; the first manoeuvre comes at age 800, then the
// order is jump, jump, sweep.
TEST_F(Stage5BossTest, FinalEntryAndManoeuvreOrder)
{
    GameObject* boss = BeginFight(1, -490);
    EXPECT_EQ(bossTimer, 7000);
    EXPECT_EQ(Count(bossList), 6);
    int32_t frames = 0;
    while (boss->work[0] == 0 && frames < 300) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 106);
    EXPECT_EQ(boss->angle2, 768);

    std::vector<int32_t> starts;   // ages at which a manoeuvre began, as its first clock value
    std::vector<bool> sweeps;
    int32_t before = boss->work[6];
    while (starts.size() < 4 && frames < 4000) {
        Step();
        ++frames;
        if (before == 0 && boss->work[6] > 0) {
            starts.push_back(boss->age - 1);
            sweeps.push_back(boss->work[6] >= 1000);
        }
        before = boss->work[6];
    }
    EXPECT_EQ(starts, (std::vector<int32_t>{800, 1600, 2400, 3200}));
    EXPECT_EQ(sweeps, (std::vector<bool>{false, false, true, false}));
}

// A jump lands above the player (120 px on easy and normal, 40 px on hard and insane) and the
// core and satellites cannot be hit while it lasts.
TEST_F(Stage5BossTest, JumpLandsAboveThePlayer)
{
    for (int32_t level : {DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        SCOPED_TRACE(level);
        ClearWorld();
        difficulty = level;
        GameObject* boss = BeginFight(1, -100);
        Player()->x = 100 * PX;
        Player()->y = 150 * PX;
        boss->work[0] = 1;
        boss->work[6] = 118;
        boss->age = 10;
        Step();
        EXPECT_EQ(boss->work[6], 119);
        EXPECT_EQ(FindKind(6)->hitClass, HIT_CLASS_INTANGIBLE);
        EXPECT_EQ(InSlot(1)->hitClass, HIT_CLASS_INTANGIBLE);
        const int32_t speed = boss->speed;
        Step();
        // Moved to the landing point, then one frame of its (slowing) motion.
        EXPECT_EQ(boss->x - boss->vx, 100 * PX);
        EXPECT_EQ(boss->y - boss->vy, (150 - (level == DIFFICULTY_HARD ? 40 : 120)) * PX);
        EXPECT_LE(boss->speed, speed);
    }
}

// A sweep brakes to a stop, crosses toward the player's side at up to 64, slows from clock 1301
// and hands over at 1316 still moving at 4; the orbit shrinks to 90 px.
TEST_F(Stage5BossTest, SweepCrossesAndHandsOver)
{
    GameObject* boss = BeginFight(1, -100);
    Player()->x = -100 * PX;
    boss->work[0] = 1;
    boss->work[4] = 2;
    boss->partAngle[1] = 200;
    boss->speed = 10;
    boss->age = 800;
    int32_t topSpeed = 0, handOverSpeed = -1, sweepRadius = 0;
    bool wrapped = false;
    for (int32_t i = 0; i < 330; ++i) {
        const int32_t x = boss->x;
        Step();
        if (boss->x > x + 100 * PX) wrapped = true;
        if (boss->speed > topSpeed) topSpeed = boss->speed;
        if (i == 0) {
            EXPECT_EQ(boss->work[6], 1001);
        }
        if (boss->work[6] >= 1000) sweepRadius = boss->partAngle[1];
        if (handOverSpeed < 0 && boss->work[6] == 0) handOverSpeed = boss->speed;
    }
    EXPECT_EQ(topSpeed, 64);
    EXPECT_TRUE(wrapped);   // heading left, it went off at -320 px and came back in at 320 px
    // The hunt moves the speed only every third frame after the hand-over.
    EXPECT_GE(handOverSpeed, 3);
    EXPECT_LE(handOverSpeed, 5);
    EXPECT_EQ(sweepRadius, 90);
}

// The slots start with 2, 4, 2, 4; a lost satellite is replaced in the controller's next update by
// the next kind of its slot's cycle, 2 → 3 → 4 → 5 → 7 → 8 → 2.
TEST_F(Stage5BossTest, SatellitesRefillThroughTheCycle)
{
    GameObject* boss = BeginFight(1, -100);
    auto kinds = [] {
        std::vector<int32_t> k;
        for (int32_t s = 1; s <= 4; ++s) k.push_back(InSlot(s) ? InSlot(s)->kind : 0);
        return k;
    };
    EXPECT_EQ(kinds(), (std::vector<int32_t>{2, 4, 2, 4}));
    for (int32_t s = 1; s <= 4; ++s) ShootDown(InSlot(s));
    Step();   // first death frame: the slots still count as filled
    EXPECT_EQ(boss->childAlive[1], 1);
    Step();   // second: cleared
    EXPECT_EQ(boss->childAlive[1], 0);
    Step();   // refilled
    EXPECT_EQ(kinds(), (std::vector<int32_t>{3, 5, 3, 5}));
    const GameObject* fresh = InSlot(1);
    EXPECT_EQ(fresh->hitClass, HIT_CLASS_INTANGIBLE);
    EXPECT_EQ(fresh->scoreValue, 0);

    std::vector<int32_t> cycle;
    for (int32_t i = 0; i < 6; ++i) {
        ShootDown(InSlot(1));
        Step();
        Step();
        Step();
        cycle.push_back(InSlot(1)->kind);
    }
    EXPECT_EQ(cycle, (std::vector<int32_t>{4, 5, 7, 8, 2, 3}));
}

// A new satellite is untouchable for 40 frames, blinks for 39 and is solid from its 80th; a
// manoeuvre makes it blink and untouchable again until the manoeuvre ends.
TEST_F(Stage5BossTest, SatelliteMaterialises)
{
    GameObject* boss = BeginFight(1, -100);
    const GameObject* satellite = InSlot(2);
    struct Mark {
        int32_t frame, hitClass;
        bool blinking;
    };
    std::vector<Mark> seen;
    for (int32_t frame = 1; frame <= 80; ++frame) {
        Step();
        if (frame == 40 || frame == 41 || frame == 79 || frame == 80)
            seen.push_back({frame, satellite->hitClass, satellite->animFrame == 1 || satellite->animFrame == 2});
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].hitClass, HIT_CLASS_INTANGIBLE);
    EXPECT_FALSE(seen[0].blinking);
    EXPECT_TRUE(seen[1].blinking);
    EXPECT_TRUE(seen[2].blinking);
    EXPECT_EQ(seen[3].hitClass, HIT_CLASS_NORMAL);
    EXPECT_EQ(satellite->animFrame, 3);
    boss->work[0] = 1;
    boss->work[6] = 50;   // a jump under way
    Step();
    EXPECT_EQ(satellite->hitClass, HIT_CLASS_INTANGIBLE);
    boss->work[6] = 0;
    boss->age = 1;
    Step();
    EXPECT_EQ(satellite->hitClass, HIT_CLASS_NORMAL);
}

// The core's volley: one bullet straight down on easy and normal, a three-way fan on hard and
// insane, the 208/304 pair taking every second volley of a sweep.
TEST_F(Stage5BossTest, CoreVolleyByDifficulty)
{
    struct Case {
        int32_t level, clock;
        std::vector<int32_t> headings;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, 0, {256}},
        {DIFFICULTY_HARD, 0, {160, 352, 256}},
        {DIFFICULTY_HARD, 1100, {208, 304}},
        {DIFFICULTY_NORMAL, 1100, {256}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.clock);
        ClearWorld();
        difficulty = c.level;
        GameObject* boss = BeginFight(1, -100);
        GameObject* core = FindKind(6);
        std::vector<int32_t> headings;
        for (int32_t i = 0; i < 12 && headings.empty(); ++i) {
            boss->work[0] = 1;
            boss->work[3] = 0;
            boss->work[6] = c.clock;
            boss->speed = 0;
            boss->x = 0;
            boss->y = -100 * PX;
            core->work[0] = 1;
            core->work[6] = 0;
            invincibleTimer = 10;
            Frame();
            for (const GameObject* b = bulletListA.first; b; b = b->next)
                if (b->kind == 32) headings.push_back(b->angle);
            ClearList(&bulletListA);
        }
        EXPECT_EQ(headings, c.headings);
    }
}

// The core shot down ends the fight: the controller counts itself out in its first death frame,
// no slot is refilled, the blast comes in its 179th frame and the stage is cleared in its 201st.
TEST_F(Stage5BossTest, FinalBossDeathClearsTheStage)
{
    GameObject* boss = BeginFight(1, -100);
    Step();
    ShootDown(FindKind(6));
    Step();
    Step();
    ASSERT_EQ(boss->state, OBJ_STATE_DYING);
    EXPECT_EQ(bossesAlive, 1);
    int32_t deathFrames = 1, blast = 0;
    while (FindKind(1) && deathFrames < 400) {
        const int32_t shells = Count(shellList);
        Frame();
        if (deathFrames == 1) {
            EXPECT_EQ(bossesAlive, 0);
        }
        if (blast == 0 && Count(shellList) > shells) blast = deathFrames;
        if (FindKind(1)) ++deathFrames;
        for (int32_t kind = 2; kind <= 8; ++kind) {
            if (kind != 6 && FindKind(kind)) {
                EXPECT_NE(FindKind(kind)->state, OBJ_STATE_ACTIVE);
            }
        }
    }
    EXPECT_EQ(blast, 179);
    EXPECT_EQ(deathFrames, 201);
    EXPECT_EQ(battlePhase, BATTLE_PHASE_CLEARED);
    EXPECT_EQ(Count(bossList), 0);
    EXPECT_LT(bannerOffset, 481);   // shot down: the break banner ran
}

}  // namespace
