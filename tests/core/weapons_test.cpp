/*
 * Tests how each weapon kind fires from mount 0 (the ship) and mounts 1 and 2 (the arms), whose
 * shot slots start at 20 times the mount number. Some tests run whole player steps from scripted
 * replay input with HoldFrom. Others call Tick directly, after setting fireLevel and inputBits by
 * hand. All of them read the shared shotPool arrays, mountCooldown, burstStep and the arm angles
 * that SetArmAngles writes. Table-driven tests call SetUp again for each row, because that shared
 * state outlives a row.
 */
#include <vector>

#include "tests/core/weapons_test_support.h"

namespace {

using namespace weapons_test;

class Weapons : public WeaponsFixture {
protected:
    // The player step's cooldown countdown, then one mount's firing.
    static void Tick(int32_t mount, int32_t x, int32_t y, int32_t heading)
    {
        // The countdown runs before the firing, so a cooldown of 4 set on one tick reads 3, 2 and
        // 1 on the next three and 0 on the fourth. The mount then fires again, which gives volleys
        // 4 frames apart.
        if (mountCooldown[mount] > 0) mountCooldown[mount] -= 1;
        FireMountWeapon(mount, x, y, heading);
    }
    // Slots holding shots fired since the last call; they are taken out so they never block a slot.
    static std::vector<int32_t> TakeFreshShots()
    {
        // Marking the taken shots free keeps a later call from counting them again, and keeps them
        // from filling slots the next volley would try.
        std::vector<int32_t> fresh;
        for (int32_t s = 0; s < SHOT_SLOT_COUNT; ++s)
            if (shotPool.shotState[s] == SHOT_STATE_NEW) fresh.push_back(s), shotPool.shotState[s] = SHOT_STATE_FREE;
        return fresh;
    }
};

// ---- cadence of every kind on every mount -------------------------------------------------------

struct CadenceCase {
    // The weapon number handed to ArmWeapons for the mount under test.
    int16_t kind;
    bool ship;                            // else run on each arm
    int32_t type;                         // of the first shot
    std::vector<int32_t> firstSlots;      // of the first volley, from the mount's first slot
    std::vector<int32_t> volleyFrames;    // counted from frame 150, within the first 12 frames
    int32_t shots;                        // fired in those 12 frames
};

// Fire is held on stage frames 150 to 161, the 12 frames run here. Arm kinds run on both arms, and
// the ship kinds only on mount 0.
TEST_F(Weapons, EveryKindOnEveryMountFiresItsSlotsAtItsCadenceWithFireHeld)
{
    const CadenceCase table[] = {
        {1, true, 0, {0}, {0, 4, 8}, 3},
        {17, true, 0, {0, 60, 80}, {0, 4, 8}, 9},
        {18, true, 18, {0}, {0, 4, 8}, 3},
        {19, true, 18, {0, 60, 80}, {0, 4, 8}, 9},
        {1, false, 1, {0}, {0, 4, 8}, 3},
        {2, false, 1, {0, 10}, {0, 4, 8}, 6},
        {3, false, 1, {0, 6, 12}, {0, 4, 8}, 9},
        {4, false, 6, {0}, {0}, 1},                 // one shell at a time, and it lives on as a blast
        {5, false, 4, {0}, {0, 8}, 2},
        {6, false, 9, {0}, {0}, 1},                 // the laser stands while fire is held
        {7, false, 1, {0, 2, 4, 6, 8, 10, 12, 14, 16}, {0, 4}, 18},   // both fans' slots still busy on frame 8
        {8, false, 8, {0, 8}, {0, 3, 6, 9}, 8},
        {9, false, 10, {0}, {0, 4, 8}, 3},
        {10, false, 11, {0}, {0, 4, 8}, 3},
        {11, false, 19, {0}, {0}, 1},
        {12, false, 12, {0, 8}, {0, 10}, 4},
        {13, false, 13, {0, 8}, {0}, 2},
        {14, false, 15, {0, 4, 8, 12}, {0}, 4},
        {15, false, 16, {0}, {0}, 1},
        {16, false, 17, {0, 6, 12}, {0, 4, 8}, 9},
    };
    for (const CadenceCase& c : table) {
        for (int32_t mount : c.ship ? std::vector<int32_t>{0} : std::vector<int32_t>{1, 2}) {
            // Reruns the fixture's reset so that shots, cooldowns and burst counts from the last
            // row cannot carry over.
            SetUp();
            // The other mounts get kind 0, so every new shot found below belongs to the mount
            // under test.
            ArmWeapons(mount == 0 ? c.kind : 0, mount == 1 ? c.kind : 0, mount == 2 ? c.kind : 0);
            HoldFrom(150, 161, INPUT_FIRE);
            // Slot numbers in the table are relative to this slot: for example slot 30 on mount 1
            // is listed as 10.
            const int32_t first = 20 * mount;
            std::vector<int32_t> firstSlots, volleyFrames;
            int32_t type = -1, shots = 0;
            for (int32_t f = 0; f < 12; ++f) {
                UpdatePlayer();
                std::vector<int32_t> fresh;
                // Unlike TakeFreshShots, this leaves the shots in their slots, so they fly on and
                // hold their slots as in play. Kind 7's fans rely on this to find their slots
                // still busy on frame 8.
                for (int32_t s = 0; s < SHOT_SLOT_COUNT; ++s)
                    if (shotPool.shotState[s] == SHOT_STATE_NEW) fresh.push_back(s);
                if (!fresh.empty()) {
                    if (volleyFrames.empty()) {
                        for (int32_t s : fresh) firstSlots.push_back(s - first);
                        type = shotPool.shotType[fresh[0]];
                    }
                    volleyFrames.push_back(f);
                    shots += int32_t(fresh.size());
                }
                // Runs after counting, so this frame's new shots are seen once as new before they
                // start flying.
                UpdateShots(&shotManager);
            }
            EXPECT_EQ(firstSlots, c.firstSlots) << "kind " << c.kind << " mount " << mount;
            EXPECT_EQ(volleyFrames, c.volleyFrames) << "kind " << c.kind << " mount " << mount;
            EXPECT_EQ(shots, c.shots) << "kind " << c.kind << " mount " << mount;
            EXPECT_EQ(type, c.type) << "kind " << c.kind << " mount " << mount;
        }
    }
}

// Fire pressed on stage frame 150 only.
TEST_F(Weapons, FirePressedForOneFrameKeepsFiringWhileTheLevelRunsDown)
{
    HoldFrom(150, 150, INPUT_FIRE);
    std::vector<int32_t> volleyFrames;
    for (int32_t f = 0; f < 16; ++f) {
        UpdatePlayer();
        // Kind 1 on the ship uses slot 0 first, and that shot lives 30 updates. So the next volley
        // goes to the next slot, and the slot checked moves on by one for each volley found.
        if (shotPool.shotState[0 + int32_t(volleyFrames.size())] == SHOT_STATE_NEW) volleyFrames.push_back(f);
        UpdateShots(&shotManager);
    }
    EXPECT_EQ(volleyFrames, (std::vector<int32_t>{0, 4}));   // the level is 0 from frame 8 on
}

// Positions and speeds are in units of 1024 per pixel, as PX shows.
TEST_F(Weapons, ShipShotIsBornAheadOfTheShipAndFreedOnItsThirtiethUpdate)
{
    HoldFrom(150, 150, INPUT_FIRE);
    UpdatePlayer();
    ASSERT_EQ(shotPool.shotState[0], SHOT_STATE_NEW);
    EXPECT_EQ(shotPool.shotX[0], 0);
    EXPECT_EQ(shotPool.shotY[0], 83256);
    // The shot must still be flying on updates 1 to 29 and free on update 30.
    for (int32_t update = 1; update <= 30; ++update) {
        UpdateShots(&shotManager);
        if (update == 1) {
            EXPECT_EQ(shotPool.shotVX[0], 0);
            EXPECT_EQ(shotPool.shotVY[0], -12192);
            EXPECT_EQ(shotPool.shotY[0], 83256 - 12192);   // it moves on the frame it is fired
            EXPECT_EQ(shotPool.shotDamage[0], 60);
        }
        EXPECT_EQ(shotPool.shotState[0], update < 30 ? SHOT_STATE_FLYING : SHOT_STATE_FREE) << "update " << update;
    }
}

// Each kind tries its slots in increasing order from the mount's first slot. With the first slot of
// every try but the last busy, the volley goes into the last try and sets the kind's cooldown; with
// that one busy too, nothing fires and no cooldown is set, and the kind fires in the first frame a
// slot frees.
TEST_F(Weapons, EveryKindTriesItsSlotRangeAndSetsItsCooldownOnlyAfterAVolley)
{
    struct { int16_t kind; int32_t mount, tries, cooldown; } table[] = {
        {1, 0, 16, 4}, {17, 0, 16, 4}, {18, 0, 16, 4}, {19, 0, 16, 4},
        {1, 1, 16, 4}, {2, 2, 10, 4}, {3, 1, 6, 4}, {4, 2, 1, 2}, {5, 1, 6, 8}, {6, 2, 1, 0},
        {7, 1, 2, 4}, {9, 2, 16, 4}, {10, 1, 10, 4}, {11, 2, 1, 0}, {12, 1, 5, 10}, {13, 2, 1, 2},
        {14, 1, 1, 0}, {15, 2, 1, 0}, {16, 1, 3, 4},
    };
    for (auto row : table) {
        // For example, kind 2 on mount 2 tries slots 40 to 49, so its last try is slot 49.
        const int32_t first = 20 * row.mount, last = first + row.tries - 1;
        for (bool lastBusy : {false, true}) {
            SetUp();
            // The other mounts keep kind 1, and Tick fires only the mount under test.
            ArmWeapons(row.mount == 0 ? row.kind : 1, row.mount == 1 ? row.kind : 1, row.mount == 2 ? row.kind : 1);
            // Every try before the last is made busy, and the last one too when lastBusy is set.
            for (int32_t s = first; s < last + (lastBusy ? 1 : 0); ++s) shotPool.shotState[s] = SHOT_STATE_FLYING;
            // A fire level set by hand, with no warp in inputBits, lets Tick fire without any
            // replay input.
            fireLevel = 9;
            Tick(row.mount, 0, 0, 768);
            std::vector<int32_t> fresh = TakeFreshShots();
            if (lastBusy) {
                EXPECT_TRUE(fresh.empty()) << "kind " << row.kind << " fired past its last try";
                EXPECT_EQ(mountCooldown[row.mount], 0) << "kind " << row.kind;
                // Freeing the last slot must let the very next Tick fire, because the failed try
                // set no cooldown.
                shotPool.shotState[last] = SHOT_STATE_FREE;
                Tick(row.mount, 0, 0, 768);
                fresh = TakeFreshShots();
            }
            ASSERT_FALSE(fresh.empty()) << "kind " << row.kind << " last slot busy " << lastBusy;
            EXPECT_EQ(fresh[0], last) << "kind " << row.kind << " last slot busy " << lastBusy;
            EXPECT_EQ(mountCooldown[row.mount], row.cooldown) << "kind " << row.kind;
        }
    }
}

TEST_F(Weapons, NothingFiresWhileWarpIsHeldOrFireIsDown)
{
    ArmWeapons(1, 2, 3);
    // Two rounds: fire held together with warp at a high level, then a level of 0 with no bits.
    for (auto [level, bits] : {std::pair<int16_t, int32_t>{9, INPUT_FIRE | INPUT_WARP}, {0, 0}}) {
        fireLevel = level;
        inputBits = bits;
        for (int32_t m = 0; m < 3; ++m) Tick(m, 0, 0, 768);
        for (int32_t s = 0; s < SHOT_SLOT_COUNT; ++s) EXPECT_EQ(shotPool.shotState[s], SHOT_STATE_FREE) << s;
        EXPECT_EQ(mountCooldown[0] + mountCooldown[1] + mountCooldown[2], 0);
    }
}

// Offsets are taken along the mount's heading, except for the fan of kind 7, whose shots each start
// along their own heading.
TEST_F(Weapons, VolleyShotsStartAtTheirOffsetsWithTheirHeadings)
{
    struct Row {
        int16_t kind;
        // side and forward are the offsets across and along the heading `along`. `heading` is the
        // angle the shot is expected to carry.
        int32_t slot, side, forward, along, heading;
        int32_t mount = 1;   // the left arm, or the ship (heading 768)
    } table[] = {
        {2, 20, 21, 21, 704, 640}, {2, 30, -21, 21, 704, 768},
        {3, 26, 28, -2, 512, 256}, {3, 32, -28, -2, 512, 768},
        {7, 22, 0, 22, 256, 256}, {7, 34, 0, 22, 704, 704},
        {10, 20, 10, 0, 768, 640},
        {12, 20, 17, 12, 512, 384}, {12, 28, -17, 12, 512, 640},
        {13, 20, 15, 9, 640, 512}, {13, 28, -15, 9, 640, 768},
        {14, 24, -11, 19, 512, 768},
        {16, 20, 0, 17, 640, 640}, {16, 26, 14, 6, 640, 512}, {16, 32, -14, 6, 640, 768},
        {17, 0, 0, 39, 768, 768, 0}, {17, 60, 12, 39, 768, 704, 0}, {17, 80, -12, 39, 768, 832, 0},
        {19, 0, 0, 39, 768, 768, 0}, {19, 60, 12, 39, 768, 704, 0}, {19, 80, -12, 39, 768, 832, 0},
    };
    for (const Row& row : table) {
        SetUp();
        if (row.mount == 0) ArmWeapons(row.kind, 1, 1);
        else ArmWeapons(1, row.kind, 1);
        fireLevel = 9;
        // The mount's position in the same 1024-per-pixel units as the shots.
        const int32_t x = -50 * PX, y = 100 * PX;
        // The left arm fires along the angle that ArmWeapons had SetArmAngles place there.
        Tick(row.mount, x, y, row.mount == 0 ? 768 : leftArmFireAngle);
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " slot " << row.slot);
        // The expected position comes from the same offset helpers, so only the offsets and angle
        // in the row are under test.
        EXPECT_EQ(shotPool.shotX[row.slot], OffsetXAlongHeading(x, row.side, row.forward, row.along));
        EXPECT_EQ(shotPool.shotY[row.slot], OffsetYAlongHeading(y, row.side, row.forward, row.along));
        EXPECT_EQ(shotPool.shotAngle[row.slot], row.heading);
        // Each shot records the mount that fired it.
        EXPECT_EQ(shotPool.shotOwner[row.slot], row.mount);
    }
}

// Kind 10 on the right arm uses slot 40 with the side offset negated (-10 against the left arm's
// 10) and angle 896 instead of 640.
TEST_F(Weapons, RightArmBladeLeansTheOtherWay)
{
    ArmWeapons(1, 1, 10);
    fireLevel = 9;
    Tick(2, 0, 0, rightArmFireAngle);
    EXPECT_EQ(shotPool.shotAngle[40], 896);
    EXPECT_EQ(shotPool.shotX[40], OffsetXAlongHeading(0, -10, 0, 768));
}

// ---- the burst ------------------------------------------------------------------------------

TEST_F(Weapons, BurstFiresSevenPairsThenRestsSevenStepsBeforeTheNext)
{
    // Kind 8 on the left arm fires pairs into slots 20+i and 28+i, one pair every 3 frames for
    // seven steps. It then stays silent until frame 42.
    ArmWeapons(1, 8, 1);
    fireLevel = 9;
    std::vector<int32_t> frames, slots;
    for (int32_t f = 0; f < 45; ++f) {
        Tick(1, 0, 0, 704);
        std::vector<int32_t> fresh = TakeFreshShots();
        if (fresh.empty()) continue;
        frames.push_back(f);
        // Only the first burst's slots are checked; the pair on frame 42 is counted in frames
        // alone.
        if (f < 21) slots.insert(slots.end(), fresh.begin(), fresh.end());
        if (f == 39) {
            EXPECT_EQ(burstStep[1], 0);
        }
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 3, 6, 9, 12, 15, 18, 42}));
    EXPECT_EQ(slots, (std::vector<int32_t>{20, 28, 21, 29, 22, 30, 23, 31, 24, 32, 25, 33, 26, 34}));
}

// From a right-arm heading of 832, the pair's shots lean to 896 and 768, one on each side, at side
// offsets of -19 and 19 with 12 forward.
TEST_F(Weapons, BurstPairLeansOutwardFromItsOffsets)
{
    ArmWeapons(1, 1, 8);
    fireLevel = 9;
    Tick(2, 0, 0, 832);
    EXPECT_EQ(shotPool.shotAngle[40], 896);
    EXPECT_EQ(shotPool.shotX[40], OffsetXAlongHeading(0, -19, 12, 832));
    EXPECT_EQ(shotPool.shotAngle[48], 768);
    EXPECT_EQ(shotPool.shotY[48], OffsetYAlongHeading(0, 19, 12, 832));
}

// After one pair, the burst count keeps stepping for 39 frames without firing kind 8 again,
// whatever happens to fire, warp or the weapon. It ends at 0 with a cooldown of 3.
TEST_F(Weapons, BurstCountRunsOnWithoutFireOrWithAnotherWeapon)
{
    struct { const char* what; int16_t levelAfter; int32_t bitsAfter; int16_t kindAfter; } table[] = {
        {"fire released", 0, 0, 8},
        {"warp held", 9, INPUT_FIRE | INPUT_WARP, 8},
        {"weapon changed", 9, INPUT_FIRE, 6},   // the laser sets no cooldown that would hold the count
    };
    for (auto row : table) {
        SetUp();
        ArmWeapons(1, 8, 1);
        fireLevel = 9;
        Tick(1, 0, 0, 704);
        EXPECT_EQ(TakeFreshShots().size(), 2u) << row.what;
        fireLevel = row.levelAfter;
        inputBits = row.bitsAfter;
        // Changed directly rather than through ArmWeapons, so the arm keeps its kind-8 angles.
        mountWeapon[1] = row.kindAfter;
        for (int32_t f = 1; f <= 39; ++f) {
            Tick(1, 0, 0, 704);
            for (int32_t s : TakeFreshShots()) EXPECT_NE(shotPool.shotType[s], 8) << row.what << " frame " << f;
        }
        EXPECT_EQ(burstStep[1], 0) << row.what;
        EXPECT_EQ(mountCooldown[1], 3) << row.what;
    }
}

TEST_F(Weapons, BurstAskedForLateInTheCountWaitsForItToWrap)
{
    ArmWeapons(1, 8, 1);
    // Starts the count part-way through, at step 9 of the fifteen, so the next burst must wait for
    // the wrap.
    burstStep[1] = 9;
    fireLevel = 9;
    int32_t firstShotFrame = -1;
    for (int32_t f = 0; f < 30 && firstShotFrame < 0; ++f) {
        Tick(1, 0, 0, 704);
        if (!TakeFreshShots().empty()) firstShotFrame = f;
    }
    // Steps 9-14 run silently three frames apart; the count wraps on frame 15 and the new burst
    // starts on frame 16, firing once the cooldown has run out.
    EXPECT_EQ(firstShotFrame, 18);
}

// ---- arm angles -----------------------------------------------------------------------------

TEST_F(Weapons, ArmAnglesFollowTheArmsWeapon)
{
    // Kinds 3, 5, 7, 12 and 14 put the left arm at 512 for both angles and the right arm at 0.
    struct { int16_t kind; int16_t leftFire, leftPlace, rightFire, rightPlace; } table[] = {
        {1, 640, 576, 896, 960}, {2, 704, 576, 832, 960}, {3, 512, 512, 0, 0}, {4, 640, 576, 896, 960},
        {5, 512, 512, 0, 0}, {6, 640, 640, 896, 896}, {7, 512, 512, 0, 0}, {8, 704, 576, 832, 960},
        {9, 640, 512, 896, 0}, {10, 768, 576, 768, 960}, {11, 640, 640, 896, 896}, {12, 512, 512, 0, 0},
        {13, 640, 576, 896, 960}, {14, 512, 512, 0, 0}, {15, 640, 640, 896, 896}, {16, 640, 576, 896, 960},
    };
    for (auto row : table) {
        mountWeapon[1] = mountWeapon[2] = row.kind;
        // -1 is not in the table, so any write to the right arm by the left arm's call shows up.
        rightArmFireAngle = rightArmPlaceAngle = -1;
        SetArmAngles(0);
        EXPECT_EQ(leftArmFireAngle, row.leftFire) << row.kind;
        EXPECT_EQ(leftArmPlaceAngle, row.leftPlace) << row.kind;
        EXPECT_EQ(rightArmFireAngle, -1) << "the left arm's call moved the right arm, kind " << row.kind;
        SetArmAngles(1);
        EXPECT_EQ(rightArmFireAngle, row.rightFire) << row.kind;
        EXPECT_EQ(rightArmPlaceAngle, row.rightPlace) << row.kind;
    }
}

TEST_F(Weapons, ArmAnglesStayForKindsWithoutArmAngles)
{
    // Kind 3 first sets the left arm to 512 for both angles. The kinds below must then leave those
    // angles as they are, whichever mount number is passed.
    mountWeapon[1] = 3;
    SetArmAngles(0);
    for (int16_t kind : {0, 17, 19, -1}) {
        mountWeapon[1] = mountWeapon[2] = kind;
        SetArmAngles(0);
        SetArmAngles(1);
        SetArmAngles(2);
        EXPECT_EQ(leftArmFireAngle, 512) << kind;
        EXPECT_EQ(leftArmPlaceAngle, 512) << kind;
    }
}

}  // namespace
