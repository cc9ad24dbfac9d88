#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/io/options.h"
#include "core/world/globals.h"
#include "input_test_support.h"
#include "tests/platform/cut_short.h"

namespace {

namespace fs = std::filesystem;

// Every option value with the defaults a missing file leaves.
struct OptionValues {
    int32_t highScore[4] = {0, 0, 0, 0};
    int32_t practiceStageLimit[4] = {6, 6, 6, 6};
    uint8_t costumeAvailable[5][4] = {{1, 1, 1, 1}};
    int16_t costumeChoice[4] = {0, 0, 0, 0};
    int16_t bestStageReached[4] = {0, 0, 0, 0};
    int16_t keyboardOnly = 0;
};

OptionValues Current()
{
    OptionValues v;
    std::memcpy(v.highScore, highScore, sizeof highScore);
    std::memcpy(v.practiceStageLimit, practiceStageLimit, sizeof practiceStageLimit);
    std::memcpy(v.costumeAvailable, costumeAvailable, sizeof costumeAvailable);
    std::memcpy(v.costumeChoice, costumeChoice, sizeof costumeChoice);
    std::memcpy(v.bestStageReached, bestStageReached, sizeof bestStageReached);
    v.keyboardOnly = keyboardOnly;
    return v;
}

void Apply(const OptionValues& v)
{
    std::memcpy(highScore, v.highScore, sizeof highScore);
    std::memcpy(practiceStageLimit, v.practiceStageLimit, sizeof practiceStageLimit);
    std::memcpy(costumeAvailable, v.costumeAvailable, sizeof costumeAvailable);
    std::memcpy(costumeChoice, v.costumeChoice, sizeof costumeChoice);
    std::memcpy(bestStageReached, v.bestStageReached, sizeof bestStageReached);
    keyboardOnly = v.keyboardOnly;
}

bool operator==(const OptionValues& a, const OptionValues& b)
{
    return std::memcmp(a.highScore, b.highScore, sizeof a.highScore) == 0 &&
           std::memcmp(a.practiceStageLimit, b.practiceStageLimit, sizeof a.practiceStageLimit) == 0 &&
           std::memcmp(a.costumeAvailable, b.costumeAvailable, sizeof a.costumeAvailable) == 0 &&
           std::memcmp(a.costumeChoice, b.costumeChoice, sizeof a.costumeChoice) == 0 &&
           std::memcmp(a.bestStageReached, b.bestStageReached, sizeof a.bestStageReached) == 0 &&
           a.keyboardOnly == b.keyboardOnly;
}

class OptionFiles : public testing::Test {
protected:
    void SetUp() override
    {
        saved_ = Current();
        Apply(OptionValues{});
    }
    void TearDown() override
    {
        // A start-up read of an empty folder: no file stays marked as one that could not be read.
        for (const auto& entry : fs::directory_iterator(fs::current_path())) fs::remove_all(entry.path());
        ReadOptionFiles();
        Apply(saved_);
    }
    InputScratchFolder scratch_;

private:
    OptionValues saved_;
};

void WriteAllOptionFiles()
{
    for (int32_t d = 0; d < 4; d++) {
        WriteScoreFile(d);
        WritePracticeFile(d);
    }
    WriteCostumeFiles();
    WriteProgressFile();
    WriteCostumeChoiceFile();
    WritePadOptionFile();
}

TEST_F(OptionFiles, MissingFolderKeepsDefaultsAndWritesNothing)
{
    ReadOptionFiles();
    EXPECT_TRUE(Current() == OptionValues{});
    WriteAllOptionFiles();
    EXPECT_FALSE(fs::exists("Option"));
    EXPECT_TRUE(fs::is_empty(fs::current_path()));
}

struct FileCase {
    const char* path;
    const char* text;
    OptionValues (*expected)();
    std::string said = "";   // at start-up
    int mode = 0644;         // of the file
};

OptionValues With(void (*change)(OptionValues&))
{
    OptionValues v;
    change(v);
    return v;
}

// Each case writes one file; everything else must stay at its default.
const FileCase FILE_CASES[] = {
    {"Option/avable1.dat", "1011\r\n", [] { return With([](OptionValues& v) { std::memcpy(v.costumeAvailable[1], "\1\0\1\1", 4); }); }},
    {"Option/avable3.dat", "2\n", [] { return OptionValues{}; }},
    {"Option/avable4.dat", "11111\n", [] { return With([](OptionValues& v) { std::memcpy(v.costumeAvailable[4], "\1\1\1\1", 4); }); }},
    {"Option/avable2.dat", "-1011\n", [] { return OptionValues{}; }},
    {"Option/avaget.dat", "357\n", [] { return With([](OptionValues& v) { v.bestStageReached[1] = 3, v.bestStageReached[2] = 5, v.bestStageReached[3] = 7; }); }},
    {"Option/avaset.dat", "1234\n", [] { return With([](OptionValues& v) { v.costumeChoice[0] = 1, v.costumeChoice[1] = 2, v.costumeChoice[2] = 3, v.costumeChoice[3] = 4; }); }},
    {"Option/avaset.dat", "5948\n", [] { return With([](OptionValues& v) { v.costumeChoice[2] = 4; }); }},
    {"Option/avaset.dat", "-1234\n", [] { return OptionValues{}; }},
    {"Option/score_normal.dat", "  \r\n 12345 and then text", [] { return With([](OptionValues& v) { v.highScore[1] = 12345; }); }},
    {"Option/score_hard.dat", "-500\n", [] { return OptionValues{}; }},
    {"Option/score_insane.dat", "1999999999\n", [] { return With([](OptionValues& v) { v.highScore[3] = 99999999; }); }},
    {"Option/score_easy.dat", "99999999999\n", [] { return OptionValues{}; }},
    {"Option/score_easy.dat", "garbage 77\n", [] { return OptionValues{}; }},
    {"Option/score_easy.dat", "", [] { return OptionValues{}; }},
    {"Option/start1.dat", "3\n", [] { return With([](OptionValues& v) { v.practiceStageLimit[1] = 3; }); }},
    {"Option/start0.dat", "0\n", [] { return OptionValues{}; }},
    {"Option/start2.dat", "7\n", [] { return OptionValues{}; }},
    {"Option/start3.dat", "-2\n", [] { return OptionValues{}; }},
    {"Option/usepad.dat", "1\n", [] { return With([](OptionValues& v) { v.keyboardOnly = 1; }); }},
    {"Option/usepad.dat", "-3\n", [] { return With([](OptionValues& v) { v.keyboardOnly = 1; }); }},
    {"Option/usepad.dat", "0\n", [] { return OptionValues{}; }},
    // one the player may not read is named, and its value stays at its default
    {"Option/score_normal.dat", "9999\n", [] { return OptionValues{}; },
     std::string("cannot read Option/score_normal.dat: ") + std::strerror(EACCES) + "\n", 0},
};

// Each file is read by a user its mode holds back (tests/platform/cut_short.h).
TEST_F(OptionFiles, EachFileAloneSetsOnlyItsValues)
{
    fs::permissions(fs::current_path(), fs::perms(0755));
    for (const FileCase& c : FILE_CASES) {
        SCOPED_TRACE(std::string(c.path) + " holding \"" + c.text + "\"");
        Apply(OptionValues{});
        fs::remove_all("Option");
        fs::create_directories("Option");
        fs::permissions("Option", fs::perms(0755));
        InputScratchFolder::WriteText(c.path, c.text);
        fs::permissions(c.path, fs::perms(c.mode));
        const CutShort read = AsAHeldBackUser([&] {
            ReadOptionFiles();
            return Current() == c.expected() ? 0 : 1;
        });
        EXPECT_EQ(read.status, 0) << "values other than expected";
        EXPECT_EQ(read.said, c.said);
    }
}

TEST_F(OptionFiles, DamagedFileLeavesTheOthersAlone)
{
    fs::create_directories("Option");
    InputScratchFolder::WriteText("Option/score_easy.dat", "x\n");
    InputScratchFolder::WriteText("Option/score_normal.dat", "800\n");
    InputScratchFolder::WriteText("Option/start0.dat", "\n");
    InputScratchFolder::WriteText("Option/start1.dat", "2\n");
    ReadOptionFiles();
    EXPECT_EQ(highScore[0], 0);
    EXPECT_EQ(highScore[1], 800);
    EXPECT_EQ(practiceStageLimit[0], 6);
    EXPECT_EQ(practiceStageLimit[1], 2);
}

// An 8 GB option file (sparse) reads its number from its first bytes; a FIFO or a folder in a
// file's place is named and leaves its value at its default, without waiting.
TEST_F(OptionFiles, HugeFileFifoOrFolderNeverBlocksTheRead)
{
    fs::create_directories("Option");
    InputScratchFolder::WriteText("Option/score_hard.dat", "4321\n");
    fs::resize_file("Option/score_hard.dat", uintmax_t(8) << 30);
    ASSERT_EQ(mkfifo("Option/score_easy.dat", 0644), 0);
    fs::create_directories("Option/usepad.dat");
    InputScratchFolder::WriteText("Option/start1.dat", "2\n");
    testing::internal::CaptureStderr();
    ReadOptionFiles();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "cannot read Option/score_easy.dat: it is a FIFO, not a file\n"
              "cannot read Option/usepad.dat: it is a folder, not a file\n");
    EXPECT_TRUE(Current() == With([](OptionValues& v) { v.highScore[2] = 4321, v.practiceStageLimit[1] = 2; }));
}

TEST_F(OptionFiles, EveryFileReadsBackWhatWasWritten)
{
    OptionValues chosen;
    const int32_t scores[4] = {1, 99999999, 5000, 0};
    const int32_t limits[4] = {1, 2, 5, 6};
    std::memcpy(chosen.highScore, scores, sizeof scores);
    std::memcpy(chosen.practiceStageLimit, limits, sizeof limits);
    std::memcpy(chosen.costumeAvailable, "\1\1\1\1" "\1\0\0\1" "\0\0\0\0" "\1\1\1\1" "\0\1\0\0", 20);
    const int16_t choices[4] = {4, 0, 3, 1};
    const int16_t best[4] = {7, 0, 3, 5};
    std::memcpy(chosen.costumeChoice, choices, sizeof choices);
    std::memcpy(chosen.bestStageReached, best, sizeof best);
    chosen.keyboardOnly = 1;

    fs::create_directories("Option");
    Apply(chosen);
    WriteAllOptionFiles();
    EXPECT_EQ(InputScratchFolder::ReadText("Option/avable1.dat"), "1001\n");
    EXPECT_EQ(InputScratchFolder::ReadText("Option/avable2.dat"), "0\n");
    EXPECT_EQ(InputScratchFolder::ReadText("Option/avaset.dat"), "4031\n");
    EXPECT_EQ(InputScratchFolder::ReadText("Option/score_normal.dat"), "99999999\n");

    Apply(OptionValues{});
    ReadOptionFiles();
    EXPECT_TRUE(Current() == chosen);
    // Fifteen files and no temporary left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator("Option"), fs::directory_iterator()), OPTION_FILE_COUNT);
}

TEST_F(OptionFiles, WriteCutShortKeepsTheOldFile)
{
    fs::create_directories("Option");
    highScore[2] = 500;
    WriteScoreFile(DIFFICULTY_HARD);
    highScore[2] = 123456;
    // Cut short for real (tests/platform/cut_short.h): the write fails part-way.
    const CutShort cut = SaveCutShort(3, false, [] {
        WriteScoreFile(DIFFICULTY_HARD);
        return 0;
    });
    EXPECT_EQ(cut.said, std::string("cannot save Option/score_hard.dat: ") + std::strerror(EFBIG) + "\n");
    EXPECT_EQ(InputScratchFolder::ReadText("Option/score_hard.dat"), "500\n");
    ReadOptionFiles();
    EXPECT_EQ(highScore[2], 500);
}

// A file that cannot be saved is named as it stands in the folder, with the system's reason, and
// the file in its place is left as it was; a game folder without Option/ keeps no options and says
// nothing. A file the player may not read is never replaced, nor one that could not be read at
// start-up, whose value in memory is a default; the same bytes are not written again, so a folder
// the player may not write says nothing of them. Each save is made by a user the modes hold back
// (tests/platform/cut_short.h).
TEST_F(OptionFiles, ASaveThatCannotBeWrittenIsNamed)
{
    const std::string cannotSave = "cannot save Option/score_hard.dat: ";
    const std::string notRead = std::string("cannot read Option/score_hard.dat: ") + std::strerror(EACCES) + "\n";
    const struct {
        const char* what;
        const char* folder;    // made, unless null
        const char* inPlace;   // a folder made at the file's own name, or the folder's when no folder is made
        std::string said;
        const char* held = nullptr;   // what Option/score_hard.dat holds before the save, unless null
        int modeAtStartUp = -1;       // its mode when the options are read at start-up (-1: not read)
        int modeAtSave = 0644;
        int folderMode = 0777;
        bool kept = true;             // the very file, untouched
        bool throughALink = false;    // Option/score_hard.dat a link to the file that holds `held`
    } cases[] = {
        {"no folder", nullptr, nullptr, ""},
        {"a folder in the file's place", "OPTION", "OPTION/score_hard.dat",
         "cannot save OPTION/score_hard.dat: it is a folder, not a file\n"},
        {"a file in the folder's place", nullptr, "Option", cannotSave + std::strerror(ENOTDIR) + "\n"},
        {"other bytes", "Option", nullptr, "", "1234\n", -1, 0644, 0777, false},
        {"the same bytes", "Option", nullptr, "", "4321\n"},
        {"the same bytes through a link", "Option", nullptr, "", "4321\n", -1, 0644, 0777, true, true},
        {"the same bytes in a folder the player may not write", "Option", nullptr, "", "4321\n", -1, 0644, 0555},
        {"other bytes in a folder the player may not write", "Option", nullptr,
         cannotSave + std::strerror(EACCES) + "\n", "1234\n", -1, 0644, 0555},
        {"a file the player may not read", "Option", nullptr, cannotSave + std::strerror(EACCES) + "\n", "9999\n",
         0644, 0},
        {"a file read as a default at start-up", "Option", nullptr,
         notRead + cannotSave + "it could not be read when the game started\n", "9999\n", 0, 0},
        {"a file read as a default at start-up, readable since", "Option", nullptr,
         notRead + cannotSave + "it could not be read when the game started\n", "9999\n", 0, 0644},
    };
    const char* const file = "Option/score_hard.dat";
    // The name's own node (a link itself, where it is one), and the mode of the file it leads to.
    const auto node = [](const char* path) {
        struct stat info = {}, file = {};
        lstat(path, &info);
        stat(path, &file);
        return std::to_string(info.st_ino) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
               std::to_string(info.st_mtim.tv_nsec) + " " + std::to_string(file.st_mode & 07777);
    };
    fs::permissions(fs::current_path(), fs::perms(0755));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(fs::current_path())) fs::remove_all(entry.path());
        if (c.folder) fs::create_directories(c.folder);
        if (c.inPlace && c.folder) fs::create_directories(c.inPlace);
        if (c.inPlace && !c.folder) InputScratchFolder::WriteText(c.inPlace, "kept\n");
        if (c.throughALink) fs::create_symlink("held.dat", file);
        if (c.held) {
            InputScratchFolder::WriteText(c.throughALink ? "Option/held.dat" : file, c.held);
            // the player's own file, which they may make readable again
            ASSERT_TRUE(geteuid() != 0 || chown(file, HELD_BACK_USER, HELD_BACK_GROUP) == 0);
        }
        if (c.folder) fs::permissions(c.folder, fs::perms(c.folderMode));
        const std::string before = c.held ? node(file) : "";
        const CutShort save = AsAHeldBackUser([&] {
            if (c.modeAtStartUp >= 0 && chmod(file, c.modeAtStartUp) != 0) return 1;
            if (c.modeAtStartUp >= 0) ReadOptionFiles();
            if (c.held && chmod(file, c.modeAtSave) != 0) return 1;
            highScore[2] = 4321;
            WriteScoreFile(DIFFICULTY_HARD);
            return 0;
        });
        if (c.folder) fs::permissions(c.folder, fs::perms(0755));
        EXPECT_EQ(save.status, 0);
        EXPECT_EQ(save.said, c.said);
        if (c.inPlace && c.folder) {
            EXPECT_TRUE(fs::is_empty(c.inPlace));
            EXPECT_EQ(std::distance(fs::directory_iterator(c.folder), fs::directory_iterator()), 1);
        }
        if (c.inPlace && !c.folder) {
            EXPECT_EQ(InputScratchFolder::ReadText(c.inPlace), "kept\n");
        }
        if (c.held) {
            const std::string after = node(file);
            if (c.kept) {
                // the mode it was given for the save, and nothing more
                EXPECT_EQ(after.substr(0, after.rfind(' ')), before.substr(0, before.rfind(' ')));
                EXPECT_EQ(after.substr(after.rfind(' ') + 1), std::to_string(c.modeAtSave));
            } else {
                EXPECT_NE(after.substr(0, after.find(' ')), before.substr(0, before.find(' ')));
            }
            fs::permissions(file, fs::perms(0644));
            EXPECT_EQ(InputScratchFolder::ReadText(file), c.kept ? c.held : "4321\n");
            EXPECT_EQ(std::distance(fs::directory_iterator("Option"), fs::directory_iterator()), c.throughALink ? 2 : 1);
        }
    }
}

TEST(OptionNumber, ExtractionLikeAFormattedRead)
{
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"42", true, 42},          {"\t\r\n 42\r\n", true, 42}, {"+7x", true, 7},
        {"-2147483648", true, INT32_MIN}, {"2147483647", true, INT32_MAX}, {"2147483648", false, 0},
        {"-", false, 0},           {"", false, 0},             {"x1", false, 0},
        {"00000000000000000001", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint8_t> bytes(c.text, c.text + std::strlen(c.text));
        int32_t value = -99;
        EXPECT_EQ(ParseOptionNumber(bytes, &value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : -99);
    }
}

}  // namespace
