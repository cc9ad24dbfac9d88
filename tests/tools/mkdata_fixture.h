// The stand-in game folder for tests: orvante-mkdata run once and shared by every test process.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Runs the generator into `folder`; its exit status.
int RunMkdata(const std::string& folder);
// A folder under the build tree, generated when the generator is newer than it; read it only.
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
