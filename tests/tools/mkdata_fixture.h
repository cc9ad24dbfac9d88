// The stand-in game folder for tests: orvante-mkdata run once and shared by every test process.
#pragma once
#include <cstdint>
#include <filesystem>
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

// Links the stand-in folder's data and newData into `folder`: a game run there finds every
// picture, sound and tune it loads, and what it writes stays in `folder`.
void LinkStandInData(const std::filesystem::path& folder);

// An empty scratch folder with the stand-in's data linked in, the working folder for the life of
// the object: for a test that runs the game and means none of its files to be missing, so that
// the game has nothing to name on stderr.
struct StandInGameFolder {
    StandInGameFolder();
    ~StandInGameFolder();
    StandInGameFolder(const StandInGameFolder&) = delete;
    StandInGameFolder& operator=(const StandInGameFolder&) = delete;
    std::filesystem::path folder, previous;
};
