// Game paths on a case-sensitive file system, sorted listings, saves that never leave half a file
// nor follow a link planted beside it, bounded reads, load lines, and outputs that name a
// descriptor.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/output_file.h"
#include "platform/process.h"
#include "tests/platform/cut_short.h"
#include "tests/platform/special_files.h"
#include "tests/platform/test_images.h"

namespace {

namespace fs = std::filesystem;

std::string Text(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileStart(path.c_str(), 1 << 20, bytes)) return "<unreadable>";
    return std::string(bytes.begin(), bytes.end());
}

// Every name in a folder, whatever stands there, in byte order.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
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
    Put("OPTION2/mihon.rpy", "s");
    Put("back\\slash.dat", "b");
    // A file named like a folder hides no folder the path goes on through, in any case.
    Put("option", "a file");
    const struct {
        std::string asked, found;
    } cases[] = {
        {"Option/score_easy.dat", "Option/score_easy.dat"},
        {"option/score_easy.dat", "Option/score_easy.dat"},
        {"OPTION/SCORE_EASY.DAT", "Option/score_easy.dat"},
        {"option2/mihon.rpy", "option2/Mihon.RPY"},     // a folder in the name's own case comes first
        {"OPTION2/MIHON.RPY", "OPTION2/mihon.rpy"},
        {"option", "option"},                           // the last part may be a file
        {"OPTION/", "Option/"},                         // but not when it ends in '/'
        {"option/SCORE_EASY.DAT", "Option/score_easy.dat"},
        {"option/missing.dat", "Option/missing.dat"},     // the folder still resolves
        {"nowhere/Score.dat", "nowhere/Score.dat"},
        {"option\\score_easy.dat", "Option/score_easy.dat"},
        {"back\\slash.dat", "back\\slash.dat"},                 // a name that stands is taken as written
        {"option/score_easy.dat/", "Option/score_easy.dat/"},   // only a folder can be found for it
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
    Put("replay/EASY", "a file named like the folder, which it hides not");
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
    EXPECT_EQ(Names(folder / "Option"), std::vector<std::string>{"avaget.dat"});

    EXPECT_FALSE(WriteWholeFile((folder / "replay/easy/x.rpy").c_str(), data.data(), data.size()));
    EXPECT_FALSE(fs::exists(folder / "replay"));
}

// A save cut short for real (tests/platform/cut_short.h): killed part-way, it leaves the piece
// written so far beside the file, under its copy's own name; failed part-way, it leaves nothing. The
// old file is whole either way, and the next save goes through beside the piece without touching it.
TEST_F(KitFiles, ASaveCutShortLeavesTheOldFileWhole)
{
    Put("Option/score_hard.dat", "987654");
    const std::string path = folder / "Option/score_hard.dat";
    const std::string data = "1111111111";
    const auto save = [&] { return WriteWholeFile(path.c_str(), data.data(), data.size()) ? 0 : errno; };
    const CutShort killed = SaveCutShort(3, true, save);
    EXPECT_TRUE(killed.killed);
    EXPECT_EQ(Text(path), "987654");
    const std::vector<std::string> left = Names(folder / "Option");
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1].rfind("score_hard.dat.saving-", 0), 0u) << left[1];
    EXPECT_EQ(Text(folder / ("Option/" + left[1])), "111");

    EXPECT_EQ(SaveCutShort(3, false, save).status, EFBIG);
    EXPECT_EQ(Text(path), "987654");
    EXPECT_EQ(Names(folder / "Option"), left);

    ASSERT_TRUE(WriteWholeFile(path.c_str(), data.data(), data.size()));
    EXPECT_EQ(Text(path), data);
    EXPECT_EQ(Names(folder / "Option"), left);
    EXPECT_EQ(Text(folder / ("Option/" + left[1])), "111");
}

// Two running copies of the game saving one file over and over: each writes under names of its
// own, so every save of each goes through, and nothing is left beside the file.
TEST_F(KitFiles, TwoCopiesSavingOneFileAtOnceBothSucceed)
{
    Put("Option/score_easy.dat", "0");
    const std::string path = folder / "Option/score_easy.dat";
    pid_t writers[2];
    for (pid_t& writer : writers) {
        writer = fork();
        if (writer == 0) {
            const std::string data(4096, char('a' + getpid() % 26));
            int failed = 0;
            for (int i = 0; i < 300; ++i) failed += !WriteWholeFile(path.c_str(), data.data(), data.size());
            _exit(failed == 0 ? 0 : 1);
        }
        ASSERT_GT(writer, 0);
    }
    for (pid_t writer : writers) {
        int status = -1;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    EXPECT_EQ(ListFolderFiles((folder / "Option").c_str()), std::vector<std::string>{"score_easy.dat"});
    EXPECT_EQ(Text(path).size(), 4096u);
}

TEST_F(KitFiles, ReadingAFolderOrNothingFails)
{
    std::vector<uint8_t> bytes = {1};
    fs::create_directories(folder / "Option");
    EXPECT_FALSE(ReadFileStart((folder / "Option").c_str(), 512, bytes));
    EXPECT_FALSE(ReadFileStart((folder / "none.dat").c_str(), 512, bytes));
    EXPECT_FALSE(ReadFileStart(nullptr, 512, bytes));
    EXPECT_TRUE(bytes.empty());
}

// A save keeps the permissions of the file it replaces; a new one, or one in place of a planted
// link, gets those of any new file: 0666 less the umask.
TEST_F(KitFiles, ASaveKeepsItsFilesPermissions)
{
    Put("outside/secret.txt", "keep me");
    fs::permissions(folder / "outside/secret.txt", fs::perms(0604));
    const struct {
        const char* file;
        int before;   // the old file's permissions; -1: none; -2: a link to a file outside
        mode_t umask;
        int after;
    } cases[] = {
        {"Option/score_easy.dat", 0600, 022, 0600}, {"Option/score_hard.dat", 0664, 077, 0664},
        {"Option/avaget.dat", -1, 077, 0600},       {"Option/avable1.dat", -1, 002, 0664},
        {"Option/usepad.dat", -2, 077, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fs::create_directories(folder / "Option");
        if (c.before >= 0) {
            Put(c.file, "0\n");
            fs::permissions(folder / c.file, fs::perms(c.before));
        }
        if (c.before == -2) fs::create_symlink(folder / "outside/secret.txt", folder / c.file);
        const mode_t before = umask(c.umask);
        const bool saved = WriteWholeFile((folder / c.file).c_str(), "1\n", 2);
        umask(before);
        ASSERT_TRUE(saved);
        EXPECT_EQ(int(fs::symlink_status(folder / c.file).permissions() & fs::perms::all), c.after);
    }
    EXPECT_EQ(int(fs::status(folder / "outside/secret.txt").permissions() & fs::perms::all), 0604);
}

// The name the next save of `file` made by this process tries first: the file's name, ".saving-",
// the process and a count, which goes on from that of a save made now, read as the folder tells it.
std::string NextTemporaryName(const fs::path& file)
{
    const int events = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (events < 0 || inotify_add_watch(events, file.parent_path().c_str(), IN_CREATE) < 0) return "";
    const bool saved = WriteWholeFile(file.c_str(), "0\n", 2);
    alignas(inotify_event) char buffer[4096];
    const ssize_t got = read(events, buffer, sizeof buffer);
    close(events);
    const std::string prefix = file.filename().string() + ".saving-" + std::to_string(getpid()) + "-";
    const auto* event = reinterpret_cast<const inotify_event*>(buffer);
    if (!saved || got <= ssize_t(sizeof *event) || std::string(event->name).rfind(prefix, 0) != 0) return "";
    return prefix + std::to_string(std::stoul(std::string(event->name).substr(prefix.size())) + 1);
}

// A link planted at the very name the next save tries first is never followed, nor is the save
// stopped by it: it goes on to a fresh name. The link's target, outside the game folder, keeps its
// bytes, and the link stays a link.
TEST_F(KitFiles, AWriteNeverFollowsAPlantedLink)
{
    Put("outside/secret.txt", "keep me");
    Put("Option/usepad.dat", "0\n");
    const std::string next = NextTemporaryName(folder / "Option/usepad.dat");
    ASSERT_NE(next, "");
    fs::create_symlink(folder / "outside/secret.txt", folder / ("Option/" + next));
    const std::string data = "1\n";
    ASSERT_TRUE(WriteWholeFile((folder / "Option/usepad.dat").c_str(), data.data(), data.size()))
        << std::strerror(errno);
    EXPECT_EQ(Text(folder / "Option/usepad.dat"), "1\n");
    EXPECT_FALSE(fs::is_symlink(folder / "Option/usepad.dat"));
    EXPECT_EQ(Text(folder / "outside/secret.txt"), "keep me");
    EXPECT_TRUE(fs::is_symlink(folder / ("Option/" + next)));
    EXPECT_EQ(Names(folder / "Option"), (std::vector<std::string>{"usepad.dat", next}));

    // Nor is one planted at the save's own name: the save takes its place.
    fs::create_symlink(folder / "outside/secret.txt", folder / "Option/score_easy.dat");
    ASSERT_TRUE(WriteWholeFile((folder / "Option/score_easy.dat").c_str(), data.data(), data.size()));
    EXPECT_FALSE(fs::is_symlink(folder / "Option/score_easy.dat"));
    EXPECT_EQ(Text(folder / "Option/score_easy.dat"), "1\n");
    EXPECT_EQ(Text(folder / "outside/secret.txt"), "keep me");
}

// A name for a descriptor (/dev/fd/N, /proc/self/fd/N, a link to one) writes through the
// descriptor when the program was started with it, and is refused when it was opened later (one
// of the program's own) or is open for reading only.
TEST_F(KitFiles, OutputsNamingADescriptorWriteThroughTheOneTheProgramWasStartedWith)
{
    int started[2], later[2];
    ASSERT_EQ(pipe(started), 0);
    SetUpStandardDescriptors();
    ASSERT_EQ(pipe(later), 0);
    const std::string through = "/dev/fd/" + std::to_string(started[1]);
    fs::create_symlink(through, folder / "to-pipe");
    const std::string written[] = {through, "/proc/self/fd/" + std::to_string(started[1]), folder / "to-pipe"};
    std::string why;
    for (const std::string& name : written) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(WriteOutputFile(name.c_str(), "line\n", 5, &why)) << why;
    }
    for (const int refused : {later[1], started[0]}) {
        const std::string name = "/dev/fd/" + std::to_string(refused);
        SCOPED_TRACE(name);
        EXPECT_FALSE(WriteOutputFile(name.c_str(), "lost\n", 5, &why));
        EXPECT_EQ(why, std::strerror(EBADF));
    }
    for (int fd : {started[1], later[1], later[0]}) close(fd);
    std::string got;
    char buffer[64];
    for (ssize_t n; (n = read(started[0], buffer, sizeof buffer)) > 0;) got.append(buffer, size_t(n));
    close(started[0]);
    EXPECT_EQ(got, "line\nline\nline\n");
}

// What stands where a file should: an 8 GB file (sparse) gives its first bytes only, and a folder,
// a FIFO or a device is refused at once (a blocking open of the FIFO would hang this test), named
// for what it is, with an error that tells it from a name where nothing stands. A FIFO is never
// opened at all: a writer waiting on it would be woken by a reader come and gone. A link is read
// through.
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
    Put("Option/start1.dat", "2\n");
    fs::create_symlink("start1.dat", folder / "Option/start2.dat");
    fs::create_symlink("gone.dat", folder / "Option/start3.dat");
    const struct {
        const char* name;
        std::string why;   // empty: it reads the file
        int error;
    } cases[] = {
        {"Option/score_hard.dat", "it is a FIFO, not a file", EINVAL},
        {"Option/score_insane.dat", "it is a device, not a file", EINVAL},
        {"Option/start0.dat", "it is a folder, not a file", EISDIR},
        {"Option/start2.dat", "", 0},
        {"Option/start3.dat", std::strerror(ENOENT), ENOENT},
        {"Option/none.dat", std::strerror(ENOENT), ENOENT},
        {"Option/score_easy.dat/x", std::strerror(ENOTDIR), ENOTDIR},
    };
    const int opens = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(opens, 0);
    ASSERT_GE(inotify_add_watch(opens, (folder / "Option/score_hard.dat").c_str(), IN_OPEN), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        std::string why;
        bytes = {1};
        errno = 0;
        const bool wasRead = ReadFileStart(path.c_str(), 512, bytes, &why);
        const int error = errno;
        EXPECT_EQ(wasRead, c.why.empty());
        EXPECT_EQ(why, c.why);
        if (!wasRead) {
            EXPECT_EQ(error, c.error);
        }
        EXPECT_EQ(bytes.empty(), !c.why.empty());
        alignas(inotify_event) char event[4096];
        EXPECT_LT(read(opens, event, sizeof event), 0) << "opened";
    }
    close(opens);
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

// A line about a file that did not load quotes its name escaped, as every line that quotes a name
// does: a newline or a terminal's control bytes in it cannot break the line or drive the terminal.
TEST_F(KitFiles, ALoadLineQuotesTheNameEscaped)
{
    const std::string picture = folder / "a\nb.bmp", sound = folder / "\x1b[2Jc.wav";
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadImageFile(picture.c_str(), 0), -1);
    EXPECT_EQ(LoadSoundFile(sound.c_str(), 3, -1), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "cannot load picture " + folder / "a\\x0ab.bmp" + ": missing or unreadable\n" +
                  "cannot load sound " + folder / "\\x1b[2Jc.wav" + ": missing or unreadable\n");
}

}  // namespace
