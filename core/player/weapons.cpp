/*
 * Turns each mount's weapon kind into arm angles and shots. FireMountWeapon runs once per mount
 * per call. While fire is held without warp, kind 8 only starts the burst, and any other kind 1-19
 * goes through KindFor to FireVolley. FireVolley searches the mount's slot group for a try that
 * fits, fires it through FireShot and writes the kind's cooldown into mountCooldown. RunBurstStep
 * then advances a started burst on every call, and a cooldown above zero holds back both.
 */
#include "core/player/weapons.h"

#include "core/player/shots.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"

// ---- arm angles ---------------------------------------------------------------------------------

struct ArmAngles {
    int16_t leftFire, leftPlace, rightFire, rightPlace;
};

// Indexed by arm weapon kind 1-16 (row 0 unused).
static const ArmAngles kArmAngles[17] = {
    {0, 0, 0, 0},
    {640, 576, 896, 960},   // 1
    {704, 576, 832, 960},   // 2
    {512, 512, 0, 0},       // 3
    {640, 576, 896, 960},   // 4
    {512, 512, 0, 0},       // 5
    {640, 640, 896, 896},   // 6
    {512, 512, 0, 0},       // 7
    {704, 576, 832, 960},   // 8
    {640, 512, 896, 0},     // 9
    {768, 576, 768, 960},   // 10
    {640, 640, 896, 896},   // 11
    {512, 512, 0, 0},       // 12
    {640, 576, 896, 960},   // 13
    {512, 512, 0, 0},       // 14
    {640, 640, 896, 896},   // 15
    {640, 576, 896, 960},   // 16
};

void SetArmAngles(int32_t arm)
{
    if (arm != 0 && arm != 1) return;
    int32_t kind = mountWeapon[arm + 1];
    // Kinds outside 1-16 leave the angles as they were, so row 0 of kArmAngles is never read.
    if (kind < 1 || kind > 16) return;
    const ArmAngles& row = kArmAngles[kind];
    if (arm == 0) {
        leftArmFireAngle = row.leftFire;
        leftArmPlaceAngle = row.leftPlace;
    } else {
        rightArmFireAngle = row.rightFire;
        rightArmPlaceAngle = row.rightPlace;
    }
}

// ---- weapon kinds -------------------------------------------------------------------------------

enum {
    // Burst steps 1-7 each fire a pair and steps 8-14 only wait; each step sets mountCooldown to 3
    // before the next.
    MOUNT_SLOTS = 20,
    KIND_BURST = 8,
    BURST_PAIRS = 7,
    BURST_LAST_STEP = 14,
    BURST_INTERVAL = 3,
};

// How a kind walks its tries: each try i = B, B+1, ... fires when all of its shots' slots are free,
// or (single-shot kinds) tries until FireShot takes the shot.
enum TryRule { TRY_ALL_FREE, TRY_ACCEPTED };

// One shot of a volley: (side, forward) px from the mount origin, heading relative to the mount's,
// slot relative to the try slot.
struct VolleyShot {
    int16_t type, side, forward, turn, slot;
};

// Only the first shotCount entries of shots are used. tries counts consecutive try slots from 20 x
// mount, and cooldown goes into mountCooldown after a volley fires.
struct WeaponKind {
    int16_t tries;
    TryRule rule;
    int16_t cooldown;
    bool offsetAlongShotHeading;   // the fan of kind 7 places each shot along its own heading
    int16_t shotCount;
    VolleyShot shots[9];
};

// Indexed by weapon kind 1-19; kind 8 starts the burst instead, rows 0 and 8 fire nothing. Kind 1
// is the arm's version and kind 10 the left arm's; the ship and right arm versions follow.
static const WeaponKind kWeaponKinds[20] = {
    {0, TRY_ALL_FREE, 0, false, 0, {}},   // 0
    {16, TRY_ACCEPTED, 4, false, 1, {{1, 0, 22, 0, 0}}},   // 1
    {10, TRY_ALL_FREE, 4, false, 2, {{1, 21, 21, -64, 0}, {1, -21, 21, 64, 10}}},   // 2
    {6, TRY_ALL_FREE, 4, false, 3, {{1, 0, 22, 0, 0}, {1, 28, -2, -256, 6}, {1, -28, -2, 256, 12}}},   // 3
    {1, TRY_ALL_FREE, 2, false, 1, {{6, 0, 16, 0, 0}}},   // 4
    {6, TRY_ACCEPTED, 8, false, 1, {{4, 0, 16, 0, 0}}},   // 5
    {1, TRY_ALL_FREE, 0, false, 1, {{9, 0, 115, 0, 0}}},   // 6
    {2, TRY_ALL_FREE, 4, true, 9,   // 7
     {{1, 0, 22, 0, 0}, {1, 0, 22, -256, 2}, {1, 0, 22, -192, 4}, {1, 0, 22, -128, 6}, {1, 0, 22, -64, 8},
      {1, 0, 22, 64, 10}, {1, 0, 22, 128, 12}, {1, 0, 22, 192, 14}, {1, 0, 22, 256, 16}}},
    {0, TRY_ALL_FREE, 0, false, 0, {}},   // 8
    {16, TRY_ACCEPTED, 4, false, 1, {{10, 0, 22, 0, 0}}},   // 9
    {10, TRY_ALL_FREE, 4, false, 1, {{11, 10, 0, -128, 0}}},   // 10
    {1, TRY_ALL_FREE, 0, false, 1, {{19, 0, 0, 0, 0}}},   // 11
    {5, TRY_ALL_FREE, 10, false, 2, {{12, 17, 12, -128, 0}, {12, -17, 12, 128, 8}}},   // 12
    {1, TRY_ALL_FREE, 2, false, 2, {{13, 15, 9, -128, 0}, {13, -15, 9, 128, 8}}},   // 13
    {1, TRY_ALL_FREE, 0, false, 4,   // 14
     {{15, 11, 19, 0, 0}, {15, -11, 19, 256, 4}, {15, 11, 19, 512, 8}, {15, -11, 19, 768, 12}}},
    {1, TRY_ALL_FREE, 0, false, 1, {{16, 0, 0, 0, 0}}},   // 15
    {3, TRY_ALL_FREE, 4, false, 3, {{17, 0, 17, 0, 0}, {17, 14, 6, -128, 6}, {17, -14, 6, 128, 12}}},   // 16
    {16, TRY_ALL_FREE, 4, false, 3, {{0, 0, 39, 0, 0}, {0, 12, 39, -64, 60}, {0, -12, 39, 64, 80}}},   // 17
    {16, TRY_ACCEPTED, 4, false, 1, {{18, 0, 39, 0, 0}}},   // 18
    {16, TRY_ALL_FREE, 4, false, 3, {{18, 0, 39, 0, 0}, {18, 12, 39, -64, 60}, {18, -12, 39, 64, 80}}},   // 19
};
// Mount 0 fires this in place of kind 1's row: shot type 0 from 39 px ahead, rather than type 1
// from 22.
static const WeaponKind kShipBasicShot = {16, TRY_ACCEPTED, 4, false, 1, {{0, 0, 39, 0, 0}}};
// The right arm's kind 10 mirrors row 10: side -10 and turn 128, in place of 10 and -128.
static const WeaponKind kRightArmBlade = {10, TRY_ALL_FREE, 4, false, 1, {{11, -10, 0, 128, 0}}};

static const WeaponKind& KindFor(int32_t kind, int32_t mount)
{
    if (kind == 1 && mount == 0) return kShipBasicShot;
    if (kind == 10 && mount == 2) return kRightArmBlade;
    return kWeaponKinds[kind];
}

static int32_t FireVolleyShot(const WeaponKind& w, const VolleyShot& s, int32_t slot, int32_t mount, int32_t x,
                              int32_t y, int32_t heading)
{
    int32_t shotHeading = heading + s.turn;
    // The spawn offset turns with the mount heading, or with the shot's own heading for kind 7, so
    // each shot of that fan starts 22 px out along its own direction.
    int32_t along = w.offsetAlongShotHeading ? shotHeading : heading;
    int32_t sx = OffsetXAlongHeading(x, s.side, s.forward, along);
    int32_t sy = OffsetYAlongHeading(y, s.side, s.forward, along);
    return FireShot(slot, s.type, sx, sy, shotHeading, mount);
}

// For example, kind 2 on mount 1: try 0 needs slots 20 and 30 free, try 1 needs 21 and 31, and so
// on up to try 9 at 29 and 39.
static bool VolleySlotsFree(const WeaponKind& w, int32_t trySlot)
{
    for (int32_t k = 0; k < w.shotCount; ++k)
        if (!IsShotSlotFree(trySlot + w.shots[k].slot)) return false;
    return true;
}

static void FireVolley(const WeaponKind& w, int32_t mount, int32_t x, int32_t y, int32_t heading)
{
    int32_t first = MOUNT_SLOTS * mount;
    for (int32_t t = 0; t < w.tries; ++t) {
        if (mountCooldown[mount] > 0) return;
        int32_t trySlot = first + t;
        // Single-shot kinds offer shots[0] to one try slot after another until FireShot takes it.
        if (w.rule == TRY_ACCEPTED) {
            if (FireVolleyShot(w, w.shots[0], trySlot, mount, x, y, heading) == 0) continue;
        } else {
            if (!VolleySlotsFree(w, trySlot)) continue;
            // FireShot results are not checked here, since every slot was found free just above.
            for (int32_t k = 0; k < w.shotCount; ++k)
                FireVolleyShot(w, w.shots[k], trySlot + w.shots[k].slot, mount, x, y, heading);
        }
        // The cooldown is written only after something fired; when no try fits, mountCooldown
        // stays as it was.
        mountCooldown[mount] = w.cooldown;
        return;
    }
}

// A burst runs on by itself once started: seven pairs three frames apart, then seven silent steps.
static void RunBurstStep(int32_t mount, int32_t x, int32_t y, int32_t heading, bool firing)
{
    int16_t& step = burstStep[mount];
    if (step < 1 || mountCooldown[mount] > 0) return;
    // Pairs go out only while fire is held and the mount still has kind 8; otherwise the steps run
    // on silently to the end.
    if (step <= BURST_PAIRS && firing && mountWeapon[mount] == KIND_BURST) {
        int32_t first = MOUNT_SLOTS * mount;
        // Step s puts its left shot in slot 20 x mount + s - 1 and its right one at + s + 7, so
        // step 1 uses 0 and 8 and step 7 uses 6 and 14. A busy slot just loses that shot.
        FireShot(first + step - 1, 8, OffsetXAlongHeading(x, -19, 12, heading),
                 OffsetYAlongHeading(y, -19, 12, heading), heading + 64, mount);
        FireShot(first + step + 7, 8, OffsetXAlongHeading(x, 19, 12, heading),
                 OffsetYAlongHeading(y, 19, 12, heading), heading - 64, mount);
    }
    mountCooldown[mount] = BURST_INTERVAL;
    step += 1;
    if (step > BURST_LAST_STEP) step = 0;
}

void FireMountWeapon(int32_t mount, int32_t x, int32_t y, int32_t heading)
{
    if (mount < 0 || mount > 2) return;
    bool firing = fireLevel > 0 && (inputBits & INPUT_WARP) == 0;
    int32_t kind = mountWeapon[mount];
    if (firing && kind >= 1 && kind <= 19) {
        // A burst already running is not restarted by holding fire.
        if (kind == KIND_BURST) {
            if (burstStep[mount] == 0) burstStep[mount] = 1;
        } else {
            FireVolley(KindFor(kind, mount), mount, x, y, heading);
        }
    }
    // Called every time, so a burst finishes its steps after fire is released.
    RunBurstStep(mount, x, y, heading, firing);
}
