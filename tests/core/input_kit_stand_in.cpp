// Until the kit's file and input functions land, the test binary links against these weak
// stand-ins. They follow the kit's contract (plain relative paths, write-then-rename, no folder
// created, regular files only) so the tests pass against either; a real definition wins.
// Delete this file once the kit implements these calls.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/kit.h"

namespace fs = std::filesystem;

__attribute__((weak)) int ReadPadState(int) { return 0; }
__attribute__((weak)) int ReadMouseButtons() { return 0; }

__attribute__((weak)) bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

__attribute__((weak)) bool WriteWholeFile(const char* path, const void* data, size_t size)
{
    std::string temporary = std::string(path) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return false;
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

__attribute__((weak)) std::vector<std::string> ListFolderFiles(const char* folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    return names;
}
