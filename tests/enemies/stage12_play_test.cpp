// Stages 1 and 2 played from their start on the headless kit by a pilot that hunts the enemies
// for 3000 frames, then the recorded game played back to the same world.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/io/statdump.h"
#include "tests/bosses/stage_start_fixture.h"

namespace {

class Stage12Play : public StageStartFixture {
protected:
    static std::string StatLine()
    {
        char line[256];
        FormatStatLine(line, sizeof line);
        return line;
    }

    // Under the lowest enemy that can be shot, firing; back to the middle when there is none.
    static std::vector<std::string> HunterKeys()
    {
        const GameObject* player = Player();
        const GameObject* target = nullptr;
        for (const GameObject* o = enemyList.first; o; o = o->next) {
            if (o->state != OBJ_STATE_ACTIVE || o->hitClass < HIT_CLASS_NORMAL) continue;
            if (o->x < -220 * 1024 || o->x > 220 * 1024 || o->y > player->y - 40 * 1024) continue;
            if (!target || o->y > target->y) target = o;
        }
        std::vector<std::string> keys = {"z"};
        const int32_t wantX = target ? target->x : 0;
        const int32_t wantY = 170 * 1024;
        if (player->x < wantX - 8 * 1024) keys.push_back("right");
        if (player->x > wantX + 8 * 1024) keys.push_back("left");
        if (player->y < wantY - 8 * 1024) keys.push_back("down");
        if (player->y > wantY + 8 * 1024) keys.push_back("up");
        return keys;
    }

    // Plays with the hunter at the controls; returns the frames played and the kinds met.
    static int32_t Hunt(int32_t frames, std::set<int32_t>* kindsMet)
    {
        std::vector<std::string> held;
        for (int32_t i = 0; i < frames; ++i) {
            const std::vector<std::string> keys = HunterKeys();
            if (keys != held) {
                std::string error;
                EXPECT_TRUE(HarnessAddInput(HarnessPresentedFrames(), keys, &error)) << error;
                held = keys;
            }
            for (const GameObject* o = enemyList.first; o; o = o->next) kindsMet->insert(o->kind);
            // Kept alive from outside, so that the whole stretch is played.
            if (respawnTimer == 0) invincibleTimer = 10;
            if (RunPlayFrame() != 0) return i + 1;
        }
        return frames;
    }
};

TEST_F(Stage12Play, EachStageHuntedForThreeThousandFramesReplaysExactly)
{
    struct Case {
        int32_t stage;
        std::set<int32_t> kinds;  // the stage kinds its opening must bring
    };
    const Case cases[] = {{1, {15, 16, 17, 18}}, {2, {15, 16, 17, 18, 19, 22}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage);
        StartStageAt(c.stage, 0);
        std::set<int32_t> met;
        const int32_t frames = Hunt(3000, &met);
        EXPECT_EQ(frames, 3000);
        EXPECT_GT(score, 0);
        for (int32_t kind : c.kinds) EXPECT_TRUE(met.count(kind)) << "kind " << kind << " never came";
        const std::string recorded = StatLine();

        std::string error;
        ASSERT_TRUE(HarnessAddInput(HarnessPresentedFrames(), {}, &error)) << error;
        StartStageAt(c.stage, 0, PLAY_MODE_REPLAY);
        EXPECT_EQ(Play(frames, false, true), frames);
        EXPECT_EQ(StatLine(), recorded);
    }
}

}  // namespace
