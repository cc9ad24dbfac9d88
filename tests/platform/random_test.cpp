/*
 * Checks that seeding with 1 gives a fixed sequence and that seeding again restarts it.
 */
#include <gtest/gtest.h>
#include "platform/random.h"

TEST(PlatformRandom, SeedOneGivesTheKnownSequence)
{
    GameSrand(1);
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169};
    for (int32_t value : expected) EXPECT_EQ(GameRand(), value);
    GameSrand(1);
    EXPECT_EQ(GameRand(), 41);
}
