// Common enemy kinds 0 to 7, run through the real family walk.
#include "tests/enemies/enemy_test_support.h"

#include "core/world/spawn.h"
#include "tests/core/rules_test_support.h"

namespace {

class CommonEnemies : public EnemyFieldTest {
protected:
    // The base set-up runs before the timer is set, so the value given here is the one each test
    // starts from.
    void SetUp() override
    {
        EnemyFieldTest::SetUp();
        invincibleTimer = 1;   // nothing rams the parked ship unless a test wants it
    }
    // Each pass runs UpdateEnemies once over the whole manager, so Walk(n) advances n frames of
    // the family walk; a count of zero or less runs nothing.
    void Walk(int32_t times = 1)
    {
        for (int32_t i = 0; i < times; ++i) UpdateEnemies(&enemyManager);
    }
    // Follows the next pointers from first and counts the nodes whose kind matches; an empty list
    // gives 0. It reads only the list passed in, so it can be static.
    static int32_t CountKind(const ObjectList& list, int32_t kind)
    {
        int32_t n = 0;
        for (const GameObject* o = list.first; o; o = o->next) n += o->kind == kind ? 1 : 0;
        return n;
    }
};

// Killed in frame F, the bursts come in F + 2 and the enemy leaves in F + 3. Stage 0 has no
// stage kinds, so the missile ship's turret stays inert and draws nothing.
TEST_F(CommonEnemies, DeathSequenceTimeline)
{
    stage = 0;
    struct Case {
        int32_t kind, draws, particles;
    };
    // Each row gives an enemy kind, the random draws expected in the burst frame and the particles
    // made then. Kinds 3 and 7 draw 24 and make 13 particles, kind 2 draws 18 but makes 11, and
    // the rest draw 18 and make 9.
    const Case cases[] = {
        {1, 18, 9}, {2, 18, 11}, {3, 24, 13}, {4, 18, 9}, {5, 18, 9}, {6, 18, 9}, {7, 24, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The enemy is added in the spawned state at (30, -100) px, and the first walk only moves
        // it to active, which is asserted before the kill.
        GameObject* e = AddEnemy(c.kind, 30, -100, OBJ_STATE_SPAWNED);
        Walk();   // set-up
        ASSERT_EQ(e->state, OBJ_STATE_ACTIVE);
        // The kill-all timer is held at 1 for exactly one walk, so the kill lands in frame F. It
        // is put back to 0 so later walks do not kill again.
        killAllTimer = 1;
        Walk();   // F
        killAllTimer = 0;
        EXPECT_EQ(e->state, OBJ_STATE_DYING);
        // The particles are cleared and the generator is reseeded to 9 before every walk, so
        // DrawsSince(9) counts only that walk's draws and CountNodes sees only this burst.
        ClearList(&particleList);
        GameSrand(9);
        Walk();   // F + 1
        EXPECT_EQ(DrawsSince(9), 0);
        // The position is taken before F + 2 so the burst origin can be checked. Kind 2 puts its
        // first particle 44 px left of and 14 px below the enemy; every other kind puts it on the
        // enemy.
        const int32_t x = e->x, y = e->y;
        GameSrand(9);
        Walk();   // F + 2
        EXPECT_EQ(DrawsSince(9), c.draws);
        EXPECT_EQ(CountNodes(particleList), c.particles);
        ASSERT_NE(particleList.first, nullptr);
        EXPECT_EQ(particleList.first->x, c.kind == 2 ? x - 44 * kPx : x);
        EXPECT_EQ(particleList.first->y, c.kind == 2 ? y + 14 * kPx : y);
        // After the burst the enemy is still linked, and it is unlinked only in the following
        // walk.
        EXPECT_TRUE(InList(enemyList, e));
        GameSrand(9);
        Walk();   // F + 3
        EXPECT_EQ(DrawsSince(9), 0);
        EXPECT_FALSE(InList(enemyList, e));
        // The lists are emptied so the next kind starts with no enemies, particles or bullets left
        // from this one.
        ClearPlayLists();
    }
}

TEST_F(CommonEnemies, EventMarkersKillCancelTalkAndLeave)
{
    // Each row gives the event number (stored in the marker's angle), the stage, the value put in
    // the first weapon mount, the expected kill-all and bullet-cancel timers, the two talk-scene
    // flags, the item frame dropped (or -1) and the white flash.
    struct Case {
        int32_t event, stageNumber, form;
        int32_t killAll, cancel;
        uint8_t one, two;
        int32_t item;   // -1: none
        int16_t flash;
    };
    // Events 0 and 5 set both timers to 3. Event 1 sets cancel to 10 and the first talk flag, and
    // it also kills on stage 1 but not on stage 6 with form 17. Event 2 on stage 3 sets the second
    // talk flag. Event 18 on stage 6 drops item 18 with a full flash, and it kills the others only
    // with form 18.
    const Case cases[] = {
        {0, 1, 1, 3, 3, 0, 0, -1, 0},   {1, 1, 1, 3, 10, 1, 0, -1, 0}, {2, 3, 1, 3, 10, 0, 1, -1, 0},
        {5, 1, 1, 3, 3, 0, 0, -1, 0},   {18, 6, 1, 0, 3, 0, 0, 18, 255},   // last stage, first form
        {18, 6, 18, 3, 3, 0, 0, 18, 255}, {1, 6, 17, 0, 10, 1, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "event " << c.event << " stage " << c.stageNumber);
        stage = c.stageNumber;
        mountWeapon[0] = static_cast<int16_t>(c.form);
        // These are globals that the previous row left set, so every output is reset before the
        // marker runs.
        killAllTimer = cancelBulletsTimer = 0;
        talkSceneOne = talkSceneTwo = 0;
        whiteFlash = 0;
        // The fade starts at 100 so the check below shows that every event resets it to 0.
        overlayFade = 100;
        // The bare enemy is added before the marker, so the walk reaches it first. A kill-all set
        // by the marker therefore only reaches it in the second walk.
        GameObject* other = AddEnemy(30, 0, 0);
        GameObject* marker = AddEnemy(0, 0, -300, OBJ_STATE_SPAWNED);
        marker->angle = c.event;
        Walk();
        EXPECT_EQ(killAllTimer, c.killAll);
        EXPECT_EQ(cancelBulletsTimer, c.cancel);
        EXPECT_EQ(talkSceneOne, c.one);
        EXPECT_EQ(talkSceneTwo, c.two);
        EXPECT_EQ(whiteFlash, c.flash);
        EXPECT_EQ(overlayFade, 0);
        EXPECT_FALSE(InList(enemyList, marker));   // no marker stays behind
        EXPECT_EQ(other->state, OBJ_STATE_ACTIVE);  // the marker comes after it in the walk
        Walk();
        EXPECT_EQ(other->state, c.killAll ? OBJ_STATE_DYING : OBJ_STATE_ACTIVE);
        if (c.item < 0) {
            EXPECT_EQ(itemList.first, nullptr);
        } else {
            ASSERT_NE(itemList.first, nullptr);
            EXPECT_EQ(itemList.first->animFrame, c.item);
            // The dropped item appears at the ship's height.
            EXPECT_EQ(itemList.first->y, player->y);
        }
        ClearPlayLists();
    }
}

TEST_F(CommonEnemies, OverlayEventFadesInDropsTheFormAndRainsScenery)
{
    // Events 17 and 19 run the same timed sequence. The fade reaches 250 after 50 walks, and on
    // the 51st it reaches 255 and the item whose frame equals the event number appears.
    for (int32_t event : {17, 19}) {
        SCOPED_TRACE(event);
        overlayFade = 0;
        GameObject* marker = AddEnemy(0, 0, -300, OBJ_STATE_SPAWNED);
        marker->angle = event;
        Walk(50);
        EXPECT_EQ(overlayFade, 250);
        EXPECT_EQ(itemList.first, nullptr);
        Walk();   // the 51st frame
        EXPECT_EQ(overlayFade, 255);
        ASSERT_NE(itemList.first, nullptr);
        EXPECT_EQ(itemList.first->animFrame, event);
        EXPECT_EQ(sceneryList.first, nullptr);
        // After 150 walks in total the marker's age is 150. The first scenery piece, kind 105, is
        // then at (-80, -480) px, and the fade has gone on past 255 to 515.
        Walk(99);
        EXPECT_EQ(marker->age, 150);
        ASSERT_NE(sceneryList.first, nullptr);
        EXPECT_EQ(sceneryList.first->kind, 105);
        EXPECT_EQ(sceneryList.first->x, -80 * kPx);
        EXPECT_EQ(sceneryList.first->y, -480 * kPx);
        EXPECT_EQ(overlayFade, 515);
        // By age 1200 there are eight scenery pieces in a fixed kind order, the last at x -240 px,
        // and still only the one item.
        Walk(1050);
        EXPECT_EQ(marker->age, 1200);
        const int32_t kinds[] = {105, 102, 106, 103, 107, 104, 108, 101};
        ASSERT_EQ(CountNodes(sceneryList), 8);
        for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(NodeAt(sceneryList, i)->kind, kinds[i]);
        EXPECT_EQ(NodeAt(sceneryList, 7)->x, -240 * kPx);
        EXPECT_EQ(CountNodes(itemList), 1);
        EXPECT_EQ(marker->state, OBJ_STATE_SPAWNED);   // stays until the lists are cleared
        ClearPlayLists();
        // The scenery list is cleared on its own so the second event starts with none.
        ClearList(&sceneryList);
    }
}

TEST_F(CommonEnemies, ItemPodStopsAndBacksAwayUnlessSentStraightThrough)
{
    GameObject* pod = AddEnemy(2, 0, -300, OBJ_STATE_SPAWNED);
    // With heading 256 the pod stops in the upper field and backs out over the top. The second pod
    // below gets heading 768 and instead passes straight through at a constant speed.
    pod->angle = pod->angle2 = 256;
    Walk();
    // After the first walk the pod carries drop item 21 and a second hit box 72 px wide on each
    // side.
    EXPECT_EQ(pod->dropItem, 21);
    EXPECT_EQ(pod->boxHalfW[1], 72);
    int32_t lowest = pod->y, lastY = pod->y;
    // The loop is capped at 600 walks so a pod that never leaves cannot hang the test. lowest
    // records the largest y reached, which is the furthest down the pod gets.
    for (int32_t i = 0; i < 600 && InList(enemyList, pod); ++i) {
        lastY = pod->y;
        Walk();
        if (pod->y > lowest) lowest = pod->y;
    }
    EXPECT_LT(lowest, 0);           // it stopped in the upper field
    EXPECT_LT(lastY, -360 * kPx);   // and left over the top
    EXPECT_FALSE(InList(enemyList, pod));

    GameObject* through = AddEnemy(2, 0, -300, OBJ_STATE_SPAWNED);
    through->angle = through->angle2 = 768;
    Walk();
    lastY = through->y;
    // While the pod is active its speed stays at 32 every frame. The loop ends when the cull sets
    // REMOVE, and the node is unlinked in the next walk.
    while (through->state == OBJ_STATE_ACTIVE) {
        lastY = through->y;
        EXPECT_EQ(through->speed, 32);
        Walk();
    }
    EXPECT_EQ(through->state, OBJ_STATE_REMOVE);
    EXPECT_LE(lastY, 360 * kPx);
    EXPECT_GT(through->y, 360 * kPx);   // culled 120 px below the field
    Walk();
    EXPECT_FALSE(InList(enemyList, through));
}

TEST_F(CommonEnemies, ShipAndFortressHoldTheirGatesInEveryState)
{
    struct Case {
        // Each row gives a kind, a stage, a position in px, and the one scriptGate index expected
        // to be set to 8.
        int32_t kind, stageNumber, xPx, yPx, gate;
    };
    // For kind 3 on stage 1 the gate follows x: -80 or less gives 0, -79 to 79 gives 2, and 80 or
    // more gives 4. For kind 7 on stage 4, (0,0) gives 0, (1,0) gives 1, (0,1) gives 2 and (10,10)
    // gives 3.
    const Case cases[] = {
        {3, 1, -80, 0, 0}, {3, 1, -79, 0, 2},  {3, 1, 79, 0, 2},  {3, 1, 80, 0, 4},  {3, 2, -200, 0, 1},
        {7, 1, -80, 0, 1}, {7, 3, 0, 0, 2},    {7, 5, 80, 0, 3},  {7, 4, 0, 0, 0},   {7, 4, 1, 0, 1},
        {7, 4, 0, 1, 2},   {7, 4, 10, 10, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " stage " << c.stageNumber << " at " << c.xPx
                                          << "," << c.yPx);
        stage = c.stageNumber;
        // Each row is tried in the spawned, dying and remove states, so the gate must be set
        // whatever state the handler sees.
        for (int32_t state : {OBJ_STATE_SPAWNED, OBJ_STATE_DYING, OBJ_STATE_REMOVE}) {
            // The gates are zeroed before every call so only this call's writes are counted.
            std::memset(scriptGate, 0, sizeof scriptGate);
            GameObject* e = AddEnemy(c.kind, 0, 0, state);
            e->x = c.xPx * kPx;
            e->y = c.yPx * kPx;
            // The handlers are called directly rather than through the walk, so no family rule
            // such as the cull or the parent rule acts first.
            if (c.kind == 3) {
                UpdateEnemyKind3(&enemyManager, e);
            } else {
                UpdateEnemyKind7(&enemyManager, e);
            }
            for (int32_t g = 0; g < 5; ++g) EXPECT_EQ(scriptGate[g], g == c.gate ? 8 : 0) << "gate " << g;
            ClearPlayLists();
        }
    }
}

TEST_F(CommonEnemies, MissileShipCarriesItsStageTurretAndLaunchesFourPairs)
{
    // On stage 1 the turret is kind 15 and on stage 2 it is kind 22. In both it is linked right
    // after the ship, uses slot 0 and has the ship as its parent.
    for (int32_t s : {1, 2}) {
        SCOPED_TRACE(s);
        stage = s;
        GameObject* ship = AddEnemy(3, 0, -200, OBJ_STATE_SPAWNED);
        ship->angle = ship->angle2 = 256;
        UpdateEnemyKind3(&enemyManager, ship);
        GameObject* turret = ship->next;
        ASSERT_NE(turret, nullptr);
        EXPECT_EQ(turret->kind, s == 2 ? 22 : 15);
        EXPECT_EQ(GetParent(turret), ship);
        EXPECT_EQ(turret->slot, 0);
        // The offset is OffsetYAlongHeading for a distance of 21 at heading 256, truncated to
        // whole pixels by dividing by kPx and multiplying back.
        EXPECT_EQ(turret->y - ship->y, OffsetYAlongHeading(0, 0, 21, 256) / kPx * kPx);
        EXPECT_EQ(ship->partSprite[0], 3);
        EXPECT_EQ(ship->partFrame[1], 4);
        ClearPlayLists();
    }

    stage = 0;   // no stage kinds: the turret stays out of the way
    GameObject* ship = AddEnemy(3, 0, -200, OBJ_STATE_SPAWNED);
    ship->angle = ship->angle2 = 256;
    Walk();
    int32_t widestHatch = 0;
    // Over 600 walks the hatch frame, partFrame[0], opens to at most 3, and partFrame[1] stays
    // exactly 4 ahead of it on every frame.
    for (int32_t i = 0; i < 600; ++i) {
        Walk();
        if (ship->partFrame[0] > widestHatch) widestHatch = ship->partFrame[0];
        EXPECT_EQ(ship->partFrame[1], ship->partFrame[0] + 4);
    }
    EXPECT_EQ(widestHatch, 3);
    // work[5] ends at 4, one for each pair launched, and work[0] at 2 with a negative speed while
    // the ship backs away.
    EXPECT_EQ(ship->work[5], 4);
    EXPECT_EQ(ship->partFrame[0], 0);   // closed again after the last pair
    EXPECT_EQ(ship->work[0], 2);        // backing away
    EXPECT_LT(ship->speed, 0);
}

TEST_F(CommonEnemies, FortressOpensFiresFourRingsThenSendsMissiles)
{
    stage = 1;
    GameObject* fort = AddEnemy(7, 0, -250, OBJ_STATE_SPAWNED);
    fort->angle = fort->angle2 = 256;
    Walk();
    // Set-up places part 0 32 px left of the fortress and part 3 32 px below it.
    EXPECT_EQ(fort->partOffsetX[0], -32 * kPx);
    EXPECT_EQ(fort->partOffsetY[3], 32 * kPx);
    int32_t steps = 0;
    // The loop walks until the first kind-5 missile appears, capped at 1000 walks. While work[5]
    // is still below 10 no bullet may exist.
    while (CountKind(enemyList, 5) == 0 && steps < 1000) {
        Walk();
        ++steps;
        if (fort->work[5] < 10) {
            EXPECT_EQ(CountNodes(bulletListA), 0);
        }
    }
    // When the missiles appear, work[5] is 10, part 1 has opened to 60 px, and work[2] counts 4
    // rings of 32 kind-4 bullets each, 128 in all, followed by 4 missiles.
    EXPECT_EQ(fort->work[5], 10);
    EXPECT_EQ(fort->partOffsetX[1], 60 * kPx);
    EXPECT_EQ(fort->work[2], 4);
    EXPECT_EQ(CountNodes(bulletListA), 4 * 32);
    EXPECT_EQ(CountKind(bulletListA, 4), 4 * 32);
    EXPECT_EQ(CountKind(enemyList, 5), 4);
    // The missiles are linked right after the fortress. The first starts 50 px to its right with
    // heading 0, and the next has heading 256.
    const GameObject* first = fort->next;
    EXPECT_EQ(first->x, fort->x + 50 * kPx);
    EXPECT_EQ(first->angle, 0);
    EXPECT_EQ(first->next->angle, 256);
}

TEST_F(CommonEnemies, DartFiresAFiveShotVolleyFromNormalUp)
{
    struct Case {
        int32_t difficulty;
        // none expects no shots, exactlyFive expects five, and a row with neither set expects more
        // than five.
        bool none, exactlyFive;
    };
    const Case cases[] = {{DIFFICULTY_EASY, true, false}, {DIFFICULTY_NORMAL, false, true},
                          {DIFFICULTY_HARD, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        difficulty = c.difficulty;
        GameObject* dart = AddEnemy(1, -150, -200, OBJ_STATE_SPAWNED);
        Walk();
        // work[5] is set from the difficulty as 65 minus 15 times its value, so harder levels give
        // smaller values.
        EXPECT_EQ(dart->work[5], 65 - 15 * c.difficulty);
        // The walk stops after 200 frames or as soon as the dart leaves the list; only kind-1
        // bullets are counted as its shots.
        for (int32_t i = 0; i < 200 && InList(enemyList, dart); ++i) Walk();
        const int32_t shots = CountKind(bulletListA, 1);
        if (c.none) {
            EXPECT_EQ(shots, 0);
        } else if (c.exactlyFive) {
            EXPECT_EQ(shots, 5);
        } else {
            EXPECT_GT(shots, 5);   // hard adds shots on its way in
        }
        ClearPlayLists();
    }
}

TEST_F(CommonEnemies, MissileDiesOnAGroundStructureEvenBeforeItStarts)
{
    // A stage object is built by hand at the origin: active, started (step 1), solid, with a 30 px
    // half box.
    GameObject* ground = SpawnStageObject(1, &stageObjectList, 0, 0, 0);
    ground->state = OBJ_STATE_ACTIVE;
    ground->step = 1;
    ground->hitClass = HIT_CLASS_STAGE_OBJECT;
    ground->boxHalfW[0] = ground->boxHalfH[0] = 30;
    GameObject* missile = AddEnemy(5, 100, 0, OBJ_STATE_SPAWNED);
    Walk();
    // After the first walk the missile has 120 hit points and a maximum of 0.
    EXPECT_EQ(missile->maxHitPoints, 0);
    EXPECT_EQ(missile->hitPoints, 120);
    missile->delay = 20;   // still waiting to start
    // The missile is put inside the structure's box while its delay still runs; it dies there
    // without moving, and x stays at 20 px.
    missile->x = 20 * kPx;
    Walk();
    EXPECT_EQ(missile->state, OBJ_STATE_DYING);
    EXPECT_EQ(missile->x, 20 * kPx);
    ground->step = 0;   // a structure not yet started is no obstacle
    GameObject* passing = AddEnemy(5, 20, 0, OBJ_STATE_SPAWNED);
    Walk(2);
    // With the structure not started, a missile at the same spot is still active after two walks.
    EXPECT_EQ(passing->state, OBJ_STATE_ACTIVE);
}

TEST_F(CommonEnemies, SwooperFiresOnlyAboveEasy)
{
    for (int32_t d : {DIFFICULTY_EASY, DIFFICULTY_NORMAL}) {
        SCOPED_TRACE(d);
        difficulty = d;
        GameObject* swooper = AddEnemy(6, -100, -220, OBJ_STATE_SPAWNED);
        Walk();
        // The swooper's speed is 36 on easy and 48 on normal.
        EXPECT_EQ(swooper->speed, d == DIFFICULTY_EASY ? 36 : 48);
        for (int32_t i = 0; i < 300 && InList(enemyList, swooper); ++i) Walk();
        const int32_t shots = CountKind(bulletListA, 3);
        if (d == DIFFICULTY_EASY) {
            EXPECT_EQ(shots, 0);
        } else {
            EXPECT_GT(shots, 0);
            // On normal its shots come in pairs, so the count is even. On either difficulty its
            // heading ends at 256.
            EXPECT_EQ(shots % 2, 0);
        }
        EXPECT_EQ(swooper->angle, 256);
        ClearPlayLists();
    }
}

}   // namespace
