/*
 * Drives each shot type through UpdateShots on the fixture's shot pool and checks state, position,
 * velocity, hit boxes, damage and sounds run by run. FireShot puts a shot in a pool slot with a
 * type, position, heading and arm; in these tests slot 20 serves arm 1 and slot 40 arm 2.
 * mountWeapon, the arm positions and fire angles, fireLevel and the player object steer how the
 * shots behave. Most tests step the shot manager alone with Update, while the held-fire tests use
 * HoldFrom and PlayFrame on whole frames. Table tests call SetUp by hand between rows.
 */
#include <vector>

#include "core/player/shot_types.h"
#include "tests/core/weapons_test_support.h"

namespace {

using namespace weapons_test;

class ShotTypes : public WeaponsFixture {
protected:
    // Counts in these tests are runs of the shot manager; a shot's first run already moves it.
    static void Update(int32_t runs = 1)
    {
        for (int32_t i = 0; i < runs; ++i) UpdateShots(&shotManager);
    }
};

// ---- straight shots and missiles ------------------------------------------------------------

TEST_F(ShotTypes, StraightShotsTakeTheirDamageSpeedAndRadiusAndMoveOnTheirFirstRun)
{
    // Each type's speed and radius show after one run: at heading 0 the shot has moved a full
    // cosTable[0] × speed from x 1000.
    struct { int32_t type, damage, speed, radius; } table[] = {
        {0, 60, 96, 4}, {1, 50, 112, 4}, {10, 90, 104, 4}, {18, 90, 150, 8},
    };
    for (auto row : table) {
        // ResetShotPool empties the slots between rows without resetting the rest of the fixture.
        ResetShotPool();
        FireShot(3, row.type, 1000, 2000, 0, 0);
        Update();
        EXPECT_EQ(shotPool.shotState[3], SHOT_STATE_FLYING) << row.type;
        EXPECT_EQ(shotPool.shotDamage[3], row.damage) << row.type;
        EXPECT_EQ(shotPool.shotVX[3], cosTable[0] * row.speed) << row.type;
        EXPECT_EQ(shotPool.shotX[3], 1000 + cosTable[0] * row.speed) << row.type;
        EXPECT_EQ(shotPool.shotBoxHalfW[3][0], row.radius) << row.type;
        EXPECT_EQ(shotPool.shotBoxHalfH[3][0], row.radius) << row.type;
    }
}

struct HomingCase {
    const char* what;
    struct Target { ObjectList* list; int32_t xPx, yPx, hitClass, step; } targets[3];
    int32_t angleAfter;   // 804 turned right toward its target, 732 left, 768 straight on
};

TEST_F(ShotTypes, MissileTurnsTowardTheNearestTargetOnEvenAges)
{
    // Type 4 turns by 36 in one step. The class 98 target and the stepless boss are passed over
    // for a farther class 101 enemy, and in the stage object list only class 99 counts. In the
    // tie, the boss 100 px left wins over the enemy 100 px right.
    const HomingCase table[] = {
        {"enemy right, farther boss left", {{&enemyList, 150, 0, 100, 1}, {&bossList, -200, 0, 100, 1}, {}}, 804},
        {"intangible and stepless are no targets",
         {{&enemyList, -20, 0, 98, 1}, {&bossList, -20, 0, 100, 0}, {&enemyList, 150, 0, 101, 1}}, 804},
        {"stage objects of class 99 only",
         {{&stageObjectList, -20, 0, 100, 1}, {&stageObjectList, 150, 0, 99, 1}, {}}, 804},
        {"a tie keeps the first found", {{&bossList, -100, 0, 100, 1}, {&enemyList, 100, 0, 100, 1}, {}}, 732},
        {"no target flies straight", {{}, {}, {}}, 768},
    };
    for (const HomingCase& c : table) {
        // SetUp is called by hand so each row starts from the fixture's starting state.
        SetUp();
        for (const HomingCase::Target& t : c.targets)
            if (t.list) AddTarget(t.list, t.xPx, t.yPx, t.hitClass, 100)->step = t.step;
        // The left arm must hold weapon 5 for this type 4 missile to keep flying; the fizzle test
        // below shows that a change ends it.
        mountWeapon[1] = 5;
        FireShot(20, 4, 0, 0, 768, 1);
        Update();
        EXPECT_EQ(shotPool.shotAngle[20], 768) << c.what;   // age 1: no steering yet
        Update();
        EXPECT_EQ(shotPool.shotAngle[20], c.angleAfter) << c.what;
        // The speed of 75 is kept through the turn: the velocity is rebuilt from the new heading.
        EXPECT_EQ(shotPool.shotVX[20], cosTable[c.angleAfter] * 75) << c.what;
        EXPECT_EQ(shotPool.shotState[20], SHOT_STATE_FLYING) << c.what;
    }
    // The arm's missile of weapon 12 turns at most 24 a step and flies at 60.
    SetUp();
    // Two runs with a target 150 px to the right give one steering step, capped at 24 for this
    // missile against the 36 above.
    AddTarget(&enemyList, 150, 0, 100, 100);
    mountWeapon[1] = 12;
    FireShot(20, 12, 0, 0, 768, 1);
    Update(2);
    EXPECT_EQ(shotPool.shotAngle[20], 768 + 24);
    EXPECT_EQ(shotPool.shotVX[20], cosTable[768 + 24] * 60);
}

TEST_F(ShotTypes, MissilesAndBladesFizzleWhenTheirArmChangesWeapon)
{
    // Each shot type is paired with the weapon whose mount keeps it alive; slot 40 and arm 2 tie
    // it to mountWeapon[2].
    struct { int32_t type; int16_t weapon; } table[] = {{4, 5}, {12, 12}, {11, 10}, {17, 16}};
    for (auto row : table) {
        SetUp();
        mountWeapon[2] = row.weapon;
        FireShot(40, row.type, 0, 0, 768, 2);
        Update(3);
        EXPECT_NE(shotPool.shotState[40], SHOT_STATE_HIT) << row.type;
        // Switching the mount to weapon 1 turns the shot into a hit at frame 5 on the next run,
        // and 15 more runs finish that animation.
        mountWeapon[2] = 1;
        Update();
        EXPECT_EQ(shotPool.shotState[40], SHOT_STATE_HIT) << row.type;
        EXPECT_EQ(shotPool.shotAnimFrame[40], 5) << row.type;
        Update(15);
        EXPECT_EQ(shotPool.shotState[40], SHOT_STATE_FREE) << row.type << ": the hit animation ends it, no bounce";
    }
}

// ---- the blade ------------------------------------------------------------------------------

TEST_F(ShotTypes, BladeBouncesOffTheSideItStrikesAndSkipsTestsWhileCoolingDown)
{
    mountWeapon[1] = 10;
    // The boss sits 40 px above the blade's start at (0, 0), so the upward blade strikes its
    // underside within a few runs.
    GameObject* target = AddTarget(&bossList, 0, -40, HIT_CLASS_NORMAL, 1000);
    FireShot(20, 11, 0, 0, 768, 1);   // straight up into the target's underside
    Update();
    // State NEW marks the run on which the blade bounced; the loop gives up after 10 runs.
    for (int32_t runs = 1; shotPool.shotState[20] != SHOT_STATE_NEW && runs < 10; ++runs) Update();
    ASSERT_EQ(shotPool.shotState[20], SHOT_STATE_NEW) << "never bounced";
    // One strike costs the target 90 of its 1000 hit points.
    EXPECT_EQ(target->hitPoints, 910);
    EXPECT_EQ(shotPool.shotAngle[20], 128);   // side 1, from below: any heading but 640 turns to 128
    EXPECT_EQ(shotPool.shotAnimFrame[20], 1);
    target->step = 0;   // out of the way, so only the damage sequence shows

    // After the bounce, damage reads -1 and then 0 over two cooling runs in which nothing is
    // struck, then returns to 90. Meanwhile the blade flies at 104 along its new heading.
    std::vector<int32_t> damage;
    for (int32_t i = 0; i < 4; ++i) Update(), damage.push_back(shotPool.shotDamage[20]);
    EXPECT_EQ(damage, (std::vector<int32_t>{-1, 0, 90, 90}));
    EXPECT_EQ(shotPool.shotVX[20], cosTable[128] * 104);
    EXPECT_EQ(shotPool.shotState[20], SHOT_STATE_FLYING);
}

// ---- shells and blasts ----------------------------------------------------------------------

struct ShellCase {
    // riseSpeed scales the blast's upward velocity, and largestRadius is its half-width on the
    // last run it stays in area state. blastRuns counts the runs after the burst run up to and
    // including that last one.
    int32_t type, blastType, riseSpeed, largestRadius, blastRuns;
};

TEST_F(ShotTypes, ShellFiredUpBurstsOnItsNineteenthRunAndItsBlastRisesAndGrows)
{
    const ShellCase table[] = {
        {6, 7, 8, 166, 32},   // it ends one run before reaching its limit of size 38 (171 px)
        {13, 14, 24, 85, 16},
    };
    for (const ShellCase& c : table) {
        SetUp();
        FireShot(0, c.type, 0, 0, 768, 1);
        // Eighteen runs leave a flying shell with no burst sound. The nineteenth turns the same
        // slot into the blast type, in area state, rising by sinTable[768] × riseSpeed per run.
        Update(18);
        EXPECT_EQ(shotPool.shotType[0], c.type);
        EXPECT_EQ(shotPool.shotState[0], SHOT_STATE_FLYING);
        EXPECT_EQ(soundCooldown[SOUND_SHELL_BURST], 0);
        Update();
        EXPECT_EQ(shotPool.shotType[0], c.blastType);
        EXPECT_EQ(shotPool.shotState[0], SHOT_STATE_AREA);
        EXPECT_GT(soundCooldown[SOUND_SHELL_BURST], 0);
        EXPECT_EQ(shotPool.shotVY[0], sinTable[768] * c.riseSpeed);
        int32_t y = shotPool.shotY[0];
        Update();
        EXPECT_EQ(shotPool.shotY[0], y + sinTable[768] * c.riseSpeed);
        // Both blasts start at half-width 27 and damage 70 on their first growing run.
        EXPECT_EQ(shotPool.shotBoxHalfW[0][0], 27);
        EXPECT_EQ(shotPool.shotDamage[0], 70);
        Update(c.blastRuns - 1);
        EXPECT_EQ(shotPool.shotState[0], SHOT_STATE_AREA) << c.type;
        EXPECT_EQ(shotPool.shotBoxHalfW[0][0], c.largestRadius) << c.type;
        // animFrame reads 3 on the last area run, and the slot is freed on the next run.
        EXPECT_EQ(shotPool.shotAnimFrame[0], 3) << c.type;
        Update();
        EXPECT_EQ(shotPool.shotState[0], SHOT_STATE_FREE) << c.type;
    }
}

TEST_F(ShotTypes, ItemBlastGrowsToFullSizeFlashesOnceAndEnds)
{
    FireShot(100, 20, 0, 0, 256, 0);
    std::vector<int32_t> flashRuns;
    for (int32_t run = 1; run <= 33; ++run) {
        // whiteFlash is cleared before every run, so a 196 can only have been set by that run.
        // Only run 32 flashes, the run on which the blast reaches half-width 450.
        whiteFlash = 0;
        Update();
        if (whiteFlash == 196) flashRuns.push_back(run);
        if (run == 1) {
            EXPECT_EQ(shotPool.shotBoxHalfW[100][0], 36);
            EXPECT_EQ(shotPool.shotDamage[100], 100);
        }
        if (run == 32) {
            EXPECT_EQ(shotPool.shotBoxHalfW[100][0], 450);
        }
    }
    EXPECT_EQ(flashRuns, (std::vector<int32_t>{32}));
    EXPECT_EQ(shotPool.shotState[100], SHOT_STATE_FREE);
}

// ---- the burst shot -------------------------------------------------------------------------

TEST_F(ShotTypes, BurstShotTravelsWithTheShip)
{
    GameObject* p = Player();
    // The burst shot starts 5 px right of the ship; the expected values put the ship at (0, 120
    // px).
    FireShot(0, 8, p->x + 5 * PX, p->y, 768, 0);
    Update();
    EXPECT_EQ(shotPool.shotX[0], 5 * PX);
    EXPECT_EQ(shotPool.shotY[0], 120 * PX + sinTable[768] * 128);
    // The ship moves 30 px right and 7 px up between runs. The shot's x becomes 35 px and its y
    // 113 px plus two runs of travel at sinTable[768] × 128, so it keeps its offset from the ship
    // while it flies on.
    p->x += 30 * PX;
    p->y -= 7 * PX;
    Update();
    EXPECT_EQ(shotPool.shotX[0], 35 * PX);
    EXPECT_EQ(shotPool.shotY[0], 113 * PX + 2 * sinTable[768] * 128);
    EXPECT_EQ(shotPool.shotPierce[0], 1);
}

// ---- shots held at the arm ------------------------------------------------------------------

TEST_F(ShotTypes, ReleasingFireEndsTheHeldWeaponsInTheEighthFrameWhileThrownOnesFlyOn)
{
    // kind is the arm's weapon. Rows marked true are held at the arm and end when fire is let go;
    // rows marked false are thrown and fly on.
    struct { int16_t kind; bool endsWithFire; } table[] = {
        {6, true}, {11, true}, {14, true}, {15, true}, {5, false}, {10, false}, {16, false},
    };
    for (auto row : table) {
        SetUp();
        ArmWeapons(0, row.kind, 0);
        // Fire is held through frames 150 to 159, so slot 20 is in use by frame 159. Frames 160 to
        // 167 follow the release, and held shots are freed on frame 167, the eighth of them.
        HoldFrom(150, 159, INPUT_FIRE);
        while (stageFrame < 159) PlayFrame();
        ASSERT_NE(shotPool.shotState[20], SHOT_STATE_FREE) << row.kind;
        for (int32_t frame = 160; frame <= 167; ++frame) {
            PlayFrame();
            bool gone = shotPool.shotState[20] == SHOT_STATE_FREE;
            EXPECT_EQ(gone, row.endsWithFire && frame == 167) << "kind " << row.kind << " frame " << frame;
        }
    }
}

TEST_F(ShotTypes, LaserAndLanceStandAtTheArmAlongItsFireAngle)
{
    // With left weapon 6 and right weapon 11 at fireLevel 9, the laser (type 9, slot 20) and lance
    // (type 19, slot 40) fire from arms 50 px either side at y 100 px.
    mountWeapon[1] = 6;
    mountWeapon[2] = 11;
    fireLevel = 9;
    leftArmX = -50 * PX, leftArmY = 100 * PX, leftArmFireAngle = 640;
    rightArmX = 50 * PX, rightArmY = 100 * PX, rightArmFireAngle = 896;
    FireShot(20, 9, 0, 0, 640, 1);
    FireShot(40, 19, 0, 0, 896, 2);
    Update();
    // The fire angle changes between runs. The laser follows it, standing 75 px along heading 700
    // from the arm, while the lance stays at the arm's x with heading 896.
    leftArmFireAngle = 700;
    Update();
    EXPECT_EQ(shotPool.shotX[20], OffsetXAlongHeading(-50 * PX, 0, 75, 700));
    EXPECT_EQ(shotPool.shotY[20], OffsetYAlongHeading(100 * PX, 0, 75, 700));
    EXPECT_EQ(shotPool.shotAngle[20], 700);
    EXPECT_EQ(shotPool.shotBoxY[20][0], -48);
    EXPECT_EQ(shotPool.shotBoxHalfW[20][3], 9);
    EXPECT_EQ(shotPool.shotX[40], 50 * PX);
    EXPECT_EQ(shotPool.shotAngle[40], 896);
    EXPECT_EQ(shotPool.shotBoxY[40][3], 69);
    EXPECT_EQ(shotPool.shotBoxHalfH[40][0], 20);
    EXPECT_GT(soundCooldown[SOUND_BLADE], 0);
    EXPECT_GT(soundCooldown[SOUND_DRILL], 0);
}

TEST_F(ShotTypes, OrbitingBladesSpiralOutOppositeWaysOnEachArm)
{
    // Both arms carry weapon 14 at the same point, so the two type 15 blades start together at
    // heading 512.
    mountWeapon[1] = mountWeapon[2] = 14;
    fireLevel = 9;
    leftArmX = leftArmY = rightArmX = rightArmY = 0;
    FireShot(20, 15, 0, 0, 512, 1);
    FireShot(40, 15, 0, 0, 512, 2);
    Update(200);
    // 200 turns of 32 is 6400 = 256 past six whole turns; the reach stops at 160 px.
    EXPECT_EQ(shotPool.shotWorkB[20], WrapAngle(512 - 256));
    EXPECT_EQ(shotPool.shotWorkB[40], WrapAngle(512 + 256));
    EXPECT_EQ(shotPool.shotWorkC[20], 160);
    // Orbit angles 512 − 256 = 256 on the left and 512 + 256 = 768 on the right place the blades
    // 160 px along opposite headings, each blade facing its orbit angle.
    EXPECT_EQ(shotPool.shotX[20], OffsetXAlongHeading(0, 0, 160, 256));
    EXPECT_EQ(shotPool.shotY[40], OffsetYAlongHeading(0, 0, 160, 768));
    EXPECT_EQ(shotPool.shotAngle[20], 256);
}

TEST_F(ShotTypes, SawAngleStaysWithinOneTurnOverALongSweepAndPushesItsArmOut)
{
    // ArmWeapons gives both arms weapon 15, and 400 frames of held fire keep the saws sweeping.
    ArmWeapons(1, 15, 15);
    HoldFrom(150, 150 + 400, INPUT_FIRE);
    for (int32_t frame = 0; frame < 400; ++frame) {
        PlayFrame();
        // Checked on every frame, because 400 × 32 = 12800 units, over twelve turns, would leave
        // 0..1023 without wrapping.
        for (int32_t slot : {20, 40}) {
            ASSERT_GE(shotPool.shotAngle[slot], 0) << "frame " << frame;
            ASSERT_LT(shotPool.shotAngle[slot], 1024) << "frame " << frame;
        }
    }
    EXPECT_EQ(shotPool.shotType[20], 16);
    EXPECT_EQ(shotPool.shotBoxHalfW[20][0], 75);
    EXPECT_EQ(Player()->partOffsetX[1], 60);
    EXPECT_EQ(Player()->partOffsetX[2], 60);
    // Each run turns the left saw by +32 and the right by -32, from the arms' fire angle 640 and 896.
    EXPECT_EQ(shotPool.shotAngle[20], WrapAngle(640 + 400 * 32));
    // 12800 is twelve and a half turns of 1024, so each saw ends half a turn from where it
    // started: 640 becomes 128 and 896 becomes 384.
    EXPECT_EQ(shotPool.shotAngle[40], WrapAngle(896 - 400 * 32));
}

// ---- the boomerang --------------------------------------------------------------------------

TEST_F(ShotTypes, BoomerangFliesOutStopsOnItsFortySeventhRunAndIsCaughtByItsArm)
{
    // The boomerang, type 17 on weapon 16, is launched from the left arm at (−40, 60) px with
    // heading 768.
    mountWeapon[1] = 16;
    leftArmX = -40 * PX, leftArmY = 60 * PX;
    FireShot(20, 17, leftArmX, leftArmY, 768, 1);
    std::vector<int32_t> speed;
    int32_t caughtAt = 0, lastDx = 0, lastDy = 0;
    for (int32_t run = 1; run <= 200 && caughtAt == 0; ++run) {
        // Distances are taken before each run, so after the catch they hold the last distance at
        // which the boomerang was still flying.
        lastDx = (shotPool.shotX[20] - leftArmX) / 1024;
        lastDy = (shotPool.shotY[20] - leftArmY) / 1024;
        Update();
        if (shotPool.shotState[20] == SHOT_STATE_FREE) caughtAt = run;
        else speed.push_back(shotPool.shotWorkC[20]);
    }
    ASSERT_GE(speed.size(), 50u);
    // Speed holds at 90 for two runs, then falls by 2 a run to 0 on the 47th run, where it turns.
    // It then climbs by 2 a run back to 90 on the way home.
    EXPECT_EQ((std::vector<int32_t>(speed.begin(), speed.begin() + 3)), (std::vector<int32_t>{90, 90, 88}));
    EXPECT_EQ(speed[45], 2);
    EXPECT_EQ(speed[46], 0);   // the 47th run
    EXPECT_EQ(speed[47], 2);
    EXPECT_EQ(shotPool.shotNoCull[20], 1);
    // The slot is freed only after run 48, and only within 20 px of the arm (400 when squared).
    ASSERT_GT(caughtAt, 48);
    EXPECT_LT(lastDx * lastDx + lastDy * lastDy, 400);
    EXPECT_EQ(speed.back(), 90);   // back at full speed on the way home
}

// Homeward, a boomerang is caught once it is nearer than 20 whole px to its arm.
TEST_F(ShotTypes, BoomerangIsCaughtWithinTwentyPixels)
{
    // At 19 px the boomerang is caught and freed, but at 20 px it still flies in area state, so
    // the bound is strictly below 20 after truncation to whole pixels.
    for (int32_t distance : {19, 20}) {
        SetUp();
        mountWeapon[1] = 16;
        leftArmX = -40 * PX, leftArmY = 60 * PX;
        FireShot(20, 17, leftArmX, leftArmY, 768, 1);
        // One run comes first, so the shot is in flight before its state and position are
        // overwritten.
        Update();
        shotPool.shotWorkB[20] = 100;   // on its way home
        shotPool.shotX[20] = leftArmX;
        shotPool.shotY[20] = leftArmY - distance * PX - (PX - 1);   // truncates to the whole distance
        Update();
        EXPECT_EQ(shotPool.shotState[20], distance < 20 ? SHOT_STATE_FREE : SHOT_STATE_AREA) << distance;
    }
}

}  // namespace
