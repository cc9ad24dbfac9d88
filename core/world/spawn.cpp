/*
 * Creates every kind of moving object from pooled records: each spawner takes a freshly reset
 * record from NewObject, fills in its position, kind, heading and motion, and appends it to the
 * list it was given. Attached objects store an offset scaled by 1024 from their parent and link to
 * it through SetParent, so removing the parent leaves no dangling pointer. Bosses, enemies and
 * attached parts are refused once battlePhase is BATTLE_PHASE_CLEARED. Ordinary enemy bullets get
 * faster with rank and difficulty, and bullet and shell spawns whose origin is off screen are
 * dropped.
 */
#include "core/world/spawn.h"

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "platform/random.h"

// Every spawner goes through here, so no field from the record's previous life leaks in.
// ResetObject keeps the serial, which FreeObject already changed, so links made to the earlier
// life still read as no parent.
static GameObject* NewObject()
{
    GameObject* object = AllocObject();
    ResetObject(object);
    return object;
}

// Bounds are inclusive: a point at exactly 480 * 1024 on either screen axis still counts as on
// screen.
static bool OffScreen(int32_t x, int32_t y)
{
    const int32_t sx = FieldToScreenX(x);
    const int32_t sy = FieldToScreenY(y);
    return sx < 0 || sx > 480 * 1024 || sy < 0 || sy > 480 * 1024;
}

// The heading goes into both angle and angle2. Stage objects pass multiplier 1, while bosses and
// enemies pass 32.
static GameObject* PlaceObject(int32_t kind, ObjectList* list, int32_t x, int32_t y, int32_t heading,
                               int32_t multiplier)
{
    GameObject* object = NewObject();
    object->state = OBJ_STATE_SPAWNED;
    object->kind = kind;
    object->x = x;
    object->y = y;
    object->angle = heading;
    object->angle2 = heading;
    object->multiplier = multiplier;
    AppendNode(list, object);
    return object;
}

// dx and dy are whole units scaled here, so dx = 10 gives offsetX 10240 and x = parent->x + 10240.
// The parent's position is read before SetParent, so parent must not be null.
static void AttachObject(int32_t kind, ObjectList* list, int32_t dx, int32_t dy, int32_t heading,
                         GameObject* parent, int32_t slot, int32_t multiplier)
{
    GameObject* object = NewObject();
    object->state = OBJ_STATE_SPAWNED;
    object->kind = kind;
    object->offsetX = dx * 1024;
    object->offsetY = dy * 1024;
    object->x = parent->x + object->offsetX;
    object->y = parent->y + object->offsetY;
    object->angle = heading;
    object->angle2 = heading;
    SetParent(object, parent);
    object->slot = static_cast<int16_t>(slot);
    object->multiplier = multiplier;
    AppendNode(list, object);
}

GameObject* SpawnStageObject(int32_t kind, ObjectList* list, int32_t x, int32_t y, int32_t heading)
{
    return PlaceObject(kind, list, x, y, heading, 1);
}

void AttachStageObject(int32_t kind, ObjectList* list, int32_t dx, int32_t dy, int32_t heading, GameObject* parent,
                       int32_t slot)
{
    if (battlePhase == BATTLE_PHASE_CLEARED) return;
    AttachObject(kind, list, dx, dy, heading, parent, slot, 1);
}

void SpawnBossObject(int32_t kind, ObjectList* list, int32_t x, int32_t y, int32_t heading)
{
    // Unlike SpawnEnemy, a boss of kind 0 is never placed.
    if (kind == 0 || battlePhase == BATTLE_PHASE_CLEARED) return;
    PlaceObject(kind, list, x, y, heading, 32);
}

void AttachBossPart(int32_t kind, ObjectList* list, int32_t dx, int32_t dy, int32_t heading, GameObject* parent,
                    int32_t slot)
{
    if (battlePhase == BATTLE_PHASE_CLEARED) return;
    AttachObject(kind, list, dx, dy, heading, parent, slot, 32);
}

void SpawnEnemy(int32_t kind, ObjectList* list, int32_t x, int32_t y, int32_t heading)
{
    // Kind 0 is the stage-event enemy and may be spawned.
    if (battlePhase == BATTLE_PHASE_CLEARED) return;
    PlaceObject(kind, list, x, y, heading, 32);
}

void AttachEnemyPart(int32_t kind, ObjectList* list, int32_t dx, int32_t dy, int32_t heading, GameObject* parent,
                     int32_t slot)
{
    if (kind == 0 || battlePhase == BATTLE_PHASE_CLEARED) return;
    AttachObject(kind, list, dx, dy, heading, parent, slot, 32);
}

// Ordinary bullets (kinds 0-9) fly faster as the rank climbs, in steps of 20 rank points.
static int32_t RankSpeed(int32_t s)
{
    // Rank 0 gives s * 90 / 82, and rank 180 and above caps at 9 steps, giving s * 90 / 73. For
    // speed 3, s = 300 becomes 329 at rank 0 and 369 at the cap.
    int32_t steps = rank / 20;
    if (steps > 9) steps = 9;
    return s * 90 / (82 - steps);
}

// Muzzle flash frames: the large bullets get a longer one.
static int32_t MuzzleFrames(int32_t kind) { return kind == 6 || kind == 8 ? 6 : 3; }

// vx and vy divide by 100 because s is the speed times 100. work[3] keeps the unscaled base, so
// the rank and difficulty boost can be told apart later.
static void FillBullet(GameObject* bullet, int32_t heading, int32_t s, int32_t kind, int32_t base)
{
    bullet->state = OBJ_STATE_SPAWNED;
    bullet->angle = heading;
    bullet->speed = s;
    bullet->vx = cosTable[heading] * s / 100;
    bullet->vy = sinTable[heading] * s / 100;
    bullet->boxHalfW[0] = 2;
    bullet->boxHalfH[0] = 2;
    bullet->kind = kind;
    bullet->work[3] = base;
    bullet->delay = 0;
    bullet->animTick = 0;
    bullet->animFrame = 1;
    bullet->age = 0;
}

void FireEnemyBullet(ObjectList*, ObjectList* list, int32_t x, int32_t y, int32_t speed, int32_t heading,
                     int32_t kind, int32_t extra)
{
    // Saved before any scaling; it becomes work[3].
    const int32_t base = speed * 100;
    heading = WrapAngle(heading);
    int32_t s = speed * 100;
    if (kind >= 0 && kind <= 9) {
        s = RankSpeed(s);
        switch (difficulty) {
        // Easy leaves s unchanged, while Normal and Hard share the same factor here. For example,
        // 329 on Normal becomes 329 * 16 / 13 = 404.
        case DIFFICULTY_EASY: s = s * 16 / 16; break;
        case DIFFICULTY_NORMAL: s = s * 16 / 13; break;
        case DIFFICULTY_HARD: s = s * 16 / 13; break;
        case DIFFICULTY_INSANE: s = s * 16 / 10; break;
        default: break;
        }
        // While the player is respawning, ordinary bullets (kinds 0-9) are not fired at all. Other
        // kinds still fire.
        if (respawnTimer > 0) return;
    }
    // Only kinds 0-8 are screened, so kind 9 and higher kinds can start anywhere.
    if (kind >= 0 && kind <= 8 && OffScreen(x, y)) return;

    GameObject* bullet = NewObject();
    FillBullet(bullet, heading, s, kind, base);
    bullet->angle2 = 0;
    bullet->x = x;
    bullet->y = y;
    // When extra is 0, the firing point is kept in offsetX and offsetY and dropItem holds the
    // muzzle-flash frame count.
    if (extra == 0) {
        bullet->offsetX = x;
        bullet->offsetY = y;
        bullet->dropItem = MuzzleFrames(kind);
    }
    AppendNode(list, bullet);
}

void FireAttachedBullet(ObjectList*, ObjectList* list, int32_t x, int32_t y, int32_t speed, int32_t heading,
                        int32_t kind, int32_t flag, GameObject* parent)
{
    const int32_t base = speed * 100;
    heading = WrapAngle(heading);
    int32_t s = speed * 100;
    if (kind >= 0 && kind <= 9) {
        s = RankSpeed(s);
        switch (difficulty) {
        case DIFFICULTY_EASY: break;
        // This scaling differs from FireEnemyBullet: Normal and Hard use different divisors, and
        // there is no respawnTimer check.
        case DIFFICULTY_NORMAL: s = s * 16 / 14; break;
        case DIFFICULTY_HARD: s = s * 16 / 12; break;
        case DIFFICULTY_INSANE: s = s * 16 / 10; break;
        default: break;
        }
    }
    if (kind >= 0 && kind <= 8 && OffScreen(x, y)) return;

    GameObject* bullet = NewObject();
    // x and y are offsets from the parent. They are stored before FillBullet, which does not touch
    // work[4] or work[5], and are added to the parent's position below.
    bullet->work[4] = x;
    bullet->work[5] = y;
    FillBullet(bullet, heading, s, kind, base);
    if (flag == 0) {
        bullet->offsetX = x;
        bullet->offsetY = y;
        bullet->dropItem = MuzzleFrames(kind);
    }
    bullet->x = parent->x + bullet->work[4];
    bullet->y = parent->y + bullet->work[5];
    SetParent(bullet, parent);
    AppendNode(list, bullet);
}

// Unlike bullets, speed is not scaled by 100 or by rank, so velocity is the table value times
// speed. Every shell kind is screened for being off screen.
void SpawnShellObject(ObjectList* list, int32_t x, int32_t y, int32_t speed, int32_t heading, int32_t kind,
                      int32_t delay)
{
    heading = WrapAngle(heading);
    if (OffScreen(x, y)) return;
    GameObject* shell = NewObject();
    shell->state = OBJ_STATE_SPAWNED;
    shell->angle = heading;
    shell->speed = speed;
    shell->x = x;
    shell->y = y;
    shell->vx = cosTable[heading] * speed;
    shell->vy = sinTable[heading] * speed;
    shell->boxHalfW[0] = 2;
    shell->boxHalfH[0] = 2;
    shell->kind = kind;
    shell->delay = delay;
    AppendNode(list, shell);
}

// angle indexes the trig tables directly and is not wrapped here, so callers must pass it in table
// range.
static GameObject* NewParticle(ObjectList* list, int32_t x, int32_t y, int32_t kind, int32_t angle, int32_t speed)
{
    GameObject* particle = NewObject();
    particle->state = OBJ_STATE_SPAWNED;
    particle->x = x;
    particle->y = y;
    particle->kind = kind;
    particle->angle = angle;
    particle->speed = speed;
    particle->vx = cosTable[angle] * speed;
    particle->vy = sinTable[angle] * speed;
    AppendNode(list, particle);
    return particle;
}

// Debris count is count / 2 rounded up, so count 8 or 7 both give 4. A count of 10008 also gives
// 4, and every particle keeps 10008 in slot.
void SpawnExplosion(ObjectList* list, int32_t x, int32_t y, int32_t debrisSpeed, int32_t centreSpeed,
                    int32_t debrisKind, int32_t centreKind, int32_t count)
{
    // A count of 10000 and above picks the alternative sprite rows; every particle keeps it.
    const int32_t extra = count;
    if (count >= 10000) count -= 10000;
    // KillPlayer's main explosion uses debris speed 20, so that explosion plays this sound.
    if (debrisSpeed == 20) PlaySoundEffect(SOUND_LARGE_EXPLOSION);

    GameObject* centre = NewParticle(list, x, y, centreKind, 256, centreSpeed);
    centre->slot = static_cast<int16_t>(extra);

    for (int32_t i = 0; i < count; i += 2) {
        // Three draws per debris in a fixed order: delay, angle, speed. Reordering them changes
        // every later GameRand result.
        const int32_t delayDraw = GameRand();
        const int32_t angleDraw = GameRand();
        const int32_t speedDraw = GameRand();
        const int32_t angle = angleDraw % 1024;
        GameObject* debris = NewParticle(list, x, y, debrisKind, angle, debrisSpeed + speedDraw % 6);
        debris->delay = delayDraw % 4;
        debris->slot = static_cast<int16_t>(extra);
    }
}

void SpawnImpactSparks(ObjectList* list, int32_t x, int32_t y, int32_t shotType, int32_t heading)
{
    // Type 500 makes a single motionless particle of kind 8 and no sparks or flash.
    if (shotType == 500) {
        NewParticle(list, x, y, 8, 256, 0);
        return;
    }
    // Type 17 makes one spark and every other type makes four. Sparks use angles below 512, and
    // speed is doubled for types 1000 and above.
    const int32_t n = shotType == 17 ? 1 : 4;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t angleDraw = GameRand();
        const int32_t speedDraw = GameRand();
        const int32_t angle = angleDraw % 512;
        int32_t speed = speedDraw % 32 + 4;
        if (shotType >= 1000) speed *= 2;
        NewParticle(list, x, y, 3, angle, speed);
    }
    int32_t flashKind = 0;
    // Only types 9, 16 and 19 add a flash. Every other type returns after the sparks.
    switch (shotType) {
    case 9: flashKind = 5; break;
    case 16: flashKind = 6; break;
    case 19: flashKind = 7; break;
    default: return;
    }
    // A still flash turned along the shot; it does not move.
    GameObject* flash = NewObject();
    flash->state = OBJ_STATE_SPAWNED;
    flash->x = x;
    flash->y = y;
    flash->kind = flashKind;
    flash->angle = heading;
    AppendNode(list, flash);
}

// Types 100 and above use frame type - 100 with the faster speed of -60. DestroyWithScoreAndItem
// passes dropItem - 1 here, so a dropItem of 1 yields type 0.
GameObject* DropItem(ObjectList* itemList, int32_t x, int32_t y, int32_t type)
{
    GameObject* item = NewObject();
    item->state = OBJ_STATE_SPAWNED;
    item->animTick = 0;
    if (type >= 100) {
        item->animFrame = type - 100;
        item->speed = -60;
    } else {
        item->animFrame = type;
        item->speed = -20;
    }
    item->x = x;
    item->y = y;
    item->vx = 64;
    item->vy = -256;
    item->boxHalfW[0] = 16;
    item->boxHalfH[0] = 16;
    item->angle2 = 256;
    AppendNode(itemList, item);
    return item;
}

static int32_t Clamp(int32_t v, int32_t lo, int32_t hi)
{
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

GameObject* SpawnEffect(ObjectList* list, int32_t x, int32_t y, int32_t kind, int32_t halfW, int32_t halfH)
{
    // Positioned by its top-left corner and kept wholly inside the field.
    GameObject* effect = NewObject();
    effect->kind = kind;
    // The centre is shifted to the top-left corner, then clamped so the whole box fits. With halfW
    // 10 and fieldHalfWidth 240, x ends in [-245760, 225280].
    effect->x = Clamp(x - halfW * 1024, -fieldHalfWidth * 1024, fieldHalfWidth * 1024 - 2 * halfW * 1024);
    effect->y = Clamp(y - halfH * 1024, -fieldHalfHeight * 1024, fieldHalfHeight * 1024 - 2 * halfH * 1024);
    AppendNode(list, effect);
    return effect;
}

// Draws a label of kind 70, then one or two digits of kind 60 plus the digit, each 20 units apart.
// For multiplier 12, w is 30 * 1024 and the digits are kinds 61 and 62.
void SpawnMultiplierPopup(ObjectList* sparkList, int32_t x, int32_t y, int32_t multiplier)
{
    if (multiplier < 2) return;
    const int32_t w = (multiplier >= 10 ? 30 : 20) * 1024;
    const int32_t left = Clamp(x - w, -fieldHalfWidth * 1024, fieldHalfWidth * 1024 - 2 * w);
    const int32_t top = Clamp(y - 13 * 1024, -fieldHalfHeight * 1024, fieldHalfHeight * 1024 - 26 * 1024);
    SpawnPlainObject(sparkList, left, top, 70);
    if (multiplier > 9) {
        SpawnPlainObject(sparkList, left + 20 * 1024, top, 60 + multiplier / 10);
        SpawnPlainObject(sparkList, left + 40 * 1024, top, 60 + multiplier % 10);
    } else {
        SpawnPlainObject(sparkList, left + 20 * 1024, top, 60 + multiplier);
    }
}

// Sets only kind and position and leaves state at whatever ResetObject gives it, unlike the other
// spawners.
GameObject* SpawnPlainObject(ObjectList* list, int32_t x, int32_t y, int32_t kind)
{
    GameObject* object = NewObject();
    object->kind = kind;
    object->x = x;
    object->y = y;
    AppendNode(list, object);
    return object;
}
