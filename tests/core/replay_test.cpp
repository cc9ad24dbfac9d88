#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/io/input.h"
#include "core/io/replay.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "input_test_support.h"
#include "platform/files.h"
#include "tests/platform/cut_short.h"

namespace {

namespace fs = std::filesystem;

class ReplayFiles : public testing::Test {
protected:
    void SetUp() override
    {
        saved_.assign(replayBuffer, replayBuffer + REPLAY_BUFFER_SIZE);
        savedIndex_ = replayIndex;
    }
    void TearDown() override
    {
        std::memcpy(replayBuffer, saved_.data(), saved_.size());
        replayIndex = savedIndex_;
        ClearReplayNameList(&replayNameList);
    }
    InputScratchFolder scratch_;

private:
    std::vector<uint8_t> saved_;
    int32_t savedIndex_ = 0;
};

std::vector<std::string> ListedNames(const ReplayNameList& list)
{
    std::vector<std::string> names;
    int32_t expectedIndex = 0;
    for (const ReplayNameNode* node = list.first; node; node = node->next) {
        EXPECT_EQ(node->index, expectedIndex++);
        names.push_back(node->name);
    }
    return names;
}

// Only this file's tests touch the buffer, and each puts it back.
TEST_F(ReplayFiles, BufferStartsWithFourZeroCharacters)
{
    EXPECT_EQ(std::memcmp(replayBuffer, "0000", 4), 0);
    for (int32_t i = 4; i < REPLAY_BUFFER_SIZE; i++) ASSERT_EQ(replayBuffer[i], 0) << i;
}

TEST(ReplayPaths, FolderAndFileNames)
{
    EXPECT_EQ(SavedReplayPath(DIFFICULTY_EASY, 1234), "replay/easy/easy_000001234.rpy");
    EXPECT_EQ(SavedReplayPath(DIFFICULTY_INSANE, 99999999), "replay/insane/insane_099999999.rpy");
    EXPECT_EQ(SavedReplayPath(DIFFICULTY_NORMAL, 0), "replay/normal/normal_000000000.rpy");
    EXPECT_EQ(ReplayFilePath(DIFFICULTY_HARD, "hard_000000050.rpy"), "replay/hard/hard_000000050.rpy");
    EXPECT_STREQ(DEMO_REPLAY_PATH, "option/mihon.rpy");
}

TEST_F(ReplayFiles, ShortFilePlaysItsBytesThenFireAndWarp)
{
    fs::create_directories("replay/normal");
    const std::string bytes("\x01\x02\x04\x08\x10\x20\x40\x80\xFF\x00", 10);
    InputScratchFolder::WriteText("replay/normal/ten.rpy", bytes);
    std::memset(replayBuffer, 0x55, sizeof replayBuffer);

    LoadReplayFile(ReplayFilePath(DIFFICULTY_NORMAL, "ten.rpy").c_str());
    for (int32_t i = 0; i < 10; i++) EXPECT_EQ(replayBuffer[i], static_cast<uint8_t>(bytes[i])) << i;
    for (int32_t i = 10; i < REPLAY_BUFFER_SIZE; i++) ASSERT_EQ(replayBuffer[i], 0x30) << i;

    replayIndex = 40;
    EXPECT_EQ(ReadReplayInput() & 0x3F, INPUT_FIRE | INPUT_WARP);
}

// A replay that cannot be read plays as a missing one: fire and warp held in every byte. The
// title's demo is loaded at every showing: a missing one is said by nothing, and one that stands
// there is named once a run. One the player chose is named each time it is chosen. Each is loaded
// twice, by a user the modes hold back (tests/platform/cut_short.h).
TEST_F(ReplayFiles, AReplayThatCannotBeReadLoadsAsFireAndWarpEverywhere)
{
    const std::string plays = "; it plays as fire and warp held\n";
    const std::string missing = std::string(": ") + std::strerror(ENOENT) + plays;
    const std::string refused = std::string(": ") + std::strerror(EACCES) + plays;
    const struct {
        const char* what;
        const char* path;   // as the game names it
        const char* file;   // made there with no permissions, unless null
        ReplayAsked asked;
        std::string said;
    } cases[] = {
        {"a missing demo", DEMO_REPLAY_PATH, nullptr, REPLAY_FOR_THE_DEMO, ""},
        {"a demo the player may not read", DEMO_REPLAY_PATH, "Option/mihon.rpy", REPLAY_FOR_THE_DEMO,
         "cannot read Option/mihon.rpy" + refused},
        {"a missing replay chosen", "replay/easy/none.rpy", nullptr, REPLAY_CHOSEN,
         "cannot read replay/easy/none.rpy" + missing + "cannot read replay/easy/none.rpy" + missing},
        {"a replay the player may not read, chosen", "replay/easy/easy_000000010.rpy",
         "replay/easy/easy_000000010.rpy", REPLAY_CHOSEN,
         "cannot read replay/easy/easy_000000010.rpy" + refused + "cannot read replay/easy/easy_000000010.rpy" +
             refused},
    };
    fs::permissions(fs::current_path(), fs::perms(0755));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(fs::current_path())) fs::remove_all(entry.path());
        if (c.file) {
            fs::create_directories(fs::path(c.file).parent_path());
            InputScratchFolder::WriteText(c.file, std::string(100, '\x11'));
            fs::permissions(c.file, fs::perms::none);
        }
        const CutShort load = AsAHeldBackUser([&] {
            ForgetReportedFiles();
            for (int shown = 0; shown < 2; shown++) {
                std::memset(replayBuffer, 0, sizeof replayBuffer);
                LoadReplayFile(c.path, c.asked);
                for (int32_t i = 0; i < REPLAY_BUFFER_SIZE; i++)
                    if (replayBuffer[i] != 0x30) return 1;
            }
            return 0;
        });
        EXPECT_EQ(load.status, 0) << "a byte other than fire and warp";
        EXPECT_EQ(load.said, c.said);
    }
}

TEST_F(ReplayFiles, LongerFileFillsOnlyTheBuffer)
{
    std::vector<uint8_t> bytes(REPLAY_BUFFER_SIZE + 100, 0x07);
    bytes[REPLAY_BUFFER_SIZE - 1] = 0x09;
    FillReplayBuffer(bytes);
    EXPECT_EQ(replayBuffer[0], 0x07);
    EXPECT_EQ(replayBuffer[REPLAY_BUFFER_SIZE - 1], 0x09);
}

// An 8 GB file (sparse) is read only as far as the buffer goes; a FIFO in its place is named and
// loads as a missing file, without waiting for a writer.
TEST_F(ReplayFiles, HugeFileOrFifoLoadsOnlyWhatTheBufferHolds)
{
    fs::create_directories("replay/hard");
    InputScratchFolder::WriteText("replay/hard/huge.rpy", "\x11\x12");
    fs::resize_file("replay/hard/huge.rpy", uintmax_t(8) << 30);
    LoadReplayFile("replay/hard/huge.rpy");
    EXPECT_EQ(replayBuffer[0], 0x11);
    EXPECT_EQ(replayBuffer[1], 0x12);
    for (int32_t i = 2; i < REPLAY_BUFFER_SIZE; i++) ASSERT_EQ(replayBuffer[i], 0) << i;

    ASSERT_EQ(mkfifo("replay/hard/pipe.rpy", 0644), 0);
    testing::internal::CaptureStderr();
    LoadReplayFile("replay/hard/pipe.rpy", REPLAY_CHOSEN);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "cannot read replay/hard/pipe.rpy: it is a FIFO, not a file; it plays as fire and warp held\n");
    for (int32_t i = 0; i < REPLAY_BUFFER_SIZE; i++) ASSERT_EQ(replayBuffer[i], 0x30) << i;
}

TEST_F(ReplayFiles, SavedFileIsTheWholeBufferAndLoadsBack)
{
    for (int32_t i = 0; i < REPLAY_BUFFER_SIZE; i++) replayBuffer[i] = static_cast<uint8_t>(i * 7 + i / 256);
    std::vector<uint8_t> written(replayBuffer, replayBuffer + REPLAY_BUFFER_SIZE);
    fs::create_directories("replay/hard");
    std::string path = SavedReplayPath(DIFFICULTY_HARD, 4200);
    InputScratchFolder::WriteText(path, "an older replay with the same score");

    ASSERT_TRUE(SaveReplayFile(path.c_str()));
    EXPECT_EQ(fs::file_size(path), static_cast<uintmax_t>(REPLAY_BUFFER_SIZE));
    EXPECT_EQ(std::distance(fs::directory_iterator("replay/hard"), fs::directory_iterator()), 1);

    std::memset(replayBuffer, 0, sizeof replayBuffer);
    LoadReplayFile(path.c_str());
    EXPECT_EQ(std::memcmp(replayBuffer, written.data(), written.size()), 0);
}

TEST_F(ReplayFiles, SaveCutShortKeepsTheOlderReplay)
{
    fs::create_directories("replay/easy");
    std::string path = SavedReplayPath(DIFFICULTY_EASY, 77);
    std::memset(replayBuffer, 0x11, sizeof replayBuffer);
    ASSERT_TRUE(SaveReplayFile(path.c_str()));
    std::memset(replayBuffer, 0x22, sizeof replayBuffer);
    // Cut short for real (tests/platform/cut_short.h): failed part-way, then killed part-way.
    const auto save = [&] { return SaveReplayFile(path.c_str()) ? 0 : 1; };
    const CutShort failed = SaveCutShort(REPLAY_BUFFER_SIZE / 2, false, save);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.said, "cannot save " + path + ": " + std::strerror(EFBIG) + "\n");
    EXPECT_TRUE(SaveCutShort(REPLAY_BUFFER_SIZE / 2, true, save).killed);

    LoadReplayFile(path.c_str());
    for (int32_t i = 0; i < REPLAY_BUFFER_SIZE; i++) ASSERT_EQ(replayBuffer[i], 0x11) << i;
    // The piece left by the cut-short write stays beside it, and is not taken for a replay.
    EXPECT_EQ(std::distance(fs::directory_iterator("replay/easy"), fs::directory_iterator()), 2);
    EXPECT_EQ(ListReplayFiles(DIFFICULTY_EASY), 1);
}

// The player asked for the replay: one that cannot be saved is said. Without its folder nothing is
// made; a replay at its name that the player may not read is left as it was, its mode included (its
// bytes may be a game the player keeps). Each is saved by a user the modes hold back
// (tests/platform/cut_short.h).
TEST_F(ReplayFiles, ASaveThatCannotBeMadeIsNamed)
{
    const std::string path = SavedReplayPath(DIFFICULTY_EASY, 10);
    const struct {
        const char* what;
        bool held;   // an older replay at the name, with no permissions
        std::string said;
    } cases[] = {
        {"no folder", false, "cannot save " + path + ": " + std::strerror(ENOENT) + "\n"},
        {"a replay the player may not read", true, "cannot save " + path + ": " + std::strerror(EACCES) + "\n"},
    };
    std::memset(replayBuffer, 0x22, sizeof replayBuffer);
    fs::permissions(fs::current_path(), fs::perms(0755));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(fs::current_path())) fs::remove_all(entry.path());
        struct stat before = {};
        if (c.held) {
            fs::create_directories("replay/easy");
            fs::permissions("replay/easy", fs::perms::all);
            InputScratchFolder::WriteText(path, "an older replay with the same score");
            fs::permissions(path, fs::perms::none);
            ASSERT_EQ(lstat(path.c_str(), &before), 0);
        }
        const CutShort save = AsAHeldBackUser([&] { return SaveReplayFile(path.c_str()) ? 0 : 1; });
        EXPECT_EQ(save.status, 1);
        EXPECT_EQ(save.said, c.said);
        if (!c.held) {
            EXPECT_FALSE(fs::exists("replay"));
            continue;
        }
        struct stat after = {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        fs::permissions(path, fs::perms(0644));
        EXPECT_EQ(InputScratchFolder::ReadText(path), "an older replay with the same score");
        EXPECT_EQ(std::distance(fs::directory_iterator("replay/easy"), fs::directory_iterator()), 1);
    }
}

TEST_F(ReplayFiles, NameLengthAndSuffixDecideWhatIsListed)
{
    const std::string name28 = std::string(24, 'n') + ".rpy";
    const std::string name29 = std::string(25, 'n') + ".rpy";
    std::vector<std::string> found = {"rpy", ".rpy", "a.rpy", name28, name29, "b.txt", "C.RPY", "d.rpy.bak"};
    EXPECT_EQ(TakeReplayNames(found, &replayNameList), 4);
    EXPECT_EQ(ListedNames(replayNameList), (std::vector<std::string>{".rpy", "a.rpy", name28, "C.RPY"}));
}

TEST_F(ReplayFiles, ListingStopsAtAThousandInSearchOrder)
{
    std::vector<std::string> found;
    for (int32_t i = 0; i < 1200; i++) found.push_back("r" + std::to_string(100000 + i) + ".rpy");
    EXPECT_EQ(TakeReplayNames(found, &replayNameList), REPLAY_LIST_MAX);
    std::vector<std::string> listed = ListedNames(replayNameList);
    ASSERT_EQ(listed.size(), 1000u);
    EXPECT_EQ(listed.front(), "r100000.rpy");
    EXPECT_EQ(listed.back(), "r100999.rpy");
    // A new listing replaces the old one.
    EXPECT_EQ(TakeReplayNames({"x.rpy"}, &replayNameList), 1);
    EXPECT_EQ(ListedNames(replayNameList), std::vector<std::string>{"x.rpy"});
}

TEST_F(ReplayFiles, FolderListingSkipsFoldersAndMissingFolderListsNothing)
{
    EXPECT_EQ(ListReplayFiles(DIFFICULTY_NORMAL), 0);
    EXPECT_EQ(replayNameList.first, nullptr);

    fs::create_directories("replay/normal/folder.rpy");
    for (int32_t i = 0; i < 1200; i++)
        InputScratchFolder::WriteText("replay/normal/normal_" + std::to_string(100000000 + i) + ".rpy", "0");
    EXPECT_EQ(ListReplayFiles(DIFFICULTY_NORMAL), 1000);
    for (const std::string& name : ListedNames(replayNameList)) EXPECT_NE(name, "folder.rpy");
}

}  // namespace
