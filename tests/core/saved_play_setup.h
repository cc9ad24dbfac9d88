// What a play fixture scripts and must give back: the replay buffer (other tests read its start
// as the program left it) and the mode, stage and difficulty. A member of the fixture, so it is
// taken before SetUp and put back after TearDown.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/io/replay.h"
#include "core/world/globals.h"

struct SavedPlaySetup {
    std::vector<uint8_t> buffer{replayBuffer, replayBuffer + REPLAY_BUFFER_SIZE};
    int32_t index = replayIndex, mode = playMode, stageNumber = stage, level = difficulty;
    ~SavedPlaySetup()
    {
        std::memcpy(replayBuffer, buffer.data(), buffer.size());
        replayIndex = index;
        playMode = mode;
        stage = stageNumber;
        difficulty = level;
    }
};
