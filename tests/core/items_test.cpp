/*
 * Tests item pickup, one item per frame through UpdateItems. It covers each type's effect on
 * shields, mount weapons, scroll, exempt flag, score, sparks and sound cooldowns. It also covers
 * the arm history shift, the single random draw of the level item, the strict pickup box, sinking
 * with the scroll, and removal below the field. The last case is a form item waiting on a dead
 * ship. The fixture clears the lists, cooldowns, mounts and globals, and places the player at (0,
 * 100 px).
 */
#include <cstring>

#include <gtest/gtest.h>

#include "core/world/globals.h"
#include "core/world/items.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"
#include "platform/random.h"
#include "tests/core/rules_test_support.h"

namespace {

// Field units per pixel.
constexpr int32_t kPx = 1024;

class ItemsUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildFamilyManagers();
        ClearList(&itemList);
        ClearList(&sparkList);
        ClearList(&playerList);
        SetSoundCooldownLengths();
        std::memset(soundCooldown, 0, sizeof soundCooldown);
        std::memset(mountWeapon, 0, sizeof mountWeapon);
        for (int16_t arm = 0; arm < 2; ++arm)
            for (int16_t i = 0; i < 10; ++i) armWeaponHistory[arm][i] = static_cast<int16_t>(100 * arm + i);
        difficulty = DIFFICULTY_NORMAL;
        fieldHalfWidth = fieldHalfHeight = 240;
        scrollSpeed = 0;
        scrollPosition = 5000;
        respawnTimer = 0;
        shields = 0;
        score = 0;
        extendsLeft = 0;
        player = Player();
        player->x = 0;
        player->y = 100 * kPx;
        player->boxHalfW[0] = 4;
        player->boxHalfH[0] = 4;
        player->hitPoints = 3;
        // Both arm offsets start at 7, so the test can see which arm a pickup resets to 0.
        player->partOffsetX[1] = player->partOffsetX[2] = 7;
    }
    void TearDown() override
    {
        ClearList(&itemList);
        ClearList(&sparkList);
        ClearList(&playerList);
        scrollPosition = 0;
    }
    GameObject* player = nullptr;
};

TEST_F(ItemsUpdate, EachTypeGivesItsEffect)
{
    enum { NONE = -1 };
    struct Case {
        int32_t type, dx, shieldsBefore;
        int32_t shieldsAfter, mount0, mount1, mount2, scroll;
        int16_t exempt;
        int32_t sparkKind, scoreGain, sound;
        int32_t sparkX = 0, sparkY = 0;   // top-left of the spark, when there is one
    };
    const Case cases[] = {
        {0, 0, 0, 1, 0, 0, 0, 5000, 0, NONE, 0, SOUND_SHIELD},
        {0, 0, 2, 3, 0, 0, 0, 5000, 0, 2, 0, SOUND_SHIELD_FULL, 0, 118 * kPx},   // 18 px below the item
        {0, 0, 3, 3, 0, 0, 0, 5000, 0, 45 + DIFFICULTY_NORMAL, 10000, SOUND_BONUS, -24 * kPx, 110 * kPx},
        {5, 3 * kPx, 0, 0, 0, 0, 5, 5000, 0, NONE, 0, SOUND_POWER_UP},    // item to the right: right arm
        {16, -1, 0, 0, 0, 16, 0, 5000, 0, NONE, 0, SOUND_POWER_UP},       // to the left: left arm
        {17, 9 * kPx, 0, 0, 17, 0, 0, 5000, 0, NONE, 0, NONE},            // form items land on the ship
        {18, 0, 0, 0, 18, 0, 0, 120000, 0, NONE, 0, NONE},
        {19, 0, 0, 0, 19, 0, 0, 5000, 0, NONE, 0, NONE},
        {20, 0, 0, 0, 0, 0, 0, 5000, 1, NONE, 0, NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " shields " << c.shieldsBefore);
        // The fixture's SetUp runs once per TEST_F, so each case calls it again to start from a
        // fresh state.
        SetUp();
        shields = c.shieldsBefore;
        DropItem(&itemList, c.dx, player->y, c.type);
        const uint32_t seed = GameRandState();
        UpdateItems(&itemManager);
        // None of these types draws from the game random stream.
        EXPECT_EQ(DrawsSince(seed), 0);
        EXPECT_EQ(itemList.first, nullptr);   // taken and gone in the same frame
        EXPECT_EQ(shields, c.shieldsAfter);
        EXPECT_EQ(mountWeapon[0], c.mount0);
        EXPECT_EQ(mountWeapon[1], c.mount1);
        EXPECT_EQ(mountWeapon[2], c.mount2);
        EXPECT_EQ(scrollPosition, c.scroll);
        EXPECT_EQ(player->exemptFlag, c.exempt);
        EXPECT_EQ(score, c.scoreGain);
        if (c.sparkKind == NONE) {
            EXPECT_EQ(sparkList.first, nullptr);
        } else {
            ASSERT_NE(sparkList.first, nullptr);
            EXPECT_EQ(sparkList.first->kind, c.sparkKind);
            EXPECT_EQ(sparkList.first->x, c.sparkX);
            EXPECT_EQ(sparkList.first->y, c.sparkY);
        }
        // SetUp zeroes every cooldown, so only the expected pickup sound should have one set.
        for (int32_t sound : {SOUND_SHIELD, SOUND_SHIELD_FULL, SOUND_BONUS, SOUND_POWER_UP})
            EXPECT_EQ(soundCooldown[sound] != 0, sound == c.sound) << "sound " << sound;
    }
}

TEST_F(ItemsUpdate, ArmWeaponResetsTheArmAndPushesItsHistory)
{
    // Type 9, 2 px to the right: the right arm's offset goes to 0. Its history drops the oldest
    // entry, 100, and appends 9. The left arm is untouched.
    DropItem(&itemList, 2 * kPx, player->y, 9);
    UpdateItems(&itemManager);
    EXPECT_EQ(player->partOffsetX[2], 0);
    EXPECT_EQ(player->partOffsetX[1], 7);
    const int16_t right[10] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 9};
    const int16_t left[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(0, std::memcmp(armWeaponHistory[1], right, sizeof right));
    EXPECT_EQ(0, std::memcmp(armWeaponHistory[0], left, sizeof left));
}

TEST_F(ItemsUpdate, LevelItemLetsOneDrawChooseTheArm)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        SetUp();
        GameSrand(seed);
        const int32_t expectedArm = GameRand() % 2;
        // Reseeding makes the predicted value the one draw UpdateItems takes. A draw of 0 goes to
        // mount 1 and a draw of 1 to mount 2.
        GameSrand(seed);
        DropItem(&itemList, player->x, player->y + 5 * kPx, 4);
        UpdateItems(&itemManager);
        EXPECT_EQ(DrawsSince(seed), 1);
        EXPECT_EQ(mountWeapon[1 + expectedArm], 4);
        EXPECT_EQ(mountWeapon[2 - expectedArm], 0);
    }
}

TEST_F(ItemsUpdate, PickUpBoxIsStrict)
{
    // 16 + 4 px on each axis, strictly inside
    struct Case {
        int32_t dx, dy;
        bool taken;
    };
    const Case cases[] = {
        {20 * kPx - 1, 0, true},  {20 * kPx, 0, false},  {-20 * kPx + 1, 0, true}, {-20 * kPx, 0, false},
        {0, 20 * kPx - 1, true},  {0, 20 * kPx, false},  {0, -20 * kPx + 1, true}, {0, -20 * kPx, false},
        {20 * kPx - 1, 20 * kPx - 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "dx " << c.dx << " dy " << c.dy);
        SetUp();
        // The reach is 16 px plus the player's half size of 4: exactly 20 px misses on either
        // axis.
        DropItem(&itemList, player->x + c.dx, player->y + c.dy, 0);
        UpdateItems(&itemManager);
        EXPECT_EQ(shields, c.taken ? 1 : 0);
        EXPECT_EQ(itemList.first == nullptr, c.taken);
    }
}

TEST_F(ItemsUpdate, ItemsSinkWithTheScrollAndLeaveBelowTheField)
{
    scrollSpeed = 1024;
    player->x = 200 * kPx;   // far away
    GameObject* staying = DropItem(&itemList, 0, 270 * kPx - 1024, 3);
    // With a scroll speed of 1024, each item moves 1 px a frame. This one ends one unit past 270
    // px, which is 240 + 30, and is removed.
    DropItem(&itemList, 0, 270 * kPx - 1023, 3);
    staying->age = 65533;
    UpdateItems(&itemManager);
    ASSERT_EQ(itemList.first, staying);
    EXPECT_EQ(staying->next, nullptr);   // the second passed 30 px below the field
    EXPECT_EQ(staying->y, 270 * kPx);
    EXPECT_EQ(staying->vx, 0);
    // 65533 + 2 wraps to 0 modulo 65535.
    EXPECT_EQ(staying->age, 0);   // +2 per frame, modulo 65535
    scrollSpeed = 0;
    for (int i = 0; i < 10; ++i) UpdateItems(&itemManager);
    EXPECT_EQ(staying->y, 270 * kPx);
}

TEST_F(ItemsUpdate, FormItemWaitsOnTheDeadShipBelowTheField)
{
    scrollSpeed = 1024;
    respawnTimer = 40;
    player->y = 300 * kPx;   // the dead ship waits below the field
    DropItem(&itemList, 50 * kPx, 0, 18);
    // The shield sits right on the ship, so only the dead state keeps it from being taken. At 300
    // px it lies below the 270 px limit and is removed.
    GameObject* shield = DropItem(&itemList, player->x, player->y, 0);
    UpdateItems(&itemManager);
    // nothing is taken while the ship is dead; an ordinary item below the field is dropped...
    EXPECT_EQ(shields, 0);
    ASSERT_NE(itemList.first, nullptr);
    EXPECT_NE(itemList.first, shield);
    EXPECT_EQ(itemList.first->next, nullptr);
    // ...but the form item stays on the ship for as long as the wait lasts
    for (int i = 0; i < 39; ++i) UpdateItems(&itemManager);
    ASSERT_NE(itemList.first, nullptr);
    EXPECT_EQ(itemList.first->x, player->x);
    EXPECT_EQ(itemList.first->y, player->y);
    EXPECT_EQ(mountWeapon[0], 0);
    respawnTimer = 0;
    player->y = 200 * kPx;
    // Once alive and on the field, the ship takes the waiting form item in one frame.
    UpdateItems(&itemManager);
    EXPECT_EQ(itemList.first, nullptr);
    EXPECT_EQ(mountWeapon[0], 18);
    EXPECT_EQ(scrollPosition, 120000);   // the second section opens
}

}  // namespace
