// Where the programs may play: started outside a game folder they say so in one line and end with
// status 1, before anything is opened or shown; in a game folder with its files missing they play
// on and name each missing file once.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"

namespace {

namespace fs = std::filesystem;

// The game as a user starts it, with nothing to show a window on (DISPLAY and WAYLAND_DISPLAY
// unset, SDL left to choose): the folder must be refused before the display is. Killed after 20 s
// should it ever get as far as its start-up question.
int RunGame(const HeadlessRun& run)
{
    const std::string command = "cd '" + run.folder.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
                                "timeout -s KILL 20 '" +
                                ORVANTE_BINARY_DIR + "/orvante' >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What stands where `data` should: nothing, a file, a link to nothing, a link to a file.
TEST(GameFolderE2eTest, BothProgramsRefuseAFolderWithNoDataFolderInOneLine)
{
    const std::map<std::string, std::function<void(const HeadlessRun&)>> folders = {
        {"no data", [](const HeadlessRun&) {}},
        {"data a file", [](const HeadlessRun& run) { run.Write("data", "not a folder"); }},
        {"data a broken link", [](const HeadlessRun& run) { fs::create_symlink("gone", run.folder / "data"); }},
        {"data a link to a file",
         [](const HeadlessRun& run) {
             run.Write("DATA.txt", "");
             fs::create_symlink("DATA.txt", run.folder / "Data");
         }},
    };
    for (const auto& [folder, make] : folders) {
        for (const char* program : {"orvante", "orvante-headless"}) {
            SCOPED_TRACE(std::string(program) + ", " + folder);
            HeadlessRun run;
            fs::remove(run.folder / "data");
            make(run);
            const bool game = std::string(program) == "orvante";
            ASSERT_EQ(game ? RunGame(run) : run.Run("--no-draw --frames 5 --statdump stats.txt"), 1);
            const std::vector<std::string> lines = run.Lines("stderr.txt");
            ASSERT_EQ(lines.size(), 1u) << run.Read("stderr.txt");
            EXPECT_EQ(lines[0].rfind(std::string(program) + ": " + run.folder.string() + " is not a game folder", 0),
                      0u)
                << lines[0];
            for (const char* how : {"orvante-mkdata DIR", "tools/play.sh"})
                EXPECT_NE(lines[0].find(how), std::string::npos) << how << " in: " << lines[0];
            EXPECT_EQ(run.Read("stdout.txt"), "");
            EXPECT_FALSE(run.Exists("stats.txt"));
        }
    }
    // A command line the runner refuses is refused first, whatever the folder.
    HeadlessRun run;
    fs::remove(run.folder / "data");
    EXPECT_EQ(run.Run("--frames x"), 2);
    EXPECT_EQ(run.Read("stderr.txt").find("not a game folder"), std::string::npos) << run.Read("stderr.txt");
}

// The game finds its files whatever the case of their names, so `DATA` is its data folder too, even
// beside a file named `data`, and a link to a folder elsewhere will do.
TEST(GameFolderE2eTest, DataInAnyCaseOrThroughALinkMakesAGameFolder)
{
    const std::map<std::string, std::function<void(const HeadlessRun&)>> folders = {
        {"DATA", [](const HeadlessRun& run) { fs::create_directory(run.folder / "DATA"); }},
        {"Data a link to a folder",
         [](const HeadlessRun& run) {
             fs::create_directory(run.folder / "elsewhere");
             fs::create_symlink("elsewhere", run.folder / "Data");
         }},
        // a file named like the folder hides nothing
        {"DATA beside a file named data",
         [](const HeadlessRun& run) {
             fs::create_directory(run.folder / "DATA");
             run.Write("data", "not a folder");
         }},
    };
    for (const auto& [folder, make] : folders) {
        SCOPED_TRACE(folder);
        HeadlessRun run;
        fs::remove(run.folder / "data");
        make(run);
        ASSERT_EQ(run.Run("--no-draw --frames 5 --statdump stats.txt"), 0) << run.Read("stderr.txt");
        EXPECT_EQ(run.Read("stderr.txt").find("not a game folder"), std::string::npos) << run.Read("stderr.txt");
        EXPECT_TRUE(run.Exists("stats.txt"));
    }
}

// The title loop shows the logo before every pass, and the opening and the demo load their pictures
// and sounds again each time round: each file that fails to load is still named once in the run.
TEST(GameFolderE2eTest, EachFileThatFailsToLoadIsNamedOncePerRun)
{
    HeadlessRun run;
    run.Write("data/hit.wav", "not a sound");
    ASSERT_EQ(run.Run("--no-draw --frames 6000"), 0);
    std::vector<std::string> lines = run.Lines("stderr.txt");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "cannot load picture data/logo.bmp: missing or unreadable"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "cannot load sound data/hit.wav: damaged or of a kind not read here"),
              1);
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> repeated;
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i] == lines[i - 1]) repeated.push_back(lines[i]);
    EXPECT_EQ(repeated, std::vector<std::string>{});
}

}  // namespace
