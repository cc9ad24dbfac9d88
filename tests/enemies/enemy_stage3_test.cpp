#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "enemies/enemies.h"
#include "tests/enemies/stage34_fixture.h"

namespace {

class Stage3EnemyTest : public Stage34Fixture {
protected:
    void SetUp() override
    {
        Stage34Fixture::SetUp();
        stage = 3;
    }
    static void Run(GameObject* enemy) { UpdateStage3Enemy(&enemyManager, enemy); }
    static void Walk() { UpdateEnemies(&enemyManager); }
    static std::vector<GameObject*> Satellites()
    {
        std::vector<GameObject*> satellites;
        for (GameObject* o : Nodes(enemyList))
            if (o->kind == 22) satellites.push_back(o);
        return satellites;
    }
};

// Where each formation puts its members, and when: the second and fourth of four land 40960 px
// away; a leader formation (odd parameter) places the leader and one member at once and ends.
TEST_F(Stage3EnemyTest, FormationSpawnersPlaceTheirMembersInTurn)
{
    struct Placed {
        int32_t age, kind, dxPx, dyPx;
    };
    const int32_t far = 40960;
    struct Case {
        int32_t kind, xPx, parameter;
        std::vector<Placed> placed;
    };
    const Case cases[] = {
        {15, 100, 0, {{40, 16, -40, 0}, {80, 16, 0, -far}, {120, 16, 40, 0}, {160, 16, 0, far}, {160, 16, 0, 0}}},
        {15, -100, 2, {{40, 16, 40, 0}, {80, 16, 0, -far}, {120, 16, -40, 0}, {160, 16, 0, far}, {160, 16, 0, 0}}},
        {15, 100, 1, {{40, 17, -40, 0}, {40, 16, 0, 0}}},
        {18, 0, 3, {{40, 20, 40, 0}, {40, 19, 0, 0}}},
        {18, 100, 0, {{40, 19, -40, 0}, {80, 19, 0, -far}, {120, 19, 40, 0}, {160, 19, 0, far}, {160, 19, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " x " << c.xPx << " parameter " << c.parameter);
        ClearAll();
        GameObject* spawner = Spawn(c.kind, c.xPx, -200, c.parameter);
        Run(spawner);
        EXPECT_EQ(spawner->hitClass, 98);
        std::vector<Placed> placed;
        for (int32_t frame = 1; frame <= 200 && spawner->state == OBJ_STATE_ACTIVE; ++frame) {
            GameObject* last = enemyList.last;
            Run(spawner);
            for (GameObject* o = last->next; o; o = o->next) {
                EXPECT_EQ(o->angle, 256);
                placed.push_back({frame, o->kind, (o->x - spawner->x) / PX, (o->y - spawner->y) / PX});
            }
        }
        EXPECT_EQ(spawner->state, OBJ_STATE_REMOVE);
        ASSERT_EQ(placed.size(), c.placed.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].age, c.placed[i].age) << i;
            EXPECT_EQ(placed[i].kind, c.placed[i].kind) << i;
            EXPECT_EQ(placed[i].dxPx, c.placed[i].dxPx) << i;
            EXPECT_EQ(placed[i].dyPx, c.placed[i].dyPx) << i;
        }
    }
}

// Through the family walk: the far members are culled in the walk that places them, before
// anything draws them, but count as large enemies while they exist.
TEST_F(Stage3EnemyTest, FarFormationMembersAreNeverSeen)
{
    Spawn(15, 100, -200, 0);
    std::vector<GameObject*> seen;
    int32_t mostCounted = 0;
    for (int32_t frame = 0; frame < 170; ++frame) {
        Walk();
        if (largeEnemyCount > mostCounted) mostCounted = largeEnemyCount;
        for (GameObject* o : Nodes(enemyList)) {
            if (o->kind != 16 || o->state == OBJ_STATE_REMOVE) continue;
            EXPECT_LT(o->y, 0) << frame;   // none of the live ones stands 40960 px below
            EXPECT_GT(o->y, -300 * PX) << frame;
            if (std::find(seen.begin(), seen.end(), o) == seen.end()) seen.push_back(o);
        }
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(mostCounted, 4);   // the three in play and one far member, in the walk that placed it
}

// The spawners give up once more than 48 large enemies are about; the end-of-stage kill leaves
// them standing idle.
TEST_F(Stage3EnemyTest, FormationSpawnersStopInACrowdAndIdleWhenKilled)
{
    for (int32_t kind : {15, 18}) {
        for (int16_t crowd : {int16_t{48}, int16_t{49}}) {
            ClearAll();
            largeEnemyCount = crowd;
            GameObject* spawner = Spawn(kind, 100, -200, 0);
            Run(spawner);
            for (int32_t frame = 0; frame < 40 && spawner->state == OBJ_STATE_ACTIVE; ++frame) Run(spawner);
            EXPECT_EQ(Count(enemyList), crowd > 48 ? 1 : 2) << kind;
            EXPECT_EQ(spawner->state, crowd > 48 ? OBJ_STATE_REMOVE : OBJ_STATE_ACTIVE) << kind;
        }
        ClearAll();
        largeEnemyCount = 0;
        GameObject* spawner = Spawn(kind, 100, -200, 0);
        Run(spawner);
        spawner->state = OBJ_STATE_DYING;
        spawner->step = 0;
        for (int32_t frame = 0; frame < 200; ++frame) Run(spawner);
        EXPECT_EQ(spawner->state, OBJ_STATE_DYING);
        EXPECT_EQ(Count(enemyList), 1);
    }
}

TEST_F(Stage3EnemyTest, LightSwooperInTheLowerHalfVanishesOnEasyOnly)
{
    struct Case {
        int32_t difficulty, yPx, state;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, 0, OBJ_STATE_REMOVE},
        {DIFFICULTY_EASY, 120, OBJ_STATE_REMOVE},
        {DIFFICULTY_EASY, -1, OBJ_STATE_ACTIVE},
        {DIFFICULTY_NORMAL, 120, OBJ_STATE_ACTIVE},
    };
    for (const Case& c : cases) {
        ClearAll();
        difficulty = c.difficulty;
        GameObject* swooper = Spawn(16, 50, c.yPx, 256);
        Run(swooper);
        EXPECT_EQ(swooper->state, c.state) << c.difficulty << " " << c.yPx;
    }
}

// Brakes to a stop, curls while it fires a few aimed shots (only high in the field below hard),
// then speeds off along its exit heading.
TEST_F(Stage3EnemyTest, LightSwooperFiresWhileItCurls)
{
    struct Case {
        int32_t difficulty, yPx, shots;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, -300, 4},
        {DIFFICULTY_EASY, -240, 0},   // curls below its line
        {DIFFICULTY_NORMAL, -240, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " y " << c.yPx);
        ClearAll();
        difficulty = c.difficulty;
        GameObject* swooper = Spawn(16, 100, c.yPx, 256);
        Run(swooper);
        const int32_t exitHeading = swooper->work[2];
        int32_t curlFrames = 0;
        for (int32_t frame = 0; frame < 300; ++frame) {
            Run(swooper);
            if (swooper->work[0] == 1) ++curlFrames;
        }
        EXPECT_GT(curlFrames, 30);
        EXPECT_EQ(swooper->work[0], 2);
        EXPECT_EQ(swooper->angle2, exitHeading);
        EXPECT_EQ(Count(bulletListA), c.shots);
        for (GameObject* b : Nodes(bulletListA)) {
            EXPECT_EQ(b->kind, 1);
            EXPECT_EQ(b->work[3], 1600);
        }
    }
}

// The gunner fires volleys while it curls, each 2 px/frame slower than the last, six at most: two
// shots straight down, and on hard and up two more fanned out from each muzzle.
TEST_F(Stage3EnemyTest, HeavyGunnerVolleysSlowDown)
{
    struct Case {
        int32_t difficulty, rank;
        std::vector<int32_t> headings;   // one volley
        size_t volleys;
    };
    const Case cases[] = {
        {DIFFICULTY_NORMAL, 200, {256, 256}, 4},
        {DIFFICULTY_INSANE, 200, {256, 256, 320, 192, 320, 192}, 6},
        {DIFFICULTY_NORMAL, 0, {256, 256}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " rank " << c.rank);
        ClearAll();
        difficulty = c.difficulty;
        rank = c.rank;
        GameObject* gunner = Spawn(17, 100, -150, 256);
        Run(gunner);
        for (int32_t frame = 0; frame < 300 && gunner->work[0] < 2; ++frame) Run(gunner);
        EXPECT_EQ(gunner->work[0], 2);
        std::vector<GameObject*> bullets = Nodes(bulletListA);
        ASSERT_EQ(bullets.size(), c.volleys * c.headings.size());
        for (size_t i = 0; i < bullets.size(); ++i) {
            const size_t volley = i / c.headings.size();
            EXPECT_EQ(bullets[i]->kind, 3);
            EXPECT_EQ(bullets[i]->work[3], (20 - 2 * static_cast<int32_t>(volley)) * 100) << i;
            EXPECT_EQ(bullets[i]->angle, c.headings[i % c.headings.size()]) << i;
        }
        // The muzzles stand 33 px either side, 48 px below the centre.
        ASSERT_FALSE(bullets.empty());
        EXPECT_EQ(bullets[1]->x - bullets[0]->x, 66 * PX);
    }
}

// Heavy fliers brake only inside the field, and harder once past the player's line.
TEST_F(Stage3EnemyTest, HeavyFliersBrakeInsideTheField)
{
    for (int32_t kind : {17, 20}) {
        ClearAll();
        GameObject* outside = Spawn(kind, 0, -300, 256);
        Run(outside);
        Run(outside);
        Run(outside);
        EXPECT_EQ(outside->speed, 48) << kind;

        GameObject* inside = Spawn(kind, 0, 0, 256);
        Run(inside);
        for (int32_t frame = 0; frame < 4; ++frame) Run(inside);
        // x 0 lies within 40 px of the player's x: the flag is set from the first frame on.
        EXPECT_EQ(inside->work[5], 1) << kind;
        EXPECT_EQ(inside->speed, 48 - 1 - 2 * 1) << kind;   // ages 0 and 2, the second after the flag
    }
}

// Once within 200 px of the player the swiper swings away to its own side and speeds up.
TEST_F(Stage3EnemyTest, SideSwiperSwipesAwayOnItsOwnSide)
{
    for (int32_t side : {-1, 1}) {
        ClearAll();
        GameObject* swiper = Spawn(19, side * 150, -200, 256);
        Run(swiper);
        int32_t swipeFrame = -1;
        for (int32_t frame = 0; frame < 200 && swipeFrame < 0; ++frame) {
            const int32_t distance = ComputeDistance(swiper->x / PX, swiper->y / PX, 0, 200);
            Run(swiper);
            if (swiper->work[0] == 1) {
                swipeFrame = frame;
                EXPECT_LT(distance, 200);
            } else {
                EXPECT_GE(distance, 200);
                EXPECT_GE(swiper->speed, 40);
            }
        }
        ASSERT_GE(swipeFrame, 0) << side;
        for (int32_t frame = 0; frame < 40; ++frame) Run(swiper);
        EXPECT_EQ(swiper->angle2, swiper->work[1]) << side;
        EXPECT_EQ(swiper->vx > 0 ? 1 : -1, side);
        EXPECT_EQ(Count(bulletListA), 0);
    }
}

// 8, 12, 16 or 20 satellites by difficulty, evenly round a 128 px ring starting straight below.
TEST_F(Stage3EnemyTest, RingCarrierAttachesItsSatellites)
{
    const int32_t counts[4] = {8, 12, 16, 20};
    const int32_t spacing[4] = {128, 85, 64, 51};
    for (int32_t d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        ClearAll();
        difficulty = d;
        GameObject* carrier = Spawn(21, 0, -100, 256);
        Run(carrier);
        std::vector<GameObject*> satellites = Satellites();
        ASSERT_EQ(static_cast<int32_t>(satellites.size()), counts[d]);
        for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(carrier->childAlive[i], i < counts[d] ? 1 : 0);
        for (int32_t i = 0; i < counts[d]; ++i) {
            GameObject* s = satellites[i];
            EXPECT_EQ(s->slot, i);
            EXPECT_EQ(GetParent(s), carrier);
            EXPECT_EQ(s->angle, WrapAngle(256 + i * spacing[d]));
            const int32_t distance = ComputeDistance(carrier->x / PX, carrier->y / PX, s->x / PX, s->y / PX);
            EXPECT_NEAR(distance, 128, 2);
        }
        // They follow the ring as it turns and fire outward while the carrier holds station.
        for (int32_t frame = 0; frame < 40; ++frame) Walk();
        EXPECT_EQ(carrier->work[0], 1);
        for (GameObject* s : Satellites()) {
            EXPECT_EQ(s->angle, WrapAngle(carrier->angle + s->slot * spacing[d]));
            EXPECT_EQ(s->x, carrier->x + OffsetXAlongHeading(0, 0, 128, s->angle));
        }
        EXPECT_GT(Count(bulletListA), 0);
    }
}

// Losing satellite 0 brings the whole ring down without score; the carrier then backs away.
TEST_F(Stage3EnemyTest, SlotZeroTakesTheRingDownWithoutScore)
{
    GameObject* carrier = Spawn(21, 0, -100, 256);
    Walk();
    for (int32_t frame = 0; frame < 30; ++frame) Walk();
    ASSERT_EQ(carrier->work[0], 1);
    GameObject* first = Satellites()[0];
    DestroyWithoutScore(&playerList, &itemList, first, &sparkList);
    for (int32_t frame = 0; frame < 6; ++frame) Walk();
    EXPECT_TRUE(Satellites().empty());
    EXPECT_EQ(score, 0);
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(carrier->childAlive[i], 0);
    EXPECT_EQ(carrier->state, OBJ_STATE_ACTIVE);
    EXPECT_EQ(carrier->work[0], 2);
}

// When the carrier itself goes, its satellites follow it down.
TEST_F(Stage3EnemyTest, RingFallsWithItsCarrier)
{
    GameObject* carrier = Spawn(21, 0, -100, 256);
    for (int32_t frame = 0; frame < 10; ++frame) Walk();
    ASSERT_EQ(Count(enemyList), 13);
    DestroyWithScore(&playerList, &itemList, carrier, &sparkList);
    const int32_t carrierScore = score;
    for (int32_t frame = 0; frame < 6; ++frame) Walk();
    EXPECT_EQ(Count(enemyList), 0);
    EXPECT_EQ(score, carrierScore);
}

// The carrier stays while any of slots 0-14 flies, whatever slots 15-19 do.
TEST_F(Stage3EnemyTest, CarrierWatchesOnlyTheFirstFifteenSlots)
{
    difficulty = DIFFICULTY_INSANE;
    struct Case {
        int32_t alive;   // the one slot of 0-19 left flying, -1 none
        int32_t phase;
    };
    const Case cases[] = {{14, 1}, {15, 2}, {19, 2}, {-1, 2}};
    for (const Case& c : cases) {
        ClearAll();
        GameObject* carrier = Spawn(21, 0, -100, 256);
        Run(carrier);
        for (int32_t frame = 0; frame < 30; ++frame) Run(carrier);
        ASSERT_EQ(carrier->work[0], 1);
        for (int32_t i = 0; i < 20; ++i) carrier->childAlive[i] = static_cast<int16_t>(i == c.alive);
        Run(carrier);
        EXPECT_EQ(carrier->work[0], c.phase) << c.alive;
    }
}

// A satellite that reaches its last death frames after its carrier has gone writes nothing:
// the carrier's record may already serve another object.
TEST_F(Stage3EnemyTest, SatelliteLeavesARemovedCarrierAlone)
{
    GameObject* carrier = Spawn(21, 0, -100, 256);
    Walk();
    Walk();
    std::vector<GameObject*> satellites = Satellites();
    for (GameObject* s : satellites) {
        s->state = OBJ_STATE_DYING;
        s->step = 0;
    }
    RemoveNode(&enemyList, carrier);
    GameObject* reused = Spawn(21, 100, -100, 256);   // most likely the carrier's old record
    for (int16_t& alive : reused->childAlive) alive = 7;
    for (int32_t frame = 0; frame < 3; ++frame)
        for (GameObject* s : satellites) Run(s);
    for (GameObject* s : satellites) EXPECT_EQ(s->state, OBJ_STATE_REMOVE);
    for (int16_t alive : reused->childAlive) EXPECT_EQ(alive, 7);
}

// The curving missile swings round to fly straight down for a run set by its launch heading,
// swings on to level flight and speeds away.
TEST_F(Stage3EnemyTest, CurvingMissileRunsStraightByItsLaunchHeading)
{
    struct Case {
        int32_t heading, straightFrames, endHeading;
    };
    const Case cases[] = {
        {384, 71, 0},  {128, 71, 512}, {448, 56, 0},   {64, 56, 512}, {512, 41, 0},  {0, 41, 512},
        {576, 26, 0},  {-64, 26, 512}, {640, 11, 0},   {-128, 11, 512}, {300, 1, 0}, {200, 1, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        ClearAll();
        GameObject* missile = Spawn(23, 0, -400, c.heading);
        Run(missile);
        EXPECT_EQ(missile->maxHitPoints, 0);
        EXPECT_EQ(missile->hitPoints, 20);
        int32_t straight = 0;
        for (int32_t frame = 0; frame < 600 && missile->work[0] < 2; ++frame) {
            Run(missile);
            if (missile->angle == 256) ++straight;
        }
        EXPECT_EQ(straight, c.straightFrames);
        EXPECT_EQ(missile->work[0], 2);
        EXPECT_EQ(missile->angle, c.endHeading);
        for (int32_t frame = 0; frame < 200; ++frame) Run(missile);
        EXPECT_EQ(missile->speed, 50);
        EXPECT_EQ(missile->angle, c.endHeading);
    }
}

TEST_F(Stage3EnemyTest, CurvingMissileDiesOnAStageObjectEvenBeforeItStarts)
{
    GameObject* ground = SpawnStageObject(1, &stageObjectList, 0, 0, 0);
    ground->state = OBJ_STATE_ACTIVE;
    ground->step = 1;
    ground->hitClass = 100;
    ground->boxHalfW[0] = ground->boxHalfH[0] = 30;
    GameObject* missile = Spawn(23, 10, 0, 0);
    Run(missile);
    missile->delay = 5;
    Run(missile);
    EXPECT_EQ(missile->state, OBJ_STATE_DYING);
    EXPECT_EQ(missile->step, 0);
    // Still in its start delay its death step counts from 0: the burst comes in the second call.
    Run(missile);
    EXPECT_EQ(Count(particleList), 0);
    Run(missile);
    ASSERT_GT(Count(particleList), 0);
    EXPECT_EQ(particleList.first->x, missile->x);
    Run(missile);
    EXPECT_EQ(missile->state, OBJ_STATE_REMOVE);
}

}  // namespace
