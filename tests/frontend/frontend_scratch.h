// A fixture that runs each test in a scratch game folder: the stand-in's pictures and sounds
// linked in, so the screens find every file they load, and otherwise empty, so the files the
// screens read and write are the test's own.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/tools/mkdata_fixture.h"

struct FrontendScratchTest : ::testing::Test {
    std::filesystem::path home, scratch;
    void SetUp() override
    {
        home = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "orvante-frontend-XXXXXX").string();
        scratch = mkdtemp(pattern.data());
        LinkStandInData(scratch);
        std::filesystem::current_path(scratch);
    }
    void TearDown() override
    {
        std::filesystem::current_path(home);
        std::filesystem::remove_all(scratch);
    }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::filesystem::path p(path);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// An input script pressing each entry's keys for one frame, entries ten frames apart from `first`.
inline std::string PressEach(std::initializer_list<const char*> presses, int first = 100)
{
    std::string script;
    int frame = first;
    for (const char* keys : presses) {
        script += std::to_string(frame) + " " + keys + "\n" + std::to_string(frame + 1) + "\n";
        frame += 10;
    }
    return script;
}
