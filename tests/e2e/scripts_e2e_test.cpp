// The scripts answer --help and -h, and refuse a word they do not know (setup.sh a preset with the
// list of those it does, or, as every script that builds, a JOBS that is not 1 to 4096; fuzz.sh
// seconds that are not a whole number of 1 or more, or a target; compare_stage_shots.sh a command
// line that is not three words, or a build it cannot run), all before anything is installed,
// configured or built: stand-ins for the commands the scripts would run note every call. They find
// their checkout from their own real path, so they do all this through a link found on PATH too, and
// a refusal names the script as it was run. play.sh marks its game folder made only when the
// generator finished; test.sh ends its log with a verdict on each phase.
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

// A stand-in command in `run`'s bin/, which notes its call ("NAME ARGUMENTS") in calls.txt and ends
// with `last`.
void StandIn(const HeadlessRun& run, const std::string& name, const std::string& last)
{
    run.Write("bin/" + name, "#!/bin/sh\necho " + name + " \"$@\" >> '" + (run.folder / "calls.txt").string() +
                                 "'\n" + last + "\n");
    fs::permissions(run.folder / "bin" / name, fs::perms::owner_all);
}

// `command` run in `run`'s folder, with bin/ first on PATH, its output in stdout.txt and stderr.txt
// there; a call of anything that installs or builds lands in calls.txt. The packages all count as
// installed, and a build succeeds at once. `jobs`, when given, is JOBS as the shell would read it.
int RunScript(const HeadlessRun& run, const std::string& command, const std::string& arguments,
              const char* jobs = nullptr)
{
    StandIn(run, "dpkg-query", "echo 'install ok installed'");
    for (const char* installs : {"apt-get", "sudo"}) StandIn(run, installs, "exit 1");
    StandIn(run, "cmake", "exit 0");
    const std::string line = "cd '" + run.folder.string() + "' && PATH='" + (run.folder / "bin").string() +
                             "':\"$PATH\" " + (jobs ? std::string("JOBS=") + jobs + " " : "") + command + " " +
                             arguments + " >stdout.txt 2>stderr.txt";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ScriptsE2eTest, HelpAndAnUnknownPresetAreAnsweredBeforeAnythingIsInstalled)
{
    const std::vector<std::string> presets = ConfigurePresets();
    ASSERT_EQ(presets.size(), 4u);
    struct Case {
        const char* script;    // in the checkout
        const char* link;      // non-null: run as this name, a link to the script in a folder on PATH
        const char* arguments;
        int status;
        const char* refusal;   // in the one line on stderr; null: the usage on stdout, or the build
        const char* jobs = nullptr;
        const char* built = nullptr;   // non-null: no refusal, and the build is run so
    };
    const Case cases[] = {
        {"tools/setup.sh", nullptr, "--help", 0, nullptr},
        {"tools/setup.sh", nullptr, "-h", 0, nullptr},
        {"tools/setup.sh", nullptr, "test -h", 0, nullptr},
        {"tools/setup.sh", nullptr, "bogus", 2, "unknown preset 'bogus'"},
        {"tools/setup.sh", nullptr, "Test", 2, "unknown preset 'Test'"},
        {"tools/setup.sh", nullptr, "''", 2, "unknown preset ''"},
        {"tools/setup.sh", nullptr, "'default test'", 2, "unknown preset 'default test'"},
        {"tools/setup.sh", nullptr, "test extra", 2, "unknown argument 'extra'"},
        // make waits for good on a job count whose tokens fill its pipe
        {"tools/setup.sh", nullptr, "", 2, "not '0'", "0"},
        {"tools/setup.sh", nullptr, "", 2, "not '1x'", "1x"},
        {"tools/setup.sh", nullptr, "", 2, "not '4097'", "4097"},
        {"tools/setup.sh", nullptr, "", 2, "not '65536'", "65536"},
        {"tools/setup.sh", nullptr, "", 2, "not '99999999999999999999'", "99999999999999999999"},
        {"tools/setup.sh", nullptr, "", 2, "not $'1\\n2'", "\"$(printf '1\\n2')\""},   // one line
        {"tools/setup.sh", nullptr, "", 0, nullptr, "4096", "cmake --build --preset default -j 4096"},
        // in base 10, whatever the leading zeros
        {"tools/setup.sh", nullptr, "test", 0, nullptr, "08", "cmake --build --preset test -j 8"},
        {"tools/setup.sh", nullptr, "", 0, nullptr, "010", "cmake --build --preset default -j 10"},
        {"tools/play.sh", nullptr, "--help", 0, nullptr},
        {"tools/play.sh", nullptr, "-h", 0, nullptr},
        {"tools/play.sh", nullptr, "--bogus", 2, "unknown argument '--bogus'"},
        {"tools/play.sh", nullptr, "''", 2, "unknown argument ''"},
        {"tools/test.sh", nullptr, "--help", 0, nullptr},
        {"tools/test.sh", nullptr, "-h", 0, nullptr},
        {"tools/test.sh", nullptr, "bogus", 2, "unknown argument 'bogus'"},
        {"tools/test.sh", nullptr, "", 2, "not 'abc'", "abc"},   // under its own name, not setup.sh's
        {"tools/fuzz.sh", nullptr, "--help", 0, nullptr},
        {"tools/fuzz.sh", nullptr, "60 ogg -h", 0, nullptr},
        // libFuzzer reads seconds it cannot parse, or too many for an int, as no limit at all
        {"tools/fuzz.sh", nullptr, "--bogus", 2, "not '--bogus'"},
        {"tools/fuzz.sh", nullptr, "0", 2, "not '0'"},
        {"tools/fuzz.sh", nullptr, "-5", 2, "not '-5'"},
        {"tools/fuzz.sh", nullptr, "1.5", 2, "not '1.5'"},
        {"tools/fuzz.sh", nullptr, "''", 2, "not ''"},
        {"tools/fuzz.sh", nullptr, "4294967296", 2, "not '4294967296'"},
        {"tools/fuzz.sh", nullptr, "\"$(printf 'a\\nb')\"", 2, "not $'a\\nb'"},   // one line, whatever the word holds
        {"tools/fuzz.sh", nullptr, "10 ogg nosuch", 2, "unknown target 'nosuch'"},
        {"tools/fuzz.sh", nullptr, "10 ogg", 2, "not '1x'", "1x"},
        // through a link, from another folder
        {"tools/play.sh", "play", "--help", 0, nullptr},
        {"tools/play.sh", "play", "--bogus", 2, "unknown argument '--bogus'"},
        {"tools/play.sh", "play", "", 2, "not '4097'", "4097"},
        {"tools/setup.sh", "setup", "bogus", 2, "unknown preset 'bogus'"},
        {"tools/test.sh", "orvante-test", "-h", 0, nullptr},
        {"tools/fuzz.sh", "fuzz", "0", 2, "not '0'"},
        {"bench/compare_stage_shots.sh", "compare", "--help", 0, nullptr},
        // cmp's statuses: 2 is trouble, 1 pictures that differ
        {"bench/compare_stage_shots.sh", nullptr, "--help", 0, nullptr},
        {"bench/compare_stage_shots.sh", nullptr, "", 2, "three words, not 0"},
        {"bench/compare_stage_shots.sh", nullptr, "a b", 2, "three words, not 2"},
        {"bench/compare_stage_shots.sh", nullptr, "nosuch /bin/true .", 2, "cannot run OLD_HEADLESS 'nosuch'"},
        {"bench/compare_stage_shots.sh", nullptr, "/bin/true bin .", 2, "cannot run NEW_HEADLESS 'bin': it is a folder"},
        {"bench/compare_stage_shots.sh", nullptr, "/bin/true /bin/true nosuch", 2, "GAME_FOLDER 'nosuch'"},
        {"bench/compare_stage_shots.sh", nullptr, "/bin/false /bin/false .", 2, "wrote no statistics (status 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.link ? c.link : c.script) + " " + c.arguments + (c.jobs ? " JOBS=" : "") +
                     (c.jobs ? c.jobs : ""));
        HeadlessRun run;
        std::string name = std::string(ORVANTE_SOURCE_DIR) + "/" + c.script;
        if (c.link) {
            fs::create_directories(run.folder / "bin");
            fs::create_symlink(name, run.folder / "bin" / c.link);
            name = (run.folder / "bin" / c.link).string();   // as the shell finds it on PATH
        }
        EXPECT_EQ(RunScript(run, c.link ? c.link : name, c.arguments, c.jobs), c.status) << run.Read("stderr.txt");
        const std::string out = run.Read("stdout.txt"), err = run.Read("stderr.txt"), calls = run.Read("calls.txt");
        if (c.built) {
            EXPECT_NE(calls.find(std::string(c.built) + "\n"), std::string::npos) << calls;
            EXPECT_EQ(err, "");
            continue;
        }
        EXPECT_FALSE(run.Exists("calls.txt")) << calls;
        if (!c.refusal) {
            const std::string first = out.substr(0, out.find('\n'));
            EXPECT_TRUE(first == "usage: " + name || first.rfind("usage: " + name + " ", 0) == 0) << out;
            if (std::strncmp(c.script, "tools/", 6) == 0) {
                EXPECT_NE(out.find("JOBS=N"), std::string::npos) << out;
            }
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(out, "");
            EXPECT_EQ(err.rfind(name + ": ", 0), 0u) << err;
            EXPECT_NE(err.find(c.refusal), std::string::npos) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
        if (std::string(c.script) != "tools/setup.sh" || (c.refusal && std::strstr(c.refusal, "preset") == nullptr))
            continue;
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

// tools/test.sh, copied into a tree of stand-ins (a set-up, a test binary, CTest), names each phase
// as it starts and ends its log with a verdict: each phase passed, failed with the names of the
// tests that failed (one that failed in one process but passed alone marked so), or not run. CTest
// runs after a failed one-process run, not after a failed build. The status is 1 when anything
// failed. The lists of an earlier run (gtest's report, CTest's failed tests) are never read.
TEST(ScriptsE2eTest, TestEndsItsLogWithAVerdictOnEachPhase)
{
    const char* const failures =
        "<testcase name=\"Leaves\" status=\"run\" classname=\"Suite\">\n"
        "  <failure message=\"a\" type=\"\"><![CDATA[a]]></failure>\n"
        "  <failure message=\"b\" type=\"\"><![CDATA[b]]></failure>\n"   // named once
        "</testcase>\n"
        "<testcase name=\"Fine\" status=\"run\" classname=\"Suite\" />\n"
        "<testcase name=\"Case/0\" status=\"run\" classname=\"Instance/Param\">\n"
        "  <failure message=\"c\" type=\"\"><![CDATA[c]]></failure>\n"
        "</testcase>\n";
    const std::string first = "==== NAME: phase 1 of 3, set-up and build (tools/setup.sh test)\n",
                      second = "==== NAME: phase 2 of 3, the whole test binary in one process (build-test/orvante_tests)\n",
                      third = "==== NAME: phase 3 of 3, every test alone under CTest\n",
                      verdict = "==== NAME: verdict\n", all = "setup test\norvante_tests\nctest --preset test -j 3\n";
    struct Case {
        const char* name;
        const char* setupEnds;     // the stand-ins' last lines
        const char* testsEnd;
        const char* report;        // the one-process run's report; null: none written
        const char* ctestFailed;   // CTest's list of failed tests; null: none
        int status;
        std::string calls, log;
    };
    const Case cases[] = {
        {"passed", "exit 0", "exit 0", "<testcase name=\"Fine\" status=\"run\" classname=\"Suite\" />\n", nullptr, 0,
         all,
         first + second + third + verdict +
             "set-up and build: passed\none process: passed\nCTest: passed\nNAME: every test passed\n"},
        {"build failed", "exit 2", "exit 0", "", nullptr, 1, "setup test\n",
         first + verdict +
             "set-up and build: FAILED (status 2), so no test ran: see its lines above\n"
             "one process: not run\nCTest: not run\nNAME: FAILED\n"},
        {"failed after others", "exit 0", "exit 1", failures, "3:Instance/Param.Case/0\n", 1, all,
         first + second + third + verdict +
             "set-up and build: passed\n"
             "one process: FAILED (status 1); the tests that failed:\n"
             "  Suite.Leaves (passed alone under CTest)\n"
             "  Instance/Param.Case/0\n"
             "CTest: FAILED (status 8); the tests that failed:\n"
             "  Instance/Param.Case/0\n"
             "NAME: FAILED\n"},
        {"crashed", "exit 0", "kill -ABRT $$", nullptr, nullptr, 1, all,
         first + second + third + verdict +
             "set-up and build: passed\n"
             "one process: FAILED (status 134), before it wrote its report: see the end of its output above\n"
             "CTest: passed\nNAME: FAILED\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun run;
        const fs::path tree = run.folder / "tree", calls = run.folder / "calls.txt";
        fs::create_directories(tree / "tools");
        for (const char* script : {"tools/test.sh", "tools/script_words.sh"})
            fs::copy_file(fs::path(ORVANTE_SOURCE_DIR) / script, tree / script);
        const auto standIn = [&](const std::string& name, const std::string& noted, const std::string& body) {
            run.Write(name, "#!/bin/sh\necho " + noted + " >> '" + calls.string() + "'\n" + body + "\n");
            fs::permissions(run.folder / name, fs::perms::owner_all);
        };
        standIn("tree/tools/setup.sh", "setup \"$@\"", c.setupEnds);
        std::string tests = "for a; do case \"$a\" in --gtest_output=xml:*) out=\"${a#*:}\";; esac; done\n";
        if (c.report)
            tests += "cat >\"$out\" <<'EOF'\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n<testsuite>\n" +
                     std::string(c.report) + "</testsuite>\n</testsuites>\nEOF\n";
        standIn("tree/build-test/orvante_tests", "orvante_tests", tests + c.testsEnd);
        const std::string failedList = "build-test/Testing/Temporary/LastTestsFailed.log";
        standIn("bin/ctest", "ctest \"$@\"", c.ctestFailed ? "printf '" + std::string(c.ctestFailed) + "' >" + failedList + "\nexit 8"
                                           : std::string("exit 0"));
        // What an earlier run left.
        run.Write("tree/" + failedList, "9:Stale.Test\n");
        run.Write("tree/build-test/one-process.xml", std::string("<testsuites>\n<testsuite>\n") +
                                                         "<testcase name=\"Test\" classname=\"Stale\">\n"
                                                         "<failure message=\"old\" type=\"\"></failure>\n"
                                                         "</testcase>\n</testsuite>\n</testsuites>\n");
        const std::string name = (tree / "tools/test.sh").string();
        const std::string command = "cd '" + run.folder.string() + "' && PATH='" + (run.folder / "bin").string() +
                                    "':\"$PATH\" JOBS=3 bash '" + name + "' >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << run.Read("stderr.txt");
        EXPECT_EQ(run.Read("calls.txt"), c.calls);
        EXPECT_EQ(run.Read("stdout.txt"), std::regex_replace(c.log, std::regex("NAME"), name));
    }
}

}  // namespace
