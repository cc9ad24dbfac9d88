// Game paths on a case-sensitive file system, sorted listings, and writes that never leave
// half a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/harness.h"
#include "platform/kit.h"
#include "tests/platform/test_images.h"

namespace {

namespace fs = std::filesystem;

std::string Text(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path.c_str(), bytes)) return "<unreadable>";
    return std::string(bytes.begin(), bytes.end());
}

class KitFiles : public ::testing::Test {
protected:
    testimg::ScratchFolder folder;
    void Put(const std::string& name, const std::string& text)
    {
        fs::create_directories(fs::path(folder / name).parent_path());
        testimg::WriteBytes(folder / name, std::vector<uint8_t>(text.begin(), text.end()));
    }
};

TEST_F(KitFiles, PathsResolveIgnoringCaseOneComponentAtATime)
{
    Put("Option/score_easy.dat", "1200");
    Put("option2/Mihon.RPY", "r");
    const struct {
        std::string asked, found;
    } cases[] = {
        {"Option/score_easy.dat", "Option/score_easy.dat"},
        {"option/score_easy.dat", "Option/score_easy.dat"},
        {"OPTION/SCORE_EASY.DAT", "Option/score_easy.dat"},
        {"option2/mihon.rpy", "option2/Mihon.RPY"},
        {"option/missing.dat", "Option/missing.dat"},     // the folder still resolves
        {"nowhere/Score.dat", "nowhere/Score.dat"},
        {"option\\score_easy.dat", "Option/score_easy.dat"},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolvePath((folder / c.asked).c_str()), folder / c.found) << c.asked;
    EXPECT_EQ(Text(folder / "OPTION/Score_Easy.dat"), "1200");

    // Relative game paths resolve from the current folder, as the game uses them.
    const fs::path before = fs::current_path();
    fs::current_path(folder.path);
    EXPECT_EQ(ResolvePath("option/score_easy.dat"), "Option/score_easy.dat");
    fs::current_path(before);
}

TEST_F(KitFiles, ListingIsRegularFilesSortedIgnoringCase)
{
    for (const char* name : {"b.rpy", "A.rpy", "c.RPY", "a.rpy", "_x.rpy"}) Put(std::string("replay/easy/") + name, "");
    fs::create_directories(folder / "replay/easy/d.rpy");
    EXPECT_EQ(ListFolderFiles((folder / "Replay/Easy").c_str()),
              (std::vector<std::string>{"A.rpy", "a.rpy", "b.rpy", "c.RPY", "_x.rpy"}));
    EXPECT_TRUE(ListFolderFiles((folder / "replay/hard").c_str()).empty());
}

TEST_F(KitFiles, WritesReplaceWholeFilesAndCreateNoFolder)
{
    Put("Option/avaget.dat", "0000");
    const std::string data = "1234";
    ASSERT_TRUE(WriteWholeFile((folder / "option/avaget.dat").c_str(), data.data(), data.size()));
    EXPECT_EQ(Text(folder / "Option/avaget.dat"), "1234");
    EXPECT_FALSE(fs::exists(folder / "option"));
    EXPECT_FALSE(fs::exists(folder / "Option/avaget.dat.tmp"));

    EXPECT_FALSE(WriteWholeFile((folder / "replay/easy/x.rpy").c_str(), data.data(), data.size()));
    EXPECT_FALSE(fs::exists(folder / "replay"));
}

TEST_F(KitFiles, InterruptedWriteLeavesTheOldFileWhole)
{
    Put("Option/score_hard.dat", "987654");
    const std::string data = "1111111111";
    HarnessInterruptNextWrite(3);
    EXPECT_FALSE(WriteWholeFile((folder / "Option/score_hard.dat").c_str(), data.data(), data.size()));
    EXPECT_EQ(Text(folder / "Option/score_hard.dat"), "987654");
    // The leftover of the interrupted write does not stand in the way of the next one.
    ASSERT_TRUE(WriteWholeFile((folder / "Option/score_hard.dat").c_str(), data.data(), data.size()));
    EXPECT_EQ(Text(folder / "Option/score_hard.dat"), data);
    HarnessReset();
}

TEST_F(KitFiles, ReadingAFolderOrNothingFails)
{
    std::vector<uint8_t> bytes = {1};
    fs::create_directories(folder / "Option");
    EXPECT_FALSE(ReadWholeFile((folder / "Option").c_str(), bytes));
    EXPECT_FALSE(ReadWholeFile((folder / "none.dat").c_str(), bytes));
    EXPECT_FALSE(ReadWholeFile(nullptr, bytes));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
