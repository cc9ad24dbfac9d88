#include <gtest/gtest.h>

#include <vector>

#include "tests/enemies/stage34_fixture.h"

namespace {

class Stage4EnemyTest : public Stage34Fixture {
protected:
    void SetUp() override
    {
        Stage34Fixture::SetUp();
        stage = 4;
    }
    static void Run(GameObject* enemy) { UpdateStage4Enemy(&enemyManager, enemy); }
};

// A dropper brakes from the centre line down, stops 57 frames after its centre first reached it
// and bursts where it stopped: kind 15 into eight homing missiles, kind 16 into a ring of sixteen
// bullets. Shot down on the way, it bursts just the same.
TEST_F(Stage4EnemyTest, DroppersBurstWhereTheyStop)
{
    struct Case {
        int32_t kind;
        int32_t shotAtFrame;   // 0: never
    };
    const Case cases[] = {{15, 0}, {16, 0}, {15, 20}, {16, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " shot at " << c.shotAtFrame);
        ClearAll();
        GameObject* dropper = Spawn(c.kind, 40, -300, 256);
        Run(dropper);
        EXPECT_EQ(dropper->angle, 256);
        EXPECT_EQ(dropper->scoreValue, 0);
        int32_t frame = 0;
        int32_t reachedCentre = -1;
        while (dropper->state == OBJ_STATE_ACTIVE && frame < 300) {
            ++frame;
            if (frame == c.shotAtFrame) {
                DestroyWithScore(&playerList, &itemList, dropper, &sparkList);
                break;
            }
            Run(dropper);
            if (reachedCentre < 0 && dropper->y >= 0) reachedCentre = frame;
        }
        ASSERT_EQ(dropper->state, OBJ_STATE_DYING);
        if (c.shotAtFrame == 0) {
            EXPECT_EQ(frame - reachedCentre + 1, 57);
        }
        // Braked to a stop it bursts in the next call; a kill counts its death step from 0 and
        // bursts a call later.
        const int32_t callsToBurst = c.shotAtFrame == 0 ? 1 : 2;
        for (int32_t call = 1; call <= callsToBurst; ++call) {
            EXPECT_EQ(Count(enemyList) + Count(bulletListA), 1) << call;
            Run(dropper);
        }
        std::vector<GameObject*> enemies = Nodes(enemyList);
        std::vector<GameObject*> bullets = Nodes(bulletListA);
        if (c.kind == 15) {
            ASSERT_EQ(enemies.size(), 9u);
            EXPECT_TRUE(bullets.empty());
            for (int32_t i = 0; i < 8; ++i) {
                EXPECT_EQ(enemies[i + 1]->kind, 5);
                EXPECT_EQ(enemies[i + 1]->angle, i * 128);
                EXPECT_EQ(enemies[i + 1]->x, dropper->x);
                EXPECT_EQ(enemies[i + 1]->y, dropper->y);
            }
        } else {
            ASSERT_EQ(enemies.size(), 1u);
            ASSERT_EQ(bullets.size(), 16u);
            for (int32_t i = 0; i < 16; ++i) {
                EXPECT_EQ(bullets[i]->kind, 3);
                EXPECT_EQ(bullets[i]->angle, i * 64);
                EXPECT_EQ(bullets[i]->work[3], 1200);
                EXPECT_EQ(bullets[i]->x, dropper->x);
            }
        }
        EXPECT_GT(Count(particleList), 0);
        Run(dropper);
        EXPECT_EQ(dropper->state, OBJ_STATE_REMOVE);
        EXPECT_EQ(score, 0);
    }
}

// The drone sinks fast while the door value is low and slows to a hover while it is high, but
// only once inside the field.
TEST_F(Stage4EnemyTest, DroneSpeedFollowsTheDoor)
{
    GameObject* drone = Spawn(17, 0, -300, 256);
    Run(drone);
    bossSignalC = 204800;
    for (int32_t frame = 0; frame < 5; ++frame) Run(drone);
    EXPECT_EQ(drone->speed, 48);   // still above the field's top edge
    drone->y = -100 * PX;
    const struct {
        int32_t signal, frames, speed;
    } timeline[] = {
        {204800, 1, 46}, {204800, 17, 12}, {204800, 5, 12}, {204799, 1, 14}, {0, 30, 48},
    };
    for (const auto& row : timeline) {
        bossSignalC = row.signal;
        for (int32_t frame = 0; frame < row.frames; ++frame) Run(drone);
        EXPECT_EQ(drone->speed, row.speed) << row.signal << " " << row.frames;
        EXPECT_EQ(drone->vy, sinTable[256] * row.speed);
    }
}

// An even spawn heading sways one way with the frames running down, an odd one the other way with
// them running up; the sway spans 128 frames.
TEST_F(Stage4EnemyTest, DroneSwaysByItsSpawnHeading)
{
    for (int32_t heading : {256, 257}) {
        ClearAll();
        GameObject* drone = Spawn(17, 0, -300, heading);
        Run(drone);
        const int32_t x0 = drone->x;
        std::vector<int32_t> frames;
        for (int32_t frame = 1; frame <= 128; ++frame) {
            Run(drone);
            if (frame == 1) {
                EXPECT_EQ(drone->vx > 0 ? 1 : -1, heading == 256 ? -1 : 1) << heading;
            }
            if (frame % 6 == 0 && frames.size() < 3) frames.push_back(drone->animFrame);
        }
        EXPECT_EQ(drone->work[1], 256);
        EXPECT_NEAR(drone->x, x0, 18 * 128);
        const std::vector<int32_t> expected = heading == 256 ? std::vector<int32_t>{3, 2, 1} : std::vector<int32_t>{1, 2, 3};
        EXPECT_EQ(frames, expected) << heading;
    }
}

// A hovering drone fires an aimed shot on the stage clock's beat while it is above its line.
TEST_F(Stage4EnemyTest, DroneFiresOnlyHoveringAboveItsLine)
{
    struct Case {
        int32_t difficulty, yPx, signal;
        bool fires;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, -150, 204800, false},   {DIFFICULTY_NORMAL, -150, 204800, false},
        {DIFFICULTY_NORMAL, -200, 204800, true},  {DIFFICULTY_HARD, -40, 204800, true},
        {DIFFICULTY_INSANE, 30, 204800, false},   {DIFFICULTY_HARD, -40, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " y " << c.yPx << " door " << c.signal);
        ClearAll();
        difficulty = c.difficulty;
        GameObject* drone = Spawn(17, 0, c.yPx, 256);
        Run(drone);
        drone->speed = 12;
        bossSignalC = c.signal;
        stageFrame = ScaleIntervalNarrow(20) * 3;
        Run(drone);
        ASSERT_EQ(Count(bulletListA), c.fires ? 1 : 0);
        if (c.fires) {
            GameObject* shot = bulletListA.first;
            EXPECT_EQ(shot->kind, 0);
            EXPECT_EQ(shot->work[3], 2400);
            EXPECT_EQ(shot->angle, ComputeAimAngle(drone->x, drone->y, Player()->x, Player()->y));
        }
        stageFrame++;
        Run(drone);
        EXPECT_EQ(Count(bulletListA), c.fires ? 1 : 0);
    }
}

}  // namespace
