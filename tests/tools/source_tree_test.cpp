// Generated game data never enters the source tree: a game folder written into the checkout by
// mistake and committed (it happened once, into a folder named "--help") fails the tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/io/options.h"
#include "mkdata_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The files git tracks, as paths from the top of the checkout; false when git cannot list them.
bool TrackedFiles(std::vector<std::string>* paths)
{
    std::string command = std::string("git -C '") + ORVANTE_SOURCE_DIR + "' ls-files -z";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    std::string path;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c != '\0') {
            path += static_cast<char>(c);
        } else {
            paths->push_back(path);
            path.clear();
        }
    }
    return pclose(pipe) == 0;
}

// The test fixtures under tests/ may hold such files on purpose; nothing else may hold a file of a
// kind the generator writes (its pictures, sounds, music and replays, whatever their folder), nor
// anything in a folder named like the one the game keeps its option files in.
TEST(SourceTree, HoldsNoGeneratedGameData)
{
    if (!fs::exists(fs::path(ORVANTE_SOURCE_DIR) / ".git")) GTEST_SKIP() << "not a git checkout";

    std::set<std::string> generatedKinds;
    for (const auto& entry : fs::recursive_directory_iterator(StandInFolder()))
        if (entry.is_regular_file()) generatedKinds.insert(Lower(entry.path().extension().string()));
    ASSERT_FALSE(generatedKinds.empty()) << "the generator wrote nothing";
    const std::string optionFolder = Lower(fs::path(OptionFilePath(0)).parent_path().string());

    std::vector<std::string> tracked;
    ASSERT_TRUE(TrackedFiles(&tracked)) << "git ls-files failed in " << ORVANTE_SOURCE_DIR;
    ASSERT_FALSE(tracked.empty());
    std::string found;
    for (const std::string& file : tracked) {
        fs::path path(file);
        if (*path.begin() == "tests") continue;
        bool generated = generatedKinds.count(Lower(path.extension().string())) > 0;
        for (const fs::path& part : path.parent_path()) generated = generated || Lower(part.string()) == optionFolder;
        if (generated) found += "\n  " + file;
    }
    EXPECT_TRUE(found.empty()) << "generated game data is tracked (git rm -r --cached it):" << found;
}

}  // namespace
