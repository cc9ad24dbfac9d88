// Stage-6 enemies run through their real handlers on hand-made records.
#include <cstdlib>

#include "core/player/shot_pool.h"
#include "core/player/shots.h"
#include "tests/enemies/stage_enemy_test_support.h"
#include "tests/enemies/stage_pilot.h"

// Frames sends every record through UpdateStage6Enemy when stage is anything but 5, so the fixture
// sets stage after the base SetUp; the saved globals put the stage back at TearDown.
class Stage6EnemyTest : public StageEnemyTest {
protected:
    void SetUp() override
    {
        StageEnemyTest::SetUp();
        stage = 6;
    }

    // Runs until the list holds a bullet, at most `limit` frames; the frames it took.
    static int32_t FramesUntilFire(const ObjectList& list, int32_t limit)
    {
        // Returns limit itself when no bullet came, so a caller asserts the result is below limit
        // to tell a real shot from a timeout; a first bullet on the 37th frame returns 37.
        int32_t frames = 0;
        while (list.first == nullptr && frames < limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
};

// Each kind is spawned afresh with weapon 17 mounted and holds its first hitClass for two frames;
// one frame after form 18 or 19 is mounted it drops, and putting weapon 3 back does not raise it
// again.
TEST_F(Stage6EnemyTest, ShieldsHoldUntilTheShipTakesItsLastFormsAndNeverComeBack)
{
    struct Case {
        int32_t kind, atSpawn, unshielded;
    };
    // Each row gives the kind, its hitClass while weapon 17 is mounted, and its hitClass after the
    // form: most go from 101 to 100, kinds 19 and 23 stay at 98, and kind 25 stays at 100.
    const Case cases[] = {
        {15, 101, 100}, {16, 101, 100}, {17, 101, 100}, {18, 101, 100}, {20, 101, 100}, {21, 101, 100},
        {22, 101, 100}, {24, 101, 100}, {19, 98, 98},   {23, 98, 98},   {25, 100, 100},
    };
    // Both forms count as the last ones, so every kind is checked under each.
    for (int32_t form : {18, 19}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " form " << form);
            ClearPlayLists();
            mountWeapon[0] = 17;
            GameObject* enemy = Spawn(c.kind, 0, -100, 256);
            Frames(1);
            EXPECT_EQ(enemy->hitClass, c.atSpawn);
            Frames(1);
            EXPECT_EQ(enemy->hitClass, c.atSpawn);
            mountWeapon[0] = static_cast<int16_t>(form);
            Frames(1);
            EXPECT_EQ(enemy->hitClass, c.unshielded);
            mountWeapon[0] = 3;
            Frames(1);
            EXPECT_EQ(enemy->hitClass, c.unshielded);
        }
    }
    // The turrets of the carriers stay intangible.
    for (int32_t turretKind : {19, 23})
        for (const GameObject* turret : OfKind(enemyList, turretKind)) EXPECT_EQ(turret->hitClass, 98);
}

// Sub-kind 0 sends a kind-21 dart every 10 ages, 11 in all; sub-kind 1 sends one every 20 ages, 6
// in all, at ages 20, 40 and so on up to 120; then the spawner marks itself for removal.
TEST_F(Stage6EnemyTest, SpawnerSendsItsDartsAtTheStatedAgesWithOneDrawEach)
{
    struct Case {
        int32_t subKind, every, count;
    };
    for (const Case& c : {Case{0, 10, 11}, Case{1, 20, 6}}) {
        SCOPED_TRACE(testing::Message() << "sub-kind " << c.subKind);
        ClearPlayLists();
        GameObject* spawner = Spawn(26, 0, -300, c.subKind);
        Frames(1);
        // Reseeding after the first frame makes the draws from kSeed line up with the dart
        // launches, and the check below replays them from the same seed.
        GameSrand(kSeed);
        std::vector<int32_t> spawnAges;
        std::vector<GameObject> spawned;
        int32_t seen = 0;
        // The 400-frame bound only guards the loop; it stops as soon as the spawner is marked for
        // removal.
        for (int32_t frame = 0; frame < 400 && spawner->state != OBJ_STATE_REMOVE; ++frame) {
            Frames(1);
            // A new dart is seen when the kind-21 count grows; the record is copied by value so
            // its position is kept as it was on its launch frame.
            const int32_t now = static_cast<int32_t>(OfKind(enemyList, 21).size());
            if (now > seen) {
                spawnAges.push_back(spawner->age);
                spawned.push_back(*OfKind(enemyList, 21).back());
            }
            seen = now;
        }
        ASSERT_EQ(static_cast<int32_t>(spawnAges.size()), c.count);
        // The i-th dart leaves at age every*(i+1), so for sub-kind 0 the ages are 10, 20, up to
        // 110.
        for (int32_t i = 0; i < c.count; ++i) EXPECT_EQ(spawnAges[i], c.every * (i + 1));
        EXPECT_EQ(spawner->state, OBJ_STATE_REMOVE);

        // Each dart stands where its draw put it and flies at the ship.
        GameSrand(kSeed);
        for (const GameObject& dart : spawned) {
            const int32_t r = GameRand();
            // One draw per dart sets x to r % 701 - 350 px; for a draw of 1000 that is 299 - 350 =
            // -51 px, or -52224 units.
            EXPECT_EQ(dart.x, (r % 701 - 350) * kPx);
            EXPECT_EQ(dart.y, -300 * kPx);
            EXPECT_EQ(dart.angle2, ComputeAimAngle(dart.x, dart.y, player->x, player->y));
        }
    }
}

// With largeEnemyCount at 3, a sub-kind-2 spawner leaves within two frames and lets no kind-18
// rammer out. At 2 it waits 15 frames, lets one rammer out at its own position on the 16th frame,
// and then removes itself.
TEST_F(Stage6EnemyTest, SpawnerLetsARammerOutOnlyWhileFewerThanThreeLargeEnemiesAreAbout)
{
    largeEnemyCount = 3;
    GameObject* crowded = Spawn(26, 50, -200, 2);
    Frames(2);
    EXPECT_EQ(crowded->state, OBJ_STATE_REMOVE);
    EXPECT_TRUE(OfKind(enemyList, 18).empty());

    ClearPlayLists();
    largeEnemyCount = 2;
    GameObject* spawner = Spawn(26, 50, -200, 2);
    Frames(15);
    EXPECT_TRUE(OfKind(enemyList, 18).empty());
    Frames(1);
    ASSERT_EQ(OfKind(enemyList, 18).size(), 1u);
    const GameObject* rammer = OfKind(enemyList, 18)[0];
    EXPECT_EQ(rammer->x, 50 * kPx);
    EXPECT_EQ(rammer->y, -200 * kPx);
    EXPECT_EQ(spawner->state, OBJ_STATE_REMOVE);

    // An unknown sub-kind waits for the cull.
    GameObject* idle = Spawn(26, 0, 0, 7);
    // Sub-kind 7 is still active after 100 frames.
    Frames(100);
    EXPECT_EQ(idle->state, OBJ_STATE_ACTIVE);
}

// Kind 16 with heading 0 has a negative vx after two frames, and with heading 1 a positive one.
TEST_F(Stage6EnemyTest, WeaveSwingsLeftFirstForAnEvenHeadingAndRightForAnOdd)
{
    GameObject* even = Spawn(16, -100, -300, 0);
    GameObject* odd = Spawn(16, 100, -300, 1);
    Frames(2);
    EXPECT_LT(even->vx, 0);
    EXPECT_GT(odd->vx, 0);
}

// Kind 17 fires one burst of kind-28 bullets, 6 on normal and 10 on insane, when animFrame reaches
// 3; 300 more frames add none, and animFrame moves on to 4.
TEST_F(Stage6EnemyTest, StarBurstsOnceWhenItsAnimationReachesTheThirdFrame)
{
    struct Case {
        int32_t difficulty, bullets;
    };
    for (const Case& c : {Case{DIFFICULTY_NORMAL, 6}, Case{DIFFICULTY_INSANE, 10}}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
        ClearPlayLists();
        difficulty = c.difficulty;
        GameObject* star = Spawn(17, -50, -200, 256);
        const int32_t frames = FramesUntilFire(bulletListA, 500);
        ASSERT_LT(frames, 500);
        EXPECT_EQ(star->animFrame, 3);
        EXPECT_EQ(CountNodes(bulletListA), c.bullets);
        EXPECT_EQ(bulletListA.first->kind, 28);
        EXPECT_EQ(star->work[5], 2);   // left of centre: it turns one way as it backs off
        Frames(300);
        EXPECT_EQ(CountNodes(bulletListA), c.bullets);
        EXPECT_EQ(star->animFrame, 4);
    }
}

// The first bullet sets work[0] to 1. Each spread adds three bullets, and the count is read before
// each four-frame wait: 3, 6, 9, 12, then 15. After that no more come, and work[0] reaches 2.
TEST_F(Stage6EnemyTest, GunshipFiresFiveSpreadsFourFramesApartWhileBackingOff)
{
    GameObject* gunship = Spawn(15, 0, -200, 256);
    const int32_t frames = FramesUntilFire(bulletListA, 500);
    ASSERT_LT(frames, 500);
    EXPECT_EQ(gunship->work[0], 1);
    EXPECT_EQ(gunship->work[3], gunship->work[5]);
    for (int32_t spread = 1; spread <= 5; ++spread) {
        EXPECT_EQ(CountNodes(bulletListA), 3 * spread);
        Frames(4);
    }
    Frames(200);
    EXPECT_EQ(CountNodes(bulletListA), 15);
    EXPECT_EQ(gunship->work[0], 2);
}

// Kind 20 puts out its kind-19 turret on the first frame. Once the first kind-30 shot appears, 40
// more frames bring the volley to 3 shots on normal or 6 on hard. By then the turret's work[0] is
// back to 0, the carrier's work[0] is 1, and the turret's x offset equals its offsetX.
TEST_F(Stage6EnemyTest, CarrierTurretFiresVolleysOfThreeOrSixWhileTheCarrierHovers)
{
    struct Case {
        int32_t difficulty, shots;
    };
    for (const Case& c : {Case{DIFFICULTY_NORMAL, 3}, Case{DIFFICULTY_HARD, 6}}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
        ClearPlayLists();
        difficulty = c.difficulty;
        GameObject* carrier = Spawn(20, 0, -200, 256);
        Frames(1);
        GameObject* turret = OfKind(enemyList, 19)[0];
        EXPECT_EQ(turret->y - carrier->y, 20 * kPx);   // 21 px ahead, taken in whole pixels
        int32_t frames = 0;
        while (OfKind(bulletListA, 30).empty() && frames < 1000) {
            Frames(1);
            ++frames;
        }
        ASSERT_LT(frames, 1000);
        Frames(40);
        EXPECT_EQ(static_cast<int32_t>(OfKind(bulletListA, 30).size()), c.shots);
        EXPECT_EQ(turret->work[0], 0);
        EXPECT_EQ(carrier->work[0], 1);
        EXPECT_EQ(turret->x - carrier->x, turret->offsetX);
    }
}

// Kind 24 puts out six kind-23 turrets and sets scriptGate[4] to 8; at x 100 its spin step work[1]
// is -3. Once work[5] turns nonzero, 90 frames fill bulletListB with 18 kind-34 heads and 60
// kind-33 pieces owned by the carrier, and bulletListA gets some kind-26 bullets.
TEST_F(Stage6EnemyTest, RingCarrierSpinsItsTurretsAndSweepsABeamOfEighteenHeadsAndSixtyPieces)
{
    GameObject* carrier = Spawn(24, 100, -200, 256);
    Frames(1);
    const std::vector<GameObject*> turrets = OfKind(enemyList, 23);
    ASSERT_EQ(turrets.size(), 6u);
    EXPECT_EQ(carrier->work[1], -3);   // right of centre: it spins the other way
    EXPECT_EQ(scriptGate[4], 8);
    Frames(2);
    for (const GameObject* turret : turrets) {
        // The distance is taken on whole pixels, and the check allows one pixel either way around
        // 50.
        const int32_t distance =
            ComputeDistance(carrier->x / kPx, carrier->y / kPx, turret->x / kPx, turret->y / kPx);
        EXPECT_NEAR(distance, 50, 1);
    }
    EXPECT_EQ(turrets[1]->angle, carrier->angle);
    EXPECT_EQ(CountNodes(bulletListA), 0);   // the turrets wait for the hover

    int32_t frames = 0;
    while (carrier->work[5] == 0 && frames < 1000) {
        Frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 1000);
    Frames(90);
    EXPECT_EQ(OfKind(bulletListB, 34).size(), 18u);
    EXPECT_EQ(OfKind(bulletListB, 33).size(), 60u);
    EXPECT_EQ(bulletListB.first->parent.ptr, carrier);
    EXPECT_FALSE(OfKind(bulletListA, 26).empty());
}

TEST_F(Stage6EnemyTest, StraightDartLeavesAPartingShotBeforeItsBurst)
{
    GameObject* dart = Spawn(21, 0, -100, 300);
    Frames(3);
    // Setting the state and step by hand starts the dying sequence at its first step without a
    // hit. The parting shot comes on the second dying frame at the heading, 300, together with 9
    // particles; the record is removed on the third.
    dart->state = OBJ_STATE_DYING;
    dart->step = 0;
    Frames(1);
    EXPECT_EQ(CountNodes(bulletListA), 0);
    Frames(1);
    ASSERT_EQ(CountNodes(bulletListA), 1);
    EXPECT_EQ(bulletListA.first->kind, 25);
    EXPECT_EQ(bulletListA.first->angle, 300);
    EXPECT_EQ(CountNodes(particleList), 9);
    EXPECT_EQ(particleList.first->slot, 10004);
    Frames(1);
    EXPECT_EQ(dart->state, OBJ_STATE_REMOVE);
}

TEST_F(Stage6EnemyTest, SideGunshipHoldsTheGateOfItsSideAndSettlesAboveTheShip)
{
    // Kind 22 at x 150 sets scriptGate[3] to 8 on its first frame. After 400 frames work[0] is 1,
    // and after 520 more it is 3 with angle2 matching angle.
    GameObject* gunship = Spawn(22, 150, -300, 256);
    Frames(1);
    EXPECT_EQ(scriptGate[3], 8);
    Frames(400);
    EXPECT_EQ(gunship->work[0], 1);
    EXPECT_NEAR(gunship->y / kPx, -160, 32);   // it circles about its post, never quite still
    EXPECT_FALSE(OfKind(bulletListA, 28).empty());
    Frames(520);
    EXPECT_EQ(gunship->work[0], 3);
    EXPECT_EQ(gunship->angle2, gunship->angle);
    // From work[0] 3 on, the next 20 frames add no bullets.
    const int32_t fired = CountNodes(bulletListA);
    Frames(20);
    EXPECT_EQ(CountNodes(bulletListA), fired);
}

TEST_F(Stage6EnemyTest, ShotsGlanceOffAShieldedEnemyUntilTheLastForms)
{
    // Slot 0 is set flying at the gunship's position with damage 10 and a 4-unit box, then moved
    // by the real UpdateShots. The gunship reads 90 hit points after the first shot and 80 after
    // the second, which comes once form 18 is mounted; the pool and the score are written back at
    // the end.
    ShotPool* savedShots = new ShotPool(shotPool);
    const int32_t savedScore = score;
    ResetShotPool();
    GameObject* gunship = Spawn(15, 0, 0, 256);
    Frames(1);
    const auto shoot = [] {
        ResetShotSlot(0);
        shotPool.shotState[0] = SHOT_STATE_FLYING;
        shotPool.shotX[0] = 0;
        shotPool.shotY[0] = 0;
        shotPool.shotDamage[0] = 10;
        shotPool.shotBoxHalfW[0][0] = shotPool.shotBoxHalfH[0][0] = 4;
        UpdateShots(&shotManager);
    };
    shoot();
    EXPECT_EQ(gunship->hitPoints, 90);
    mountWeapon[0] = 18;
    Frames(1);
    shoot();
    EXPECT_EQ(gunship->hitPoints, 80);
    shotPool = *savedShots;
    delete savedShots;
    score = savedScore;
}

TEST_F(Stage6EnemyTest, RammingAShieldedEnemyStillCostsItEighty)
{
    // Walk runs the whole family update, so contact with the ship is checked along with the
    // handlers. After the contact frame the gunship is still HIT_CLASS_SHIELDED with 10 hit
    // points, and shields, which the base SetUp set to 3, reads 1.
    GameObject* gunship = Spawn(15, 0, 200, 256);
    Walk(1);
    gunship->x = player->x;
    gunship->y = player->y;
    gunship->delay = 100;   // hold it still on the ship
    gunship->step = 0;
    Walk(1);
    EXPECT_EQ(gunship->hitClass, HIT_CLASS_SHIELDED);
    EXPECT_EQ(gunship->hitPoints, 10);
    EXPECT_EQ(shields, 1);
}

// ---- The stage, played

using Stage6EnemyPlayTest = StagePilotFixture;

// Nothing can be hurt until the talk hands the ship its new form; then everything can, and the
// recording plays back to the same world.
TEST_F(Stage6EnemyPlayTest, ShieldedUntilTheNewFormThenShotDownAndReplayedExactly)
{
    StartStageAt(6, 0);
    // frames counts every frame played, both before and after the form, so Replay runs exactly the
    // recorded length and its stat line can be compared with the recorded one.
    int32_t frames = 0;
    while (frames < 6000 && mountWeapon[0] != 18) frames += Pilot(1);
    ASSERT_EQ(mountWeapon[0], 18);
    EXPECT_EQ(score, 0);
    frames += Pilot(1500);
    for (int32_t kind : {15, 16, 17, 18, 20, 21, 22, 24, 26})
        EXPECT_TRUE(kindsSeen.count(kind)) << "kind " << kind;
    EXPECT_GT(score, 0);
    const std::string recorded = StatLine();
    EXPECT_EQ(Replay(6, frames), recorded);
}
