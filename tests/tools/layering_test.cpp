// The game's folders stand in one order, and a file may include headers only from its own folder
// or from those below it: platform, core, enemies, bosses, frontend, game. So the kit never calls
// the game, the families never call the loops, and a folder's name tells what it may reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::map<std::string, int> layerOf = {
    {"platform", 0}, {"core", 1}, {"enemies", 2}, {"bosses", 3}, {"frontend", 4}, {"game", 5},
};

// Every quoted include in the game's folders under `root` that reaches above its own folder, or
// outside the game (tools, tests), as "file: included" lines.
std::string IncludesAgainstTheLayers(const fs::path& root)
{
    std::string found;
    for (const auto& [folder, layer] : layerOf) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                const std::string directive = "#include \"";
                if (line.compare(0, directive.size(), directive) != 0) continue;
                const std::string included = line.substr(directive.size(), line.find('"', directive.size()) - directive.size());
                const auto top = layerOf.find(included.substr(0, included.find('/')));
                if (top == layerOf.end() || top->second > layer)
                    found += "\n  " + fs::relative(entry.path(), root).string() + ": " + included;
            }
        }
    }
    return found;
}

TEST(Layering, NoFileIncludesAHeaderFromAFolderAboveItsOwn)
{
    const std::string found = IncludesAgainstTheLayers(ORVANTE_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << "includes against platform < core < enemies < bosses < frontend < game:" << found;
}

TEST(Layering, TheCheckSeesAnUpwardInclude)
{
    const fs::path root = fs::temp_directory_path() / ("orvante-layering-" + std::to_string(getpid()));
    fs::create_directories(root / "core/world");
    fs::create_directories(root / "game");
    std::ofstream(root / "core/world/rules.cpp") << "#include \"core/world/rules.h\"\n#include \"bosses/bosses.h\"\n";
    std::ofstream(root / "game/main_loop.cpp") << "#include \"frontend/results.h\"\n#include \"tools/mkdata/text.h\"\n";
    const std::string found = IncludesAgainstTheLayers(root);
    fs::remove_all(root);
    EXPECT_EQ(found, "\n  core/world/rules.cpp: bosses/bosses.h\n  game/main_loop.cpp: tools/mkdata/text.h");
}

}  // namespace
