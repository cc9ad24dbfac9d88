// The attract demo the generator flies: a recording of input bytes that the game plays on its
// own, through its stages, and the pilot's steering that flew it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/io/replay.h"
#include "core/world/globals.h"
#include "mkdata_fixture.h"
#include "platform/kit.h"
#include "tests/bosses/stage_start_fixture.h"
#include "tests/e2e/e2e_run.h"
#include "tests/enemies/bullet_test_support.h"
#include "tools/mkdata/demo_pilot.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> DemoBytes()
{
    // the game asks for the lower-case spelling; resolution finds it in the one folder
    WorkingFolder inside(StandInFolder());
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadFileStart("option/mihon.rpy", REPLAY_BUFFER_SIZE, bytes));
    return bytes;
}

// A number from a statistics line, "name=value".
int32_t Stat(const std::string& line, const std::string& name)
{
    const std::string padded = " " + line;
    const size_t at = padded.find(" " + name + "=");
    EXPECT_NE(at, std::string::npos) << name << " in " << line;
    return at == std::string::npos ? -1 : std::stoi(padded.substr(at + name.size() + 2));
}

}  // namespace

TEST(MkdataDemo, HoldsInputBytesOnlyWithTheGunHeld)
{
    const std::vector<uint8_t> bytes = DemoBytes();
    ASSERT_EQ(bytes.size(), 360000u);
    for (int i = 0; i <= 32; i++) EXPECT_EQ(bytes[size_t(i)], 0) << i;   // never read by play
    size_t last = 33;
    int firing = 0;
    for (size_t i = 33; i < bytes.size(); i++) {
        EXPECT_EQ(bytes[i] & ~0x3F, 0) << "frame byte " << i;   // nothing but the six play bits
        if (bytes[i] != 0) last = i;
        firing += (bytes[i] & INPUT_FIRE) != 0;
    }
    EXPECT_GT(last, 10000u);   // a few stages' worth of play
    EXPECT_GT(firing, int(last - 33) * 9 / 10);
}

// Played by the game as the title starts it, with nothing pressed: the demo clears its first
// stage with lives to spare and goes on to the end of its stages; a game over would end it with
// result 1, and the results screen after it.
TEST(MkdataDemo, PlaysThroughItsStagesWithoutAGameOver)
{
    HeadlessRun run;
    // The stand-in folder's data, and a folder of options of its own for what the game writes.
    fs::remove(run.folder / "data");
    for (const auto& entry : fs::directory_iterator(StandInFolder())) {
        const fs::path name = entry.path().filename();
        if (name == "Option") fs::copy(entry.path(), run.folder / name, fs::copy_options::recursive);
        else fs::create_directory_symlink(entry.path(), run.folder / name);
    }
    ASSERT_EQ(run.Run("--no-draw --start demo:normal:1 --statdump stats.txt"), 0);
    const std::vector<std::string> lines = run.Lines("stats.txt");
    ASSERT_GE(lines.size(), 2u);
    // The first stage pass: cleared, so the next pass would play stage 2.
    EXPECT_EQ(Stat(lines[0], "stage"), 2) << lines[0];
    EXPECT_EQ(Stat(lines[0], "result"), GAME_RESULT_NONE) << lines[0];
    EXPECT_GE(Stat(lines[0], "lives"), 1) << lines[0];
    // The end of the game: the demo's last stage cleared, a life or more left.
    EXPECT_EQ(Stat(lines.back(), "stage"), 0) << lines.back();
    EXPECT_EQ(Stat(lines.back(), "result"), GAME_RESULT_NONE) << lines.back();
    EXPECT_GE(Stat(lines.back(), "lives"), 1) << lines.back();
    EXPECT_GT(Stat(lines.back(), "score"), 0) << lines.back();
}

// Its first stage played in this process, the ship left to the recording: the mid-boss and
// the final boss are shot down before their clocks run out, and the stage is cleared.
class MkdataDemoStageOne : public StageStartFixture {};

TEST_F(MkdataDemoStageOne, ShootsDownBothBossesInTime)
{
    FillReplayBuffer(DemoBytes());
    StartStageAt(1, 0, PLAY_MODE_DEMO);
    bool midBossMet = false, finalBossMet = false, timedOut = false;
    int32_t frames = 0;
    while (frames < 20000 && leaveStage == 0) {
        frames += Play(1, false, false);
        midBossMet = midBossMet || BossFamilyFixture::FindKind(22) != nullptr;
        finalBossMet = finalBossMet || BossFamilyFixture::FindKind(1) != nullptr;
        timedOut = timedOut || bossTimer == 0;
    }
    EXPECT_TRUE(midBossMet);
    EXPECT_TRUE(finalBossMet);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(stage, 2);   // cleared: the next pass would play stage 2
    EXPECT_GE(Player()->hitPoints, 1);
}

// The steering alone, in a field with the ship low in the middle and nothing to shoot at: it
// makes for its post above the ship, and steps aside from a bullet falling onto it.
class MkdataDemoPilot : public BulletFieldTest {};

TEST_F(MkdataDemoPilot, MakesForItsPostAndStepsAsideFromABulletOnItsWay)
{
    struct Case {
        const char* name;
        int32_t bulletX;   // px; 0 = straight above the ship, -1 = no bullet
        bool aside;        // the stick must take the ship left or right
    };
    const Case cases[] = {
        {"nothing about", -1, false},
        {"a bullet falling well beside the ship", 120, false},
        {"a bullet falling onto the ship", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearList(&bulletListA);
        if (c.bulletX >= 0) {
            GameObject* bullet = Fire(2, c.bulletX, 150, 4, 256);
            Frame();   // set up and moving
            ASSERT_EQ(bullet->state, OBJ_STATE_ACTIVE);
            ASSERT_GT(bullet->vy, 0);
        }
        const uint8_t input = PilotInput(0);
        EXPECT_NE(input & INPUT_FIRE, 0);
        if (c.aside) {
            EXPECT_NE(input & (INPUT_LEFT | INPUT_RIGHT), 0) << int(input);
        } else {
            EXPECT_EQ(input & (INPUT_LEFT | INPUT_RIGHT | INPUT_DOWN), 0) << int(input);
            EXPECT_NE(input & INPUT_UP, 0) << int(input);
        }
    }
}
