// Starts the kit headless, without pixels, with an input script, for running a whole screen in
// the test process; shuts it down again at the end of the scope.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/world/globals.h"
#include "platform/harness.h"
#include "platform/kit.h"

struct HeadlessScreen {
    explicit HeadlessScreen(const std::string& script, bool drawing = false)
    {
        HarnessReset();
        HarnessSetHeadless(true);
        HarnessSetDrawing(drawing);
        std::string error;
        EXPECT_TRUE(HarnessLoadInputScript(script, &error)) << error;
        HarnessCloseAfterFrames(5000);   // a screen that never ends fails instead of hanging
        EXPECT_EQ(StartPlatform(), 0);
        windowClosed = 0;
        quitGame = 0;
    }
    ~HeadlessScreen()
    {
        ShutDownPlatform();
        HarnessReset();
    }
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;
};
