// Stage objects: blocks, targets and emplacements that scroll with the ground, the spawners that
// lay them out, and the few that bosses drop or carry.
#include "enemies/stage_objects.h"

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"
#include "enemies/enemy_family.h"
#include "enemies/player_contact.h"
#include "enemies/stage_object_tables.h"
#include "platform/random.h"

// Runs the stage-object list: each frame UpdateStageObjects walks it, RunStageObjectHandler picks
// a handler by stage and kind, and then ramming, culling and the parent rule apply to every record
// before removed ones are unlinked. The handlers are state machines. SPAWNED calls
// SetUpStageObject, which copies a stageObjectSetUps row and sets ACTIVE; ACTIVE scrolls with the
// ground or moves by the object's own velocity; DYING bursts and ends through
// StageObjectDeathStep. The kind-1 spawners of stages 2, 5 and 6 read a sub-kind from angle, lay
// out a table row or grid, and remove themselves in the same call.
constexpr int32_t PX = 1024;   // field units to the px

// Margins are px added to the field's half extents by OutsideCullBox, and NO_CULL exempts an
// object from culling. Headings run 0..1023 for a full turn, as the loops in ReleaseBombLoad show,
// so HEADING_DOWN is a quarter turn. The grid rows are ROW_Y minus and plus half a tile: -300 ∓ 24
// gives -324 and -276, which centres a two-by-two square of tiles on the row.
enum {
    CULL_MARGIN_HANDLED = 160,
    CULL_MARGIN_UNHANDLED = 120,
    NO_CULL = -1,
    CONTACT_DAMAGE = 80,
    ROW_Y = -300,               // where the spawners lay their rows, px
    GRID_TOP_Y = -324,          // the two rows of a square of 48-px tiles, px
    GRID_BOTTOM_Y = -276,
    GRID_TILE = 48,
    HEADING_DOWN = 256,
};

// ---- Set-up: every stage object starts active at once, standing still, with full hit points.

struct StageObjectBox {
    // The box's offset from the object's centre, then its half width and half height; {0, 0, 48,
    // 48} is a 96-px square.
    int32_t x, y, halfW, halfH;   // px
};

// hitPoints fills both the current and the maximum hit points. Only the first boxCount boxes are
// copied, at most 3 of the object's 4 slots.
struct StageObjectSetUp {
    int32_t hitPoints;
    int32_t hitClass;
    uint8_t boxIsRect;
    int32_t boxCount;
    StageObjectBox boxes[3];
};

// These values index stageObjectSetUps directly, so this order must match the table's rows.
enum StageObjectShape {
    SHAPE_H_BLOCK,
    SHAPE_TARGET,
    SHAPE_GUN,
    SHAPE_BLOCK,
    SHAPE_HALF_BLOCK,
    SHAPE_FALLING_BOMB,
    SHAPE_LEFT_WALL,
    SHAPE_RIGHT_WALL,
    SHAPE_BOMB,
    SHAPE_SMALL_TARGET,
    SHAPE_SEED,
    SHAPE_ARMOURED_BLOCK,
    SHAPE_HAZARD,
};

// The two walls mirror each other's box x offsets. The hazard's 15 × 15 box is only its starting
// size, because its handler rewrites the box on every call.
static const StageObjectSetUp stageObjectSetUps[] = {
    /* H block */ {130, HIT_CLASS_NORMAL, 1, 3, {{0, 0, 38, 48}, {0, 32, 48, 12}, {0, -32, 48, 12}}},
    /* target */ {600, HIT_CLASS_STAGE_OBJECT, 1, 1, {{0, 0, 48, 48}}},
    /* gun emplacement */ {600, HIT_CLASS_STAGE_OBJECT, 1, 1, {{0, 24, 48, 24}}},
    /* block */ {130, HIT_CLASS_NORMAL, 1, 1, {{0, 0, 48, 48}}},
    /* half block */ {130, HIT_CLASS_NORMAL, 1, 1, {{0, -24, 48, 24}}},
    /* falling bomb */ {130, HIT_CLASS_NORMAL, 0, 1, {{0, 0, 6, 6}}},
    /* left wall */ {130, HIT_CLASS_NORMAL, 1, 3, {{-20, -16, 90, 500}, {19, 434, 90, 40}, {0, -280, 114, 173}}},
    /* right wall */ {130, HIT_CLASS_NORMAL, 1, 3, {{20, -16, 90, 500}, {-19, 434, 90, 40}, {0, -280, 114, 173}}},
    /* bomb */ {360, HIT_CLASS_STAGE_OBJECT, 1, 1, {{0, 0, 48, 48}}},
    /* small target, tile */ {120, HIT_CLASS_STAGE_OBJECT, 1, 1, {{0, 0, 24, 24}}},
    /* seed */ {120, HIT_CLASS_INTANGIBLE, 1, 1, {{0, 0, 24, 24}}},
    /* armoured block */ {480, HIT_CLASS_NORMAL, 1, 1, {{0, 0, 48, 48}}},
    /* moving hazard */ {480, HIT_CLASS_NORMAL, 0, 1, {{0, 0, 15, 15}}},
};

// Position, kind, speed, angle and offsets stay as the spawner set them. angle is copied into
// angle2 before any handler can overwrite angle.
static void SetUpStageObject(GameObject* object, StageObjectShape shape)
{
    // The shape is not bounds-checked and must be a StageObjectShape value.
    const StageObjectSetUp& setUp = stageObjectSetUps[shape];
    object->state = OBJ_STATE_ACTIVE;
    object->hitPoints = setUp.hitPoints;
    object->maxHitPoints = setUp.hitPoints;
    object->hitClass = setUp.hitClass;
    object->delay = 0;
    object->vx = 0;
    object->vy = 0;
    object->scoreValue = 0;
    object->dropItem = 0;
    object->animFrame = 0;
    object->age = 0;
    // StageObjectDeathStep ends an object when step reaches 2, and a wall's DYING count runs from
    // this 1 up to WALL_LAST_STEP.
    object->step = 1;
    // Zeroed so the counters kept in work start from zero: work[4] is the landed bomb's fuse and
    // work[0] a stage-5 bomb's armed-frame count.
    for (int32_t& w : object->work) w = 0;
    object->angle2 = object->angle;
    object->boxIsRect = setUp.boxIsRect;
    for (int32_t i = 0; i < 4; ++i) {
        // Slots past boxCount, including the fourth slot that no shape uses, are zeroed so they
        // hold no leftover boxes.
        const StageObjectBox box = i < setUp.boxCount ? setUp.boxes[i] : StageObjectBox{0, 0, 0, 0};
        object->boxX[i] = box.x;
        object->boxY[i] = box.y;
        object->boxHalfW[i] = box.halfW;
        object->boxHalfH[i] = box.halfH;
    }
}

// ---- Shared steps.

// The ground carries the object down, and its clock runs.
static void ScrollWithGround(GameObject* object)
{
    object->y += scrollSpeed;
    AgeTick(object);
}

// One call of a two-call death: true in the call whose step reaches 2, which also ends the
// object (the kind still spawns what it leaves behind in that call).
static bool StageObjectDeathStep(GameObject* object)
{
    // step is raised before the test, so a step of 1 ends the object in this same call. What the
    // caller does before this call runs on every DYING call; what it does on true runs once.
    object->step++;
    if (object->step < 2) return false;
    // UpdateStageObjects reads the state right after the handler returns and unlinks the record in
    // this frame.
    object->state = OBJ_STATE_REMOVE;
    return true;
}

static void LargeCentreBurst(const StageObjectManager* manager, const GameObject* object)
{
    CentreBlast(manager->particles, object->x, object->y, COMMON_EXPLOSION_ROWS);
}

static void CornerBursts(const StageObjectManager* manager, const GameObject* object)
{
    CornerBlasts(manager->particles, object->x, object->y, 48, 48, COMMON_EXPLOSION_ROWS);
}

static void SmallPuff(const StageObjectManager* manager, int32_t x, int32_t y)
{
    PuffBlast(manager->particles, x, y, COMMON_EXPLOSION_ROWS);
}

static void DebrisBurst(const StageObjectManager* manager, int32_t x, int32_t y)
{
    DebrisBlast(manager->particles, x, y, COMMON_EXPLOSION_ROWS);
}

static void SparkAndDebrisBurst(const StageObjectManager* manager, int32_t x, int32_t y)
{
    SparkBlast(manager->particles, x, y, COMMON_EXPLOSION_ROWS);
    DebrisBurst(manager, x, y);
}

// Every placement lands on ROW_Y heading down, with its table x in px scaled to field units. count
// must not exceed STAGE_OBJECT_ROW_LONGEST because placements is indexed unchecked; a count of 0
// spawns nothing.
static void SpawnRow(const StageObjectManager* manager, const StageObjectRow& row)
{
    for (int32_t i = 0; i < row.count; ++i)
        SpawnStageObject(row.placements[i].kind, manager->stageObjects, row.placements[i].x * PX, ROW_Y * PX,
                         HEADING_DOWN);
}

// ---- Stage 2.

void UpdateStage2ObjectKind1(StageObjectManager* manager, GameObject* object)
{
    // For a spawner, the spawn angle holds the sub-kind rather than a heading.
    const int32_t subKind = object->angle;
    // Below hard, difficulty is the column itself; from hard up it is capped at 2, so normal gives
    // 1 and insane gives 2.
    const int32_t column = difficulty >= DIFFICULTY_HARD ? 2 : difficulty;
    // An out-of-range sub-kind spawns nothing, and the spawner is still removed below.
    if (subKind >= 0 && subKind < STAGE2_ROW_SUBKINDS) SpawnRow(manager, stage2Rows[subKind][column]);
    object->state = OBJ_STATE_REMOVE;
}

// The blocks (kinds 2, 5 and 6) only scroll: being class 100 they cannot be destroyed.
static void UpdateBlock(GameObject* object, StageObjectShape shape)
{
    // There is no DYING case, so a block in any state but SPAWNED or ACTIVE does nothing here.
    switch (object->state) {
    case OBJ_STATE_SPAWNED: SetUpStageObject(object, shape); break;
    case OBJ_STATE_ACTIVE: ScrollWithGround(object); break;
    default: break;
    }
}

// RunStageObjectHandler also sends stage 5 kind 2 (pair 502) here.
void UpdateStage2ObjectKind2(StageObjectManager*, GameObject* object) { UpdateBlock(object, SHAPE_H_BLOCK); }
void UpdateStage2ObjectKind5(StageObjectManager*, GameObject* object) { UpdateBlock(object, SHAPE_BLOCK); }
void UpdateStage2ObjectKind6(StageObjectManager*, GameObject* object) { UpdateBlock(object, SHAPE_HALF_BLOCK); }

void UpdateStage2ObjectKind3(StageObjectManager* manager, GameObject* object)
{
    switch (object->state) {
    case OBJ_STATE_SPAWNED: SetUpStageObject(object, SHAPE_TARGET); break;
    case OBJ_STATE_ACTIVE: ScrollWithGround(object); break;
    case OBJ_STATE_DYING:
        // The centre burst repeats on every DYING call, while the corner bursts come only on the
        // call that ends the target.
        LargeCentreBurst(manager, object);
        if (StageObjectDeathStep(object)) CornerBursts(manager, object);
        break;
    default: break;
    }
}

enum { GUN_INTERVAL = 40, GUN_BARRELS = 7, GUN_SPEED = 16 };

void UpdateStage2ObjectKind4(StageObjectManager* manager, GameObject* object)
{
    switch (object->state) {
    case OBJ_STATE_SPAWNED: SetUpStageObject(object, SHAPE_GUN); break;
    case OBJ_STATE_ACTIVE:
        ScrollWithGround(object);
        // The gun fires when age is a multiple of the scaled interval. Its barrels sit at -42 +
        // 14·i px for i = 0..6, i.e. -42, -28, -14, 0, 14, 28 and 42, all 50 px below the centre,
        // each firing a kind-2 bullet straight down.
        if (object->age % ScaleInterval(GUN_INTERVAL) == 0)
            for (int32_t i = 0; i < GUN_BARRELS; ++i)
                FireEnemyBullet(manager->bulletsA, manager->bulletsA, object->x + (-42 + 14 * i) * PX,
                                object->y + 50 * PX, GUN_SPEED, HEADING_DOWN, 2, 0);
        break;
    case OBJ_STATE_DYING:
        // Unlike the target, the emplacement keeps scrolling while dying, so its puffs follow the
        // ground.
        ScrollWithGround(object);
        SmallPuff(manager, object->x - 24 * PX, object->y + 32 * PX);
        SmallPuff(manager, object->x + 24 * PX, object->y + 32 * PX);
        if (StageObjectDeathStep(object)) {
            // A plain block takes the emplacement's place.
            SpawnStageObject(5, manager->stageObjects, object->x, object->y, HEADING_DOWN);
            SparkAndDebrisBurst(manager, object->x, object->y + 32 * PX);
        }
        break;
    default: break;
    }
}

enum { BOMB_FALL_SPEED = 1400, BOMB_BRAKE = 256, BOMB_GROUND_Y = 210, BOMB_FUSE = 40, BOMB_BLAST_KIND = 28 };

// Each component is the straight-down table entry times speed, divided by 100 after the product.
// Speed 1400 gives 14 times the entry, and speed 0 stops the bomb.
static void SetBombVelocity(GameObject* object)
{
    object->vx = cosTable[HEADING_DOWN] * object->speed / 100;
    object->vy = sinTable[HEADING_DOWN] * object->speed / 100;
}

void UpdateStage2ObjectKind7(StageObjectManager* manager, GameObject* object)
{
    switch (object->state) {
    case OBJ_STATE_SPAWNED:
        SetUpStageObject(object, SHAPE_FALLING_BOMB);
        object->angle = object->angle2 = HEADING_DOWN;
        object->speed = BOMB_FALL_SPEED;
        SetBombVelocity(object);
        break;
    case OBJ_STATE_ACTIVE: {
        // There is no ScrollWithGround here: the bomb moves only by its own velocity, applied at
        // the end of this case after any braking.
        AgeTick(object);
        const bool landed = object->y > BOMB_GROUND_Y * PX;
        // Every third frame of age the picture advances, cycling 0, 1 while falling and 1, 2 once
        // landed.
        if (object->age % 3 == 0) {
            object->animFrame++;
            if (landed && object->animFrame > 2) object->animFrame = 1;
            if (!landed && object->animFrame > 1) object->animFrame = 0;
        }
        if (landed) {
            // Braking by 256 a frame takes 1400 down to 120 after five landed frames, and the
            // sixth clamps it to 0.
            object->speed -= BOMB_BRAKE;
            if (object->speed < 0) object->speed = 0;
            SetBombVelocity(object);
            // work[4] counts landed frames and is tested before its increment, so the blast comes
            // on the 42nd landed frame, when it reads 41. The record is only marked REMOVE, so the
            // increment and the move below still run in that call.
            if (object->work[4] > BOMB_FUSE) {
                SmallPuff(manager, object->x, object->y);
                SpawnExplosion(manager->particles, object->x, object->y, 0, 0, 0, 2, 0);
                // The blast is one kind-28 bullet at speed 10, fired into bulletsB rather than
                // bulletsA.
                FireEnemyBullet(manager->bulletsB, manager->bulletsB, object->x, object->y, 10, HEADING_DOWN,
                                BOMB_BLAST_KIND, 0);
                object->state = OBJ_STATE_REMOVE;
            }
            object->work[4]++;
        }
        object->x += object->vx;
        object->y += object->vy;
        break;
    }
    default: break;
    }
}

// ---- Stage 4: the walls ride on the battleship's hatches and come down with them.

enum { WALL_SLIDE = 512, WALL_LAST_STEP = 79, WALL_FLASH = 196 };

// Walls get NO_CULL from RunStageObjectHandler, so only their own DYING count removes them. slide
// is negative for the left wall and positive for the right.
static void UpdateWall(StageObjectManager* manager, GameObject* object, StageObjectShape shape, int32_t slide)
{
    switch (object->state) {
    case OBJ_STATE_SPAWNED: SetUpStageObject(object, shape); break;
    case OBJ_STATE_ACTIVE: {
        const GameObject* parent = GetParent(object);
        // A missing parent counts as removed, so a wall without a parent starts dying at once and
        // keeps its last position.
        const int32_t parentState = parent ? parent->state : OBJ_STATE_REMOVE;
        if (parentState == OBJ_STATE_REMOVE || parentState == OBJ_STATE_DYING) object->state = OBJ_STATE_DYING;
        if (parent) {
            // Each frame the wall is pinned to its parent plus its offsets instead of scrolling.
            object->x = parent->x + object->offsetX;
            object->y = parent->y + object->offsetY;
        }
        AgeTick(object);
        break;
    }
    case OBJ_STATE_DYING:
        if (object->step % 2 == 0) {
            // r1 is drawn before r2; r1 sets the explosion's y and r2 its x. For non-negative
            // draws, x falls within 45 px of the wall, and y falls between -240 and 240 px of the
            // field, not of the wall.
            const int32_t r1 = GameRand();
            const int32_t r2 = GameRand();
            SpawnExplosion(manager->particles, object->x + (r2 % 91 - 45) * PX, (r1 % 481 - 240) * PX, 20, 0, 3, 1,
                           8);
        }
        // 512 field units is half a px per call.
        object->x += slide;
        object->step++;
        // Starting from the 1 that SetUpStageObject leaves, this is reached on the 78th DYING
        // call, after a slide of 78 × 512 units, or 39 px.
        if (object->step >= WALL_LAST_STEP) {
            static const int32_t rowsY[4] = {-180, -60, 60, 180};
            for (int32_t rowY : rowsY) {
                // The finale is eight explosions: four rows, each 24 px either side of the wall's
                // final x.
                SpawnExplosion(manager->particles, object->x - 24 * PX, rowY * PX, 20, 10, 102, 0, 2);
                SpawnExplosion(manager->particles, object->x + 24 * PX, rowY * PX, 20, 10, 102, 0, 2);
            }
            whiteFlash = WALL_FLASH;
            object->state = OBJ_STATE_REMOVE;
        }
        break;
    default: break;
    }
}

void UpdateStage4ObjectKind8(StageObjectManager* manager, GameObject* object)
{
    UpdateWall(manager, object, SHAPE_LEFT_WALL, -WALL_SLIDE);
}

void UpdateStage4ObjectKind9(StageObjectManager* manager, GameObject* object)
{
    UpdateWall(manager, object, SHAPE_RIGHT_WALL, WALL_SLIDE);
}

// ---- Stage 5.

void UpdateStage5ObjectKind1(StageObjectManager* manager, GameObject* object)
{
    const int32_t subKind = object->angle;
    // The sub-kind comes from angle as on stage 2, and the spawner is removed whether or not the
    // sub-kind is in range.
    if (subKind >= 0 && subKind < STAGE5_GRID_SUBKINDS) {
        const StageObjectGrid& grid = stage5Grids[subKind];
        for (int32_t i = 0; i < grid.count; ++i) {
            const StageObjectGridEntry& entry = grid.entries[i];
            ObjectList* list = manager->stageObjects;
            if (entry.shape == GRID_SINGLE) {
                SpawnStageObject(entry.kind, list, entry.x * PX, ROW_Y * PX, HEADING_DOWN);
                continue;
            }
            // A square is four objects of one kind, spawned top-left, top-right, bottom-left,
            // bottom-right. An entry at x = -48 gives tiles at x -48 and 0 on rows -324 and -276.
            const int32_t left = entry.x * PX;
            const int32_t right = (entry.x + GRID_TILE) * PX;
            SpawnStageObject(entry.kind, list, left, GRID_TOP_Y * PX, HEADING_DOWN);
            SpawnStageObject(entry.kind, list, right, GRID_TOP_Y * PX, HEADING_DOWN);
            SpawnStageObject(entry.kind, list, left, GRID_BOTTOM_Y * PX, HEADING_DOWN);
            SpawnStageObject(entry.kind, list, right, GRID_BOTTOM_Y * PX, HEADING_DOWN);
        }
    }
    object->state = OBJ_STATE_REMOVE;
}

// SMALL_TARGET_KIND is a stage-object kind (pair 505), while HOMING_MISSILE_KIND is an enemy kind
// spawned into the enemy list; their equal values belong to different lists.
enum { BOMB_ARMED_Y = 60, BOMB_BLINK_FRAMES = 100, BOMB_MUZZLE = 30, SMALL_TARGET_KIND = 5, HOMING_MISSILE_KIND = 5 };

// What a bomb lets go when it bursts: a ring of bullets (kind 3) or of homing missiles (kind 4).
static void ReleaseBombLoad(StageObjectManager* manager, const GameObject* object)
{
    // Kind 4 releases 32 homing missiles, one per 32 heading units, each placed 30 px out along
    // its heading.
    if (object->kind == 4) {
        for (int32_t h = 0; h < 1024; h += 32)
            SpawnEnemy(HOMING_MISSILE_KIND, manager->enemies, OffsetXAlongHeading(object->x, 0, BOMB_MUZZLE, h),
                       OffsetYAlongHeading(object->y, 0, BOMB_MUZZLE, h), h);
        return;
    }
    // Easy bombs are replaced at spawn, so this branch runs on normal: 16 headings, 64 apart, with
    // three bullets each at speeds 16, 15 and 14, 48 in all. From hard up, the bomb fires 32
    // bullets at speed 16.
    if (difficulty <= DIFFICULTY_NORMAL) {
        static const int32_t speeds[3] = {16, 15, 14};
        for (int32_t h = 0; h < 1024; h += 64)
            for (int32_t speed : speeds)
                FireEnemyBullet(manager->bulletsA, manager->bulletsA,
                                OffsetXAlongHeading(object->x, 0, BOMB_MUZZLE, h),
                                OffsetYAlongHeading(object->y, 0, BOMB_MUZZLE, h), speed, h, 3, 0);
    } else {
        for (int32_t h = 0; h < 1024; h += 32)
            FireEnemyBullet(manager->bulletsA, manager->bulletsA, OffsetXAlongHeading(object->x, 0, BOMB_MUZZLE, h),
                            OffsetYAlongHeading(object->y, 0, BOMB_MUZZLE, h), 16, h, 3, 0);
    }
}

// Kinds 3 and 4 share this handler, and only ReleaseBombLoad tells them apart.
static void UpdateStage5Bomb(StageObjectManager* manager, GameObject* object)
{
    switch (object->state) {
    case OBJ_STATE_SPAWNED:
        SetUpStageObject(object, SHAPE_BOMB);
        if (difficulty == DIFFICULTY_EASY) {
            // On easy four small targets stand where the bomb would have.
            static const int32_t quarters[4][2] = {{-24, -24}, {24, -24}, {-24, 24}, {24, 24}};
            for (const auto& q : quarters)
                SpawnStageObject(SMALL_TARGET_KIND, manager->stageObjects, object->x + q[0] * PX,
                                 object->y + q[1] * PX, HEADING_DOWN);
            // The bomb is removed in its spawn call, so an easy bomb never becomes ACTIVE.
            object->state = OBJ_STATE_REMOVE;
        }
        break;
    case OBJ_STATE_ACTIVE:
        ScrollWithGround(object);
        // Arming starts once the bomb scrolls below 60 px. The bomb turns itself to DYING when
        // work[0] passes 100, on its 101st armed frame.
        if (object->y > BOMB_ARMED_Y * PX) {
            FrameToggle(object, 3);
            object->work[0]++;
            if (object->work[0] > BOMB_BLINK_FRAMES) object->state = OBJ_STATE_DYING;
        }
        break;
    case OBJ_STATE_DYING:
        LargeCentreBurst(manager, object);
        ScrollWithGround(object);
        if (StageObjectDeathStep(object)) {
            // The load and the corner bursts come once, in the ending call, after the record is
            // already marked REMOVE.
            ReleaseBombLoad(manager, object);
            CornerBursts(manager, object);
        }
        break;
    default: break;
    }
}

void UpdateStage5ObjectKind3(StageObjectManager* manager, GameObject* object) { UpdateStage5Bomb(manager, object); }
void UpdateStage5ObjectKind4(StageObjectManager* manager, GameObject* object) { UpdateStage5Bomb(manager, object); }

void UpdateStage5ObjectKind5(StageObjectManager* manager, GameObject* object)
{
    switch (object->state) {
    case OBJ_STATE_SPAWNED: SetUpStageObject(object, SHAPE_SMALL_TARGET); break;
    case OBJ_STATE_ACTIVE: ScrollWithGround(object); break;
    case OBJ_STATE_DYING:
        SmallPuff(manager, object->x, object->y);
        ScrollWithGround(object);
        if (StageObjectDeathStep(object)) SparkAndDebrisBurst(manager, object->x, object->y);
        break;
    default: break;
    }
}

enum { SEED_KIND = 7, TILE_KIND = 6 };

void UpdateStage5ObjectKind6(StageObjectManager* manager, GameObject* object)
{
    switch (object->state) {
    // Tiles share the small-target setup and differ only in what they leave behind.
    case OBJ_STATE_SPAWNED: SetUpStageObject(object, SHAPE_SMALL_TARGET); break;
    case OBJ_STATE_ACTIVE: ScrollWithGround(object); break;
    case OBJ_STATE_DYING:
        SmallPuff(manager, object->x, object->y);
        ScrollWithGround(object);
        if (StageObjectDeathStep(object)) {
            // A seed stays behind and grows the tile back.
            SpawnStageObject(SEED_KIND, manager->stageObjects, object->x, object->y, HEADING_DOWN);
            DebrisBurst(manager, object->x, object->y);
        }
        break;
    default: break;
    }
}

enum { SEED_BLINK_FROM = 330, SEED_GROW_FROM = 360, SEED_HASTE_PER_LEVEL = 80, SEED_GROWN_FRAME = 6 };

void UpdateStage5ObjectKind7(StageObjectManager* manager, GameObject* object)
{
    switch (object->state) {
    case OBJ_STATE_SPAWNED: SetUpStageObject(object, SHAPE_SEED); break;
    case OBJ_STATE_ACTIVE: {
        ScrollWithGround(object);
        // Each difficulty level brings both thresholds 80 frames earlier. At 0 the seed blinks at
        // ages 331..360 and grows from 361; at 1 it blinks at 251..280 and grows from 281.
        const int32_t haste = SEED_HASTE_PER_LEVEL * difficulty;
        if (object->age > SEED_BLINK_FROM - haste && object->age <= SEED_GROW_FROM - haste) {
            // The blink follows the global stageFrame, so every blinking seed blinks in step
            // whatever its age.
            object->animFrame = (stageFrame / 3) % 2;
        } else if (object->age > SEED_GROW_FROM - haste && object->age % 4 == 0) {
            // Growth starts from the blink's last frame, 0 or 1, and advances on every fourth age.
            // At 6 the seed is replaced by a tile at its own position.
            object->animFrame++;
            if (object->animFrame >= SEED_GROWN_FRAME) {
                object->animFrame = 0;
                object->state = OBJ_STATE_REMOVE;
                SpawnStageObject(TILE_KIND, manager->stageObjects, object->x, object->y, HEADING_DOWN);
            }
        }
        break;
    }
    default: break;
    }
}

// ---- Stage 6.

void UpdateStage6ObjectKind1(StageObjectManager* manager, GameObject* object)
{
    const int32_t subKind = object->angle;
    // Stage 6 rows have no difficulty column.
    if (subKind >= 0 && subKind < STAGE6_ROW_SUBKINDS) SpawnRow(manager, stage6Rows[subKind]);
    object->state = OBJ_STATE_REMOVE;
}

enum { ARMOUR_BREAKING_FORM_A = 18, ARMOUR_BREAKING_FORM_B = 19 };

void UpdateStage6ObjectKind2(StageObjectManager* manager, GameObject* object)
{
    switch (object->state) {
    case OBJ_STATE_SPAWNED: SetUpStageObject(object, SHAPE_ARMOURED_BLOCK); break;
    case OBJ_STATE_ACTIVE:
        // Once the ship has taken one of these forms the armour stays open.
        if (mountWeapon[0] == ARMOUR_BREAKING_FORM_A || mountWeapon[0] == ARMOUR_BREAKING_FORM_B)
            object->hitClass = HIT_CLASS_STAGE_OBJECT;
        ScrollWithGround(object);
        break;
    case OBJ_STATE_DYING:
        LargeCentreBurst(manager, object);
        // The block follows the ground while dying but without AgeTick, so its age stops.
        object->y += scrollSpeed;
        if (StageObjectDeathStep(object)) CornerBursts(manager, object);
        break;
    default: break;
    }
}

// HAZARD_SPEED multiplies the table entries directly, with no division by 100 as with the bomb.
enum { HAZARD_SPEED = 48, HAZARD_LAST_FRAME = 5, HAZARD_FIRST_LOOP_FRAME = 2 };

void UpdateStage6ObjectKind3(StageObjectManager* manager, GameObject* object)
{
    switch (object->state) {
    case OBJ_STATE_SPAWNED: {
        SetUpStageObject(object, SHAPE_HAZARD);
        // The spawn angle is the travel heading: it is wrapped for the table lookup and kept
        // unwrapped in angle2.
        const int32_t heading = WrapAngle(object->angle);
        object->angle2 = object->angle;
        object->angle = HEADING_DOWN;
        object->shotProof = 100;
        object->vx = cosTable[heading] * HAZARD_SPEED;
        object->vy = sinTable[heading] * HAZARD_SPEED;
        break;
    }
    case OBJ_STATE_ACTIVE:
        object->x += object->vx;
        object->y += object->vy;
        AgeTick(object);
        // Frames 0 and 1 play once; after that the picture loops 2, 3, 4, 5.
        if (object->age % 4 == 0) {
            object->animFrame++;
            if (object->animFrame > HAZARD_LAST_FRAME) object->animFrame = HAZARD_FIRST_LOOP_FRAME;
        }
        break;
    default: break;
    }
    // This runs in every state, including the spawn call, so the box always follows the frame:
    // half size 15 at frame 0, 28 at frame 1 and 40 from frame 2 on.
    const int32_t radius = object->animFrame == 0 ? 15 : object->animFrame == 1 ? 28 : 40;
    object->boxHalfW[0] = radius;
    object->boxHalfH[0] = radius;
    // This check also runs in every state, so a hazard spawned during a bullet cancel or after the
    // clear puffs and is removed on its first call.
    if (battlePhase == BATTLE_PHASE_CLEARED || cancelBulletsTimer > 0) {
        SmallPuff(manager, object->x, object->y);
        object->state = OBJ_STATE_REMOVE;
    }
}

// ---- The family.

// Runs the handler of the object's (kind, stage) pair and returns that pair's cull margin in px.
static int32_t RunStageObjectHandler(StageObjectManager* manager, GameObject* object)
{
    // With kind kept in 1..9, each key names exactly one stage and kind: stage 4 kind 8 gives 408.
    if (object->kind < 1 || object->kind > 9) return CULL_MARGIN_UNHANDLED;
    switch (stage * 100 + object->kind) {
    case 201: UpdateStage2ObjectKind1(manager, object); break;
    case 202: UpdateStage2ObjectKind2(manager, object); break;
    case 203: UpdateStage2ObjectKind3(manager, object); break;
    case 204: UpdateStage2ObjectKind4(manager, object); break;
    case 205: UpdateStage2ObjectKind5(manager, object); break;
    case 206: UpdateStage2ObjectKind6(manager, object); break;
    case 207: UpdateStage2ObjectKind7(manager, object); break;
    // Walls are exempt from culling because they follow their parent and remove themselves at the
    // end of their slide.
    case 408: UpdateStage4ObjectKind8(manager, object); return NO_CULL;
    case 409: UpdateStage4ObjectKind9(manager, object); return NO_CULL;
    case 501: UpdateStage5ObjectKind1(manager, object); break;
    case 502: UpdateStage2ObjectKind2(manager, object); break;
    case 503: UpdateStage5ObjectKind3(manager, object); break;
    case 504: UpdateStage5ObjectKind4(manager, object); break;
    case 505: UpdateStage5ObjectKind5(manager, object); break;
    case 506: UpdateStage5ObjectKind6(manager, object); break;
    case 507: UpdateStage5ObjectKind7(manager, object); break;
    case 601: UpdateStage6ObjectKind1(manager, object); break;
    case 602: UpdateStage6ObjectKind2(manager, object); break;
    case 603: UpdateStage6ObjectKind3(manager, object); break;
    // Unhandled pairs run nothing but are still culled with the smaller margin.
    default: return CULL_MARGIN_UNHANDLED;
    }
    return CULL_MARGIN_HANDLED;
}

// The ship runs into a stage object: a shield takes the blow (three shields drop to one), or
// the ship is lost. Only class-99 objects are worn down by it.
static void RamStageObject(StageObjectManager* manager, GameObject* object)
{
    // The ship's contact is resolved first. After that only HIT_CLASS_STAGE_OBJECT objects lose
    // 80, and they are destroyed only below zero: a 120-point small target lives at 40 and goes at
    // -40 on the second ram, and a 600-point target goes on the eighth.
    PlayerTakesContact(manager->player, manager->particles, manager->sparks);
    if (object->hitClass != HIT_CLASS_STAGE_OBJECT) return;
    object->hitPoints -= CONTACT_DAMAGE;
    if (object->hitPoints < 0) DestroyWithoutScore(manager->player, manager->items, object, manager->sparks);
}

static bool OutsideCullBox(const GameObject* object, int32_t margin)
{
    // The field is taken as centred on 0, with each reach in px scaled to field units.
    const int32_t reachX = (fieldHalfWidth + margin) * PX;
    const int32_t reachY = (fieldHalfHeight + margin) * PX;
    return object->x < -reachX || object->x > reachX || object->y < -reachY || object->y > reachY;
}

// Only the link itself is looked at: the record it names may already be gone.
static bool HasParentLink(const GameObject* object) { return object->parent.ptr != nullptr; }

void UpdateStageObjects(StageObjectManager* manager)
{
    ObjectList* list = manager->stageObjects;
    const GameObject* player = &manager->player->record;
    GameObject* object = list->first;
    while (object) {
        fieldQuiet = 0;
        // hitFlash fades by 51 a frame.
        if (object->hitFlash > 0) object->hitFlash = static_cast<int16_t>(object->hitFlash - 51);
        const int32_t margin = RunStageObjectHandler(manager, object);
        // remove is read before the ram, so only the handler's state and the cull below decide
        // whether the record is unlinked in this frame.
        bool remove = object->state == OBJ_STATE_REMOVE;
        // A ram needs SPAWNED or ACTIVE, no respawn or invincible time, and a return of exactly 1
        // from TestObjectHit; objects already marked REMOVE are never rammed.
        if ((object->state == OBJ_STATE_SPAWNED || object->state == OBJ_STATE_ACTIVE) &&
            object->hitClass >= HIT_CLASS_STAGE_OBJECT && respawnTimer == 0 && invincibleTimer == 0 &&
            TestObjectHit(player, object) == 1)
            RamStageObject(manager, object);
        if (margin != NO_CULL && OutsideCullBox(object, margin)) {
            object->state = OBJ_STATE_REMOVE;
            remove = true;
        }
        // DYING is forced only on linked objects still below DYING, so dying or removed objects
        // keep their state. ParentState is read even without a link, but it is only used with one.
        const int32_t parentState = ParentState(object);
        if (HasParentLink(object) && (parentState == OBJ_STATE_REMOVE || parentState == OBJ_STATE_DYING) &&
            object->state < OBJ_STATE_DYING)
            object->state = OBJ_STATE_DYING;
        // The walk continues from the node RemoveNode returns, not from the removed record's next.
        object = remove ? RemoveNode(list, object) : object->next;
    }
}
