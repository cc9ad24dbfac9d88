// The stand-in game folder for tests: orvante-mkdata run once per test process.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Runs the generator into `folder`; its exit status.
int RunMkdata(const std::string& folder);
// A folder generated once per process (under the build tree), shared by the tests.
const std::string& StandInFolder();
std::vector<uint8_t> ReadBytes(const std::string& path);
// Width and height from a generated BMP or DDS header; false when it is neither.
bool ReadPictureSize(const std::string& path, int* width, int* height);

// Makes `folder` the working folder for the life of the object, so game paths resolve in it.
struct WorkingFolder {
    explicit WorkingFolder(const std::string& folder);
    ~WorkingFolder();
    std::string previous;
};
