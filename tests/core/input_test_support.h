// A fresh, empty working folder for tests of the game's relative file paths.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

// Constructing one empties a temp folder named after the running test and the process id, then
// makes it the working folder. Destruction restores the previous working folder, then deletes the
// temp folder. The working folder is process-wide, so two instances must never be alive at once.
class InputScratchFolder {
public:
    InputScratchFolder()
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "orvante_" + std::string(test->test_suite_name()) + "_" + test->name() + "_" +
                           std::to_string(getpid());
        // Parameterized test names contain '/', which would otherwise make nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        folder_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    ~InputScratchFolder()
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }
    static void WriteText(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};
