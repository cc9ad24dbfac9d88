// A headless kit started for one test and shut down after it.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/harness.h"
#include "platform/kit.h"

// Starts the kit as the harness is set, with what start-up says on stderr (in a window, the line
// that says how it draws) kept in `said` rather than on the test log; StartPlatform's result.
inline int StartPlatformSaying(std::string* said)
{
    testing::internal::CaptureStderr();
    const int started = StartPlatform();
    *said = testing::internal::GetCapturedStderr();
    return started;
}

class HeadlessKit : public ::testing::Test {
protected:
    void SetUp() override
    {
        HarnessReset();
        HarnessSetHeadless(true);
        Configure();
        ASSERT_EQ(StartPlatform(), 0);
        ASSERT_EQ(SetDisplayMode(640, 480, 32, 60), 0);
    }
    void TearDown() override
    {
        ShutDownPlatform();
        HarnessReset();
    }
    // Harness settings a test wants before start-up.
    virtual void Configure() {}

    static std::array<int, 3> Pixel(int x, int y)
    {
        uint8_t rgb[3] = {1, 2, 3};
        EXPECT_TRUE(HarnessReadPixel(x, y, rgb));
        return {rgb[0], rgb[1], rgb[2]};
    }
};
