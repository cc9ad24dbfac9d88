// Stage 1's mid-boss and final boss.
#include "bosses/boss_family.h"

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/spawn.h"

// Positions are kept in units of 1/1024 px, so a px offset is multiplied by PX before it is added
// to a position; for example 120 * PX is 122880.
enum { PX = 1024 };

// A bullet from a point (px) off the object.
static void FireFrom(const BossManager* manager, int32_t xPx, int32_t yPx, const GameObject* from, int32_t speed,
                     int32_t heading, int32_t kind)
{
    // The px offsets are scaled to position units and added straight to the object's position,
    // without turning them by its heading as FireAlong does.
    Fire(manager, from->x + xPx * PX, from->y + yPx * PX, speed, heading, kind);
}

// ===================================== the mid-boss =====================================

enum MidBossPhase { MID_TOP_HOVER = 0, MID_DESCEND = 1, MID_LOW_HOVER = 2, MID_CLIMB = 3 };

// The mid-boss frame counts are counted by its parts: the right post's work[5] counts the top
// hover, the posts' work[1] count the beam, and the core's work[4] counts the low hover.
enum {
    MID_ENTRY_SPEED = 40,
    MID_BEAM_TIME = 300,       // beams end
    MID_BEAM_FIRE_END = 280,   // beam pieces stop
    MID_BEAMS_ON = 120,        // frame of the top hover that switches the beams on
    MID_DESCENT_AT = 410,      // frame of the top hover that sends the boss down again
    MID_LOW_HOVER_FRAMES = 280,
};

// The attached group in the order the controller attaches it.
static const BossPartPlace midBossParts[3] = {
    {27, 1, -176, 0},   // left wing
    {28, 2, 176, 0},    // right wing
    {22, 0, 0, 0},      // core
};

// The controller keeps its state in work fields: work[0] becomes 1 when the entry ends, work[3] is
// the sideways speed, work[5] is the phase, and work[6] is 1 while the beams are on. The first
// phase after the entry is the descent to the low hover.
static void SetUpMidController(const BossManager* manager, GameObject* boss)
{
    SetUpController(manager, boss, FIGHT_STAGE1_MID, MID_ENTRY_SPEED, midBossParts, 3);
    boss->work[5] = MID_DESCEND;
}

// During the entry, speed falls by 1 every third frame from MID_ENTRY_SPEED, so 40 reaches 0 after
// about 120 frames. Then work[0] is set and the phase switch takes over for the rest of the fight.
static void MoveMidController(const BossManager* manager, GameObject* boss)
{
    if (boss->work[0] == 0) {
        if (boss->age % 3 == 0) boss->speed -= 1;
        if (boss->speed <= 0) {
            boss->speed = 0;
            boss->work[0] = 1;
        }
    } else {
        // The hover chases the player's x, limited to the band of +/-120 px.
        const int32_t targetX = Clamp(ThePlayer(manager)->x, -120 * PX, 120 * PX);
        const bool everyThird = boss->age % 3 == 0;
        switch (boss->work[5]) {
        case MID_DESCEND: {
            // Hard and insane descend at up to 40 a frame and stop at 90 px. The other
            // difficulties descend at up to 20 and stop at 180 px.
            const int32_t top = HardOrInsane() ? 40 : 20;
            if (everyThird && boss->speed < top) boss->speed += 1;
            if (boss->y > (HardOrInsane() ? 90 : 180) * PX) boss->work[5] = MID_LOW_HOVER;
            break;
        }
        case MID_CLIMB: {
            // A negative speed moves the boss up. The climb ends above -90 px, where the top hover
            // starts and the right post's clock begins to count.
            const int32_t top = HardOrInsane() ? -40 : -20;
            if (everyThird && boss->speed > top) boss->speed -= 1;
            if (boss->y < -90 * PX) boss->work[5] = MID_TOP_HOVER;
            break;
        }
        case MID_TOP_HOVER:
        case MID_LOW_HOVER: {
            // In either hover, the vertical speed eases to 0 one step a frame. The sideways speed
            // changes only every third frame.
            boss->speed = StepToward(boss->speed, 0);
            if (!everyThird) break;
            // work[3] eases back to 0 while the beams are on or while the boss is within 20 px of
            // the target. Otherwise it gains 1 toward the target, up to +/-9. For example, at x =
            // -50 px with a target of 30 px, the gap is -80 px, so work[3] climbs to 9.
            const int32_t gap = boss->x - targetX;
            if (boss->work[6] > 0 || (gap <= 20 * PX && gap >= -20 * PX))
                boss->work[3] = StepToward(boss->work[3], 0);
            else if (boss->x < targetX && boss->work[3] < 9)
                boss->work[3] += 1;
            else if (boss->x > targetX && boss->work[3] > -9)
                boss->work[3] -= 1;
            break;
        }
        default: break;
        }
    }
    // This move runs in every phase, the entry included. SetUpBoss cleared work[3], so the entry
    // goes straight down.
    StepAcrossAndDown(boss, boss->work[3], boss->speed);
}

// FallsWithCore is checked even while the start delay holds, so losing the core always ends the
// controller's active state.
static void UpdateStage1BossKind21(BossManager* manager, GameObject* boss)
{
    switch (boss->state) {
    case OBJ_STATE_SPAWNED: SetUpMidController(manager, boss); break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(boss)) MoveMidController(manager, boss);
        FallsWithCore(boss);
        break;
    case OBJ_STATE_DYING: ControllerDeathStep(manager, boss, FIGHT_STAGE1_MID); break;
    case OBJ_STATE_FINISHED: EndFight(boss, FIGHT_STAGE1_MID); break;
    default: break;
    }
}

// The mid-boss core fires nothing: its gate only holds the climb back while it counts.
static void UpdateStage1BossKind22(BossManager* manager, GameObject* core)
{
    // work[0] is a gate. It opens on an interval frame of the low hover and counts up every 5
    // frames. After passing 6 it drops back to 0, about 30 frames later. While the gate is open,
    // the order to climb is held back.
    switch (core->state) {
    case OBJ_STATE_SPAWNED:
        SetUpCore(core, FIGHT_STAGE1_MID, HIT_CLASS_NORMAL);
        SetBossBox(core, 0, 0, -39, 56, 56);
        SetBossBox(core, 1, 0, -28, 114, 12);
        SetBossBox(core, 2, 0, -33, 78, 25);
        SetBossBox(core, 3, 0, 0, 8, 110);
        // The four small parts hang in the core's own slots 0-3. ControllerWork reaches the
        // controller through the chain of owners, past the core.
        AttachPart(manager, core, 23, -58, -36, 256, 0);
        AttachPart(manager, core, 24, 58, -36, 256, 1);
        AttachPart(manager, core, 25, 0, -27, 256, 2);
        AttachPart(manager, core, 26, 0, -73, 256, 3);
        break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(core)) break;
        FollowRigidly(core);
        AgeTick(core);
        // The gate only opens on frames whose age is a multiple of ScaleInterval(120), and only
        // during the low hover.
        if (core->age % ScaleInterval(120) == 0 && core->work[0] == 0 && ParentWork(core, 5) == MID_LOW_HOVER)
            core->work[0] = 1;
        if (ParentWork(core, 5) == MID_LOW_HOVER) {
            core->work[4] += 1;
            // After 280 frames of low hover, the core orders the climb, but only in a frame where
            // the gate is shut. A gate opened near the end therefore delays the climb until it has
            // counted out.
            if (core->work[4] > MID_LOW_HOVER_FRAMES && core->work[0] == 0) SetControllerWork(core, 5, MID_CLIMB);
        } else {
            // The counter is reset outside the low hover, so every low hover counts from 0.
            core->work[4] = 0;
        }
        if (core->work[0] >= 1) {
            if (core->age % 5 == 0) core->work[0] += 1;
            if (core->work[0] > 6) core->work[0] = 0;
        }
        break;
    case OBJ_STATE_DYING: MidCoreDeathStep(manager, core, false); break;
    default: break;
    }
    // The gauge is reported after every state, set-up and dying included.
    ReportCoreGauge(core);
}

// The small parts on the mid-boss core have no hit box and cannot be shot.
static void SetUpMidPart(GameObject* part) { SetUpBoss(part, 10, HIT_CLASS_INTANGIBLE); }

// Each frame of dying makes one explosion through PartDeathStep. In the frame that ends the part,
// four corner blasts are added 24 px out.
static void SmallPartDeath(const BossManager* manager, GameObject* part)
{
    if (PartDeathStep(manager, part, 3, 1)) CornerBlasts(manager, part, 24, 2);
}

// The beam posts: kind 23 on the left, 24 on the right. The right post also keeps the top
// hover's clock.
static void UpdateBeamPost(BossManager* manager, GameObject* post)
{
    // The kind picks the side: 23 is the left post and writes the left bounce wall, 24 is the
    // right post and writes the right wall.
    const bool left = post->kind == 23;
    switch (post->state) {
    case OBJ_STATE_SPAWNED: SetUpMidPart(post); break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(post)) break;
        // The position is read before FollowRigidly moves the post, so the walls lag the post by
        // one frame.
        const int32_t before = post->x;
        FollowRigidly(post);
        // The bullets bounce off where the post stood a frame ago.
        if (left)
            bounceWallLeft = before;
        else
            bounceWallRight = before;
        AgeTick(post);
        // With the beams off, the posts turn toward 736 (left) or 800 (right) by up to 10 a frame
        // once the controller is in the low hover or the climb. work[1] is cleared, so the next
        // beam counts from 0.
        if (ControllerWork(post, 6) == 0) {
            if (ControllerWork(post, 5) >= MID_LOW_HOVER) post->angle = TurnTowardAngle(left ? 736 : 800, post->angle, 10);
            post->work[1] = 0;
        } else {
            post->work[1] += 1;
            if (post->work[1] > 20) post->angle = TurnTowardAngle(256, post->angle, 6);
            if (post->work[1] >= MID_BEAM_TIME) SetControllerWork(post, 6, 0);
        }
        // The right post's work[5] counts frames of the top hover. At 120 it switches the beams
        // on, and at 410 it sends the boss down. Outside the top hover the count is reset.
        if (!left) {
            if (ControllerWork(post, 5) == MID_TOP_HOVER) {
                post->work[5] += 1;
                if (post->work[5] == MID_BEAMS_ON) SetControllerWork(post, 6, 1);
                if (post->work[5] == MID_DESCENT_AT) SetControllerWork(post, 5, MID_DESCEND);
            } else {
                post->work[5] = 0;
            }
        }
        // The beam is fired one attached piece each frame while work[1] is from 1 to 279. The
        // piece goes into list B, and the post is passed to the bullet. The post's heading is
        // copied into work[4] just before each piece.
        if (post->work[1] > 0 && post->work[1] < MID_BEAM_FIRE_END) {
            post->work[4] = post->angle;
            FireAttachedBullet(manager->player, manager->bulletsB, OffsetXAlongHeading(post->x, 0, 16, 0),
                               OffsetYAlongHeading(post->y, 0, 16, 0), 120, 0, 9, -1, post);
        }
        break;
    }
    case OBJ_STATE_DYING:
        // The bounce walls are set back out to +/-480 px when the post starts dying.
        if (left)
            bounceWallLeft = -480 * PX;
        else
            bounceWallRight = 480 * PX;
        SmallPartDeath(manager, post);
        break;
    default: break;
    }
}

// Both post kinds run the same handler, which tells them apart by kind.
static void UpdateStage1BossKind23(BossManager* manager, GameObject* post) { UpdateBeamPost(manager, post); }
static void UpdateStage1BossKind24(BossManager* manager, GameObject* post) { UpdateBeamPost(manager, post); }

// The launcher: bouncing pairs in the middle of the beam phase.
static void UpdateStage1BossKind25(BossManager* manager, GameObject* launcher)
{
    // work[1] counts frames only while the controller is in the top hover with the beams on, and
    // any other frame resets it. Pairs go out between counts 101 and 199, on frames that are
    // multiples of ScaleInterval(10).
    switch (launcher->state) {
    case OBJ_STATE_SPAWNED: SetUpMidPart(launcher); break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(launcher)) break;
        FollowRigidly(launcher);
        // The launcher's heading is pinned to 256, but the bullets use the headings in the table
        // below, not this heading.
        launcher->angle = 256;
        AgeTick(launcher);
        if (ControllerWork(launcher, 5) == MID_TOP_HOVER && ControllerWork(launcher, 6) == 1)
            launcher->work[1] += 1;
        else
            launcher->work[1] = 0;
        if (launcher->work[1] > 100 && launcher->work[1] < 200 && launcher->age % ScaleInterval(10) == 0) {
            // Each row holds a sideways offset in px and a heading. Each bullet starts 12 px
            // forward along that heading and flies along it at speed 80 as kind 14.
            static const int32_t sides[2][2] = {{-8, 416}, {8, 96}};   // sideways px, heading
            for (const auto& s : sides)
                FireAlong(manager, launcher, s[0], 12, s[1], 80, s[1], 14);
        }
        break;
    case OBJ_STATE_DYING: SmallPartDeath(manager, launcher); break;
    default: break;
    }
}

// The gun: aimed triples during the low hover, never on easy.
static void UpdateStage1BossKind26(BossManager* manager, GameObject* gun)
{
    switch (gun->state) {
    case OBJ_STATE_SPAWNED: SetUpMidPart(gun); break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(gun)) break;
        FollowRigidly(gun);
        // work[5] is 1 exactly while the controller is in the low hover. The gun turns and fires
        // only then.
        gun->work[5] = ControllerWork(gun, 5) == MID_LOW_HOVER ? 1 : 0;
        const GameObject* player = ThePlayer(manager);
        // The aim at the player is worked out every frame but only used to turn the gun during the
        // low hover.
        const int32_t aim = ComputeAimAngle(gun->x, gun->y, player->x, player->y);
        AgeTick(gun);
        // cycle wraps at 450. Triples start only in its first 360 frames, on multiples of
        // ScaleIntervalNarrow(40).
        gun->cycle = (gun->cycle + 1) % 450;
        if (gun->work[5] != 1) break;
        gun->angle = TurnTowardAngle(aim, gun->angle, 10);
        if (gun->cycle < 360 && gun->cycle % ScaleIntervalNarrow(40) == 0 && difficulty != DIFFICULTY_EASY) {
            static const int32_t normalSpeeds[3] = {18, 19, 20};
            static const int32_t hardSpeeds[3] = {16, 18, 20};
            // Each triple leaves along one heading at three speeds, so it spreads into a line.
            // Hard and insane use 16, 18 and 20, against 18, 19 and 20 on the other difficulties.
            const int32_t* speeds = HardOrInsane() ? hardSpeeds : normalSpeeds;
            for (int32_t i = 0; i < 3; ++i)
                FireAlong(manager, gun, 0, 20, gun->angle, speeds[i], gun->angle, 3);
        }
        break;
    }
    case OBJ_STATE_DYING: SmallPartDeath(manager, gun); break;
    default: break;
    }
}

// The wings: kind 27 on the left, 28 on the right, which mirrors every x offset.
static const BlastPoint wingCurtain[5] = {{-77, 117}, {-38, 104}, {1, 91}, {40, 79}, {79, 79}};
static const BlastPoint wingLowShots[2] = {{-4, -64}, {84, -102}};
static const BlastPoint wingLateShots[2] = {{-48, -41}, {40, -82}};
static const BlastPoint wingDeathBlasts[5] = {{-100, 65}, {-42, -19}, {40, -67}, {88, -34}, {46, 35}};

static void FireWingPair(const BossManager* manager, const GameObject* wing, const BlastPoint (&points)[2],
                         int32_t mirror, int32_t speed, int32_t heading, int32_t kind)
{
    for (const BlastPoint& p : points) FireFrom(manager, p.dx * mirror, p.dy, wing, speed, heading, kind);
}

static void UpdateWing(BossManager* manager, GameObject* wing)
{
    // mirror is 1 for the left wing and -1 for the right, and it multiplies every x offset of
    // boxes, shots and blasts.
    const int32_t mirror = wing->kind == 27 ? 1 : -1;
    switch (wing->state) {
    case OBJ_STATE_SPAWNED:
        SetUpBoss(wing, 13333, HIT_CLASS_NORMAL);
        SetBossBox(wing, 0, 0, 0, 64, 64);
        SetBossBox(wing, 1, -107 * mirror, 92, 13, 50);
        SetBossBox(wing, 2, -73 * mirror, 48, 27, 32);
        SetBossBox(wing, 3, 76 * mirror, -17, 32, 70);
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(wing)) break;
        FollowRigidly(wing);
        AgeTick(wing);
        const int32_t phase = ParentWork(wing, 5);
        // On hard and insane, the top hover fires a curtain of five bullets at speed 48 every
        // ScaleInterval(12) frames. It also clears work[5], so the next low hover counts its shots
        // from 0.
        if (HardOrInsane() && phase == MID_TOP_HOVER) {
            wing->work[5] = 0;
            if (wing->age % ScaleInterval(12) == 0)
                for (const BlastPoint& p : wingCurtain) FireFrom(manager, p.dx * mirror, p.dy, wing, 48, 256, 1);
        }
        // work[5] counts shot intervals of the low hover. Intervals 1-6 fire the low pair, and
        // 7-15 fire nothing. From 16 on, other difficulties fire the late pair at every interval,
        // while hard and insane fire it only on multiples of 6 (18, 24, ...), in three headings.
        if (phase == MID_LOW_HOVER && wing->age % ScaleIntervalNarrow(8) == 0) {
            wing->work[5] += 1;
            const int32_t n = wing->work[5];
            if (n <= 6) {
                FireWingPair(manager, wing, wingLowShots, mirror, 16, 768, 0);
            } else if (n >= 16 && !HardOrInsane()) {
                FireWingPair(manager, wing, wingLateShots, mirror, 16, 768, 0);
            } else if (n >= 16 && n % 6 == 0) {
                // Both wings fire the same three headings, 744, 768 and 792; only the order
                // differs between sides.
                const int32_t headings[3] = {744, mirror == 1 ? 792 : 768, mirror == 1 ? 768 : 792};
                for (int32_t heading : headings) FireWingPair(manager, wing, wingLateShots, mirror, 20, heading, 4);
            }
        }
        break;
    }
    case OBJ_STATE_DYING:
        // In the wing's last death frame, five blasts are made at the mirrored points with centre
        // kind 0.
        if (PartDeathStep(manager, wing, 3, 1)) BlastsAround(manager, wing, wingDeathBlasts, 5, 0, mirror);
        break;
    default: break;
    }
}

static void UpdateStage1BossKind27(BossManager* manager, GameObject* wing) { UpdateWing(manager, wing); }
static void UpdateStage1BossKind28(BossManager* manager, GameObject* wing) { UpdateWing(manager, wing); }

// ===================================== the final boss ====================================

enum FinalBossPhase { FINAL_HOVER = 0, FINAL_SIDE_DASH = 1, FINAL_DIVE = 2, FINAL_CLIMB = 3 };

// The controller's work[5] counts frames within the current phase, and work[6] holds the phase.
// Parts start volleys only while the hover count is at most FINAL_FIRE_WINDOW, the first 320 of
// its 400 frames.
enum {
    FINAL_ENTRY_SPEED = 36,
    FINAL_HOVER_FRAMES = 400,
    FINAL_FIRE_WINDOW = 320,   // volleys start only this early in the hover
    FINAL_DIVE_FRAMES = 60,
};

// The attached group in the order the controller attaches it.
static const BossPartPlace finalBossParts[7] = {
    {7, 6, 80, -100},  // cover
    {2, 0, 0, 0},      // core
    {3, 5, 0, 0},      // plate
    {5, 3, -90, 100},  // left arm turret
    {6, 4, 90, 100},   // right arm turret
    {4, 1, -220, 80},  // left side cannon
    {4, 2, 220, 80},   // right side cannon
};

// The entry moves along heading 256 at speed 36. Slots 1 and 2 hold the side cannons, which the
// side dash reads.
static void SetUpFinalController(const BossManager* manager, GameObject* boss)
{
    SetUpController(manager, boss, FIGHT_STAGE1_FINAL, FINAL_ENTRY_SPEED, finalBossParts, 7);
    boss->angle2 = 256;
}

// The hover target mirrors the player's x, limited to +/-200 px, and sits 360 px above the
// player's y, limited to -220..200 px.
static void HoverStep(const BossManager* manager, GameObject* boss)
{
    const GameObject* player = ThePlayer(manager);
    boss->work[5] += 1;
    const int32_t targetX = Clamp(-player->x, -200 * PX, 200 * PX);
    const int32_t targetY = Clamp(player->y - 360 * PX, -220 * PX, 200 * PX);
    // Positions are divided to px before the distance is taken. The speed wanted is that distance
    // / 10 + 10; for example, 150 px away gives 25.
    const int32_t wanted = ComputeDistance(boss->x / PX, boss->y / PX, targetX / PX, targetY / PX) / 10 + 10;
    if (boss->work[5] == FINAL_HOVER_FRAMES) {
        boss->work[6] = FINAL_SIDE_DASH;
        boss->work[5] = 0;
    }
    // Speed moves by one step toward the wanted value every third frame. Heading turns up to 8 a
    // frame toward the target.
    if (boss->age % 3 == 0) boss->speed = StepToward(boss->speed, wanted);
    boss->angle2 = TurnTowardAngle(ComputeAimAngle(boss->x, boss->y, targetX, targetY), boss->angle2, 8);
}

// The side dash first brakes by 4 a frame to 0 and picks a heading. It then gains 1 a frame up to
// 16, and turns into the dive once x is beyond +/-200 px.
static void SideDashStep(GameObject* boss)
{
    if (boss->work[5] == 0) {
        boss->speed -= 4;
        if (boss->speed > 0) return;
        boss->speed = 0;
        boss->work[5] = 1;
        // The default is 0 when the boss is right of centre and 512 otherwise. With only the right
        // cannon left, the heading is always 512; with only the left, it is always 0.
        boss->angle2 = boss->x > 0 ? 0 : 512;
        const bool leftCannon = boss->childAlive[1] > 0;
        const bool rightCannon = boss->childAlive[2] > 0;
        if (!leftCannon && rightCannon) boss->angle2 = 512;
        if (leftCannon && !rightCannon) boss->angle2 = 0;
        return;
    }
    boss->work[5] += 1;
    if (boss->speed < 16) boss->speed += 1;
    if (boss->x > 200 * PX || boss->x < -200 * PX) {
        boss->work[6] = FINAL_DIVE;
        boss->work[5] = 0;
        boss->angle2 = 256;
    }
}

// Above 160 px, the dive gains 2 a frame up to 24. At or below that line it brakes by 4 a frame
// and counts frames, so the climb follows 60 frames after first reaching the line.
static void DiveStep(GameObject* boss)
{
    boss->angle2 = 256;
    if (boss->y < 160 * PX) {
        boss->speed += 2;
        if (boss->speed > 24) boss->speed = 24;
    } else {
        boss->work[5] += 1;
        boss->speed -= 4;
        if (boss->speed < 0) boss->speed = 0;
    }
    if (boss->work[5] == FINAL_DIVE_FRAMES) {
        boss->work[6] = FINAL_CLIMB;
        boss->work[5] = 0;
    }
}

// The climb brakes to 0, takes heading 768, gains 1 a frame up to 16, and returns to the hover
// above -120 px with the count reset.
static void ClimbStep(GameObject* boss)
{
    if (boss->work[5] == 0) {
        boss->speed -= 4;
        if (boss->speed > 0) return;
        boss->speed = 0;
        boss->work[5] = 1;
        boss->angle2 = 768;
        return;
    }
    boss->work[5] += 1;
    if (boss->speed < 16) boss->speed += 1;
    if (boss->y < -120 * PX) {
        boss->work[6] = FINAL_HOVER;
        boss->work[5] = 0;
    }
}

// work[0] stays 0 until the entry speed has run out. Starting from 36, with the player never below
// 240 px, that takes 108 frames; then heading 768 is set for the hover.
static void MoveFinalController(const BossManager* manager, GameObject* boss)
{
    if (boss->work[0] == 0) {
        // The entry pauses while the player flies back in from below.
        if (boss->age % 3 == 0 && ThePlayer(manager)->y <= 240 * PX) boss->speed -= 1;
        if (boss->speed <= 0) {
            boss->work[0] = 1;
            boss->angle2 = 768;
        }
    } else {
        switch (boss->work[6]) {
        case FINAL_HOVER: HoverStep(manager, boss); break;
        case FINAL_SIDE_DASH: SideDashStep(boss); break;
        case FINAL_DIVE: DiveStep(boss); break;
        case FINAL_CLIMB: ClimbStep(boss); break;
        default: break;
        }
    }
    // Only the hover after the entry is slowed vertically; the entry runs at full speed so the
    // boss stops on screen.
    StepAlongHeading(boss, boss->work[0] != 0 && boss->work[6] == FINAL_HOVER);
}

// The controller handler follows the same order as the mid-boss's: move, then check the core, so a
// lost core stops the fight's movement that frame.
static void UpdateStage1BossKind1(BossManager* manager, GameObject* boss)
{
    switch (boss->state) {
    case OBJ_STATE_SPAWNED: SetUpFinalController(manager, boss); break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(boss)) MoveFinalController(manager, boss);
        FallsWithCore(boss);
        break;
    case OBJ_STATE_DYING: ControllerDeathStep(manager, boss, FIGHT_STAGE1_FINAL); break;
    case OBJ_STATE_FINISHED: EndFight(boss, FIGHT_STAGE1_FINAL); break;
    default: break;
    }
}

// The controller hovers and its hover is young enough: the window in which volleys start.
static bool FinalFireWindow(const GameObject* part)
{
    return ControllerWork(part, 6) == FINAL_HOVER && ControllerWork(part, 5) <= FINAL_FIRE_WINDOW;
}

// On other difficulties, each hatch fires one bullet, one at 288 and one at 224. On hard and
// insane, each hatch fires eight headings 128 apart (0 to 896), 16 bullets in all.
static void FireHatchSalvo(const BossManager* manager, const GameObject* core)
{
    if (!HardOrInsane()) {
        FireFrom(manager, -126, 54, core, 24, 288, 3);
        FireFrom(manager, 126, 54, core, 24, 224, 3);
        return;
    }
    for (int32_t heading = 0; heading < 1024; heading += 128) {
        FireFrom(manager, -126, 54, core, 24, heading, 3);
        FireFrom(manager, 126, 54, core, 24, heading, 3);
    }
}

// One side's launcher on the core: it opens through its layer frames and, once open, sends out
// pairs of enemies (nine of every thirteen intervals).
struct Launcher {
    // layer is the partFrame index that animates. openFrame is where it stays open, counter is the
    // core work index that counts intervals, mirror is the side of the spawn points, and heading
    // is given to the spawned enemies.
    int32_t layer, openFrame, counter, mirror, heading;
};
// The left launcher animates layer 2 from frame 0 to 3 and counts in work[1]. The right one
// animates layer 3 from frame 4 to 7 and counts in work[2]. Each opens in three steps.
static const Launcher coreLaunchers[2] = {{2, 3, 1, -1, 512}, {3, 7, 2, 1, 0}};

// The frame advances every 5 frames until it is clamped at openFrame. From then on, each
// ScaleInterval(60) frame advances the count: counts 0-8 spawn two kind-5 enemies 139 and 149 px
// out, counts 9-12 spawn none, and 13 wraps to 0.
static void RunLauncher(const BossManager* manager, GameObject* core, const Launcher& l)
{
    int32_t& frame = core->partFrame[l.layer];
    if (core->age % 5 == 0) frame += 1;
    if (frame < l.openFrame) return;
    frame = l.openFrame;
    if (core->age % ScaleInterval(60) != 0) return;
    int32_t& count = core->work[l.counter];
    if (count < 9) {
        SpawnEnemy(5, manager->enemies, core->x + 139 * l.mirror * PX, core->y - 68 * PX, l.heading);
        SpawnEnemy(5, manager->enemies, core->x + 149 * l.mirror * PX, core->y - 36 * PX, l.heading);
    }
    count += 1;
    if (count >= 13) count = 0;
}

static void UpdateStage1BossKind2(BossManager* manager, GameObject* core)
{
    switch (core->state) {
    case OBJ_STATE_SPAWNED:
        SetUpCore(core, FIGHT_STAGE1_FINAL, HIT_CLASS_NORMAL);
        SetBossBox(core, 0, 0, 0, 148, 148);
        // Layers 0 and 1 are the hatches (frames 0-3 and 4-7), and layers 2 and 3 are the
        // launchers.
        SetBossLayer(core, 0, 2, 0, 256, -125, 61);
        SetBossLayer(core, 1, 2, 4, 256, 125, 61);
        SetBossLayer(core, 2, 3, 0, 256, -141, -55);
        SetBossLayer(core, 3, 3, 4, 256, 141, -55);
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(core)) break;
        // The core eases toward its place on the controller by 1/12 of the gap a frame, so it lags
        // during the dashes.
        FollowEased(core, 12);
        AgeTick(core);
        // The centre volley gate opens on interval frames inside the fire window.
        if (core->age % ScaleInterval(160) == 0 && core->work[0] == 0 && FinalFireWindow(core)) core->work[0] = 1;
        // work[3] counts these intervals modulo 6 and opens the hatches on counts 0-3, so four
        // intervals in six.
        if (core->age % ScaleInterval(160) == 0 && FinalFireWindow(core)) {
            // Four of every six intervals open the hatches.
            if (core->work[3] < 4 && core->work[5] == 0) core->work[5] = 1;
            core->work[3] += 1;
            if (core->work[3] >= 6) core->work[3] = 0;
        }
        // Hatches.
        if (core->work[5] > 0) {
            // The hatch opens one frame every 5. Once held at frame 3, it fires a salvo every 5
            // frames: work[5] runs 1 to 6 with one salvo each, and wraps to 0 after the sixth.
            if (core->age % 5 == 0) core->partFrame[0] += 1;
            if (core->partFrame[0] >= 3) {
                core->partFrame[0] = 3;
                if (core->age % 5 == 0) {
                    FireHatchSalvo(manager, core);
                    core->work[5] += 1;
                    if (core->work[5] > 6) core->work[5] = 0;
                }
            }
        }
        // Shut, they close; they start closing in the frame of the last salvo.
        if (core->work[5] == 0 && core->age % 5 == 0 && core->partFrame[0] > 0) core->partFrame[0] -= 1;
        // The right hatch shows the left hatch's frame plus 4, so both open and close together.
        core->partFrame[1] = core->partFrame[0] + 4;
        // Centre volley.
        if (core->work[0] > 0) {
            // work[0] counts volleys of two bullets 146 px below the core. On other difficulties
            // it counts every 5 frames and stops at 7, giving six volleys; on hard and insane it
            // counts every 3 frames and stops at 9, giving eight.
            const int32_t every = HardOrInsane() ? 3 : 5;
            const int32_t last = HardOrInsane() ? 9 : 7;
            if (core->age % every == 0) {
                FireFrom(manager, -25, 146, core, 16, 256, 2);
                FireFrom(manager, 25, 146, core, 16, 256, 2);
                core->work[0] += 1;
                if (core->work[0] >= last) core->work[0] = 0;
            }
        }
        // Launchers: shut while the boss hovers or dashes, open in the dive and climb.
        const int32_t phase = ControllerWork(core, 6);
        // In the hover and the side dash, the launchers close one frame every 5, down to frames 0
        // and 4. On easy they never open. Their counters are not reset, so a later dive resumes
        // the count.
        if (phase < FINAL_DIVE) {
            if (core->age % 5 == 0) {
                if (core->partFrame[2] > 0) core->partFrame[2] -= 1;
                if (core->partFrame[3] > 4) core->partFrame[3] -= 1;
            }
        } else if (difficulty != DIFFICULTY_EASY) {
            for (const Launcher& l : coreLaunchers) RunLauncher(manager, core, l);
        }
        break;
    }
    case OBJ_STATE_DYING: FinalCoreDeathStep(manager, core); break;
    default: break;
    }
    ReportCoreGauge(core);
}

static const BlastPoint cannonDeathBlasts[4] = {{-44, 0}, {44, 0}, {0, -44}, {0, 44}};

static void UpdateStage1BossKind4(BossManager* manager, GameObject* cannon)
{
    switch (cannon->state) {
    case OBJ_STATE_SPAWNED:
        SetUpBoss(cannon, 20000, HIT_CLASS_NORMAL);
        SetBossBox(cannon, 0, 0, 0, 58, 58);
        // Slot 1, the left cannon, shows frame 1, and slot 2 shows frame 0.
        cannon->animFrame = cannon->slot == 1 ? 1 : 0;
        break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(cannon)) {
            // The cannons ease at 1/24, trailing further than the core's 1/12.
            FollowEased(cannon, 24);
            AgeTick(cannon);
            const GameObject* controller = GetParent(cannon);
            // work[4] flips at each interval, so a cannon starts a volley at every other interval.
            // It starts one at every interval once its neighbouring turret's slot is empty: slot 3
            // for the left cannon, slot 4 for the right.
            if (cannon->age % ScaleInterval(160) == 0 && cannon->work[0] == 0 && FinalFireWindow(cannon)) {
                // With its neighbouring arm turret gone a cannon fires at every interval.
                const int32_t turretSlot = cannon->slot == 2 ? 4 : 3;
                if (OwnerSlotAlive(controller, turretSlot) <= 0 || cannon->work[4] == 0) cannon->work[0] = 1;
                cannon->work[4] = cannon->work[4] == 0 ? 1 : 0;
            }
            // In the dive, a ring is armed on ScaleIntervalNarrow(160) frames. It fires on the
            // next frame whose age is a multiple of 4: 128 bullets 8 apart, at speed 16, or 20 on
            // hard and insane.
            if (cannon->age % ScaleIntervalNarrow(160) == 0 && ControllerWork(cannon, 6) == FINAL_DIVE &&
                cannon->work[5] == 0)
                cannon->work[5] = 1;
            if (cannon->work[5] >= 1 && cannon->age % 4 == 0) {
                const int32_t speed = HardOrInsane() ? 20 : 16;
                for (int32_t heading = 0; heading < 1024; heading += 8) FireFrom(manager, 0, 0, cannon, speed, heading, 3);
                cannon->work[5] = 0;
            }
            // A volley is three shots every 8 frames, and work[0] runs 1 to 12, so twelve shots of
            // three.
            if (cannon->work[0] >= 1 && cannon->age % 8 == 0) {
                FireFrom(manager, -26, 49, cannon, 24, 256, 2);
                FireFrom(manager, 26, 49, cannon, 24, 256, 2);
                FireFrom(manager, 0, 52, cannon, 24, 256, 2);
                cannon->work[0] += 1;
                if (cannon->work[0] > 12) cannon->work[0] = 0;
            }
            // The cannon's owner is the controller. When the controller's slot 0 (the core)
            // empties, the cannon starts dying.
            if (OwnerSlotAlive(controller, 0) <= 0) cannon->state = OBJ_STATE_DYING;
        }
        break;
    case OBJ_STATE_DYING:
        if (PartDeathStep(manager, cannon, 3, 0)) BlastsAround(manager, cannon, cannonDeathBlasts, 4, 0, 1);
        break;
    default: break;
    }
}

// The arm turrets: kind 5 on the left bobs far, kind 6 on the right a sixteenth as much.
static void UpdateArmTurret(BossManager* manager, GameObject* turret)
{
    switch (turret->state) {
    case OBJ_STATE_SPAWNED:
        SetUpBoss(turret, 5000, HIT_CLASS_NORMAL);
        SetBossBox(turret, 0, 0, 0, 28, 28);
        // work[4] is the frame gap between shots, 8 or 3 on hard and insane. The non-zero check
        // guards the modulo.
        turret->work[4] = HardOrInsane() ? 3 : 8;
        break;
    case OBJ_STATE_ACTIVE: {
        if (!EnemyStarted(turret)) break;
        FollowEased(turret, 12);
        // The bob is added after easing, so each frame the easing pulls the turret back toward its
        // offset. work[5] advances by 16 a frame as the bob's phase. The right turret's bob is
        // divided by 16 and truncated.
        int32_t bob = OffsetYAlongHeading(0, 0, 4, turret->work[5]);
        if (turret->kind == 6) bob /= 16;
        turret->y += bob;
        turret->work[5] = WrapAngle(turret->work[5] + 16);
        AgeTick(turret);
        // Turret volleys start at half an interval past the core and cannon intervals, so their
        // fire falls between theirs.
        if (turret->age % ScaleInterval(160) == ScaleInterval(80) && turret->work[0] == 0 && FinalFireWindow(turret))
            turret->work[0] = 1;
        if (turret->work[0] >= 1 && turret->work[4] != 0 && turret->age % turret->work[4] == 0) {
            static const BlastPoint muzzles[3] = {{19, -4}, {0, 0}, {-19, -4}};
            static const int32_t hardHeadings[3] = {248, 256, 264};
            // work[0] runs 1 to 10, so ten volleys of three shots. Hard and insane spread them to
            // 248, 256 and 264 at speed 18; other difficulties fire all three at 256 at speed 16.
            for (int32_t i = 0; i < 3; ++i) {
                if (HardOrInsane())
                    FireFrom(manager, muzzles[i].dx, muzzles[i].dy, turret, 18, hardHeadings[i], 1);
                else
                    FireFrom(manager, muzzles[i].dx, muzzles[i].dy, turret, 16, 256, 1);
            }
            turret->work[0] += 1;
            if (turret->work[0] > 10) turret->work[0] = 0;
        }
        break;
    }
    case OBJ_STATE_DYING: SmallPartDeath(manager, turret); break;
    default: break;
    }
}

static void UpdateStage1BossKind5(BossManager* manager, GameObject* turret) { UpdateArmTurret(manager, turret); }
static void UpdateStage1BossKind6(BossManager* manager, GameObject* turret) { UpdateArmTurret(manager, turret); }

// The plate rides on the controller and goes with the core.
static void UpdateStage1BossKind3(BossManager* manager, GameObject* plate)
{
    switch (plate->state) {
    // The plate has no box and 10 hit points. It stays fixed to the controller and starts dying
    // when the controller's core slot empties.
    case OBJ_STATE_SPAWNED: SetUpBoss(plate, 10, HIT_CLASS_INTANGIBLE); break;
    case OBJ_STATE_ACTIVE:
        if (!EnemyStarted(plate)) break;
        FollowRigidly(plate);
        if (OwnerSlotAlive(GetParent(plate), 0) <= 0) plate->state = OBJ_STATE_DYING;
        break;
    case OBJ_STATE_DYING: SmallPartDeath(manager, plate); break;
    default: break;
    }
}

// The cover only trails the controller.
static void UpdateStage1BossKind7(BossManager* manager, GameObject* cover)
{
    switch (cover->state) {
    case OBJ_STATE_SPAWNED: SetUpBoss(cover, 10, HIT_CLASS_INTANGIBLE); break;
    case OBJ_STATE_ACTIVE:
        if (EnemyStarted(cover)) FollowEased(cover, 16);
        break;
    case OBJ_STATE_DYING: SmallPartDeath(manager, cover); break;
    default: break;
    }
}

// Kinds 1-7 make up the final boss and 21-28 the mid-boss. Any other kind does nothing here.
void UpdateStage1Boss(BossManager* manager, GameObject* boss)
{
    switch (boss->kind) {
    case 1: UpdateStage1BossKind1(manager, boss); break;
    case 2: UpdateStage1BossKind2(manager, boss); break;
    case 3: UpdateStage1BossKind3(manager, boss); break;
    case 4: UpdateStage1BossKind4(manager, boss); break;
    case 5: UpdateStage1BossKind5(manager, boss); break;
    case 6: UpdateStage1BossKind6(manager, boss); break;
    case 7: UpdateStage1BossKind7(manager, boss); break;
    case 21: UpdateStage1BossKind21(manager, boss); break;
    case 22: UpdateStage1BossKind22(manager, boss); break;
    case 23: UpdateStage1BossKind23(manager, boss); break;
    case 24: UpdateStage1BossKind24(manager, boss); break;
    case 25: UpdateStage1BossKind25(manager, boss); break;
    case 26: UpdateStage1BossKind26(manager, boss); break;
    case 27: UpdateStage1BossKind27(manager, boss); break;
    case 28: UpdateStage1BossKind28(manager, boss); break;
    default: break;
    }
}
