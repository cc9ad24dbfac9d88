// Game paths on a case-sensitive file system, sorted listings, writes that never leave half a
// file, and outputs a user names, which go where the shell's ">" would put them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/harness.h"
#include "platform/kit.h"
#include "platform/output_file.h"
#include "tests/platform/special_files.h"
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
    std::vector<std::string> left = ListFolderFiles((folder / "Option").c_str());
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1].substr(0, 22), "score_hard.dat.saving-");

    // The next save of the file removes what interrupted saves of it left, and nothing else: not
    // another file's leftover, nor a name that only looks like one (a player's ".backup" copy).
    Put("Option/score_hard.dat.saving-Zz09aB", "stale");
    const std::vector<std::string> kept = {
        "Score_Hard.dat.saving-a1b2c3", "score_easy.dat.saving-a1b2c3", "score_hard.dat.saving-a1b2c",
        "score_hard.dat.saving-a1b2c3d", "score_hard.dat.saving-a1-2c3", "score_hard.dat.backup",
        "score_hard.dat.a1b2c3", "xscore_hard.dat.saving-a1b2c3", "score_hard.dat",
    };
    for (const std::string& name : kept)
        if (name != "score_hard.dat") Put("Option/" + name, "keep");
    fs::create_directories(folder / "Option/score_hard.dat.saving-ABCDEF");
    ASSERT_TRUE(WriteWholeFile((folder / "Option/score_hard.dat").c_str(), data.data(), data.size()));
    EXPECT_EQ(Text(folder / "Option/score_hard.dat"), data);
    std::vector<std::string> now = ListFolderFiles((folder / "Option").c_str()), expected = kept;
    std::sort(now.begin(), now.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(now, expected);
    EXPECT_TRUE(fs::is_directory(folder / "Option/score_hard.dat.saving-ABCDEF"));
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

// A link planted at any name the write could use is never followed: its target, outside the game
// folder, keeps its bytes and the link stays a link.
TEST_F(KitFiles, AWriteNeverFollowsAPlantedLink)
{
    Put("outside/secret.txt", "keep me");
    Put("Option/usepad.dat", "0\n");
    fs::create_symlink(folder / "outside/secret.txt", folder / "Option/usepad.dat.tmp");
    const std::string data = "1\n";
    ASSERT_TRUE(WriteWholeFile((folder / "Option/usepad.dat").c_str(), data.data(), data.size()));
    EXPECT_EQ(Text(folder / "Option/usepad.dat"), "1\n");
    EXPECT_EQ(Text(folder / "outside/secret.txt"), "keep me");
    EXPECT_TRUE(fs::is_symlink(folder / "Option/usepad.dat.tmp"));
    EXPECT_EQ(fs::status(folder / "Option/usepad.dat").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    // Nor is one planted at the save's own name: the save takes its place.
    fs::create_symlink(folder / "outside/secret.txt", folder / "Option/score_easy.dat");
    ASSERT_TRUE(WriteWholeFile((folder / "Option/score_easy.dat").c_str(), data.data(), data.size()));
    EXPECT_FALSE(fs::is_symlink(folder / "Option/score_easy.dat"));
    EXPECT_EQ(Text(folder / "Option/score_easy.dat"), "1\n");
    EXPECT_EQ(Text(folder / "outside/secret.txt"), "keep me");
}

// Every ".saving-" temporary left anywhere in the folder.
std::vector<std::string> Temporaries(const fs::path& root)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().filename().string().find(".saving-") != std::string::npos) found.push_back(entry.path());
    return found;
}

// An output the user names follows its links as the shell's ">" does, and the links stay: the file
// at the end gets the bytes (replaced whole, as any regular file), or is made when the last link
// dangles into a folder that exists. Links that never end, or end in no folder, write nothing.
TEST_F(KitFiles, OutputsFollowLinksAndTheLinksStay)
{
    Put("kept/old.txt", "old");
    Put("kept/up.txt", "old");
    Put("plain.txt", "old");
    fs::create_directories(folder / "sub");
    fs::create_directories(folder / "dir");
    fs::create_symlink("chain2", folder / "chain1");
    fs::create_symlink("kept/old.txt", folder / "chain2");
    fs::create_symlink("../kept/up.txt", folder / "sub/up");   // read from the link's own folder
    fs::create_symlink(folder / "kept/abs.txt", folder / "abs");
    fs::create_symlink("kept/new.txt", folder / "dangling");
    fs::create_symlink("loop2", folder / "loop1");
    fs::create_symlink("loop1", folder / "loop2");
    fs::create_symlink("missing/x.txt", folder / "nofolder");
    const struct {
        const char* named;
        const char* written;   // the file that gets the bytes; null when nothing is written
        std::string why;
    } cases[] = {
        {"chain1", "kept/old.txt", ""},
        {"sub/up", "kept/up.txt", ""},
        {"abs", "kept/abs.txt", ""},
        {"dangling", "kept/new.txt", ""},
        {"plain.txt", "plain.txt", ""},
        {"made.txt", "made.txt", ""},
        {"loop1", nullptr, "cannot follow the link: " + std::string(std::strerror(ELOOP))},
        {"nofolder", nullptr, std::strerror(ENOENT)},
        {"dir", nullptr, std::strerror(EISDIR)},
    };
    const std::string data = "new bytes";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        const bool wasLink = fs::is_symlink(folder / c.named);
        std::string why;
        EXPECT_EQ(WriteOutputFile((folder / c.named).c_str(), data.data(), data.size(), &why), c.written != nullptr);
        EXPECT_EQ(why, c.why);
        if (c.written) {
            EXPECT_EQ(Text(folder / c.written), data);
        }
        EXPECT_EQ(fs::is_symlink(folder / c.named), wasLink);
    }
    EXPECT_FALSE(fs::exists(folder / "missing"));
    EXPECT_TRUE(fs::is_directory(folder / "dir"));
    EXPECT_EQ(Temporaries(folder.path), std::vector<std::string>{});
}

// A FIFO, a socket or a device is never replaced: the bytes go straight in. A FIFO must have its
// reader already; one with none is refused at once rather than waited for.
TEST_F(KitFiles, OutputsGoStraightIntoAFifoAndNeverWaitForAReader)
{
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    fs::create_symlink("fifo", folder / "to-fifo");
    ASSERT_TRUE(special::MakeSocket(folder / "socket"));
    std::string data(300000, '\0');   // more than a pipe holds: the write waits on the reader
    for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7);

    std::string why;
    EXPECT_FALSE(WriteOutputFile((folder / "fifo").c_str(), data.data(), data.size(), &why));
    EXPECT_EQ(why, "the FIFO has no reader");
    EXPECT_FALSE(WriteOutputFile((folder / "socket").c_str(), data.data(), data.size(), &why));
    EXPECT_EQ(why, "a socket cannot be opened as a file");
    for (const char* name : {"fifo", "to-fifo"}) {
        SCOPED_TRACE(name);
        special::FifoReader reader(folder / "fifo");
        ASSERT_TRUE(reader.Open());
        EXPECT_TRUE(WriteOutputFile((folder / name).c_str(), data.data(), data.size(), &why)) << why;
        EXPECT_EQ(reader.Finish(), data);
    }
    EXPECT_TRUE(special::IsFifo(folder / "fifo"));
    EXPECT_TRUE(fs::is_symlink(folder / "to-fifo"));
    EXPECT_EQ(Temporaries(folder.path), std::vector<std::string>{});
}

// Devices the test makes itself (as root only): the null device takes everything and stays a
// device, through links too; the full device's refusal is the write's failure.
TEST_F(KitFiles, OutputsGoStraightIntoADevice)
{
    if (!special::MakeMemoryDevice(folder / "null", 3) || !special::MakeMemoryDevice(folder / "full", 7))
        GTEST_SKIP() << "cannot make a device node here (not root, or a file system without devices)";
    fs::create_symlink("null", folder / "link1");
    fs::create_symlink("link1", folder / "link2");
    const std::string data(100000, 'x');
    std::string why;
    for (const char* name : {"null", "link2"})
        EXPECT_TRUE(WriteOutputFile((folder / name).c_str(), data.data(), data.size(), &why)) << name << ": " << why;
    EXPECT_FALSE(WriteOutputFile((folder / "full").c_str(), data.data(), data.size(), &why));
    EXPECT_EQ(why, std::strerror(ENOSPC));
    EXPECT_TRUE(special::IsCharacterDevice(folder / "null"));
    EXPECT_TRUE(special::IsCharacterDevice(folder / "full"));
    EXPECT_TRUE(fs::is_symlink(folder / "link1"));
    EXPECT_TRUE(fs::is_symlink(folder / "link2"));
}

// An output written bit by bit (the statistics) leaves its regular file as it was until it is
// closed complete; one closed incomplete leaves the old file and nothing beside it.
TEST_F(KitFiles, AStreamedOutputReplacesItsFileOnlyWhenWhole)
{
    Put("stats.txt", "old\n");
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "cut short");
        OutputFile output;
        std::string why;
        ASSERT_TRUE(OpenOutputFile((folder / "stats.txt").c_str(), output, &why)) << why;
        ASSERT_TRUE(WriteOutputBytes(output, "line 1\n", 7, &why));
        ASSERT_TRUE(WriteOutputBytes(output, "line 2\n", 7, &why));
        EXPECT_EQ(Text(folder / "stats.txt"), "old\n");
        EXPECT_EQ(CloseOutputFile(output, complete, &why), complete);
        EXPECT_EQ(Text(folder / "stats.txt"), complete ? "line 1\nline 2\n" : "old\n");
        EXPECT_EQ(Temporaries(folder.path), std::vector<std::string>{});
    }
}

// Two outputs are one file however they are spelled; a name not made yet counts by its folder and
// name. A FIFO, written straight into, is never replaced, so never counts.
TEST_F(KitFiles, SameOutputFileSeesThroughSpelling)
{
    Put("Stats.txt", "x");
    Put("other.txt", "y");
    fs::create_directories(folder / "sub");
    fs::create_hard_link(folder / "Stats.txt", folder / "hard.txt");
    fs::create_symlink("Stats.txt", folder / "link.txt");
    fs::create_symlink("new.txt", folder / "dangling");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {"Stats.txt", "./Stats.txt", true},
        {"Stats.txt", "sub/../Stats.txt", true},
        {"Stats.txt", folder / "Stats.txt", true},
        {"Stats.txt", "stats.TXT", true},   // found ignoring case, as every kit path is
        {"Stats.txt", "link.txt", true},
        {"Stats.txt", "hard.txt", true},
        {"Stats.txt", "other.txt", false},
        {"new.txt", "./sub/../new.txt", true},
        {"new.txt", "dangling", true},
        {"new.txt", "NEW.txt", false},   // nothing to find ignoring case
        {"new.txt", "sub/new.txt", false},
        {"pipe", "./pipe", false},
    };
    const fs::path before = fs::current_path();
    fs::current_path(folder.path);
    for (const auto& c : cases) {
        EXPECT_EQ(SameOutputFile(c.a.c_str(), c.b.c_str()), c.same) << c.a << " and " << c.b;
        EXPECT_EQ(SameOutputFile(c.b.c_str(), c.a.c_str()), c.same) << c.b << " and " << c.a;
    }
    fs::current_path(before);
}

// What stands where a file should: an 8 GB file (sparse) gives its first bytes only, and a folder,
// a FIFO or a device is refused at once (a blocking open of the FIFO would hang this test).
TEST_F(KitFiles, ReadsAreBoundedAndNeverBlock)
{
    Put("Option/score_easy.dat", "4321\n");
    fs::resize_file(folder / "Option/score_easy.dat", uintmax_t(8) << 30);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileStart((folder / "Option/score_easy.dat").c_str(), 512, bytes));
    EXPECT_EQ(bytes.size(), 512u);
    EXPECT_LE(bytes.capacity(), 512u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "4321\n");

    ASSERT_EQ(mkfifo((folder / "Option/score_hard.dat").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder / "Option/score_insane.dat");
    fs::create_directories(folder / "Option/start0.dat");
    for (const char* name : {"Option/score_hard.dat", "Option/score_insane.dat", "Option/start0.dat"}) {
        SCOPED_TRACE(name);
        bytes = {1};
        EXPECT_FALSE(ReadFileStart((folder / name).c_str(), 512, bytes));
        EXPECT_FALSE(ReadWholeFile((folder / name).c_str(), bytes));
        EXPECT_TRUE(bytes.empty());
    }
}

// Pictures and sounds larger than any the game can use are refused from their size alone, with a
// line naming the file: an 8 GB sparse picture once took the game down reading it. A file of
// exactly the largest size is still read (and then refused as no picture or sound at all). Each
// case has a game folder of its own, as a file is named only once.
TEST_F(KitFiles, PicturesAndSoundsLargerThanTheGameCanUseAreRefusedUnread)
{
    const struct {
        const char* name;
        uintmax_t size;
        bool tooLarge;
    } cases[] = {
        {"data/jiki.bmp", uintmax_t(128) << 20, false},
        {"data/jiki.bmp", (uintmax_t(128) << 20) + 1, true},
        {"data/jiki.bmp", uintmax_t(8) << 30, true},
        {"data/shot.wav", 230'400'000, false},
        {"data/shot.wav", 230'400'001, true},
        {"data/stage1.ogg", uintmax_t(8) << 30, true},
    };
    int game = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.size) + " bytes");
        const std::string name = std::to_string(++game) + "/" + c.name;
        Put(name, "");
        fs::resize_file(folder / name, c.size);
        const bool picture = fs::path(c.name).extension() == ".bmp";
        testing::internal::CaptureStderr();
        if (picture) EXPECT_EQ(LoadImageFile((folder / name).c_str(), 0), -1);
        else EXPECT_EQ(LoadSoundFile((folder / name).c_str(), 3, -1), -1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(folder / name), std::string::npos) << said;
        EXPECT_EQ(said.find("more than the") != std::string::npos, c.tooLarge) << said;
    }
}

}  // namespace
