// A stage played in this process by a pilot that sweeps under the lowest hittable enemy with the
// gun held (the ship kept alive from outside), then played back from what it recorded.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/io/statdump.h"
#include "tests/bosses/stage_start_fixture.h"

class StagePilotFixture : public StageStartFixture {
protected:
    // What these long plays change besides, given back as it was.
    struct SavedScore {
        int32_t score = ::score, rank = ::rank;
        int16_t form = mountWeapon[0];
        ~SavedScore()
        {
            ::score = score;
            ::rank = rank;
            mountWeapon[0] = form;
        }
    };
    SavedScore savedScore;
    std::set<int32_t> kindsSeen;

    static std::string StatLine()
    {
        char line[256];
        FormatStatLine(line, sizeof line);
        return line;
    }

    // While a talk runs the pilot taps fire to page through it.
    static std::vector<std::string> SweepKeys()
    {
        if (talkSceneOne == 1 || talkSceneTwo == 1)
            return HarnessPresentedFrames() % 2 == 0 ? std::vector<std::string>{"z"} : std::vector<std::string>{};
        const GameObject* player = Player();
        const GameObject* target = nullptr;
        for (const GameObject* o = enemyList.first; o; o = o->next) {
            if (o->state != OBJ_STATE_ACTIVE || o->hitClass < HIT_CLASS_NORMAL) continue;
            if (o->y < -220 * 1024 || o->y > 120 * 1024) continue;
            if (!target || o->y > target->y) target = o;
        }
        std::vector<std::string> keys = {"z"};
        const int32_t wantX = target ? target->x : 0;
        if (player->x < wantX - 8 * 1024) keys.push_back("right");
        if (player->x > wantX + 8 * 1024) keys.push_back("left");
        if (player->y < 170 * 1024) keys.push_back("down");
        return keys;
    }

    // Plays up to `frames` frames of the stage pass, steering; the frames played.
    int32_t Pilot(int32_t frames)
    {
        std::vector<std::string> held;
        for (int32_t i = 0; i < frames; ++i) {
            const std::vector<std::string> keys = SweepKeys();
            if (keys != held) {
                std::string error;
                EXPECT_TRUE(HarnessAddInput(HarnessPresentedFrames(), keys, &error)) << error;
                held = keys;
            }
            if (respawnTimer == 0) invincibleTimer = 10;
            if (RunPlayFrame() != 0) return i + 1;
            for (const GameObject* o = enemyList.first; o; o = o->next) kindsSeen.insert(o->kind);
        }
        return frames;
    }

    // Plays the recording back for as many frames from the stage start; the stat line it ends on.
    static std::string Replay(int32_t stageNumber, int32_t frames)
    {
        std::string error;
        EXPECT_TRUE(HarnessAddInput(HarnessPresentedFrames(), {}, &error)) << error;
        StartStageAt(stageNumber, 0, PLAY_MODE_REPLAY);
        EXPECT_EQ(Play(frames, false, true), frames);
        return StatLine();
    }
};
