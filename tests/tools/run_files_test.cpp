// What the runner allows of the files named on its command line, on files made in a folder of the
// test's own: which inputs share one stream and which outputs one file. (What it refuses of the
// game's own folders, and an output lost by the end of a run, are tried on the runner itself.)
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/special_files.h"
#include "tests/platform/test_images.h"
#include "tools/headless/run_files.h"

namespace {

namespace fs = std::filesystem;

class RunFiles : public ::testing::Test {
protected:
    testimg::ScratchFolder folder;
    fs::path before = fs::current_path();
    void SetUp() override { fs::current_path(folder.path); }
    void TearDown() override { fs::current_path(before); }
    void Put(const std::string& name, const std::string& text)
    {
        fs::create_directories(fs::path(folder / name).parent_path());
        testimg::WriteBytes(folder / name, std::vector<uint8_t>(text.begin(), text.end()));
    }
};

// Two inputs on one pipe, FIFO or socket (one node, however named, found as the game finds its
// files) would leave the second nothing to read; a file or a device is read by each for itself.
TEST_F(RunFiles, OnlyAPipeFifoOrSocketIsOneStream)
{
    Put("keys.txt", "1 z\n");
    fs::create_directories("sub");
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    ASSERT_TRUE(special::MakeSocket("socket"));
    fs::create_symlink("pipe", "to-pipe");
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {"pipe", "./pipe", true},       {"pipe", "to-pipe", true},      {"pipe", "PIPE", true},
        {"socket", "sub/../socket", true}, {"pipe", "socket", false},   {"keys.txt", "keys.txt", false},
        {"/dev/null", "/dev/null", false}, {"missing", "missing", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameInputStream(c.a.c_str(), c.b.c_str()), c.same) << c.a << " and " << c.b;
        EXPECT_EQ(SameInputStream(c.b.c_str(), c.a.c_str()), c.same) << c.b << " and " << c.a;
    }
}

// Two outputs are one regular file however they are spelled, by name as written: a name not made
// yet counts by its folder and name, and names that differ in case are two files. A FIFO, which
// several outputs may share, never counts.
TEST_F(RunFiles, SameOutputFileSeesThroughSpellingButNotCase)
{
    Put("Stats.txt", "x");
    Put("other.txt", "y");
    fs::create_directories(folder / "sub");
    fs::create_hard_link(folder / "Stats.txt", folder / "hard.txt");
    fs::create_symlink("Stats.txt", folder / "link.txt");
    fs::create_symlink("new.txt", folder / "dangling");
    fs::create_symlink("../new.txt", folder / "sub/up");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {"Stats.txt", "./Stats.txt", true},
        {"Stats.txt", "sub/../Stats.txt", true},
        {"Stats.txt", folder / "Stats.txt", true},
        {"Stats.txt", "link.txt", true},
        {"Stats.txt", "hard.txt", true},
        {"Stats.txt", "stats.TXT", false},
        {"Stats.txt", "other.txt", false},
        {"new.txt", "./sub/../new.txt", true},
        {"new.txt", "dangling", true},
        {"new.txt", "sub/up", true},
        {"new.txt", "NEW.txt", false},
        {"new.txt", "sub/new.txt", false},
        {"pipe", "./pipe", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameOutputFile(c.a.c_str(), c.b.c_str()), c.same) << c.a << " and " << c.b;
        EXPECT_EQ(SameOutputFile(c.b.c_str(), c.a.c_str()), c.same) << c.b << " and " << c.a;
    }
}

}  // namespace
