// A stage played headless by a scripted pilot, recorded, and played back from the recording.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"

// The statistics lines of the recorded play and of its replay.
struct StagePlay {
    std::vector<std::string> recorded, replayed;
};

// The value of `key=` in a statistics line.
inline std::string StatField(const std::string& line, const std::string& key)
{
    const size_t at = line.find(key + "=");
    // An absent key gives an empty string.
    if (at == std::string::npos) return "";
    const size_t from = at + key.size() + 1;
    const size_t end = line.find(' ', from);
    // The value runs to the next space or to the end of the line. For example, in "hp=3 x=5" key
    // "hp" gives from 3 and end 4, so the value is "3".
    return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

inline StagePlay PlayStageAndReplay(const std::string& start, const std::string& pilot, int32_t frames)
{
    HeadlessRun run;
    StagePlay play;
    run.Write("pilot.txt", pilot);
    const std::string length = " --play-frames " + std::to_string(frames);
    // The first run plays the pilot file and records. The second replays that recording from the
    // same start for the same number of frames. Each run writes its own statistics file.
    EXPECT_EQ(run.Run("--no-draw --start normal:" + start + " --input pilot.txt --record game.rpy --statdump "
                      "recorded.txt" + length),
              0);
    EXPECT_EQ(run.Run("--no-draw --start replay:" + start + " --replay game.rpy --statdump replayed.txt" + length),
              0);
    play.recorded = run.Lines("recorded.txt");
    play.replayed = run.Lines("replayed.txt");
    return play;
}
