// Pick-ups: they sink with the ground, give their effect when the ship touches them and leave
// the list at once, or when they pass below the field.
#include "core/world/items.h"

#include <cstdlib>

#include "core/player/weapons.h"
#include "core/world/globals.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"
#include "platform/random.h"

enum {
    ITEM_SHIELD = 0,
    ITEM_FIRST_ARM_WEAPON = 1,
    ITEM_LAST_ARM_WEAPON = 16,
    ITEM_FIRST_FORM = 17,
    ITEM_SECOND_SECTION_FORM = 18,
    ITEM_LAST_FORM = 19,
    ITEM_SHOT = 20,
};

static bool IsFormItem(const GameObject* item)
{
    return item->animFrame >= ITEM_FIRST_FORM && item->animFrame <= ITEM_LAST_FORM;
}

static bool TouchesPlayer(const GameObject* item, const GameObject* player)
{
    const int32_t reachX = (item->boxHalfW[0] + player->boxHalfW[0]) * 1024;
    const int32_t reachY = (item->boxHalfH[0] + player->boxHalfH[0]) * 1024;
    return std::abs(item->x - player->x) < reachX && std::abs(item->y - player->y) < reachY;
}

static void PickUpShield(const GameObject* item, ItemManager* manager)
{
    shields += 1;
    const int32_t sparkY = item->y + 18 * 1024;
    if (shields == 3) {
        SpawnEffect(manager->sparks, item->x, sparkY, 2, 0, 0);
        PlaySoundEffect(SOUND_SHIELD_FULL);
    } else if (shields > 3) {
        shields = 3;
        SpawnEffect(manager->sparks, item->x, sparkY, 45 + difficulty, 24, 8);
        AddScore(difficultyTable[difficulty].shieldFullPickupBonus, manager->player);
        PlaySoundEffect(SOUND_BONUS);
    } else {
        PlaySoundEffect(SOUND_SHIELD);
    }
}

static void PickUpArmWeapon(const GameObject* item, GameObject* player)
{
    // The arm on the item's side; a dead-level item lets chance pick.
    int32_t arm = 0;
    if (player->x > item->x) {
        arm = 0;
    } else if (player->x < item->x) {
        arm = 1;
    } else {
        const int32_t draw = GameRand();
        arm = draw % 2;
    }
    const int16_t kind = static_cast<int16_t>(item->animFrame);
    mountWeapon[1 + arm] = kind;
    player->partOffsetX[1 + arm] = 0;
    SetArmAngles(arm);
    // The history a lost life takes its arm weapons back from.
    for (int32_t i = 0; i < 9; ++i) armWeaponHistory[arm][i] = armWeaponHistory[arm][i + 1];
    armWeaponHistory[arm][9] = kind;
    PlaySoundEffect(SOUND_POWER_UP);
}

static void PickUp(const GameObject* item, ItemManager* manager)
{
    GameObject* player = &manager->player->record;
    const int32_t type = item->animFrame;
    if (type == ITEM_SHIELD) {
        PickUpShield(item, manager);
    } else if (type >= ITEM_FIRST_ARM_WEAPON && type <= ITEM_LAST_ARM_WEAPON) {
        PickUpArmWeapon(item, player);
    } else if (type >= ITEM_FIRST_FORM && type <= ITEM_LAST_FORM) {
        mountWeapon[0] = static_cast<int16_t>(type);
        // This form opens the stage's second section.
        if (type == ITEM_SECOND_SECTION_FORM) scrollPosition = 120000;
    } else if (type == ITEM_SHOT) {
        player->exemptFlag = 1;
    }
}

void UpdateItems(ItemManager* manager)
{
    ObjectList* list = manager->items;
    const GameObject* player = &manager->player->record;
    GameObject* item = list->first;
    while (item) {
        item->vx = 0;
        item->vy = scrollSpeed;
        item->x += item->vx;
        item->y += item->vy;
        if (IsFormItem(item)) {
            item->x = player->x;
            item->y = player->y;
        }
        item->age = (item->age + 1) % 65535;
        if (item->state == OBJ_STATE_SPAWNED) {
            item->age = (item->age + 1) % 65535;
            if (respawnTimer == 0 && TouchesPlayer(item, player)) {
                PickUp(item, manager);
                item->state = OBJ_STATE_DYING;
            }
        }
        // A form item waiting on a dead ship sits where the ship is, below the field; it must
        // outlast the wait, since losing it can leave a stage unable to go on.
        const bool belowField = item->y > (fieldHalfHeight + 30) * 1024;
        if (item->state == OBJ_STATE_DYING || (belowField && !IsFormItem(item))) {
            item = RemoveNode(list, item);
        } else {
            item = item->next;
        }
    }
}
