// The enemy-bullet family: one set of kinds walked in two lists. UpdateEnemyBullets
// (enemy_bullets.h) runs each bullet's handler, chosen by kind (and by stage for kinds 25-37),
// then the rules every bullet shares. Bullet speeds are kept x 100: a speed s moves a bullet by
// the trig table entry x s / 100 per step.
#pragma once
#include <cstdint>

#include "core/world/objects.h"

// A bullet's hitPoints is its collision class; its hitClass is its drawing scale in percent.
enum BulletClass {
    BULLET_CLASS_NONE = 0,        // never tested against anything
    BULLET_CLASS_BLOCKABLE = 1,   // hits the player, stopped by stage objects
    BULLET_CLASS_UNBLOCKED = 2,   // hits the player, passes through stage objects
};

// animFrame at or above this marks a vanishing bullet.
enum { BULLET_VANISH_FRAME = 8 };

// Is a blockable bullet touching an active, started stage object? Changes nothing.
int32_t TestBulletBlocked(EnemyBulletManager* manager, GameObject* bullet);
void UpdateVanishingBullet(EnemyBulletManager* manager, GameObject* bullet);

// ---- The shared terms every bullet handler is written in.

// What a kind sets in its set-up step. A sound of 0 plays nothing; upright bullets are drawn
// unturned, soft ones shrink away when cancelled and are never blocked.
struct BulletSetUp {
    int32_t bulletClass;
    int32_t startScale;
    int32_t sound;
    int32_t halfW, halfH;
    bool soft;
    bool upright;
};

// The set-up step (state 1): class, scale, the start delay (the kind's sound when the bullet goes
// active) and the box. The kind then adds its own set-up values and, when the bullet is active
// (`state` 2), runs its first active step in the same call:
//     if (bullet->state == OBJ_STATE_SPAWNED) { SetUpBullet(bullet, kSetUp); ...own values... }
//     if (bullet->state == OBJ_STATE_ACTIVE) { ...active step... }
void SetUpBullet(GameObject* bullet, const BulletSetUp& setUp);

// Own set-up values shared by several kinds.
void SetUpAcceleration(GameObject* bullet);   // from rest, speed / 20 + 1 per step
void SetUpDeceleration(GameObject* bullet);   // from the unscaled speed, (work[3] / 20 + 1) / 2 per step
void SetUpBoundBeam(GameObject* bullet);      // angle2 := angle, counters cleared

// (vx, vy) := the velocity of speed s (x 100) along the bullet's heading.
void SetBulletVelocity(GameObject* bullet, int32_t speed);
// x += vx, y += vy.
void MoveBullet(GameObject* bullet);
// Frames 1-4, five steps each.
void FourFrameCycle(GameObject* bullet);

// Heading from the bullet to the player, 0..1023.
int32_t AimBulletAtPlayer(const EnemyBulletManager* manager, const GameObject* bullet);

// Start the vanishing animation; the bullet hits nothing from now on.
void CancelBullet(GameObject* bullet);

// A stationary puff with no muzzle flash at the bullet's position, of the given kind.
void FireTrailPuff(ObjectList* list, const GameObject* bullet, int32_t kind);

// The active steps shared by several kinds.
void StraightBulletStep(GameObject* bullet);        // four-frame cycle, then the spawn velocity
void AcceleratingBulletStep(GameObject* bullet);    // four-frame cycle, speed work[0] up to `speed`
// Slows to a stop; in the step after it stops it turns toward the player and starts again in
// state 1 as `nextKind`, whose handler sets it up anew.
void SlowingBulletStep(const EnemyBulletManager* manager, GameObject* bullet, int32_t nextKind);
void TrailPuffStep(GameObject* bullet);             // stands still, ends after 12 steps

// The bound beam: sits `distance` px in front of its owner along base + angle2, from its second
// step moving outward at its unscaled speed; ends when the owner is gone, not active, or in
// boss phase 1 or 2.
enum BeamBase { BEAM_BASE_OWNER_ANGLE, BEAM_BASE_OWNER_WORK4 };
void BoundBeamStep(GameObject* bullet, BeamBase base, int32_t distance);

// Kinds 0-24, the same on every stage (bullet_kinds.cpp).
void UpdateBulletKind0(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind1(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind2(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind4(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind5(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind6(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind8(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind9(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind12(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind13(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind14(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind20(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind21(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind22(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind23(EnemyBulletManager* manager, GameObject* bullet);
void UpdateBulletKind24(EnemyBulletManager* manager, GameObject* bullet);

// Stage kinds 25-37 (bullet_stage_kinds.cpp); the family's stage table says which runs where.
void UpdateStage2BulletKind26(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage2BulletKind27(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage2BulletKind28(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage2BulletKind33(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage2BulletKind34(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage4BulletKind25(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage4BulletKind26(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage4BulletKind27(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage4BulletKind28(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage4BulletKind29(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage5BulletKind25(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage5BulletKind26(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage5BulletKind30(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage5BulletKind31(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage5BulletKind32(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind25(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind28(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind29(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind31(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind32(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind33(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind34(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind35(EnemyBulletManager* manager, GameObject* bullet);
void UpdateStage6BulletKind36(EnemyBulletManager* manager, GameObject* bullet);
