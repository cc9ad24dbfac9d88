/*
 * Checks the player's shot pool: how FireShot fills a slot, how UpdateShots culls shots, plays the
 * hit animation, applies point and area hits to the boss, enemy and stage-object lists, and sets
 * the homing arms' aim. The fixture resets the shared world lists and globals, and the Place
 * helpers write shotPool arrays directly, skipping FireShot and its sounds. Each test arranges
 * globals, shots and targets, then calls UpdateShots(&shotManager) once per simulated frame and
 * reads the results from shotPool, the targets and the globals. Table-driven tests call SetUp()
 * again for every row, because all of this state is global and would carry over.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/player/player.h"
#include "core/player/shots.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "platform/random.h"
#include "tests/core/play_reset.h"
#include "tests/core/test_targets.h"

namespace {

// Positions are fixed point with 1024 units per pixel; the helpers and tables multiply pixel
// values by PX.
constexpr int32_t PX = 1024;

class ShotUpdate : public ::testing::Test {
protected:
    // With half sizes of 240 and no scroll, the view is 480 px square around the origin, and a
    // shot's screen x is its x plus 240 px. Seeding the game generator makes every spark and
    // debris draw repeat from run to run.
    void SetUp() override
    {
        ResetShotWorld({&playerList, &bossList, &enemyList, &stageObjectList, &particleList, &itemList, &sparkList});
        Player()->hitPoints = 3;
        fieldHalfWidth = fieldHalfHeight = 240;
        horizontalScroll = 0;
        difficulty = DIFFICULTY_NORMAL;
        score = extendProgress = 0;
        extendsLeft = 0;
        fireLevel = 0;
        // Every mount starts on weapon 1, so no arm chases targets unless a test sets weapon 9.
        mountWeapon[0] = mountWeapon[1] = mountWeapon[2] = 1;
        leftArmRestX = leftArmRestY = rightArmRestX = rightArmRestY = 0;
        GameSrand(5);
    }

    // Writes a ready-to-hit shot straight into the pool: the FLYING state lets the next
    // UpdateShots test it against targets in that same call, with no NEW state and no firing
    // sound. Coordinates are given in pixels and stored in fixed point.
    static void PlacePointShot(int32_t slot, int32_t type, int32_t xPx, int32_t yPx, int32_t damage)
    {
        ResetShotSlot(slot);
        shotPool.shotState[slot] = SHOT_STATE_FLYING;
        shotPool.shotType[slot] = type;
        shotPool.shotX[slot] = xPx * PX;
        shotPool.shotY[slot] = yPx * PX;
        shotPool.shotDamage[slot] = damage;
        // The default box 0 is 4 px each way; HowFarEachShotShapeReaches overwrites it with its
        // own radius.
        shotPool.shotBoxHalfW[slot][0] = shotPool.shotBoxHalfH[slot][0] = 4;
    }

    // An area shot with one round box of radius 10 px on its position. Type 3 has no behaviour of
    // its own, so the shot keeps exactly what is placed here.
    static void PlaceAreaShot(int32_t slot, int32_t xPx, int32_t yPx, int32_t damage)
    {
        ResetShotSlot(slot);
        shotPool.shotState[slot] = SHOT_STATE_AREA;
        shotPool.shotType[slot] = 3;
        // Without noCull the cull would free the shot like any other; the cull table's last row
        // shows that noCull keeps a shot alive past the edge.
        shotPool.shotNoCull[slot] = 1;
        shotPool.shotX[slot] = xPx * PX;
        shotPool.shotY[slot] = yPx * PX;
        // 768 is the heading that HowFarEachShotShapeReaches calls "up".
        shotPool.shotAngle[slot] = 768;
        shotPool.shotDamage[slot] = damage;
        shotPool.shotBoxHalfW[slot][0] = shotPool.shotBoxHalfH[slot][0] = 10;
    }

    // Walks the next links from first, so an empty list counts 0.
    static int32_t Count(const ObjectList* list)
    {
        int32_t n = 0;
        for (GameObject* o = list->first; o; o = o->next) ++n;
        return n;
    }
};

// ---- firing ---------------------------------------------------------------------------------

TEST_F(ShotUpdate, FireShotFillsTheSlotAndPlaysItsTypesSound)
{
    // Pairs each shot type with the one sound its firing should start; 0 means the type starts no
    // sound.
    struct { int32_t type, sound; } table[] = {
        {0, SOUND_PLAYER_SHOT}, {1, SOUND_SHOT}, {10, SOUND_SHOT}, {11, SOUND_SHOT}, {4, SOUND_ROCKET},
        {12, SOUND_ROCKET}, {8, SOUND_PLAYER_LASER}, {17, SOUND_BOOMERANG}, {18, SOUND_PLAYER_SHOT_2},
        {20, SOUND_BOMBER}, {6, 0}, {9, 0}, {15, 0}, {19, 0},
    };
    for (auto row : table) {
        // Clearing the cooldowns for every row means that only sounds started by this row's
        // FireShot read above 0.
        std::memset(soundCooldown, 0, sizeof soundCooldown);
        ResetShotPool();
        shotPool.shotAge[7] = 33;   // left over from an earlier shot
        // Slot 7, at x 5000 and start y -6000 (fixed units), with heading -256 and owner 2; a
        // return of 1 means the slot was taken.
        ASSERT_EQ(FireShot(7, row.type, 5000, -6000, -256, 2), 1);
        // Index 0 is skipped, so a row whose sound is 0 passes only if no sound at all started.
        for (int32_t n = 1; n < SOUND_TABLE_SIZE; ++n)
            EXPECT_EQ(soundCooldown[n] > 0, n == row.sound) << "type " << row.type << " sound " << n;
        EXPECT_EQ(shotPool.shotState[7], SHOT_STATE_NEW);
        EXPECT_EQ(shotPool.shotType[7], row.type);
        EXPECT_EQ(shotPool.shotX[7], 5000);
        // The y passed in is checked through shotStartY.
        EXPECT_EQ(shotPool.shotStartY[7], -6000);
        // The heading -256 comes back as 768, wrapped into 0..1023 (-256 + 1024).
        EXPECT_EQ(shotPool.shotAngle[7], 768);
        EXPECT_EQ(shotPool.shotSize[7], 10);
        EXPECT_EQ(shotPool.shotOwner[7], 2);
        // The age of 33 left over from an earlier shot is reset, so age-based timing restarts with
        // each shot.
        EXPECT_EQ(shotPool.shotAge[7], 0);
    }
}

// A busy slot keeps every field of its first shot, and neither a refused call nor an out-of-pool
// slot starts a sound.
TEST_F(ShotUpdate, FireShotRefusesBusySlotsAndSlotsOutsideThePool)
{
    ASSERT_EQ(FireShot(3, 0, 1, 2, 768, 0), 1);
    // The first shot's sound is cleared here, so any sound the refused call started would show.
    std::memset(soundCooldown, 0, sizeof soundCooldown);
    EXPECT_EQ(FireShot(3, 1, 9, 9, 0, 1), 0);
    EXPECT_EQ(shotPool.shotType[3], 0);
    EXPECT_EQ(shotPool.shotX[3], 1);
    EXPECT_EQ(soundCooldown[SOUND_SHOT], 0);
    for (int32_t slot : {-1, int32_t(SHOT_SLOT_COUNT), 119, 135}) {
        EXPECT_EQ(IsShotSlotFree(slot), 0) << slot;
        EXPECT_EQ(FireShot(slot, 0, 1, 2, 768, 0), 0) << slot;
    }
    // Type 0's own sound stays silent, which shows that none of the four refused calls fired.
    EXPECT_EQ(soundCooldown[SOUND_PLAYER_SHOT], 0);
    // Slot 102 is free while slot 3 is still held by the first shot.
    EXPECT_EQ(IsShotSlotFree(102), 1);
    EXPECT_EQ(IsShotSlotFree(3), 0);
}

// ---- cull and the hit animation -------------------------------------------------------------

TEST_F(ShotUpdate, CullFreesShotsJustBeyondTheViewOnly)
{
    // With the 240 px half width, ±272 px lies 32 px past each edge. A shot exactly there stays,
    // and one fixed unit further is freed. The last row shows noCull overriding the cull.
    struct { int32_t x, y; int16_t noCull; int32_t state; } table[] = {
        {-272 * PX, 0, 0, SHOT_STATE_FLYING},        // screen x -32 px: stays
        {-272 * PX - 1, 0, 0, SHOT_STATE_FREE},
        {272 * PX, 0, 0, SHOT_STATE_FLYING},         // screen x 512 px: stays
        {272 * PX + 1, 0, 0, SHOT_STATE_FREE},
        {0, -272 * PX - 1, 0, SHOT_STATE_FREE},
        {0, 272 * PX + 1, 0, SHOT_STATE_FREE},
        {-272 * PX - 1, 0, 1, SHOT_STATE_FLYING},
    };
    for (auto row : table) {
        ResetShotPool();
        PlacePointShot(0, 0, 0, 0, 60);
        shotPool.shotX[0] = row.x;
        shotPool.shotY[0] = row.y;
        shotPool.shotNoCull[0] = row.noCull;
        // No targets exist, so the cull is the only thing that can change the state.
        UpdateShots(&shotManager);
        EXPECT_EQ(shotPool.shotState[0], row.state) << row.x << ", " << row.y;
    }
}

// The hit state is set by hand at frame 5 with tick 0. Five ticks per frame moves it to frame 6
// after 5 updates and to frame 7 after 10, so 14 updates leave frame 7 at tick 4. The 15th update
// passes frame 7 and frees the slot, clearing both counters.
TEST_F(ShotUpdate, HitAnimationRunsFiveTicksAFrameAndFreesAfterFrameSeven)
{
    shotPool.shotState[4] = SHOT_STATE_HIT;
    shotPool.shotAnimFrame[4] = 5;
    for (int32_t i = 1; i <= 14; ++i) UpdateShots(&shotManager);
    EXPECT_EQ(shotPool.shotState[4], SHOT_STATE_HIT);
    EXPECT_EQ(shotPool.shotAnimFrame[4], 7);
    EXPECT_EQ(shotPool.shotAnimTick[4], 4);
    UpdateShots(&shotManager);
    EXPECT_EQ(shotPool.shotState[4], SHOT_STATE_FREE);
    EXPECT_EQ(shotPool.shotAnimFrame[4], 0);
    EXPECT_EQ(shotPool.shotAnimTick[4], 0);
}

// ---- point hits -----------------------------------------------------------------------------

TEST_F(ShotUpdate, PointShotIsUsedUpByTheFirstBossAndSparesTheOtherLists)
{
    // All four targets share the origin with 500 hit points, and the shot sits 5 px below them
    // with damage 60. Only the first boss takes it (500 - 60 = 440), because the HIT state ends
    // both the boss walk and the walks of the later lists.
    GameObject* first = AddTarget(&bossList, 0, 0, HIT_CLASS_NORMAL, 500);
    GameObject* second = AddTarget(&bossList, 0, 0, HIT_CLASS_NORMAL, 500);
    GameObject* enemy = AddTarget(&enemyList, 0, 0, HIT_CLASS_NORMAL, 500);
    GameObject* object = AddTarget(&stageObjectList, 0, 0, HIT_CLASS_STAGE_OBJECT, 500);
    PlacePointShot(0, 0, 0, 5, 60);
    UpdateShots(&shotManager);
    EXPECT_EQ(first->hitPoints, 440);
    EXPECT_EQ(second->hitPoints, 500);
    EXPECT_EQ(enemy->hitPoints, 500);
    EXPECT_EQ(object->hitPoints, 500);
    EXPECT_EQ(shotPool.shotState[0], SHOT_STATE_HIT);
    EXPECT_EQ(shotPool.shotAnimFrame[0], 5);
    // The hit puts the shot into the HIT state at frame 5, and its animation runs its first tick
    // within the same UpdateShots.
    EXPECT_EQ(shotPool.shotAnimTick[0], 1);   // the hit animation starts in the same frame
    EXPECT_GT(soundCooldown[SOUND_HIT], 0);
}

// A piercing shot flies on only past a target with fewer hit points than its damage; one with
// exactly as many stops it (and is left at 0, alive).
TEST_F(ShotUpdate, PiercingShotThatKillsFliesOnToTheNextTarget)
{
    // Damage is 110 in both rows. At 50 hit points the weak boss dies, and the shot goes on to
    // take 110 from the strong one (500 - 110 = 390) before stopping. At 110 hit points the weak
    // boss stops the shot itself.
    for (int32_t weakPoints : {50, 110}) {
        // The rows share global lists and the pool, so each one starts from a fresh world.
        SetUp();
        GameObject* weak = AddTarget(&bossList, 0, 0, HIT_CLASS_NORMAL, weakPoints);
        GameObject* strong = AddTarget(&bossList, 0, 0, HIT_CLASS_NORMAL, 500);
        GameObject* enemy = AddTarget(&enemyList, 0, 0, HIT_CLASS_NORMAL, 500);
        PlacePointShot(0, 8, 0, 5, 110);
        shotPool.shotPierce[0] = 1;
        UpdateShots(&shotManager);
        const bool fliesOn = weakPoints < 110;
        EXPECT_EQ(weak->state, fliesOn ? OBJ_STATE_DYING : OBJ_STATE_ACTIVE) << weakPoints;
        EXPECT_EQ(strong->hitPoints, fliesOn ? 390 : 500) << weakPoints;
        // The enemy list stays untouched in both rows, because the piercing shot is used up among
        // the bosses.
        EXPECT_EQ(enemy->hitPoints, 500);
        EXPECT_EQ(shotPool.shotState[0], SHOT_STATE_HIT);
    }
}

// 60 damage against 60 hit points leaves 0 with the target ACTIVE. Only a further hit, even
// against a target already at 0, puts it into DYING.
TEST_F(ShotUpdate, TargetLeftAtExactlyZeroSurvivesUntilTheNextHit)
{
    GameObject* enemy = AddTarget(&enemyList, 0, 0, HIT_CLASS_NORMAL, 60);
    PlacePointShot(0, 0, 0, 5, 60);
    UpdateShots(&shotManager);
    EXPECT_EQ(enemy->hitPoints, 0);
    EXPECT_EQ(enemy->state, OBJ_STATE_ACTIVE);
    // Slot 0 is now in its hit animation and cannot hit again, so a second slot delivers the
    // second hit.
    PlacePointShot(1, 0, 0, 5, 60);
    UpdateShots(&shotManager);
    EXPECT_EQ(enemy->state, OBJ_STATE_DYING);
}

// One row of PointHitsByTargetKind: the target's list, hit class and shotProof flag, the shot
// type, and the expected hit points, shot state, particle count and hitFlash after one update.
struct TargetCase {
    const char* what;
    ObjectList* list;
    int32_t hitClass;
    int32_t shotType;
    int32_t shotProof;
    int32_t hitPointsAfter;
    int32_t shotStateAfter;
    int32_t sparks;
    int16_t hitFlash;
};

TEST_F(ShotUpdate, PointHitsByTargetKind)
{
    // Every row uses a 500 hit point target against a 60 damage shot, so a hit reads 440. Shielded
    // targets and hard stage objects stop the shot unharmed, with no sparks. Intangible and
    // shot-proof targets let it fly on, as do types 6 and 13 against the listed lists. A
    // stage-object-class target on the stage list also flashes at 255.
    const TargetCase table[] = {
        {"enemy", &enemyList, HIT_CLASS_NORMAL, 0, 0, 440, SHOT_STATE_HIT, 4, 0},
        {"enemy taking 99", &enemyList, HIT_CLASS_STAGE_OBJECT, 0, 0, 440, SHOT_STATE_HIT, 4, 0},
        {"shielded enemy", &enemyList, HIT_CLASS_SHIELDED, 0, 0, 500, SHOT_STATE_HIT, 0, 0},
        {"intangible enemy", &enemyList, HIT_CLASS_INTANGIBLE, 0, 0, 500, SHOT_STATE_FLYING, 0, 0},
        {"stage object", &stageObjectList, HIT_CLASS_STAGE_OBJECT, 0, 0, 440, SHOT_STATE_HIT, 4, 255},
        {"hard stage object", &stageObjectList, HIT_CLASS_NORMAL, 0, 0, 500, SHOT_STATE_HIT, 0, 0},
        {"shot-proof stage object", &stageObjectList, HIT_CLASS_STAGE_OBJECT, 0, 1, 500, SHOT_STATE_FLYING, 0, 0},
        {"shell passing a boss", &bossList, HIT_CLASS_NORMAL, 6, 0, 500, SHOT_STATE_FLYING, 0, 0},
        {"shell passing an enemy", &enemyList, HIT_CLASS_NORMAL, 13, 0, 500, SHOT_STATE_FLYING, 0, 0},
        {"sparks of a type-17 shot", &enemyList, HIT_CLASS_NORMAL, 17, 0, 440, SHOT_STATE_HIT, 1, 0},
    };
    for (const TargetCase& c : table) {
        SetUp();
        // The target is built at the origin and the shot sits 5 px below it, so the shot overlaps
        // the target in every row.
        GameObject* t = AddTarget(c.list, 0, 0, c.hitClass, 500);
        t->shotProof = c.shotProof;
        PlacePointShot(0, c.shotType, 0, 5, 60);
        shotPool.shotOwner[0] = 1;
        mountWeapon[1] = 16;   // the boomerang's own arm weapon, so it flies on
        UpdateShots(&shotManager);
        EXPECT_EQ(t->hitPoints, c.hitPointsAfter) << c.what;
        EXPECT_EQ(shotPool.shotState[0], c.shotStateAfter) << c.what;
        EXPECT_EQ(Count(&particleList), c.sparks) << c.what;
        EXPECT_EQ(t->hitFlash, c.hitFlash) << c.what;
        // The hit sound plays in exactly the rows that make sparks.
        EXPECT_EQ(soundCooldown[SOUND_HIT] > 0, c.sparks > 0) << c.what;
    }
}

// Each of the two shots hits its own enemy, one 5 px below and one 5 px above. If the generator
// state after the update equals the state after 16 draws from the same seed, the two hits drew 8
// numbers each, and they left 4 particles each.
TEST_F(ShotUpdate, EachPointHitDrawsEightRandomNumbersForItsSparks)
{
    AddTarget(&enemyList, 0, 0, HIT_CLASS_NORMAL, 500);
    AddTarget(&enemyList, 0, 0, HIT_CLASS_NORMAL, 500);
    PlacePointShot(0, 0, 0, 5, 60);
    PlacePointShot(1, 0, 0, -5, 60);
    GameSrand(99);
    UpdateShots(&shotManager);
    uint32_t after = GameRandState();
    GameSrand(99);
    for (int32_t i = 0; i < 16; ++i) GameRand();
    EXPECT_EQ(GameRandState(), after);
    EXPECT_EQ(Count(&particleList), 8);
}

// The blade turns on the side it struck: the one heading it mirrors exactly, any other to a default.
TEST_F(ShotUpdate, BladeBouncesOffTheSideItHits)
{
    // The blade starts 10 px from the boss on the side named, with a heading that either mirrors
    // or falls to that side's default. Below and above mirror as 1024 - heading (640 → 384, 128 →
    // 896). Left and right mirror as 512 - heading, wrapped (896 → 640, 384 → 128). A non-matching
    // heading takes that side's default, for example 700 below → 128.
    struct { int32_t dx, dy, heading, after; } table[] = {
        {0, 10, 640, 384}, {0, 10, 700, 128},     // below
        {-10, 0, 896, 640}, {-10, 0, 0, 384},     // left
        {0, -10, 128, 896}, {0, -10, 256, 640},   // above
        {10, 0, 384, 128}, {10, 0, 512, 896},     // right
    };
    for (auto row : table) {
        SetUp();
        AddTarget(&bossList, 0, 0, HIT_CLASS_NORMAL, 500);
        // Type 11 is the blade here, with 90 damage and owner 1 on a mount set to weapon 10.
        PlacePointShot(0, 11, row.dx, row.dy, 90);
        shotPool.shotOwner[0] = 1;
        mountWeapon[1] = 10;
        shotPool.shotAngle[0] = row.heading;
        UpdateShots(&shotManager);
        EXPECT_EQ(shotPool.shotAngle[0], row.after) << row.dx << "," << row.dy << " heading " << row.heading;
        // A bounce puts the blade back into the NEW state with damage -1, a 12-update bounce
        // cooldown and animation frame 1, instead of ending it in HIT.
        EXPECT_EQ(shotPool.shotState[0], SHOT_STATE_NEW);
        EXPECT_EQ(shotPool.shotDamage[0], -1);
        EXPECT_EQ(shotPool.shotBounceCooldown[0], 12);
        EXPECT_EQ(shotPool.shotAnimFrame[0], 1);
    }
}

// This is the same setup as the "below" bounce row, but with a cooldown still running.
TEST_F(ShotUpdate, BladeStillCoolingDownFinishesInsteadOfBouncing)
{
    AddTarget(&bossList, 0, 0, HIT_CLASS_NORMAL, 500);
    PlacePointShot(0, 11, 0, 10, 90);
    shotPool.shotOwner[0] = 1;
    mountWeapon[1] = 10;
    shotPool.shotAngle[0] = 640;
    shotPool.shotBounceCooldown[0] = 11;   // the blade's step lowers it to 10 before the test
    UpdateShots(&shotManager);
    // shotWorkA is marked 1, the shot ends in HIT, and its heading stays 640, unchanged by any
    // mirroring.
    EXPECT_EQ(shotPool.shotWorkA[0], 1);
    EXPECT_EQ(shotPool.shotState[0], SHOT_STATE_HIT);
    EXPECT_EQ(shotPool.shotAngle[0], 640);
    // Only on the next update does the ordinary hit animation take its first tick.
    UpdateShots(&shotManager);
    EXPECT_EQ(shotPool.shotAnimTick[0], 1);   // now the plain hit animation
}

// ---- area hits ------------------------------------------------------------------------------

// Where a shot reaches a box: a point shot's radius r counts as r * 100 / 141 against a
// rectangle; an area shot box of half size L tries a rectangle three ways, (w + L * 8 / 10,
// h + L * 8 / 10), then (w + L, h + L / 2), then (w + L / 2, h + L); and an area shot box stands
// `side` px across its heading (toward heading - 256) and `forward` px along it.
TEST_F(ShotUpdate, HowFarEachShotShapeReaches)
{
    // One reach case: the shot's shape (point or area, radius, box offset and heading), its
    // position in px, and the target's box 0 with its rect flag. The expectation is whether the
    // shot hits.
    struct Case {
        const char* what;
        bool area;
        int32_t radius, side, forward, heading;   // the shot's box 0
        int32_t shotX, shotY;                     // px
        bool rect;
        int32_t w, h, targetX, targetY;           // the target's box 0, px
        bool hits;
    } cases[] = {
        {"point r 141 reaches w + 100", false, 141, 0, 0, 768, 111, 0, true, 12, 20, 0, 0, true},
        {"point r 141 not w + 101", false, 141, 0, 0, 768, 112, 0, true, 12, 20, 0, 0, false},
        {"area: wide shape only", true, 10, 0, 0, 768, 21, 0, true, 12, 20, 0, 0, true},
        {"area: tall shape only", true, 10, 0, 0, 768, 0, 29, true, 12, 20, 0, 0, true},
        {"area: past the wide shape", true, 10, 0, 0, 768, 22, 0, true, 12, 20, 0, 0, false},
        {"area: wide shape is short", true, 10, 0, 0, 768, 21, 26, true, 12, 20, 0, 0, false},
        {"area: tall shape is narrow", true, 10, 0, 0, 768, 18, 29, true, 12, 20, 0, 0, false},
        {"area: past the tall shape", true, 10, 0, 0, 768, 0, 30, true, 12, 20, 0, 0, false},
        {"offset box, heading up", true, 2, 20, 30, 768, 0, 0, false, 4, 4, -20, -30, true},
        {"offset box, heading right", true, 2, 20, 30, 0, 0, 0, false, 4, 4, 30, -20, true},
        {"offset box misses its own spot", true, 2, 20, 30, 768, 0, 0, false, 4, 4, 20, -30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        GameObject* t = AddTarget(&enemyList, c.targetX, c.targetY, HIT_CLASS_NORMAL, 500);
        t->boxHalfW[0] = c.w;
        t->boxHalfH[0] = c.h;
        t->boxIsRect = c.rect ? 1 : 0;
        if (c.area) {
            PlaceAreaShot(0, c.shotX, c.shotY, 10);
            shotPool.shotAngle[0] = c.heading;
            shotPool.shotBoxX[0][0] = c.side;
            shotPool.shotBoxY[0][0] = c.forward;
        } else {
            PlacePointShot(0, 0, c.shotX, c.shotY, 10);
        }
        // Both helpers set their own box 0 size, so it is overwritten here with the case's radius.
        shotPool.shotBoxHalfW[0][0] = shotPool.shotBoxHalfH[0][0] = c.radius;
        UpdateShots(&shotManager);
        // Damage 10 makes a hit read 490.
        EXPECT_EQ(t->hitPoints, c.hits ? 490 : 500);
    }
}

// The boss has three boxes that reach the area shot at (0, 20) px. Age 3 gives no hit, and age 4
// gives one hit of 52 per overlapping box (1000 - 156 = 844), with 4 particles per box hit. The
// area shot stays AREA throughout.
TEST_F(ShotUpdate, AreaShotHitsOncePerOverlappingBoxOnEvenFrames)
{
    GameObject* boss = AddTarget(&bossList, 0, 0, HIT_CLASS_NORMAL, 1000);
    boss->boxHalfW[1] = boss->boxHalfH[1] = 16;
    boss->boxX[2] = 8;
    boss->boxHalfW[2] = 12, boss->boxHalfH[2] = 20;   // a rectangle
    PlaceAreaShot(0, 0, 20, 52);
    // The age is set directly because only even ages deal area damage.
    shotPool.shotAge[0] = 3;
    UpdateShots(&shotManager);
    EXPECT_EQ(boss->hitPoints, 1000);
    shotPool.shotAge[0] = 4;
    UpdateShots(&shotManager);
    EXPECT_EQ(boss->hitPoints, 1000 - 3 * 52);
    EXPECT_EQ(shotPool.shotState[0], SHOT_STATE_AREA);   // never used up
    EXPECT_EQ(Count(&particleList), 3 * 4);
}

// The shielded enemy is walked and left unharmed. When the first normal enemy's box 3 has size 16
// instead of 0, it takes a second hit of 10 (980), and the walk of the enemy list ends there,
// sparing the second enemy. The stage-object list is walked after that in both rows.
TEST_F(ShotUpdate, AreaWalkOfAListStopsAfterAHitOnBox3)
{
    for (int32_t lastBoxUsed : {0, 1}) {
        SetUp();
        GameObject* shielded = AddTarget(&enemyList, 0, 0, HIT_CLASS_SHIELDED, 1000);   // walked, unharmed
        GameObject* first = AddTarget(&enemyList, 0, 0, HIT_CLASS_NORMAL, 1000);
        // A box of half size 0 cannot be reached, so lastBoxUsed = 0 leaves box 3 out of the walk.
        first->boxHalfW[3] = first->boxHalfH[3] = 16 * lastBoxUsed;
        GameObject* second = AddTarget(&enemyList, 0, 0, HIT_CLASS_NORMAL, 1000);
        GameObject* object = AddTarget(&stageObjectList, 0, 0, HIT_CLASS_STAGE_OBJECT, 1000);
        AddTarget(&stageObjectList, 0, 0, HIT_CLASS_NORMAL, 1000);   // only class 99 takes area hits
        PlaceAreaShot(0, 0, 0, 10);
        UpdateShots(&shotManager);
        EXPECT_EQ(shielded->hitPoints, 1000);
        EXPECT_EQ(first->hitPoints, lastBoxUsed ? 980 : 990);
        EXPECT_EQ(second->hitPoints, lastBoxUsed ? 1000 : 990);
        EXPECT_EQ(object->hitPoints, 990);   // the next list walks regardless
        EXPECT_EQ(object->hitFlash, 255);
        EXPECT_EQ(stageObjectList.last->hitPoints, 1000);
    }
}

// Three boxes overlap and the first hit of 70 already kills the 10 hit point boss. The score check
// then sees exactly one kill's worth: scoreValue 24 times the normal difficulty's killFactor over
// 24, with multiplier 1.
TEST_F(ShotUpdate, AreaShotKillsATargetOnlyOnceWhenSeveralBoxesHit)
{
    GameObject* boss = AddTarget(&bossList, 0, 0, HIT_CLASS_NORMAL, 10);
    boss->boxHalfW[1] = boss->boxHalfH[1] = 16;
    boss->boxHalfW[2] = boss->boxHalfH[2] = 16;
    boss->scoreValue = 24;
    boss->multiplier = 1;
    PlaceAreaShot(0, 0, 0, 70);
    UpdateShots(&shotManager);
    EXPECT_EQ(boss->state, OBJ_STATE_DYING);
    EXPECT_EQ(score, 24 * difficultyTable[DIFFICULTY_NORMAL].killFactor / 24);
}

// ---- the homing arm's aim -------------------------------------------------------------------

TEST_F(ShotUpdate, HomingArmsEachChaseTheirNearestTarget)
{
    // Weapon 9 on both side mounts, at fire level 3, makes each arm pick a target to aim at. The
    // arms sit at ±100 px on the centre line.
    mountWeapon[1] = mountWeapon[2] = 9;
    fireLevel = 3;
    leftArmX = -100 * PX, leftArmY = 0;
    rightArmX = 100 * PX, rightArmY = 0;
    leftArmFireAngle = 640;
    // The left arm's nearest target is the boss at (-90, -50). Of the right arm's nearer
    // candidates, the shielded boss and the enemy with step 0 are passed over, so the right arm
    // takes the enemy at (95, -40).
    AddTarget(&bossList, -90, -50, HIT_CLASS_NORMAL, 10);
    AddTarget(&enemyList, 90, -200, HIT_CLASS_SHIELDED, 10);
    AddTarget(&enemyList, 95, -40, HIT_CLASS_NORMAL, 10);
    AddTarget(&bossList, 99, -1, HIT_CLASS_SHIELDED, 10);      // bosses behind shields are not chased
    AddTarget(&enemyList, 101, -1, HIT_CLASS_NORMAL, 10)->step = 0;
    UpdateShots(&shotManager);
    // Both expected aim Ys lie 80 px below their target's y (-50 → 30, -40 → 40), the same shift
    // for each arm.
    EXPECT_EQ(leftArmAimX, -90 * PX);
    EXPECT_EQ(leftArmAimY, 30 * PX);
    EXPECT_EQ(rightArmAimX, 95 * PX);
    EXPECT_EQ(rightArmAimY, 40 * PX);
    // Both fire angles end at 768, whatever they started at (the left one was 640).
    EXPECT_EQ(leftArmFireAngle, 768);
    EXPECT_EQ(rightArmFireAngle, 768);
}

// Only the left mount carries weapon 9. Its target at (-300, 200) px is clamped to the field edge
// of ±240 px, and 200 plus the 80 px shift is also over 240. The rest points are raw fixed values,
// not pixels.
TEST_F(ShotUpdate, AimPointIsClampedAndOtherArmsAimAtRest)
{
    mountWeapon[1] = 9;
    fireLevel = 3;
    leftArmRestX = 5, leftArmRestY = 6;
    rightArmRestX = 7, rightArmRestY = 8;
    AddTarget(&enemyList, -300, 200, HIT_CLASS_NORMAL, 10);
    UpdateShots(&shotManager);
    EXPECT_EQ(leftArmAimX, -240 * PX);
    EXPECT_EQ(leftArmAimY, 240 * PX);
    // The right arm, on weapon 1, aims at its rest point.
    EXPECT_EQ(rightArmAimX, 7);
    EXPECT_EQ(rightArmAimY, 8);
    // At fire level 0 even the weapon-9 arm falls back to its rest point.
    fireLevel = 0;
    UpdateShots(&shotManager);
    EXPECT_EQ(leftArmAimX, 5);
    EXPECT_EQ(leftArmAimY, 6);
}

}  // namespace
