// The tools' command lines: help answered, words that look like options refused, and nothing
// written under a name that was meant as an option.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"
#include "tools/command_line.h"

namespace {

// Words are walked as the tool reads them: an option's value is never taken for an option.
TEST(CommandLine, OptionValuesAreNotTakenForOptions)
{
    const ToolOption options[] = {{"--input", true}, {"--no-draw", false}};
    struct Case {
        std::vector<const char*> words;
        CommandLineVerdict verdict;
        const char* refused;
    };
    const Case cases[] = {
        {{}, COMMAND_LINE_READ_ON, nullptr},
        {{"game", "more"}, COMMAND_LINE_READ_ON, nullptr},
        {{"--input", "-h", "--no-draw"}, COMMAND_LINE_READ_ON, nullptr},
        {{"--input", "--help"}, COMMAND_LINE_READ_ON, nullptr},
        {{"--input"}, COMMAND_LINE_READ_ON, nullptr},   // the tool itself says the value is missing
        {{"game", "--help"}, COMMAND_LINE_HELP, nullptr},
        {{"--no-draw", "-h", "--bogus"}, COMMAND_LINE_HELP, nullptr},
        {{"--no-draw", "-x"}, COMMAND_LINE_REFUSED, "-x"},
        {{"--no-draw", "--input", "keys.txt", "-"}, COMMAND_LINE_REFUSED, "-"},
        {{"--help=yes"}, COMMAND_LINE_REFUSED, "--help=yes"},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("tool")};
        std::string trace;
        for (const char* word : c.words) {
            argv.push_back(const_cast<char*>(word));
            trace += std::string(" ") + word;
        }
        SCOPED_TRACE(trace);
        const char* refused = nullptr;
        EXPECT_EQ(ClassifyCommandLine(options, 2, int(argv.size()), argv.data(), &refused), c.verdict);
        EXPECT_STREQ(refused, c.refused);
    }
}

// Each program answers help on stdout, or says in one line that it could not, and refuses an
// unknown option on stderr in one line, and then one saying where the usage is, and leaves the
// folder it runs in as it found it: no game folder named "--help".
TEST(CommandLine, EveryProgramAnswersHelpAndRefusesUnknownOptions)
{
    struct Case {
        const char* arguments;
        int status;
        const char* refused;   // the word refused; null: the usage on stdout
        bool fullStdout = false;
    };
    const Case cases[] = {
        {"--help", 0, nullptr},
        {"-h", 0, nullptr},
        {"--help", 1, nullptr, true},
        {"--bogus", 2, "--bogus"},
        {"-x out", 2, "-x"},
        {"\"$(printf '%b' '-\\033[2J')\"", 2, "-\\x1b[2J"},   // shown escaped, never sent to a terminal
    };
    for (const char* program : {"orvante", "orvante-headless", "orvante-mkdata"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program) + " " + c.arguments);
            HeadlessRun run;
            // stdout.txt, which the program's stdout is opened on, leads to a full device
            if (c.fullStdout) std::filesystem::create_symlink("/dev/full", run.folder / "stdout.txt");
            ASSERT_EQ(run.RunProgram(program, c.arguments), c.status);
            std::string usage = std::string("usage: ") + program;
            std::string out = c.fullStdout ? "" : run.Read("stdout.txt"), err = run.Read("stderr.txt");
            if (c.fullStdout) {
                EXPECT_EQ(err, std::string(program) + ": cannot write the usage: " + std::strerror(ENOSPC) + "\n");
            } else if (!c.refused) {
                EXPECT_EQ(out.rfind(usage, 0), 0u) << out;
                EXPECT_EQ(err, "");
            } else {
                EXPECT_EQ(out, "");
                EXPECT_EQ(err, std::string(program) + ": unknown option " + c.refused + "\nTry '" + program +
                                   " --help' for the usage.\n");
            }
            std::vector<std::string> left;
            for (const auto& entry : std::filesystem::directory_iterator(run.folder))
                left.push_back(entry.path().filename().string());
            std::sort(left.begin(), left.end());
            EXPECT_EQ(left, (std::vector<std::string>{"data", "stderr.txt", "stdout.txt"}));
        }
    }
}

}  // namespace
