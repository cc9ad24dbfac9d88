#include <gtest/gtest.h>

#include "tests/bosses/boss_test_support.h"

namespace {

using Stage1BossTest = BossFamilyFixture;

enum { PX = 1024 };

// Where the script spawns both controllers.
enum { SPAWN_Y = -490 };

// Frames until the object of `kind` is gone from the list or `limit` frames ran.
struct DeathLog {
    int32_t deathFrames = 0;   // frames the controller ran in state 3
    int32_t blastFrame = 0;    // death frame of the blast ring
    int32_t endFrame = 0;      // frame (counted like the death frames) that applied the result
    int32_t phaseAfter = -1;
};

DeathLog RunControllerDeath(int32_t kind)
{
    DeathLog log;
    for (int32_t frame = 0; frame < 400; ++frame) {
        GameObject* controller = BossFamilyFixture::FindKind(kind);
        if (!controller) break;
        const bool dying = controller->state == OBJ_STATE_DYING;
        const bool ending = controller->state == OBJ_STATE_FINISHED;
        if (dying || ending) ++log.deathFrames;
        const int32_t shells = BossFamilyFixture::Count(shellList);
        BossFamilyFixture::Frame();
        if (dying && log.blastFrame == 0 && BossFamilyFixture::Count(shellList) > shells) log.blastFrame = log.deathFrames;
        if (ending) {
            log.endFrame = log.deathFrames;
            log.phaseAfter = battlePhase;
        }
    }
    return log;
}

// The core shot down: the controller sees it gone and dies with step 1 from its active state;
// killed by a global rule it starts from step 0 and every mark comes one frame later.
TEST_F(Stage1BossTest, DeathTimelines)
{
    struct Case {
        int32_t controllerKind, coreKind;
        bool globalKill;
        int32_t blast, end, phase;
    };
    const Case cases[] = {
        {1, 2, false, 179, 201, BATTLE_PHASE_CLEARED},
        {1, 2, true, 180, 202, BATTLE_PHASE_CLEARED},
        {21, 22, false, 59, 81, BATTLE_PHASE_NONE},
        {21, 22, true, 60, 82, BATTLE_PHASE_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.controllerKind << (c.globalKill ? " global kill" : ""));
        ClearWorld();
        battlePhase = BATTLE_PHASE_NONE;
        bossTimer = bossTimerStart = 100000;
        bossesAlive = 0;
        killAllTimer = 0;
        scrollPosition = 1200;
        BeginFight(c.controllerKind, SPAWN_Y)->y = -100 * PX;   // on screen, where the blast ring can be placed
        EXPECT_EQ(battlePhase, BATTLE_PHASE_BOSS);
        EXPECT_EQ(bossesAlive, 1);
        EXPECT_EQ(bossTimer, 3000);
        Frame();
        if (c.globalKill) {
            killAllTimer = 1;
        } else {
            GameObject* core = FindKind(c.coreKind);
            core->hitPoints = 0;
            core->state = OBJ_STATE_DYING;
            core->step = 0;
            // The core clears its slot in its first death frame; the controller, ahead of it in
            // the list, sees that one frame later.
            Frame();
            Frame();
            ASSERT_EQ(FindKind(c.controllerKind)->state, OBJ_STATE_DYING);
            EXPECT_EQ(FindKind(c.controllerKind)->step, 1);
        }
        if (c.globalKill) Frame();
        const DeathLog log = RunControllerDeath(c.controllerKind);
        EXPECT_EQ(log.blastFrame, c.blast);
        EXPECT_EQ(log.endFrame, c.end);
        EXPECT_EQ(log.phaseAfter, c.phase);
        EXPECT_EQ(bossesAlive, 0);
        EXPECT_EQ(Count(bossList), 0);   // every part went before or with the controller
        if (c.controllerKind == 21) {
            EXPECT_EQ(scrollPosition, 120000);
            EXPECT_EQ(bossTimer, 100000);
        }
    }
}

TEST_F(Stage1BossTest, ShootingDownTheFinalCorePaysByTheClock)
{
    BeginFight(1, SPAWN_Y);
    GameObject* core = FindKind(2);
    EXPECT_EQ(gaugeMax[0], 40000);
    EXPECT_EQ(gaugeValue[0], 40000);
    bossTimer = 2999;   // one frame into the fight
    Frame();
    EXPECT_EQ(core->multiplier, 31);
    score = 0;
    core->hitPoints = 0;
    DestroyWithScore(&playerList, &itemList, core, &sparkList);
    EXPECT_EQ(score, 206666);
}

// A time-out ends the fight through the usual deaths, without score and without the banner; a
// mid-boss's end then winds the clock back for the rest of the stage.
TEST_F(Stage1BossTest, TimeOverEndsTheFightWithoutScoreOrBanner)
{
    struct Case {
        int32_t controllerKind, coreKind, frames, phase, timerAfter;
    };
    const Case cases[] = {
        {1, 2, 1 + 202, BATTLE_PHASE_CLEARED, 0},        // the frame of the kill, then the death
        {21, 22, 1 + 82, BATTLE_PHASE_NONE, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controllerKind);
        ClearWorld();
        battlePhase = BATTLE_PHASE_NONE;
        bossesAlive = 0;
        bannerOffset = 481;
        killAllTimer = cancelBulletsTimer = 0;   // the player's step, which lowers them, does not run here
        BeginFight(c.controllerKind, SPAWN_Y);
        Frame();
        score = 0;
        bossTimer = 0;
        int32_t frames = 0;
        while (FindKind(c.controllerKind) && frames < 400) {
            Frame();
            ++frames;
            if (FindKind(c.coreKind)) {
                EXPECT_EQ(bannerOffset, 481);
            }
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(battlePhase, c.phase);
        EXPECT_EQ(score, 0);
        EXPECT_EQ(bossTimer, c.timerAfter);
        EXPECT_EQ(bossesAlive, 0);
    }
}

// The final boss's entry ends on screen, and pauses while the player is below the field.
TEST_F(Stage1BossTest, FinalEntryStopsOnScreen)
{
    GameObject* boss = BeginFight(1, SPAWN_Y);
    Player()->y = 300 * PX;
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(boss->speed, 36);

    ClearWorld();
    boss = BeginFight(1, SPAWN_Y);
    Player()->y = 200 * PX;
    int32_t frames = 0;
    while (boss->work[0] == 0 && frames < 500) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(boss->angle2, 768);
    EXPECT_GT(boss->y, -270 * PX);
    EXPECT_LT(boss->y, -240 * PX);
}

// The side dash heads for the nearer edge, or, with one cannon left, the way the cannon flags say.
TEST_F(Stage1BossTest, SideDashHeading)
{
    struct Case {
        int32_t xPx, leftCannon, rightCannon, heading;
    };
    const Case cases[] = {
        {50, 1, 1, 0}, {-50, 1, 1, 512}, {50, 0, 0, 0}, {-50, 0, 0, 512},
        {50, 0, 1, 512}, {-50, 1, 0, 0},
    };
    GameObject* boss = BeginFight(1, SPAWN_Y);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xPx << " " << c.leftCannon << c.rightCannon);
        boss->x = c.xPx * PX;
        boss->y = -100 * PX;
        boss->work[0] = 1;
        boss->work[6] = 1;
        boss->work[5] = 0;
        boss->speed = 4;
        boss->childAlive[1] = static_cast<int16_t>(c.leftCannon);
        boss->childAlive[2] = static_cast<int16_t>(c.rightCannon);
        Frame();
        EXPECT_EQ(boss->work[5], 1);
        EXPECT_EQ(boss->angle2, c.heading);
    }
}

// The launchers open in the dive and send out kind-5 enemies, except on easy.
TEST_F(Stage1BossTest, LaunchersOnlyBeyondEasy)
{
    for (int32_t d : {DIFFICULTY_EASY, DIFFICULTY_NORMAL}) {
        SCOPED_TRACE(d);
        ClearWorld();
        difficulty = d;
        GameObject* boss = BeginFight(1, SPAWN_Y);
        for (int i = 0; i < 200; ++i) {
            boss->work[0] = 1;
            boss->work[6] = 2;   // held in the dive
            boss->work[5] = 0;
            boss->speed = 0;
            boss->y = -100 * PX;
            Frame();
        }
        const GameObject* core = FindKind(2);
        int32_t launched = 0;
        for (const GameObject* e = enemyList.first; e; e = e->next) launched += e->kind == 5;
        EXPECT_EQ(launched > 0, d != DIFFICULTY_EASY);
        EXPECT_EQ(core->partFrame[2], d == DIFFICULTY_EASY ? 0 : 3);
        EXPECT_EQ(launched % 2, 0);
    }
}

// The hatches start closing in the frame of their sixth and last salvo.
TEST_F(Stage1BossTest, HatchesStartClosingWithTheLastSalvo)
{
    GameObject* boss = BeginFight(1, SPAWN_Y);
    Frame();   // the core's first active frame
    GameObject* core = FindKind(2);
    ASSERT_EQ(core->step, 1);
    boss->y = core->y = -100 * PX;   // on the field, where bullets can be fired
    core->work[5] = 6;
    core->partFrame[0] = 3;
    core->age = 4;   // the next frame is a fifth one
    Frame();
    EXPECT_EQ(CountKind(bulletListA, 3), 2);   // the last salvo, one bullet a hatch on normal
    EXPECT_EQ(core->work[5], 0);
    EXPECT_EQ(core->partFrame[0], 2);
    EXPECT_EQ(core->partFrame[1], 6);
}

// Losing its neighbouring arm turret makes a side cannon fire at every interval.
TEST_F(Stage1BossTest, CannonFiresMoreOftenWithoutItsTurret)
{
    int32_t volleys[2] = {0, 0};
    for (int32_t turretAlive : {1, 0}) {
        ClearWorld();
        GameObject* boss = BeginFight(1, SPAWN_Y);
        GameObject* leftCannon = nullptr;
        for (GameObject* o = bossList.first; o; o = o->next)
            if (o->kind == 4 && o->slot == 1) leftCannon = o;
        for (int i = 0; i < 1600; ++i) {
            boss->work[0] = 1;
            boss->work[6] = 0;
            boss->work[5] = 1;   // young hover: inside the fire window
            boss->childAlive[3] = static_cast<int16_t>(turretAlive);
            const int32_t before = leftCannon->work[0];
            Frame();
            if (before == 0 && leftCannon->work[0] >= 1) ++volleys[turretAlive];
        }
    }
    EXPECT_GT(volleys[0], 0);
    EXPECT_EQ(volleys[1], (volleys[0] + 1) / 2);   // every second interval, the first included
}

// The mid-boss's cycle: the right post opens the beams in the 120th frame of the top hover and
// sends the boss down in the 410th; each post fires 279 beam pieces; the bounce walls trail the
// posts by a frame and return when the posts die.
TEST_F(Stage1BossTest, MidBossTopHoverBeamsAndWalls)
{
    GameObject* boss = BeginFight(21, SPAWN_Y);
    Frame();
    // Hold the boss at the start of its top hover.
    boss->work[0] = 1;
    boss->work[5] = 3;
    boss->y = -89 * PX;
    boss->speed = -1;
    int32_t topFrame = 0, beamsOn = 0, descent = 0;
    const int32_t piecesBefore = Count(bulletListB);
    for (int32_t frame = 1; frame <= 600 && descent == 0; ++frame) {
        const int32_t phase = boss->work[5];
        const int32_t beams = boss->work[6];
        Frame();
        if (topFrame == 0 && boss->work[5] == 0) topFrame = frame;
        if (beams == 0 && boss->work[6] == 1) beamsOn = frame;
        if (phase == 0 && boss->work[5] == 1) descent = frame;
    }
    EXPECT_EQ(beamsOn - topFrame + 1, 120);
    EXPECT_EQ(descent - topFrame + 1, 410);
    EXPECT_EQ(Count(bulletListB) - piecesBefore, 2 * 279);

    GameObject* leftPost = FindKind(23);
    const int32_t xBefore = leftPost->x;
    Frame();
    EXPECT_EQ(bounceWallLeft, xBefore);
    FindKind(22)->state = OBJ_STATE_DYING;   // the posts die with the core
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(FindKind(23), nullptr);
    EXPECT_EQ(bounceWallLeft, -480 * PX);
    EXPECT_EQ(bounceWallRight, 480 * PX);
}

// On easy the mid-boss's gun never fires; on normal it fires triples in the low hover.
TEST_F(Stage1BossTest, MidBossGunSilentOnEasy)
{
    for (int32_t d : {DIFFICULTY_EASY, DIFFICULTY_NORMAL}) {
        SCOPED_TRACE(d);
        ClearWorld();
        difficulty = d;
        GameObject* boss = BeginFight(21, SPAWN_Y);
        int32_t fired = 0;
        for (int i = 0; i < 200; ++i) {
            boss->work[0] = 1;
            boss->work[5] = 2;
            boss->y = 0;
            Frame();
            for (const GameObject* b = bulletListA.first; b; b = b->next) fired += b->kind == 3;
            ClearList(&bulletListA);
        }
        EXPECT_EQ(fired > 0, d != DIFFICULTY_EASY);
        EXPECT_EQ(fired % 3, 0);
    }
}

}  // namespace
