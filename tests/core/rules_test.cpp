/*
 * Checks the scoring, extra-life, death, destroy, rank and sound-cooldown rules against worked
 * numbers, calling each rule directly on the shared game globals and lists. Before each test the
 * fixture rebuilds the trig tables and cooldown lengths, empties the particle, item, spark and
 * player lists, and sets a normal-difficulty, rank-200 state with three lives. After each test it
 * empties the lists again and puts rank and difficulty back. DrawsSince counts random draws by
 * replaying the generator from the seed, and CountNodes and NodeAt walk the lists.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "tests/core/rules_test_support.h"

namespace {

class RulesTest : public ::testing::Test {
protected:
    ObjectList particles{}, items{}, sparks{};
    void SetUp() override
    {
        BuildTrigTables();
        // Fills soundCooldownFrames, whose values SoundCooldowns checks right after this SetUp.
        SetSoundCooldownLengths();
        std::memset(soundCooldown, 0, sizeof soundCooldown);
        InitList(&particles);
        InitList(&items);
        InitList(&sparks);
        // The player list is emptied before Player() is given its three lives, so each test starts
        // from three lives on normal.
        ClearList(&playerList);
        Player()->hitPoints = 3;
        difficulty = DIFFICULTY_NORMAL;
        score = 0;
        extendProgress = 0;
        extendsLeft = 3;
        extendBannerY = 0;
        rank = 200;
        shields = 0;
        stageFrame = 1;
        fieldHalfWidth = 240;
        fieldHalfHeight = 240;
    }
    void TearDown() override
    {
        ClearList(&particles);
        ClearList(&items);
        ClearList(&sparks);
        ClearList(&playerList);
        std::memset(soundCooldown, 0, sizeof soundCooldown);
        rank = 200;
        difficulty = DIFFICULTY_NORMAL;
    }
};

TEST_F(RulesTest, ScoreCapHoldsAndEarnsNothing)
{
    // 99999000 plus 5000 overshoots the 99999999 cap. Progress 1999000 plus those 5000 would pass
    // the normal 2000000 step, yet progress and lives stay put, so points scored into the cap earn
    // nothing toward a life.
    score = 99999000;
    extendProgress = 1999000;
    AddScore(5000, &playerList);
    EXPECT_EQ(score, 99999999);
    EXPECT_EQ(extendProgress, 1999000);
    EXPECT_EQ(Player()->hitPoints, 3);

    // Landing exactly on the cap also adds nothing to progress.
    score = 99999000;
    AddScore(999, &playerList);
    EXPECT_EQ(score, 99999999);
    EXPECT_EQ(extendProgress, 1999000);
}

TEST_F(RulesTest, ExtendIsGrantedOncePerCall)
{
    // One point takes progress from 1999999 to the 2000000 step. That gives a life, spends one
    // extend, sets progress back to 0 and the banner to 482, and starts the extend sound's 2-frame
    // cooldown.
    extendProgress = 1999999;
    AddScore(1, &playerList);
    EXPECT_EQ(Player()->hitPoints, 4);
    EXPECT_EQ(extendsLeft, 2);
    EXPECT_EQ(extendProgress, 0);
    EXPECT_EQ(extendBannerY, 482);
    EXPECT_EQ(soundCooldown[SOUND_EXTEND], 2);

    // 4000000 points is two steps, yet only one life comes: progress drops by one step to 2000000
    // and waits for a later call.
    AddScore(4000000, &playerList);
    EXPECT_EQ(Player()->hitPoints, 5);
    EXPECT_EQ(extendsLeft, 1);
    EXPECT_EQ(extendProgress, 2000000);
    EXPECT_EQ(score, 4000001);
}

struct DifficultyScoreCase { int32_t difficulty, killScore, extendStep; };

// With scoreValue 24 and the multiplier ResetObject leaves, the expected kill score is just the
// difficulty's factor, 3 to 6. That puts the score a known distance below each difficulty's extend
// step.
TEST_F(RulesTest, KillScoreAndExtendStepFollowTheDifficulty)
{
    const DifficultyScoreCase cases[] = {
        {DIFFICULTY_EASY, 3, 1500000},
        {DIFFICULTY_NORMAL, 4, 2000000},
        {DIFFICULTY_HARD, 5, 2500000},
        {DIFFICULTY_INSANE, 6, 3000000},
    };
    for (const DifficultyScoreCase& c : cases) {
        // Each row resets score, progress, extends and lives by hand, because the fixture's SetUp
        // runs only once for the whole loop.
        difficulty = c.difficulty;
        score = 0;
        extendProgress = 0;
        extendsLeft = 3;
        Player()->hitPoints = 3;
        GameObject target{};
        ResetObject(&target);
        target.scoreValue = 24;
        DestroyWithScore(&playerList, &items, &target, &sparks);
        EXPECT_EQ(score, c.killScore) << "difficulty " << c.difficulty;

        // One point short of the step earns nothing; the next point earns the life.
        AddScore(c.extendStep - c.killScore - 1, &playerList);
        EXPECT_EQ(Player()->hitPoints, 3) << "difficulty " << c.difficulty;
        AddScore(1, &playerList);
        EXPECT_EQ(Player()->hitPoints, 4) << "difficulty " << c.difficulty;
        EXPECT_EQ(extendProgress, 0) << "difficulty " << c.difficulty;
    }
}

TEST_F(RulesTest, NoExtendWithoutLivesOrExtendsLeft)
{
    // With no lives, progress still grows past the 2000000 step, but no life is given and no
    // extend is spent.
    Player()->hitPoints = 0;
    AddScore(3000000, &playerList);
    EXPECT_EQ(Player()->hitPoints, 0);
    EXPECT_EQ(extendProgress, 3000000);
    EXPECT_EQ(extendsLeft, 3);

    // With lives but no extends left, progress keeps accumulating from 3000000 and is never
    // reduced by a step.
    Player()->hitPoints = 2;
    extendsLeft = 0;
    AddScore(1, &playerList);
    EXPECT_EQ(Player()->hitPoints, 2);
    EXPECT_EQ(extendProgress, 3000001);
}

TEST_F(RulesTest, KillPlayerWithLivesLeft)
{
    GameObject* p = Player();
    // Positions are in 1/1024 px, so the ship stands at (30 px, 100 px).
    p->x = 30 * 1024;
    p->y = 100 * 1024;
    p->kind = 2;
    p->dropItem = 60;
    fireLevel = 3;
    warpFrames = 9;
    warpEnergy = 5;
    shields = 2;
    for (int32_t i = 0; i < 10; ++i) {
        armWeaponHistory[0][i] = static_cast<int16_t>(i + 1);
        armWeaponHistory[1][i] = static_cast<int16_t>(i + 11);
    }

    // Seeding first lets DrawsSince count the 60 random draws this death takes.
    GameSrand(1234);
    KillPlayer(&playerList, 0, &particles);
    EXPECT_EQ(DrawsSince(1234), 60);

    // The ship had three lives before the hit, so one is lost and rank falls by 96. Timers,
    // weapons and power are reset, dropItem falls by 12 from 60 to 48, and the ship is placed at x
    // 0, y 520 px.
    EXPECT_EQ(p->hitPoints, 2);
    EXPECT_EQ(rank, 200 - 96);
    EXPECT_EQ(respawnTimer, 1);
    EXPECT_EQ(shields, 0);
    EXPECT_EQ(invincibleTimer, 250);
    EXPECT_EQ(reentryTimer, 250);
    EXPECT_EQ(p->kind, 0);
    EXPECT_EQ(fireLevel, 0);
    EXPECT_EQ(p->dropItem, 48);
    EXPECT_EQ(warpFrames, 0);
    EXPECT_EQ(warpEnergy, 400);
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->y, 520 * 1024);

    // Each arm's weapon history shifts one place toward the end, repeating the first entry and
    // dropping the last. Each mount then takes its arm's new last entry, 9 and 19.
    const int16_t left[10] = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const int16_t right[10] = {11, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(armWeaponHistory[0][i], left[i]);
        EXPECT_EQ(armWeaponHistory[1][i], right[i]);
    }
    EXPECT_EQ(mountWeapon[1], 9);
    EXPECT_EQ(mountWeapon[2], 19);

    // One big burst at the ship, then four smaller ones around it, five particles each.
    ASSERT_EQ(CountNodes(particles), 25);
    EXPECT_EQ(NodeAt(particles, 0)->kind, 1);
    EXPECT_EQ(NodeAt(particles, 0)->x, 30 * 1024);
    EXPECT_EQ(NodeAt(particles, 1)->kind, 102);
    // The four smaller bursts are centred 20 px either way from the ship at (30, 100) px, at every
    // fifth particle from index 5.
    const int32_t corners[4][2] = {{10, 80}, {10, 120}, {50, 80}, {50, 120}};
    for (int32_t k = 0; k < 4; ++k) {
        const GameObject* centre = NodeAt(particles, 5 + 5 * k);
        EXPECT_EQ(centre->kind, 2);
        EXPECT_EQ(centre->speed, 6);
        EXPECT_EQ(centre->x, corners[k][0] * 1024);
        EXPECT_EQ(centre->y, corners[k][1] * 1024);
    }
    EXPECT_EQ(soundCooldown[SOUND_LARGE_EXPLOSION], 2);
    EXPECT_EQ(soundCooldown[SOUND_PLAYER_HIT], 2);
}

struct RankCase { int32_t livesBefore, allLives, rankBefore, livesAfter, rankAfter; };

TEST_F(RulesTest, KillPlayerRankReliefAndTheLastLife)
{
    // The relief is 120 for a last life, and also whenever allLives takes every life, as in the
    // rows with 10 and 1. It is 12 at ten lives and none at twelve. With the 96 at three lives
    // above, these fit 12 × (11 − lives before). Rank stops at 0, as 50 − 120 shows.
    const RankCase cases[] = {
        {1, 0, 200, 0, 80},  {1, 0, 50, 0, 0},     {5, 10, 200, 0, 80},
        {10, 0, 200, 9, 188}, {12, 0, 200, 11, 200}, {3, 1, 150, 0, 30},
    };
    for (const RankCase& c : cases) {
        Player()->hitPoints = c.livesBefore;
        rank = c.rankBefore;
        KillPlayer(&playerList, static_cast<int16_t>(c.allLives), &particles);
        EXPECT_EQ(Player()->hitPoints, c.livesAfter) << "lives " << c.livesBefore;
        EXPECT_EQ(rank, c.rankAfter) << "lives " << c.livesBefore;
    }
}

TEST_F(RulesTest, KillPlayerWithNoLivesDoesNothing)
{
    // Nothing is touched, not even the random generator, so a hit after the last life shifts no
    // later draw.
    Player()->hitPoints = 0;
    Player()->y = 7;
    respawnTimer = 0;
    GameSrand(99);
    KillPlayer(&playerList, 10, &particles);
    EXPECT_EQ(DrawsSince(99), 0);
    EXPECT_EQ(CountNodes(particles), 0);
    EXPECT_EQ(respawnTimer, 0);
    EXPECT_EQ(rank, 200);
    EXPECT_EQ(Player()->y, 7);
    EXPECT_EQ(soundCooldown[SOUND_PLAYER_HIT], 0);
}

TEST_F(RulesTest, DestroyRoutines)
{
    // With no scoreValue set, this kill scores nothing and throws no sparks but still drops its
    // item; dropItem 4 shows as animFrame 3.
    GameObject target{};
    ResetObject(&target);
    target.state = OBJ_STATE_ACTIVE;
    target.step = 7;
    target.multiplier = 5;
    target.dropItem = 4;
    DestroyWithScoreAndItem(&playerList, &items, &target, &sparks);
    EXPECT_EQ(target.state, OBJ_STATE_DYING);
    EXPECT_EQ(target.step, 0);
    EXPECT_EQ(soundCooldown[SOUND_EXPLOSION], 2);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(CountNodes(sparks), 0);
    ASSERT_EQ(CountNodes(items), 1);  // a target without score still drops its item
    EXPECT_EQ(items.first->animFrame, 3);

    ResetObject(&target);
    target.scoreValue = 100;
    target.multiplier = 3;
    target.dropItem = 2;
    // 100 × 4 on normal × 3 / 24 gives 50 points and two sparks. DestroyWithScore drops no item,
    // so the list stays at one despite dropItem 2.
    DestroyWithScore(&playerList, &items, &target, &sparks);
    EXPECT_EQ(score, 100 * 4 * 3 / 24);
    EXPECT_EQ(CountNodes(sparks), 2);
    EXPECT_EQ(CountNodes(items), 1);

    ResetObject(&target);
    target.scoreValue = 7;
    // DestroyWithoutScore puts the target into its dying state but adds none of its 7 points.
    DestroyWithoutScore(&playerList, &items, &target, &sparks);
    EXPECT_EQ(target.state, OBJ_STATE_DYING);
    EXPECT_EQ(score, 50);

    // Truncating division of the kill score: 7 * 3 * 1 / 24 = 0 on easy.
    difficulty = DIFFICULTY_EASY;
    DestroyWithScore(&playerList, &items, &target, &sparks);
    EXPECT_EQ(score, 50);
}

struct RaiseCase { int32_t shields, frame, rankBefore, rankAfter; };

TEST_F(RulesTest, RaiseRankPeriodsAndCap)
{
    // Rank rises by one only on frames that are multiples of 72 − 12 × shields, that is 72, 60, 48
    // or 36. A rank above 200 is pulled back to 200 even on a frame that would not raise it, as
    // frame 1 with 250 shows.
    const RaiseCase cases[] = {
        {0, 0, 100, 101},  {0, 72, 100, 101}, {0, 60, 100, 100}, {1, 60, 100, 101}, {2, 48, 100, 101},
        {3, 36, 100, 101}, {3, 48, 100, 100}, {0, 0, 200, 200},  {0, 1, 250, 200},
    };
    for (const RaiseCase& c : cases) {
        shields = c.shields;
        stageFrame = c.frame;
        rank = c.rankBefore;
        RaiseRank();
        EXPECT_EQ(rank, c.rankAfter) << "shields " << c.shields << " frame " << c.frame;
    }
}

TEST_F(RulesTest, SoundCooldowns)
{
    // Every effect waits 2 frames except the few that would stack into noise; 0 and 18 are unused.
    for (int32_t n = 0; n < SOUND_TABLE_SIZE; ++n) {
        int32_t expected = 2;
        if (n == 0 || n == 18) expected = 0;
        if (n == SOUND_LASER || n == SOUND_ELECTRIC) expected = 10;
        if (n == SOUND_ROCKET || (n >= SOUND_BLADE && n <= SOUND_BOOST)) expected = 8;
        EXPECT_EQ(soundCooldownFrames[n], expected) << "effect " << n;
    }

    // Two calls in one frame leave the cooldown at its 2-frame length rather than adding to it.
    PlaySoundEffect(SOUND_HIT);
    PlaySoundEffect(SOUND_HIT);
    EXPECT_EQ(soundCooldown[SOUND_HIT], 2);
    TickSoundCooldowns();
    PlaySoundEffect(SOUND_HIT);  // still cooling: does not restart the cooldown
    EXPECT_EQ(soundCooldown[SOUND_HIT], 1);
    TickSoundCooldowns();
    EXPECT_EQ(soundCooldown[SOUND_HIT], 0);
    PlaySoundEffect(SOUND_HIT);
    EXPECT_EQ(soundCooldown[SOUND_HIT], 2);

    // Ticks stop at zero. Effect 0 has no cooldown length, yet a set count still runs down to 0
    // and stays there, while effect 37 falls from 3 to 1.
    soundCooldown[0] = 1;
    soundCooldown[37] = 3;
    TickSoundCooldowns();
    TickSoundCooldowns();
    EXPECT_EQ(soundCooldown[0], 0);
    EXPECT_EQ(soundCooldown[37], 1);
}

}  // namespace
