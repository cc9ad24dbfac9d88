// Stage-5 enemies run through their real handlers on hand-made records.
#include <cstdlib>

#include "tests/enemies/stage_enemy_test_support.h"
#include "tests/enemies/stage_pilot.h"

// Each test spawns hand-made records and steps them through the stage-5 handlers with Frames or
// Walk. StartGenerator sets the stage clock before the generator's first call, because that call
// already runs its first step and reads the clock.
class Stage5EnemyTest : public StageEnemyTest {
protected:
    void SetUp() override
    {
        StageEnemyTest::SetUp();
        // Set after the base setup has run, so the handlers see stage 5 whatever the base leaves
        // there.
        stage = 5;
    }

    // The generator's first call sets it up and runs its first step at once.
    GameObject* StartGenerator(int32_t atFrame)
    {
        // Set before the first call, because that call's first step reads the clock.
        stageFrame = atFrame;
        GameObject* generator = Spawn(26, 0, -300, 0);
        Frames(1);
        return generator;
    }
};

// ---- The wave generator

TEST_F(Stage5EnemyTest, WaveGeneratorDrawsOnceForEachEvenWholePixelCoordinateOfTheShip)
{
    struct Case {
        int32_t xPx, yPx, drawsPerFrame;
    };
    // Only whole pixels count, one draw for each even coordinate: (10,34) is even twice and gives
    // 2 draws a frame, (11,33) gives none, and (-11,-34) gives 1 for -34.
    const Case cases[] = {{10, 33, 1}, {10, 34, 2}, {11, 33, 0}, {-11, -34, 1}, {0, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ship at " << c.xPx << ", " << c.yPx);
        ClearPlayLists();
        player->x = c.xPx * kPx + 300;   // the fraction of a pixel does not count
        player->y = c.yPx * kPx + 1000;
        // Seeding right before the start lets DrawsSince count every draw the generator makes from
        // here on.
        GameSrand(kSeed);
        StartGenerator(50);
        EXPECT_EQ(DrawsSince(kSeed), c.drawsPerFrame);
        stageFrame = 51;
        Frames(1);
        // After the second frame the count has doubled, so the draws come every frame and not only
        // on the first call.
        EXPECT_EQ(DrawsSince(kSeed), 2 * c.drawsPerFrame);
    }
}

TEST_F(Stage5EnemyTest, WaveGeneratorSendsTheFirstWaveAfterTheQuietHundredFramesWithPlacesFromThreeDraws)
{
    // Both coordinates are odd, so the ship costs no draws and the random state moves only when a
    // wave or pod is placed.
    player->x = 11 * kPx;
    player->y = 33 * kPx;
    GameObject* generator = StartGenerator(50);
    const uint32_t before = GameRandState();

    stageFrame = 700;   // a multiple of the period, but inside the quiet first 100 of its 600
    Frames(1);
    EXPECT_TRUE(OfKind(enemyList, 25).empty());
    EXPECT_EQ(GameRandState(), before);

    // 800 is again a multiple of the period and lies 200 frames into the 600-frame cycle, past the
    // quiet part.
    stageFrame = 800;
    Frames(1);
    ASSERT_EQ(OfKind(enemyList, 25).size(), 1u);
    const GameObject* left = OfKind(enemyList, 25)[0];
    // Reseeding to the saved state replays the generator's three draws in their order: heading, y,
    // side.
    GameSrand(before);
    const int32_t r1 = GameRand();
    const int32_t r2 = GameRand();
    const int32_t r3 = GameRand();
    // r1 % 4 picks one of the diagonals 128, 384, 640 or 896. The y is r2 % 321 - 160, anywhere
    // from -160 to 160 px. An even r3 puts the wave on the left at -300 px.
    EXPECT_EQ(left->angle2, 128 + 256 * (r1 % 4));
    EXPECT_EQ(left->y, (r2 % 321 - 160) * kPx);
    EXPECT_EQ(std::abs(left->x), 300 * kPx);   // on the left or right side
    EXPECT_EQ(left->x, (r3 % 2 == 0 ? -300 : 300) * kPx);

    // The next wave comes from the top or bottom.
    const uint32_t second = GameRandState();
    stageFrame = 990;   // the period is 99 by now
    Frames(1);
    ASSERT_EQ(OfKind(enemyList, 25).size(), 2u);
    const GameObject* top = OfKind(enemyList, 25)[1];
    GameSrand(second);
    // The first draw sets the heading, which is not checked here. For a top-or-bottom wave the
    // second draw picks the edge and the third picks x, the reverse of the side wave's use.
    GameRand();
    const int32_t s2 = GameRand();
    const int32_t s3 = GameRand();
    EXPECT_EQ(top->y, (s2 % 2 == 0 ? -300 : 300) * kPx);
    EXPECT_EQ(top->x, (s3 % 321 - 160) * kPx);
    EXPECT_EQ(generator->work[1], 0);
}

TEST_F(Stage5EnemyTest, WaveGeneratorSendsPodsAndItemCarriersOnItsClockAndCyclesTheItems)
{
    player->x = 11 * kPx;
    player->y = 33 * kPx;
    GameObject* generator = StartGenerator(50);
    const uint32_t before = GameRandState();
    // Frame 600 sends a pod. Its x is one draw, GameRand() % 400 - 200, so -200 to 199 px, and it
    // starts at the top, -300 px.
    stageFrame = 600;
    Frames(1);
    const std::vector<GameObject*> pods = OfKind(enemyList, 2);
    ASSERT_EQ(pods.size(), 1u);
    GameSrand(before);
    EXPECT_EQ(pods[0]->x, (GameRand() % 400 - 200) * kPx);
    EXPECT_EQ(pods[0]->y, -300 * kPx);

    // work[2] is the next item number. The two carriers take 15 and 16 as their angles, and the
    // count then wraps back to 2.
    generator->work[2] = 15;
    stageFrame = 2100;   // 2100 mod 1200 is 900
    Frames(1);
    std::vector<GameObject*> carriers = OfKind(enemyList, 13);
    ASSERT_EQ(carriers.size(), 2u);
    EXPECT_EQ(carriers[0]->x, -120 * kPx);
    EXPECT_EQ(carriers[0]->angle, 15);
    EXPECT_EQ(carriers[1]->x, 120 * kPx);
    EXPECT_EQ(carriers[1]->angle, 16);
    EXPECT_EQ(generator->work[2], 2);   // wrapped from past 16
}

TEST_F(Stage5EnemyTest, WaveGeneratorPeriodShortensFasterWhileLongAndNeverBelowOne)
{
    player->x = 11 * kPx;
    player->y = 33 * kPx;
    GameObject* generator = StartGenerator(50);
    struct Case {
        int32_t period, frame, after;
    };
    // Rows run one after another on the same generator, each setting the period first. A period of
    // 100 drops on frame 160 but not 170, 61 drops on 80, and 60 needs 120. Smaller periods need
    // wider spacing, up to 1920 for 5. A period of 1 stays at 1, and frame 1 changes nothing.
    const Case cases[] = {
        {100, 160, 99}, {100, 170, 100}, {61, 80, 60}, {60, 80, 60}, {60, 120, 59}, {30, 240, 29},
        {20, 480, 19},  {10, 960, 9},    {5, 1920, 4}, {1, 1920, 1}, {2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << " at frame " << c.frame);
        generator->work[0] = c.period;
        stageFrame = c.frame;
        Frames(1);
        EXPECT_EQ(generator->work[0], c.after);
    }
}

TEST_F(Stage5EnemyTest, WaveGeneratorStopsOnceKilled)
{
    GameObject* generator = StartGenerator(50);
    // In the dying state it holds: frame 800 would send a wave, yet there are no draws, no spawns
    // and no removal.
    generator->state = OBJ_STATE_DYING;
    const uint32_t before = GameRandState();
    stageFrame = 800;
    Frames(5);
    EXPECT_EQ(generator->state, OBJ_STATE_DYING);
    EXPECT_EQ(GameRandState(), before);
    EXPECT_EQ(CountNodes(enemyList), 1);
}

// ---- Bouncers

TEST_F(Stage5EnemyTest, BouncerTurnsOffTheEdgesItWouldCross)
{
    struct Case {
        int32_t xPx, yPx, heading, turned;
    };
    // Headings run 1024 to the turn with 256 straight down. A side edge mirrors the heading to 512
    // minus it (128 → 384), the top or bottom edge negates it (128 → 896), and a corner does both
    // (128 → 640). At the centre it keeps 128.
    const Case cases[] = {
        {239, 0, 128, 384},  {239, 0, 896, 640},  {-239, 0, 384, 128}, {-239, 0, 640, 896},
        {0, 239, 128, 896},  {0, 239, 384, 640},  {0, -239, 640, 384}, {0, -239, 896, 128},
        {239, 239, 128, 640}, {-239, -239, 640, 128}, {0, 0, 128, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xPx << ", " << c.yPx << " heading " << c.heading);
        ClearPlayLists();
        GameObject* bouncer = Spawn(25, c.xPx, c.yPx, c.heading);
        // The first frame sets the bouncer up; the second is where it checks the edges.
        Frames(2);
        EXPECT_EQ(bouncer->angle2, c.turned);
    }
}

TEST_F(Stage5EnemyTest, LargeBouncerEntersThroughTheCornerZoneAndStaysInside)
{
    // It starts left of the field heading down-right. The test expects it to turn to 896 while
    // still at x ≤ -240 px, before it is inside.
    GameObject* bouncer = Spawn(29, -340, 150, 128);
    bool inside = false;
    bool turned = false;
    for (int32_t frame = 0; frame < 6000; ++frame) {
        Frames(1);
        if (bouncer->angle2 == 896 && bouncer->x <= -240 * kPx) turned = true;
        const bool nowInside = std::abs(bouncer->x) < 240 * kPx && std::abs(bouncer->y) < 240 * kPx;
        // A step may end exactly on an edge; it turns back from there.
        const bool onField = std::abs(bouncer->x) <= 240 * kPx && std::abs(bouncer->y) <= 240 * kPx;
        // Once it has been strictly inside, every later frame must keep it within the closed ±240
        // px square.
        if (inside) {
            ASSERT_TRUE(onField) << "left the field at frame " << frame;
        }
        inside = inside || nowInside;
    }
    EXPECT_TRUE(turned);
    EXPECT_TRUE(inside);
    // Its turret rode along and kept firing.
    const std::vector<GameObject*> turrets = OfKind(enemyList, 28);
    ASSERT_EQ(turrets.size(), 1u);
    EXPECT_EQ(turrets[0]->x, bouncer->x);
    EXPECT_GT(CountNodes(bulletListA), 10);
}

// ---- Carriers and turrets

TEST_F(Stage5EnemyTest, LightCarrierHoversWhileItsTurretFiresAndDivesAwayAtTheScrollMark)
{
    GameObject* carrier = Spawn(16, 0, -100, 256);
    Frames(1);
    const std::vector<GameObject*> turrets = OfKind(enemyList, 15);
    ASSERT_EQ(turrets.size(), 1u);
    GameObject* turret = turrets[0];
    // The turret cannot be hit itself; it dies through its carrier, as the turret death test
    // shows.
    EXPECT_EQ(turret->hitClass, HIT_CLASS_INTANGIBLE);
    EXPECT_EQ(scriptGate[2], 20);

    // By frame 23 the carrier has arrived (phase 1), and the turret has held its fire during the
    // approach.
    Frames(22);
    EXPECT_EQ(carrier->work[0], 1);
    EXPECT_EQ(CountNodes(bulletListA), 0);   // nothing while it arrived
    Frames(300);
    EXPECT_EQ(turret->x, carrier->x);
    EXPECT_EQ(turret->y, carrier->y);
    EXPECT_GT(CountNodes(bulletListA), 0);

    // Scroll position 4400 is the mark. Within a frame the carrier is in phase 3, and 200 frames
    // later it is in phase 4, diving straight down at speed 40 with no new shots.
    scrollPosition = 4400;
    Frames(1);
    EXPECT_EQ(carrier->work[0], 3);
    const int32_t fired = CountNodes(bulletListA);
    Frames(200);
    EXPECT_EQ(carrier->work[0], 4);
    EXPECT_EQ(carrier->angle, 256);
    EXPECT_EQ(carrier->speed, 40);
    EXPECT_EQ(CountNodes(bulletListA), fired);
}

TEST_F(Stage5EnemyTest, SprayTurretOnHardFiresEightBurstsOfTwentyThreeFourFramesApart)
{
    difficulty = DIFFICULTY_HARD;
    GameObject* carrier = Spawn(18, 0, -100, 256);
    Frames(1);
    GameObject* turret = OfKind(enemyList, 17)[0];
    // Wait for the first burst.
    int32_t frames = 0;
    // The 1000-frame cap keeps the test from hanging if the turret never fires.
    while (CountNodes(bulletListA) == 0 && frames < 1000) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(CountNodes(bulletListA), 23);
    ASSERT_EQ(carrier->work[0], 1);
    const int32_t heldAngle = turret->angle;
    // Each later burst arrives exactly on the fourth frame, and the turret's angle holds for all
    // eight. Afterwards its work[0] is back to 0 and eight more frames add nothing.
    for (int32_t burst = 2; burst <= 8; ++burst) {
        Frames(3);
        EXPECT_EQ(CountNodes(bulletListA), 23 * (burst - 1));
        Frames(1);
        EXPECT_EQ(CountNodes(bulletListA), 23 * burst);
        EXPECT_EQ(turret->angle, heldAngle);
    }
    EXPECT_EQ(turret->work[0], 0);
    Frames(8);
    EXPECT_EQ(CountNodes(bulletListA), 23 * 8);
}

TEST_F(Stage5EnemyTest, HatchCarriersReleaseTheirLoadFromBothHatchesAndStayOpen)
{
    for (int32_t kind : {20, 22}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        ClearPlayLists();
        GameObject* carrier = Spawn(kind, 0, -100, 256);
        const int32_t loadKind = kind == 20 ? 5 : 12;
        ObjectList& loadList = kind == 20 ? enemyList : bulletListA;
        int32_t fromX = 0;
        int32_t fromY = 0;
        int32_t frames = 0;
        while (OfKind(loadList, loadKind).empty() && frames < 2000) {
            // The position is saved before each frame because the load is placed from where the
            // carrier stood when that frame began.
            fromX = carrier->x;
            fromY = carrier->y;
            Frames(1);
            ++frames;
        }
        const std::vector<GameObject*> load = OfKind(loadList, loadKind);
        ASSERT_EQ(load.size(), 2u);
        EXPECT_EQ(carrier->partFrame[0], 3);
        EXPECT_EQ(carrier->partFrame[1], 7);
        // The two pieces come out 58 px to either side and 21 px above, heading 768, straight up.
        // The hatch frames stay at 3 and 7, and nothing more is released in the next 20 frames.
        EXPECT_EQ(load[0]->x, fromX - 58 * kPx);
        EXPECT_EQ(load[1]->x, fromX + 58 * kPx);
        EXPECT_EQ(load[0]->y, fromY - 21 * kPx);
        EXPECT_EQ(load[0]->angle, 768);
        Frames(20);
        EXPECT_EQ(OfKind(loadList, loadKind).size(), 2u);
        EXPECT_EQ(carrier->partFrame[0], 3);
    }
}

TEST_F(Stage5EnemyTest, HeadingsFromTheScriptAreKeptToOneTurn)
{
    // 256 + 3072 must come back to 256, and 128 - 1024 to 128.
    GameObject* carrier = Spawn(24, 0, -100, 256 + 1024 * 3);
    GameObject* bouncer = Spawn(25, 0, 0, 128 - 1024);
    Frames(3);
    EXPECT_EQ(carrier->angle, 256);
    EXPECT_EQ(bouncer->angle2, 128);
}

TEST_F(Stage5EnemyTest, DeathBurstsByKind)
{
    struct Case {
        int32_t kind, particles, draws, firstKind, cornerDxPx;
    };
    // The small set (3 centres, 6 debris), the large turret's reversed order, the corner set (5
    // centres, 8 debris) with its corners 24 px out or 56 px for the hatch carriers; the small
    // turret leaves nothing, the large turret only a centre.
    const Case cases[] = {
        {15, 9, 18, 1, 0},   {25, 9, 18, 1, 0},   {29, 9, 18, 2, 0}, {16, 13, 24, 0, 24},
        {27, 13, 24, 0, 24}, {20, 13, 24, 0, 56}, {23, 0, 0, 0, 0},  {28, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        ClearPlayLists();
        GameObject* enemy = Spawn(c.kind, 0, 0, 256);
        Frames(1);
        enemy->state = OBJ_STATE_DYING;
        enemy->step = 0;
        // Seeding between setup and death means DrawsSince counts only the burst's draws.
        GameSrand(kSeed);
        UpdateStage5Enemy(&enemyManager, enemy);
        EXPECT_EQ(CountNodes(particleList), 0);
        UpdateStage5Enemy(&enemyManager, enemy);
        EXPECT_EQ(CountNodes(particleList), c.particles);
        // The counts fit three draws per debris piece and none per centre: 6 × 3 = 18, 8 × 3 = 24,
        // and the lone centre of kind 28 uses none.
        EXPECT_EQ(DrawsSince(kSeed), c.draws);
        if (c.particles > 0) {
            EXPECT_EQ(particleList.first->kind, c.firstKind);
        }
        if (c.cornerDxPx > 0) {
            // The sixth particle, the first after the five centres, lies the corner offset left of
            // the enemy: 24 px, or 56 for hatch carrier 20.
            EXPECT_EQ(NodeAt(particleList, 5)->x, enemy->x - c.cornerDxPx * kPx);
        }
        UpdateStage5Enemy(&enemyManager, enemy);
        EXPECT_EQ(enemy->state, OBJ_STATE_REMOVE);
    }
}

TEST_F(Stage5EnemyTest, TurretsDieWithTheirCarrierAndBurstAsTheirKindSays)
{
    struct Case {
        int32_t carrierKind, turretKind, particles;
    };
    // The carrier's own burst, plus the small set, nothing, or a lone centre for its turret.
    for (const Case& c : {Case{16, 15, 13 + 9}, Case{24, 23, 13}, Case{29, 28, 9 + 1}}) {
        SCOPED_TRACE(testing::Message() << "carrier " << c.carrierKind);
        ClearPlayLists();
        GameObject* carrier = Spawn(c.carrierKind, 0, -100, 256);
        // Two walks let the carrier spawn its turret before it is killed.
        Walk(2);
        GameObject* turret = OfKind(enemyList, c.turretKind)[0];
        carrier->state = OBJ_STATE_DYING;
        carrier->step = 0;
        // One walk is enough for the carrier to pass its death to the turret. Three more let both
        // burst and be removed.
        Walk(1);
        EXPECT_EQ(turret->state, OBJ_STATE_DYING);
        Walk(3);
        EXPECT_EQ(CountNodes(enemyList), 0);
        EXPECT_EQ(CountNodes(particleList), c.particles);
    }
}

// ---- The whole first section, played

using Stage5EnemyPlayTest = StagePilotFixture;

// The carriers, hatch carriers and the generator's bouncers all come, the pilot shoots some
// down, and the recording plays back to the same world.
TEST_F(Stage5EnemyPlayTest, FirstSectionMeetsEveryGroupAndReplaysExactly)
{
    StartStageAt(5, 0);
    // Pilot returns how many frames it played. Replay runs the recording for that many frames from
    // the same start and must produce the same StatLine text. Any spawn or random draw that
    // differs between the live run and the playback breaks the match.
    const int32_t frames = Pilot(5200);
    for (int32_t kind : {16, 18, 20, 22, 24, 25, 26, 27})
        EXPECT_TRUE(kindsSeen.count(kind)) << "kind " << kind;
    EXPECT_GT(score, 0);
    const std::string recorded = StatLine();
    EXPECT_EQ(Replay(5, frames), recorded);
}
