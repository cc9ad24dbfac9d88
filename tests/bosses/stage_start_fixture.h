// Plays a stage in this process on the headless kit, the real frame loop included, from its
// start or from a chosen scroll position (so a final boss is reached without playing the whole
// stage before it), with a pilot that flies under the boss's core and holds fire.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/replay.h"
#include "core/io/statdump.h"
#include "core/stage/stage_script.h"
#include "core/world/globals.h"
#include "game/main_loop.h"
#include "platform/harness.h"
#include "tests/bosses/boss_test_support.h"
#include "tests/core/saved_play_setup.h"
#include "tests/platform/headless_kit.h"
#include "tests/tools/mkdata_fixture.h"

class StageStartFixture : public HeadlessKit {
protected:
    StandInGameFolder gameFolder;
    // What play changes and other tests read, given back as it was.
    SavedPlaySetup savedPlay;
    FightGlobalsSaver savedFight;

    void Configure() override { HarnessSetDrawing(false); }

    void TearDown() override
    {
        stage = 0;
        leaveStage = 0;
        clearTally = 0;
        warpFrames = 0;
        ClearBossWorld();
        HeadlessKit::TearDown();
    }

public:
    // A new game of `mode` started on `stageNumber` as the stage loop starts it; with a scroll
    // above 0 the script is set as if the stage had scrolled that far and its opening is skipped.
    static void StartStageAt(int32_t stageNumber, int32_t scroll, int32_t mode = PLAY_MODE_NORMAL,
                             int32_t level = DIFFICULTY_NORMAL)
    {
        BuildTrigTables();
        BuildFamilyManagers();
        playMode = mode;
        difficulty = level;
        missCount = 0;
        StartNewGame();
        stage = stageNumber;
        BeginStagePass();
        SetUpStage();
        PlaceStageStart();
        if (scroll <= 0) return;
        scrollPosition = scroll;
        const ScriptEntry* script = stageScript[stageNumber - 1];
        scriptIndex = 0;
        while (scriptIndex < kScriptEntriesPerStage && script[scriptIndex].code != 0 &&
               script[scriptIndex].time * 12 <= scroll + 480)
            ++scriptIndex;
        stageFrame = 150;
    }

    // The boss's core (or its controller) that the common pilot flies under.
    static const GameObject* CoreTarget()
    {
        const GameObject* target = nullptr;
        for (const GameObject* o = bossList.first; o; o = o->next) {
            if (o->state != OBJ_STATE_ACTIVE) continue;
            if (o->kind == 2 || o->kind == 22) {
                target = o;
                break;
            }
            if (!target && (o->kind == 1 || o->kind == 21)) target = o;
        }
        return target;
    }

    // The pilot's keys for the next frame: `below` px under the target (kept between 60 and
    // 200 px down the field; the middle of the lower field without one), firing.
    static std::vector<std::string> PilotKeysToward(const GameObject* target, int32_t below = 230)
    {
        const GameObject* player = Player();
        std::vector<std::string> keys = {"z"};
        const int32_t wantX = target ? target->x : 0;
        int32_t wantY = 160 * 1024;
        if (target) {
            wantY = target->y + below * 1024;
            if (wantY > 200 * 1024) wantY = 200 * 1024;
            if (wantY < 60 * 1024) wantY = 60 * 1024;
        }
        if (player->x < wantX - 6 * 1024) keys.push_back("right");
        if (player->x > wantX + 6 * 1024) keys.push_back("left");
        if (player->y < wantY - 6 * 1024) keys.push_back("down");
        if (player->y > wantY + 6 * 1024) keys.push_back("up");
        return keys;
    }

    static std::vector<std::string> PilotKeys() { return PilotKeysToward(CoreTarget()); }

    // Holds `keys` from the next frame on, when they differ from those held.
    static void HoldKeys(const std::vector<std::string>& keys, std::vector<std::string>* held)
    {
        if (keys == *held) return;
        std::string error;
        EXPECT_TRUE(HarnessAddInput(HarnessPresentedFrames(), keys, &error)) << error;
        *held = keys;
    }

    // One frame steered toward `target`, the keys held across calls in `held`, and the ship kept
    // alive from outside; true when the stage pass ended.
    static bool PilotFrame(const GameObject* target, std::vector<std::string>* held)
    {
        HoldKeys(PilotKeysToward(target), held);
        if (respawnTimer == 0) invincibleTimer = 10;
        return RunPlayFrame() != 0;
    }

    // The statistics line as the headless runner writes it, the world digest included.
    static std::string StatLine()
    {
        char line[256];
        FormatStatLine(line, sizeof line);
        return line;
    }

    // Plays up to `frames` frames (fewer when the stage pass ends); the pilot steers when asked.
    // keepAlive holds the ship invincible from outside the game. Returns the frames played.
    static int32_t Play(int32_t frames, bool pilot, bool keepAlive)
    {
        std::vector<std::string> held;
        for (int32_t i = 0; i < frames; ++i) {
            if (pilot) HoldKeys(PilotKeys(), &held);
            if (keepAlive && respawnTimer == 0) invincibleTimer = 10;
            if (RunPlayFrame() != 0) return i + 1;
        }
        return frames;
    }
};
