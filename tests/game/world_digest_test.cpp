#include <gtest/gtest.h>

#include <cstring>

#include "core/io/statdump.h"
#include "core/world/globals.h"

namespace {

// The speakers a talk leaves past its own lines are never read again; only the line shown counts.
TEST(WorldDigestTest, OnlyTheSpeakerOfTheLineShownCounts)
{
    int16_t savedSpeakers[TALK_MAX_LINES];
    std::memcpy(savedSpeakers, lineSpeaker, sizeof savedSpeakers);
    const int16_t savedLine = dialogueLine, savedCount = talkLineCount;

    talkLineCount = 5;
    dialogueLine = 2;
    const uint64_t before = WorldDigest();
    lineSpeaker[11] = static_cast<int16_t>(lineSpeaker[11] + 1);   // past the talk's lines
    EXPECT_EQ(WorldDigest(), before);
    lineSpeaker[2] = static_cast<int16_t>(lineSpeaker[2] + 1);     // the line shown
    EXPECT_NE(WorldDigest(), before);

    std::memcpy(lineSpeaker, savedSpeakers, sizeof savedSpeakers);
    dialogueLine = savedLine;
    talkLineCount = savedCount;
}

}  // namespace
