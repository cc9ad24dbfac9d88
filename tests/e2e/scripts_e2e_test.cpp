// The set-up and play scripts answer --help, and setup.sh refuses a preset it does not know with the
// list of those it does, all before anything is installed, configured or built: stand-ins for the
// commands the scripts would run note every call.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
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
// anything that installs or builds lands in calls.txt.
int RunScript(const HeadlessRun& run, const std::string& script, const std::string& arguments)
{
    for (const char* command : {"apt-get", "sudo", "dpkg-query", "cmake"}) {
        run.Write(std::string("bin/") + command, "#!/bin/sh\necho " + std::string(command) + " >> '" +
                                                     (run.folder / "calls.txt").string() + "'\nexit 1\n");
        fs::permissions(run.folder / "bin" / command, fs::perms::owner_all);
    }
    const std::string command = "cd '" + run.folder.string() + "' && PATH='" + (run.folder / "bin").string() +
                                "':\"$PATH\" bash '" + ORVANTE_SOURCE_DIR + "/tools/" + script + "' " + arguments +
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
        bool usage;   // on stdout; otherwise a refusal on stderr naming every preset
    };
    const Case cases[] = {
        {"setup.sh", "--help", 0, true},
        {"setup.sh", "-h", 0, true},
        {"setup.sh", "bogus", 2, false},
        {"setup.sh", "Test", 2, false},
        {"play.sh", "--help", 0, true},
        {"play.sh", "-h", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " " + c.arguments);
        HeadlessRun run;
        EXPECT_EQ(RunScript(run, c.script, c.arguments), c.status) << run.Read("stderr.txt");
        EXPECT_FALSE(run.Exists("calls.txt")) << run.Read("calls.txt");
        const std::string out = run.Read("stdout.txt"), err = run.Read("stderr.txt");
        if (c.usage) {
            EXPECT_EQ(out.rfind(std::string("usage: tools/") + c.script, 0), 0u) << out;
            EXPECT_NE(out.find("JOBS=N"), std::string::npos) << out;
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(out, "");
            EXPECT_NE(err.find(std::string("unknown preset '") + c.arguments + "'"), std::string::npos) << err;
        }
        if (std::string(c.script) != "setup.sh") continue;
        for (const std::string& preset : presets)
            EXPECT_NE((c.usage ? out : err).find(preset), std::string::npos) << preset;
    }
}

}  // namespace
