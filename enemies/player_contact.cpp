/*
 * Applies one hit to the ship: a spark and a miss count every time, then the ship is killed when
 * shields are zero, or else a shield absorbs the blow.
 */
#include "enemies/player_contact.h"

#include "core/world/globals.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"

void PlayerTakesContact(ObjectList* playerList, ObjectList* particleList, ObjectList* sparkList)
{
    const GameObject* player = &playerList->record;
    SpawnEffect(sparkList, player->x, player->y, 55, 99, 49);
    missCount += 1;
    if (shields == 0) {
        KillPlayer(playerList, 0, particleList);
    } else if (shields > 0) {
        // Three shields fall straight to one, while two become one and one becomes zero.
        shields = shields == 3 ? 1 : shields - 1;
        invincibleTimer = 100;
        PlaySoundEffect(SOUND_PLAYER_HIT);
        SpawnExplosion(particleList, player->x, player->y, 20, 12, 102, 1, 8);
        SpawnExplosion(particleList, player->x, player->y, 16, 6, 3, 2, 8);
    }
}
