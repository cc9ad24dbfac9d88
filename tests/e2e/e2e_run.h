// Runs orvante-headless, or another of the built programs, in a fresh temporary game folder that
// holds nothing but an empty `data` folder.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

struct HeadlessRun {
    std::filesystem::path folder;
    HeadlessRun();
    ~HeadlessRun();
    void Write(const std::string& name, const std::string& text) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // The exit status of orvante-headless with these arguments.
    int Run(const std::string& arguments) const;
    // The exit status of one of the built programs (orvante, orvante-headless, orvante-mkdata),
    // run in the folder with its output in stdout.txt and stderr.txt there.
    int RunProgram(const std::string& program, const std::string& arguments) const;
    // The exit status of orvante-headless with these arguments, with what the shell command `feed`
    // writes coming through a pipe on its standard input.
    int RunFed(const std::string& feed, const std::string& arguments) const;
    std::vector<std::string> Lines(const std::string& name) const;
};
