// Where the runner's outputs go: through links, which stay links, and straight into a FIFO or a
// device, which stay what they are; what cannot be written is named with status 1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"
#include "tests/platform/special_files.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* PLAY = "--start normal:normal:1 --play-frames 5 ";

std::vector<std::string> OwnLines(const HeadlessRun& run)
{
    std::vector<std::string> own;
    for (const std::string& line : run.Lines("stderr.txt"))
        if (line.rfind("orvante-headless: ", 0) == 0) own.push_back(line.substr(18));
    return own;
}

// All three outputs through links: a chain to an old replay, a dangling link to statistics not
// written yet, a link from another folder to a picture. The files at the ends get the bytes.
TEST(RunnerOutputs, OutputsFollowLinksAndTheLinksStay)
{
    HeadlessRun run;
    run.Write("kept/game.rpy", "old");
    run.Write("pictures/.keep", "");
    fs::create_symlink("link2", run.folder / "record.lnk");
    fs::create_symlink("kept/game.rpy", run.folder / "link2");
    fs::create_symlink("kept/stats.txt", run.folder / "stats.lnk");
    fs::create_directories(run.folder / "links");
    fs::create_symlink("../pictures/two.png", run.folder / "links/shot.lnk");
    ASSERT_EQ(run.Run(std::string(PLAY) + "--record record.lnk --statdump stats.lnk --shot 2:links/shot.lnk"), 0);
    EXPECT_EQ(OwnLines(run), std::vector<std::string>{});
    for (const char* link : {"record.lnk", "link2", "stats.lnk", "links/shot.lnk"})
        EXPECT_TRUE(fs::is_symlink(run.folder / link)) << link;
    EXPECT_EQ(run.Read("kept/game.rpy").size(), 360000u);
    EXPECT_EQ(run.Lines("kept/stats.txt").size(), 3u);
    EXPECT_EQ(run.Read("pictures/two.png").substr(1, 3), "PNG");
}

// A FIFO's reader has the statistics lines and the replay as a regular file would; a FIFO with no
// reader, a reader that leaves early, a socket and links that lead nowhere are each named and
// leave what stood there as it was.
TEST(RunnerOutputs, FifosTakeOutputsStraightAndWhatCannotBeWrittenIsNamed)
{
    HeadlessRun run;
    ASSERT_EQ(run.Run(std::string(PLAY) + "--no-draw --statdump stats.txt --record game.rpy"), 0);
    for (const char* fifo : {"stats.fifo", "record.fifo"}) ASSERT_EQ(mkfifo((run.folder / fifo).c_str(), 0644), 0);
    {
        special::FifoReader statistics(run.folder / "stats.fifo"), replay(run.folder / "record.fifo");
        ASSERT_EQ(run.Run(std::string(PLAY) + "--no-draw --statdump stats.fifo --record record.fifo"), 0);
        EXPECT_EQ(statistics.Finish(), run.Read("stats.txt"));
        EXPECT_EQ(replay.Finish(), run.Read("game.rpy"));
    }

    ASSERT_TRUE(special::MakeSocket(run.folder / "socket"));
    fs::create_symlink("loop2", run.folder / "loop1");
    fs::create_symlink("loop1", run.folder / "loop2");
    fs::create_symlink("no-folder/x", run.folder / "nowhere");
    const struct {
        const char* arguments;
        size_t readerLeavesAfter;   // 0: no reader
        std::string message;
    } cases[] = {
        {"--statdump stats.fifo", 0, "cannot write the statistics to stats.fifo: the FIFO has no reader"},
        {"--record record.fifo", 0, "cannot write the replay to record.fifo: the FIFO has no reader"},
        // a replay is more than a FIFO holds: the write is cut short when the reader leaves
        {"--record record.fifo", 1, std::string("cannot write the replay to record.fifo: ") + std::strerror(EPIPE)},
        {"--record socket", 0, "cannot write the replay to socket: a socket cannot be opened as a file"},
        {"--statdump loop1", 0,
         std::string("cannot write the statistics to loop1: cannot follow the link: ") + std::strerror(ELOOP)},
        {"--record nowhere", 0, std::string("cannot write the replay to nowhere: ") + std::strerror(ENOENT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::unique_ptr<special::FifoReader> reader;
        if (c.readerLeavesAfter)
            reader = std::make_unique<special::FifoReader>(run.folder / "record.fifo", c.readerLeavesAfter);
        ASSERT_EQ(run.Run(std::string(PLAY) + "--no-draw " + c.arguments), 1);
        EXPECT_EQ(OwnLines(run), std::vector<std::string>{c.message});
    }
    EXPECT_TRUE(special::IsFifo(run.folder / "stats.fifo"));
    EXPECT_TRUE(special::IsFifo(run.folder / "record.fifo"));
    EXPECT_TRUE(fs::is_symlink(run.folder / "loop1"));
    EXPECT_TRUE(fs::is_symlink(run.folder / "nowhere"));
    EXPECT_FALSE(fs::exists(run.folder / "no-folder"));
}

// Devices the test makes itself (as root only): the null device takes every output and stays a
// device, through links too; the full device's refusal is named.
TEST(RunnerOutputs, DevicesTakeOutputsStraightAndAFullOneIsNamed)
{
    HeadlessRun run;
    if (!special::MakeMemoryDevice(run.folder / "null", 3) || !special::MakeMemoryDevice(run.folder / "full", 7))
        GTEST_SKIP() << "cannot make a device node here (not root, or a file system without devices)";
    fs::create_symlink("null", run.folder / "link1");
    fs::create_symlink("link1", run.folder / "link2");
    ASSERT_EQ(run.Run(std::string(PLAY) + "--record null --statdump link2 --shot 2:link1"), 0);
    EXPECT_EQ(OwnLines(run), std::vector<std::string>{});

    const struct {
        const char* arguments;
        const char* what;
    } cases[] = {
        {"--no-draw --record full", "the replay"},
        {"--no-draw --statdump full", "the statistics"},
        {"--shot 2:full", "the picture of frame 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        ASSERT_EQ(run.Run(std::string(PLAY) + c.arguments), 1);
        EXPECT_EQ(OwnLines(run), std::vector<std::string>{std::string("cannot write ") + c.what + " to full: " +
                                                          std::strerror(ENOSPC)});
    }

    EXPECT_TRUE(special::IsCharacterDevice(run.folder / "null"));
    EXPECT_TRUE(special::IsCharacterDevice(run.folder / "full"));
    EXPECT_TRUE(fs::is_symlink(run.folder / "link1"));
    EXPECT_TRUE(fs::is_symlink(run.folder / "link2"));
}

}  // namespace
