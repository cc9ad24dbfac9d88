// The scripts answer --help and -h, and refuse a word they do not know (setup.sh a preset with the
// list of those it does, or a JOBS that is not 1 to 4096; fuzz.sh seconds that are not a whole
// number of 1 or more, or a target),
// all before anything is installed, configured or built: stand-ins for the commands the scripts
// would run note every call. play.sh marks its game folder made only when the generator finished.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"

namespace {

namespace fs = std::filesystem;

// The configure presets, as CMakePresets.json names them.
std::vector<std::string> ConfigurePresets()
{
    std::ifstream in(fs::path(ORVANTE_SOURCE_DIR) / "CMakePresets.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    const std::regex named("\"name\": \"([a-z]+)\",\\s*\"displayName\"");
    std::vector<std::string> names;
    for (auto match = std::sregex_iterator(json.begin(), json.end(), named); match != std::sregex_iterator(); ++match)
        names.push_back((*match)[1]);
    return names;
}

// The script run in `run`'s folder with its output in stdout.txt and stderr.txt there; a call of
// anything that installs or builds lands in calls.txt. `jobs`, when given, is JOBS.
int RunScript(const HeadlessRun& run, const std::string& script, const std::string& arguments,
              const char* jobs = nullptr)
{
    for (const char* command : {"apt-get", "sudo", "dpkg-query", "cmake"}) {
        run.Write(std::string("bin/") + command, "#!/bin/sh\necho " + std::string(command) + " >> '" +
                                                     (run.folder / "calls.txt").string() + "'\nexit 1\n");
        fs::permissions(run.folder / "bin" / command, fs::perms::owner_all);
    }
    const std::string command = "cd '" + run.folder.string() + "' && PATH='" + (run.folder / "bin").string() +
                                "':\"$PATH\" " + (jobs ? std::string("JOBS=") + jobs + " " : "") + "bash '" +
                                ORVANTE_SOURCE_DIR + "/tools/" + script + "' " + arguments +
                                " >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ScriptsE2eTest, HelpAndAnUnknownPresetAreAnsweredBeforeAnythingIsInstalled)
{
    const std::vector<std::string> presets = ConfigurePresets();
    ASSERT_EQ(presets.size(), 4u);
    struct Case {
        const char* script;
        const char* arguments;
        int status;
        const char* refusal;   // in the one line on stderr; null: the usage on stdout
        const char* jobs = nullptr;
    };
    const Case cases[] = {
        {"setup.sh", "--help", 0, nullptr},
        {"setup.sh", "-h", 0, nullptr},
        {"setup.sh", "test -h", 0, nullptr},
        {"setup.sh", "bogus", 2, "unknown preset 'bogus'"},
        {"setup.sh", "Test", 2, "unknown preset 'Test'"},
        {"setup.sh", "''", 2, "unknown preset ''"},
        {"setup.sh", "'default test'", 2, "unknown preset 'default test'"},
        {"setup.sh", "test extra", 2, "unknown argument 'extra'"},
        // make waits for good on a job count whose tokens fill its pipe
        {"setup.sh", "", 2, "not '0'", "0"},
        {"setup.sh", "", 2, "not '1x'", "1x"},
        {"setup.sh", "", 2, "not '4097'", "4097"},
        {"setup.sh", "", 2, "not '65536'", "65536"},
        {"setup.sh", "", 2, "not '99999999999999999999'", "99999999999999999999"},
        {"play.sh", "--help", 0, nullptr},
        {"play.sh", "-h", 0, nullptr},
        {"play.sh", "--bogus", 2, "unknown argument '--bogus'"},
        {"play.sh", "''", 2, "unknown argument ''"},
        {"test.sh", "--help", 0, nullptr},
        {"test.sh", "-h", 0, nullptr},
        {"test.sh", "bogus", 2, "unknown argument 'bogus'"},
        {"fuzz.sh", "--help", 0, nullptr},
        {"fuzz.sh", "60 ogg -h", 0, nullptr},
        // libFuzzer reads seconds it cannot parse, or too many for an int, as no limit at all
        {"fuzz.sh", "--bogus", 2, "not '--bogus'"},
        {"fuzz.sh", "0", 2, "not '0'"},
        {"fuzz.sh", "-5", 2, "not '-5'"},
        {"fuzz.sh", "1.5", 2, "not '1.5'"},
        {"fuzz.sh", "''", 2, "not ''"},
        {"fuzz.sh", "4294967296", 2, "not '4294967296'"},
        {"fuzz.sh", "\"$(printf 'a\\nb')\"", 2, "not $'a\\nb'"},   // one line, whatever the word holds
        {"fuzz.sh", "10 ogg nosuch", 2, "unknown target 'nosuch'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " " + c.arguments);
        HeadlessRun run;
        EXPECT_EQ(RunScript(run, c.script, c.arguments, c.jobs), c.status) << run.Read("stderr.txt");
        EXPECT_FALSE(run.Exists("calls.txt")) << run.Read("calls.txt");
        const std::string out = run.Read("stdout.txt"), err = run.Read("stderr.txt");
        if (!c.refusal) {
            EXPECT_EQ(out.rfind(std::string("usage: tools/") + c.script, 0), 0u) << out;
            EXPECT_NE(out.find("JOBS=N"), std::string::npos) << out;
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(out, "");
            EXPECT_EQ(err.rfind(std::string("tools/") + c.script + ": ", 0), 0u) << err;
            EXPECT_NE(err.find(c.refusal), std::string::npos) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
        if (std::string(c.script) != "setup.sh" || (c.refusal && std::strstr(c.refusal, "preset") == nullptr)) continue;
        for (const std::string& preset : presets)
            EXPECT_NE((c.refusal ? err : out).find(preset), std::string::npos) << preset;
    }
}

// tools/play.sh, copied into a tree of stand-ins (a set-up that does nothing, a generator, a game),
// marks build/game made only after a generator run that ended 0. One that failed or was stopped
// stops the script with its status, leaves the mark as it was (so the folder is made again next
// time) and starts no game. A folder marked after the generator was built is not made again.
TEST(ScriptsE2eTest, PlayMarksTheGameFolderMadeOnlyWhenTheGeneratorFinished)
{
    enum Mark { NO_MARK, OLDER_MARK, NEWER_MARK };
    struct Case {
        const char* name;
        Mark before;
        const char* generatorEnds;   // the stand-in generator's last line
        int status;
        const char* calls;
        bool marked;                 // the mark newer than the generator afterwards
    };
    const Case cases[] = {
        {"made", NO_MARK, "exit 0", 0, "setup default\nmkdata\norvante\n", true},
        {"failed", OLDER_MARK, "exit 1", 1, "setup default\nmkdata\n", false},
        {"stopped", NO_MARK, "kill -TERM $$", 128 + SIGTERM, "setup default\nmkdata\n", false},
        {"made before", NEWER_MARK, "exit 1", 0, "setup default\norvante\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun run;
        const fs::path tree = run.folder / "tree", calls = run.folder / "calls.txt";
        fs::create_directories(tree / "tools");
        for (const char* script : {"tools/play.sh", "tools/script_words.sh"})
            fs::copy_file(fs::path(ORVANTE_SOURCE_DIR) / script, tree / script);
        const auto standIn = [&](const std::string& name, const std::string& noted, const std::string& last) {
            run.Write("tree/" + name, "#!/bin/sh\necho " + noted + " >> '" + calls.string() + "'\n" + last + "\n");
            fs::permissions(tree / name, fs::perms::owner_all);
        };
        standIn("tools/setup.sh", "setup \"$@\"", "exit 0");
        standIn("build/orvante-mkdata", "mkdata", c.generatorEnds);
        standIn("build/orvante", "orvante", "exit 0");
        const fs::path mark = tree / "build/game/.generated", generator = tree / "build/orvante-mkdata";
        const fs::file_time_type built = fs::last_write_time(generator);
        if (c.before != NO_MARK) {
            run.Write("tree/build/game/.generated", "");
            fs::last_write_time(mark, built + std::chrono::hours(c.before == NEWER_MARK ? 1 : -1));
        }
        const std::string command = "bash '" + (tree / "tools/play.sh").string() + "' >'" +
                                    (run.folder / "stdout.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << run.Read("stdout.txt");
        EXPECT_EQ(run.Read("calls.txt"), c.calls);
        std::error_code error;
        EXPECT_EQ(fs::exists(mark, error) && fs::last_write_time(mark, error) > built, c.marked);
    }
}

}  // namespace
