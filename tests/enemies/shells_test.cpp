// Blast rings through the real shell update.
#include <gtest/gtest.h>

#include <vector>

#include "core/world/objects.h"
#include "core/world/spawn.h"
#include "enemies/shells.h"
#include "tests/core/rules_test_support.h"

namespace {

// Builds the family managers and empties shellList before and after each test, so every test
// starts with only the shells it spawns.
class BlastRings : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildFamilyManagers();
        ClearList(&shellList);
    }
    void TearDown() override { ClearList(&shellList); }
};

TEST_F(BlastRings, GrowOnFramesZeroToThreeAndLeaveInTheFiftyFirstUpdate)
{
    // The sixth argument is the shell kind; kind 2 is the ring that grows, and other kinds are
    // left alone.
    SpawnShellObject(&shellList, 0, 0, 1, 256, 2, 0);
    GameObject* ring = shellList.first;
    ASSERT_NE(ring, nullptr);
    std::vector<int32_t> frames, sizes;
    for (int32_t update = 1; update <= 50; ++update) {
        UpdateShells(&shellManager);
        ASSERT_EQ(shellList.first, ring) << update;
        frames.push_back(ring->animFrame);
        sizes.push_back(ring->work[0]);
    }
    // The expected frames are 35 zeros, then five each of 1, 2 and 3, which is 50 updates in all.
    std::vector<int32_t> expected(35, 0);
    for (int32_t f : {1, 2, 3}) expected.insert(expected.end(), 5, f);
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(sizes[0], 1);
    EXPECT_EQ(sizes[39], 40);
    EXPECT_EQ(sizes[49], 40);   // full size for the last ten updates
    UpdateShells(&shellManager);
    EXPECT_EQ(shellList.first, nullptr);
}

// The corner ring gets two updates' start. After 48 more its age is 50 and the later ring's is 48.
// The 51st update removes the first ring, and two more updates remove the second, while the kind-7
// shell keeps age 0.
TEST_F(BlastRings, RingsAtTheEdgeAndSideBySideEachKeepTheirOwnAge)
{
    SpawnShellObject(&shellList, 239 * 1024, -239 * 1024, 1, 256, 2, 0);   // a corner of the field
    UpdateShells(&shellManager);
    UpdateShells(&shellManager);
    SpawnShellObject(&shellList, 0, 0, 1, 256, 2, 0);
    SpawnShellObject(&shellList, 0, 0, 1, 256, 7, 0);   // some other shell: left alone
    for (int32_t i = 0; i < 48; ++i) UpdateShells(&shellManager);
    ASSERT_EQ(CountNodes(shellList), 3);
    EXPECT_EQ(NodeAt(shellList, 0)->age, 50);
    EXPECT_EQ(NodeAt(shellList, 1)->age, 48);
    UpdateShells(&shellManager);
    ASSERT_EQ(CountNodes(shellList), 2);   // the first ring is gone, the later one grows on
    EXPECT_EQ(shellList.first->age, 49);
    UpdateShells(&shellManager);
    UpdateShells(&shellManager);
    ASSERT_EQ(CountNodes(shellList), 1);
    EXPECT_EQ(shellList.first->kind, 7);
    EXPECT_EQ(shellList.first->age, 0);
}

}   // namespace
