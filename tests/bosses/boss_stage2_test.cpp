#include <gtest/gtest.h>

#include <vector>

#include "tests/bosses/boss_test_support.h"

namespace {

enum { PX = 1024 };

struct Stage2BossTest : BossFamilyFixture {
    void SetUp() override
    {
        BossFamilyFixture::SetUp();
        stage = 2;
        RunScrollAt(2496);
        for (int32_t& g : scriptGate) g = 0;
        bossSignalA = 0;
    }

    // One play frame as far as the twins see it: the player's step counts the gates down first.
    static void GateFrame()
    {
        for (int32_t& g : scriptGate)
            if (g > 0) --g;
        Frame();
    }

    // The twins as the script spawns them, with their first frame run.
    static void SpawnTwins()
    {
        MakeBoss(21, -144, -300);
        MakeBoss(22, 144, 300);
        GateFrame();
    }

    static GameObject* BeginFinal() { return BeginFight(1, -360); }

    // The final controller held still on screen, past its entry, so its parts' clocks alone run.
    static void HoldFinal(GameObject* boss)
    {
        boss->x = 0;
        boss->y = -100 * PX;
        boss->work[0] = 1;
        boss->speed = 0;
    }
};

TEST_F(Stage2BossTest, TwinsStartTheFightAndStopTheScroll)
{
    SpawnTwins();
    EXPECT_EQ(battlePhase, BATTLE_PHASE_EXTRA);   // 8: the twins' own phase
    EXPECT_EQ(bossTimer, 3000);
    EXPECT_EQ(bossTimerStart, 3000);
    EXPECT_EQ(bossesAlive, 2);
    EXPECT_EQ(scrollSpeed, 0);
    EXPECT_EQ(farScrollSpeed, 0);
    EXPECT_EQ(driftSpeed, 0);
    EXPECT_EQ(scriptGate[0], 20);
    EXPECT_EQ(scriptGate[1], 20);
    EXPECT_EQ(gaugeMax[0], 20000);
    EXPECT_EQ(gaugeMax[1], 20000);
    FindKind(22)->hitPoints = 12345;
    GateFrame();
    EXPECT_EQ(gaugeValue[0], 20000);
    EXPECT_EQ(gaugeValue[1], 12345);
}

// Whichever twin falls first, its blast takes the phase to 9 only; 10 comes with the second
// twin's blast, and twin A then ends the fight and starts the scroll again. The survivor speeds
// up once the fallen twin stops holding its gate (from its state 4 on).
TEST_F(Stage2BossTest, PhaseTenOnlyAtTheSecondBlast)
{
    for (int32_t firstKind : {21, 22}) {
        SCOPED_TRACE(firstKind);
        ResetWorld();
        battlePhase = BATTLE_PHASE_NONE;
        bossTimer = bossTimerStart = 100000;
        bossesAlive = 0;
        scrollSpeed = 1024;
        farScrollSpeed = 341;
        driftSpeed = 512;
        scrollPosition = 2496;
        for (int32_t& g : scriptGate) g = 0;
        SpawnTwins();
        const int32_t secondKind = firstKind == 21 ? 22 : 21;
        GameObject* first = FindKind(firstKind);
        GameObject* second = FindKind(secondKind);
        // On screen, so the blast rings can be placed.
        first->y = second->y = 0;
        first->hitPoints = 0;
        DestroyWithScore(&playerList, &itemList, first, &sparkList);
        int32_t frames = 0, blastFrame = 0, finishedFrame = 0, spedUpFrame = 0;
        while (frames < 200 && spedUpFrame == 0) {
            GateFrame();
            ++frames;
            if (blastFrame == 0 && battlePhase == BATTLE_PHASE_BOSS) blastFrame = frames;
            if (finishedFrame == 0 && FindKind(firstKind) && FindKind(firstKind)->state == OBJ_STATE_FINISHED)
                finishedFrame = frames;
            if (second->speed > 12) spedUpFrame = frames;
        }
        EXPECT_EQ(blastFrame, 60);
        EXPECT_EQ(finishedFrame, 81);
        EXPECT_EQ(spedUpFrame, 81 + 20);
        EXPECT_EQ(bossesAlive, 1);
        // Twin A, fallen first, waits out of reach in state 4.
        EXPECT_EQ(FindKind(21) != nullptr, true);
        EXPECT_EQ(battlePhase, BATTLE_PHASE_BOSS);

        second->y = 0;
        second->hitPoints = 0;
        DestroyWithScore(&playerList, &itemList, second, &sparkList);
        int32_t secondBlast = 0;
        frames = 0;
        while (frames < 200 && Count(bossList) > 0) {
            GateFrame();
            ++frames;
            if (secondBlast == 0 && battlePhase >= BATTLE_PHASE_NONE) secondBlast = frames;
            if (FindKind(21)) {
                EXPECT_EQ(scrollSpeed, 0);
            }
        }
        EXPECT_EQ(secondBlast, 60);
        EXPECT_EQ(Count(bossList), 0);
        EXPECT_EQ(bossesAlive, 0);
        EXPECT_EQ(battlePhase, BATTLE_PHASE_NONE);
        EXPECT_EQ(scrollPosition, 239880);
        EXPECT_EQ(scrollSpeed, 1024);
        EXPECT_EQ(farScrollSpeed, 341);
        EXPECT_EQ(driftSpeed, 512);
        EXPECT_EQ(bossTimer, 100000);
        EXPECT_EQ(bossTimerStart, 100000);
    }
}

// A time-out takes both twins into their deaths together; the fight still ends at the later blast.
TEST_F(Stage2BossTest, TwinsTimeOut)
{
    SpawnTwins();
    score = 0;
    bossTimer = 0;
    int32_t frames = 0;
    while (frames < 300 && Count(bossList) > 0) {
        GateFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 1 + 82);   // the frame of the kill, then the deaths from step 0 and A's end
    EXPECT_EQ(battlePhase, BATTLE_PHASE_NONE);
    EXPECT_EQ(scrollPosition, 239880);
    EXPECT_EQ(bossTimer, 100000);
    EXPECT_EQ(score, 0);
}

// Wall bullets fired by twin A alone (its partner's gate held open from outside) on its first leg.
TEST_F(Stage2BossTest, TwinWallsByDifficulty)
{
    struct Case {
        int32_t difficulty;
        bool partnerAlive;
        int32_t wallBullets;   // -1: unlimited, a multiple of four
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, true, 50},
        {DIFFICULTY_NORMAL, true, 50},
        {DIFFICULTY_EASY, false, 10},   // sped up at once: only the first volley
        {DIFFICULTY_HARD, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " partner " << c.partnerAlive);
        ResetWorld();
        difficulty = c.difficulty;
        battlePhase = BATTLE_PHASE_NONE;
        GameObject* twin = MakeBoss(21, -144, -100);
        int32_t rings = 0;
        for (int32_t i = 0; i < 400 && (twin->work[0] == 1 || twin->state == OBJ_STATE_SPAWNED); ++i) {
            scriptGate[1] = c.partnerAlive ? 20 : 0;
            GateFrame();
        }
        const int32_t walls = CountKind(bulletListA, 2);
        rings = CountKind(bulletListA, 3);
        if (c.wallBullets >= 0) {
            EXPECT_EQ(walls, c.wallBullets);
        } else {
            EXPECT_GT(walls, 50);
            EXPECT_EQ(walls % 4, 0);
        }
        EXPECT_EQ(rings > 0, c.difficulty > DIFFICULTY_NORMAL);
        if (c.difficulty != DIFFICULTY_NORMAL) {
            EXPECT_EQ(CountKind(bulletListA, 20), 0);
        }
        EXPECT_EQ(twin->work[0], 2);
        EXPECT_EQ(twin->angle2, 0);
    }
}

// The twins circle one rectangle: A goes down, right, up, left and back to its first leg.
TEST_F(Stage2BossTest, TwinCirclesTheRectangle)
{
    GameObject* twin = MakeBoss(21, -144, -300);
    std::vector<int32_t> legs;
    for (int32_t i = 0; i < 3000 && legs.size() < 5; ++i) {
        scriptGate[1] = 20;
        GateFrame();
        if (legs.empty() || legs.back() != twin->work[0]) legs.push_back(twin->work[0]);
    }
    EXPECT_EQ(legs, (std::vector<int32_t>{1, 2, 3, 4, 1}));
    EXPECT_EQ(twin->speed, 12);
}

// ------------------------------------------------------------------- the final boss

TEST_F(Stage2BossTest, FinalBossGroup)
{
    BeginFinal();
    struct Part {
        int32_t kind, slot, hitPoints, hitClass, dx, dy;
    };
    const Part parts[] = {
        {6, 0, 60000, 100, 0, 0}, {7, 1, 30000, 100, -141, 123}, {8, 2, 30000, 100, 141, 123},
        {9, 3, 40000, 100, 0, 60}, {2, 4, 10, 98, 0, -27},
    };
    const GameObject* boss = FindKind(1);
    for (const Part& p : parts) {
        SCOPED_TRACE(p.kind);
        const GameObject* part = FindKind(p.kind);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->slot, p.slot);
        EXPECT_EQ(boss->childAlive[p.slot], 1);
        EXPECT_EQ(part->hitPoints, p.hitPoints);
        EXPECT_EQ(part->hitClass, p.hitClass);
        EXPECT_EQ(part->x - boss->x, p.dx * PX);
        if (p.kind != 7 && p.kind != 8) {
            EXPECT_EQ(part->y - boss->y, p.dy * PX);
        }
    }
    EXPECT_EQ(battlePhase, BATTLE_PHASE_BOSS);
    EXPECT_EQ(bossTimer, 4000);
    EXPECT_EQ(gaugeMax[0], 60000);
    EXPECT_EQ(bossSignalA, 1);
}

// After its entry the boss pauses in the last 199 frames of every 600 and the frame after: the
// speed falls there and never rises.
TEST_F(Stage2BossTest, FinalHoverPausesEveryCycle)
{
    GameObject* boss = BeginFinal();
    int32_t entry = 0;
    while (boss->work[0] == 0 && entry < 500) {
        Frame();
        ++entry;
    }
    ASSERT_EQ(boss->work[0], 1);
    EXPECT_EQ(boss->work[1], -90 * PX);
    bool roseInPause = false, fellOutside = false;
    int32_t speedAtCycleEnd = -1;
    Player()->x = 200 * PX;
    for (int32_t i = 0; i < 1300; ++i) {
        // A player far from the boss keeps the wanted speed up outside the pause.
        boss->x = -100 * PX;
        boss->y = -300 * PX;
        const int32_t age = boss->age;
        const int32_t before = boss->speed;
        Frame();
        const int32_t t = age % 600;
        const bool pause = t > 400 || (t == 0 && age > 0);
        if (pause && boss->speed > before) roseInPause = true;
        if (!pause && boss->speed < before) fellOutside = true;
        if (t == 0 && age > 0) speedAtCycleEnd = boss->speed;
    }
    EXPECT_FALSE(roseInPause);
    EXPECT_FALSE(fellOutside);
    EXPECT_EQ(speedAtCycleEnd, 0);
}

// Each pod drops six mines and pauses two intervals; the drops speed up once the lower gun is
// gone, from the next seventh count on. Mines start at the pod's bobbed position.
TEST_F(Stage2BossTest, PodDropsSixAndPausesTwo)
{
    GameObject* boss = BeginFinal();
    GameObject* pod = FindKind(7);
    FindKind(8)->state = OBJ_STATE_REMOVE;   // one pod's mines only
    const int32_t slow = ScaleInterval(150), fast = ScaleInterval(120);
    std::vector<int32_t> dropAges, countAges;
    bool gunKilled = false;
    int32_t killAge = 0;
    for (int32_t i = 0; i < 40 * slow && dropAges.size() < 20; ++i) {
        HoldFinal(boss);
        if (!gunKilled && dropAges.size() == 9) {
            boss->childAlive[3] = 0;
            gunKilled = true;
            killAge = pod->age;
        }
        const int32_t mines = CountKind(stageObjectList, 7);
        const int32_t count = pod->work[1];
        Frame();
        if (pod->work[1] != count) countAges.push_back(pod->age);
        if (CountKind(stageObjectList, 7) > mines) {
            dropAges.push_back(pod->age);
            EXPECT_EQ(stageObjectList.last->y, pod->y);
            EXPECT_EQ(stageObjectList.last->x, pod->x);
        }
    }
    ASSERT_GE(countAges.size(), 20u);
    // The first eight counts: drops at counts 1-6, none at 7 and 8, then count 1 again.
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(countAges[i], (i + 1) * slow);
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(dropAges[i], (i + 1) * slow);
    EXPECT_EQ(dropAges[6], 9 * slow);
    // The gun fell at count 3 of the second round: the slow cadence holds up to count 7, then
    // counts come on the fast one.
    EXPECT_GE(killAge, countAges[10]);
    EXPECT_LT(killAge, countAges[11]);
    for (int32_t i = 11; i <= 14; ++i) EXPECT_EQ(countAges[i] - countAges[i - 1], slow);
    EXPECT_EQ(countAges[15] % fast, 0);
    for (size_t i = 16; i < countAges.size(); ++i) EXPECT_EQ(countAges[i] - countAges[i - 1], fast);
}

// With every part intact the core never fires; a fallen pod opens the mouth on its side, whose
// fan spreads 64 apart on easy and 32 otherwise.
TEST_F(Stage2BossTest, MouthsOpenOnlyWithTheirPodGone)
{
    struct Case {
        int32_t difficulty, podSlot, fan, spread;
    };
    const Case cases[] = {
        {DIFFICULTY_NORMAL, -1, 0, 0},
        {DIFFICULTY_EASY, 1, 9, 64},
        {DIFFICULTY_NORMAL, 2, 9, 32},
        {DIFFICULTY_HARD, 1, 12, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " pod " << c.podSlot);
        ResetWorld();
        difficulty = c.difficulty;
        GameObject* boss = BeginFinal();
        // The other parts stay silent: the top cannon and the pods are taken off.
        for (GameObject* o = bossList.first; o; o = o->next)
            if (o->kind == 2 || o->kind == 7 || o->kind == 8 || o->kind == 9) o->state = OBJ_STATE_REMOVE;
        Frame();
        boss->childAlive[1] = boss->childAlive[2] = boss->childAlive[3] = 1;
        if (c.podSlot > 0) boss->childAlive[c.podSlot] = 0;
        const GameObject* core = FindKind(6);
        int32_t fans = 0, firstFan = -1;
        const int32_t frames = ScaleInterval(250) + 40;
        for (int32_t i = 0; i < frames; ++i) {
            HoldFinal(boss);
            const int32_t before = CountKind(bulletListA, 3);
            Frame();
            if (CountKind(bulletListA, 3) > before && firstFan < 0) {
                firstFan = before;
                fans = CountKind(bulletListA, 3) - before;
            }
        }
        EXPECT_EQ(fans, c.fan);
        if (c.fan == 0) {
            EXPECT_EQ(Count(bulletListA), 0);
            EXPECT_EQ(core->partFrame[0], 0);
            EXPECT_EQ(core->partFrame[1], 0);
            continue;
        }
        const GameObject* b = bulletListA.first;
        for (int32_t i = 0; i < firstFan; ++i) b = b->next;
        const int32_t a = b->next->angle;   // the middle bullet of the first three
        EXPECT_EQ(b->angle, WrapAngle(a - c.spread));
        EXPECT_EQ(b->next->next->angle, WrapAngle(a + c.spread));
        EXPECT_EQ(b->x, core->x + (c.podSlot == 1 ? -141 : 141) * PX);
    }
}

// A mouth starts closing in the frame it shuts, four frames after its fan.
TEST_F(Stage2BossTest, MouthStartsClosingAsItShuts)
{
    BeginFinal();
    Frame();   // the core's first active frame
    GameObject* core = FindKind(6);
    ASSERT_EQ(core->step, 1);
    core->work[0] = 1;
    core->work[4] = 11;
    core->partFrame[0] = 3;
    core->age = 2;   // the next frame is a third one
    Frame();
    EXPECT_EQ(core->work[0], 0);
    EXPECT_EQ(core->partFrame[0], 2);
}

// Once the lower gun is gone the core launches spinning mines: four, then six, at its cadence.
TEST_F(Stage2BossTest, LauncherFourThenSix)
{
    GameObject* boss = BeginFinal();
    for (GameObject* o = bossList.first; o; o = o->next)
        if (o->kind == 9) o->state = OBJ_STATE_REMOVE;
    Frame();
    boss->childAlive[3] = 0;
    std::vector<int32_t> launches;
    for (int32_t i = 0; i < 4 * ScaleInterval(200) && launches.size() < 4; ++i) {
        HoldFinal(boss);
        const int32_t before = CountKind(enemyList, 21);
        Frame();
        const int32_t added = CountKind(enemyList, 21) - before;
        if (added > 0) launches.push_back(added);
    }
    EXPECT_EQ(launches, (std::vector<int32_t>{4, 6, 4, 6}));
    const GameObject* e = enemyList.first;
    const GameObject* core = FindKind(6);
    EXPECT_EQ(e->x, core->x - 44 * PX);
    EXPECT_EQ(e->y, core->y + 65 * PX);
}

// The lower gun's barrels sweep from their rest angles toward the middle and back, firing only
// from the 450th frame of every 1500; the sweep reaches further on hard and insane, with three
// bullets a volley instead of four.
TEST_F(Stage2BossTest, LowerGunSweeps)
{
    struct Case {
        int32_t difficulty, leftLowest, rightHighest, perVolley;
    };
    const Case cases[] = {
        {DIFFICULTY_NORMAL, 254, 258, 4},
        {DIFFICULTY_HARD, 125, 387, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ResetWorld();
        difficulty = c.difficulty;
        GameObject* boss = BeginFinal();
        for (GameObject* o = bossList.first; o; o = o->next)
            if (o->kind == 2 || o->kind == 7 || o->kind == 8) o->state = OBJ_STATE_REMOVE;
        const GameObject* gun = FindKind(9);
        int32_t lowest = 512, highest = 0, firstShotAge = -1;
        for (int32_t i = 0; i < 1000; ++i) {
            HoldFinal(boss);
            const int32_t before = CountKind(bulletListA, 2);
            Frame();
            if (firstShotAge < 0 && CountKind(bulletListA, 2) > before) firstShotAge = gun->age;
            if (gun->partAngle[0] < lowest) lowest = gun->partAngle[0];
            if (gun->partAngle[1] < 512 && gun->partAngle[1] > highest) highest = gun->partAngle[1];
        }
        EXPECT_GE(firstShotAge, 450);
        EXPECT_EQ(lowest, c.leftLowest);
        EXPECT_EQ(highest, c.rightHighest);
        EXPECT_GT(CountKind(bulletListA, 2), 0);
        EXPECT_EQ(CountKind(bulletListA, 2) % (2 * c.perVolley), 0);
    }
}

// The top cannon cannot be shot, aims over the lower half only and fires five of every nine
// intervals.
TEST_F(Stage2BossTest, TopCannonFivePerNine)
{
    GameObject* boss = BeginFinal();
    for (GameObject* o = bossList.first; o; o = o->next)
        if (o->kind != 1 && o->kind != 2 && o->kind != 6) o->state = OBJ_STATE_REMOVE;
    Frame();
    Player()->x = -100 * PX;
    Player()->y = -230 * PX;   // up and left of the cannon: its aim is held at the edge of the lower half
    const GameObject* cannon = FindKind(2);
    for (int32_t i = 0; i < 9 * ScaleInterval(190); ++i) {
        HoldFinal(boss);
        Frame();
    }
    EXPECT_EQ(CountKind(bulletListA, 26), 5);
    EXPECT_EQ(cannon->angle, 480);
    EXPECT_EQ(cannon->hitClass, HIT_CLASS_INTANGIBLE);
}

// Shooting the core down ends the fight: every part goes with the controller and the stage is
// cleared.
TEST_F(Stage2BossTest, CoreDownClearsTheStage)
{
    GameObject* boss = BeginFinal();
    boss->y = -100 * PX;
    Frame();
    GameObject* core = FindKind(6);
    core->hitPoints = 0;
    DestroyWithScore(&playerList, &itemList, core, &sparkList);
    int32_t frames = 0;
    while (frames < 400 && Count(bossList) > 0) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(Count(bossList), 0);
    EXPECT_EQ(battlePhase, BATTLE_PHASE_CLEARED);
    EXPECT_EQ(bossesAlive, 0);
}

}  // namespace
