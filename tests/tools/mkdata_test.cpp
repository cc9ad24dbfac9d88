// The stand-in game folder: complete, made to fit the loading tables, the same on every run.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "core/stage/asset_tables.h"
#include "core/world/globals.h"
#include "frontend/picture_tables.h"
#include "mkdata_fixture.h"
#include "platform/kit.h"

namespace fs = std::filesystem;

namespace {

// Checks the generator's output folder: a second run into a fresh folder yields the same files
// byte for byte, each path in the picture, sound-effect and music tables exists, the logo is a
// painted 640×480 picture, every cut fits inside its picture, DDS pictures come both
// DXT1-compressed and uncompressed, and each sound loads back through the kit. FolderContents maps
// every path relative to the root to its bytes, with folders mapped to an empty vector, so two
// runs compare by name lookup.
std::map<std::string, std::vector<uint8_t>> FolderContents(const std::string& root) {
    std::map<std::string, std::vector<uint8_t>> contents;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string name = fs::relative(entry.path(), root).string();
        contents[name] = entry.is_regular_file() ? ReadBytes(entry.path().string()) : std::vector<uint8_t>{};
    }
    return contents;
}

}  // namespace

TEST(MkdataOutput, SameBytesOnEveryRun) {
    // The process id keeps concurrent test processes from writing into the same second folder.
    std::string second = std::string(ORVANTE_BINARY_DIR) + "/test-standin-again-" + std::to_string(getpid());
    ASSERT_EQ(RunMkdata(second), 0);
    auto first = FolderContents(StandInFolder());
    auto again = FolderContents(second);
    // The folder is removed before any assertion, so a failing ASSERT cannot leave it behind.
    fs::remove_all(second);
    ASSERT_FALSE(first.empty());
    // The size check catches extra entries in the second run; the lookup below catches missing
    // ones, so together the name sets must match exactly.
    EXPECT_EQ(first.size(), again.size());
    for (const auto& [name, bytes] : first) {
        auto other = again.find(name);
        ASSERT_NE(other, again.end()) << name;
        EXPECT_TRUE(bytes == other->second) << name << " differs between runs";
    }
}

TEST(MkdataOutput, HoldsEveryFileAndFolderTheGameLoads) {
    const std::string& root = StandInFolder();
    for (const char* folder : {"Option", "replay/easy", "replay/normal", "replay/hard", "replay/insane"})
        EXPECT_TRUE(fs::is_directory(root + "/" + folder)) << folder;
    for (int32_t t = 0; t < pictureTableCount; t++)
        for (int32_t f = 0; f < pictureTables[t].count; f++)
            EXPECT_TRUE(fs::is_regular_file(root + "/" + pictureTables[t].files[f].path)) << pictureTables[t].files[f].path;
    for (const SoundEffectFile& effect : soundEffectFiles)
        EXPECT_TRUE(fs::is_regular_file(root + "/" + effect.path)) << effect.path;
    // A set counts a tune once even when several music rows name the same file, and null slots are
    // skipped.
    std::set<std::string> tunes;
    for (const MusicSetRow& row : musicSetRows)
        for (const char* path : row.paths)
            if (path != nullptr) tunes.insert(path);
    EXPECT_EQ(tunes.size(), 21u);
    for (const std::string& tune : tunes) EXPECT_TRUE(fs::is_regular_file(root + "/" + tune)) << tune;
}

TEST(MkdataOutput, WritesTheStartUpLogoFullScreen) {
    const std::string path = StandInFolder() + "/data/logo.bmp";
    int width = 0, height = 0;
    ASSERT_TRUE(ReadPictureSize(path, &width, &height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // Painted art with its title, not an empty magenta field.
    std::vector<uint8_t> bytes = ReadBytes(path);
    int magenta = 0, pixels = width * height;
    // 54 bytes skip the BMP file and info headers; the pixels are then read as 3-byte triples, and
    // magenta's blue and red are both 255, so byte order does not matter. At 640 wide a row is
    // 1920 bytes, already a multiple of four, so there is no row padding to throw the triples out
    // of step.
    for (size_t at = 54; at + 2 < bytes.size(); at += 3)
        magenta += bytes[at] == 255 && bytes[at + 1] == 0 && bytes[at + 2] == 255;
    // For 640×480 that allows at most 30,719 magenta pixels.
    EXPECT_LT(magenta, pixels / 10);
    WorkingFolder inside(StandInFolder());
    ImageHandle logo = LoadImageFile(screenPictureFiles[0].path, 0);
    ASSERT_GT(logo, 0);
    GetImageSize(logo, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    ReleaseHandle(logo, 0);
}

TEST(MkdataOutput, EveryCutLiesInsideItsPicture) {
    const std::string& root = StandInFolder();
    for (int32_t t = 0; t < pictureTableCount; t++)
        for (int32_t f = 0; f < pictureTables[t].count; f++) {
            const PictureFile& file = pictureTables[t].files[f];
            int width = 0, height = 0;
            ASSERT_TRUE(ReadPictureSize(root + "/" + file.path, &width, &height)) << file.path;
            SCOPED_TRACE(file.path);
            for (int c = 0; c < file.cutCount; c++) {
                const PictureCut& cut = file.cuts[c];
                for (int i = 0; i < cut.count; i++) {
                    EXPECT_GE(CutCellX(cut, i), 0) << "cut " << c << " cell " << i;
                    EXPECT_GE(CutCellY(cut, i), 0) << "cut " << c << " cell " << i;
                    EXPECT_LE(CutCellX(cut, i) + cut.w, width) << "cut " << c << " cell " << i;
                    EXPECT_LE(CutCellY(cut, i) + cut.h, height) << "cut " << c << " cell " << i;
                }
            }
            // Files without a grid have only cuts, and those were checked above.
            if (file.grid != nullptr) {
                EXPECT_LE(file.gridAcross * file.cellWidth, width);
                EXPECT_LE(file.gridDown * file.cellHeight, height);
            }
        }
}

TEST(MkdataOutput, DdsPicturesComeUncompressedAndDxtCompressed) {
    int dxt = 0, uncompressed = 0;
    for (int32_t f = 0; f < commonPictureFileCount; f++) {
        std::string path = commonPictureFiles[f].path;
        // Only the common picture table is searched, and anything not ending in .dds is skipped.
        if (path.size() < 4 || path.substr(path.size() - 4) != ".dds") continue;
        std::vector<uint8_t> bytes = ReadBytes(StandInFolder() + "/" + path);
        // A DDS file starts with a 4-byte magic and a 124-byte header, so 128 bytes is the least
        // that holds the pixel format.
        ASSERT_GE(bytes.size(), 128u) << path;
        // The pixel-format fourCC sits at bytes 84 to 87; byte 88 starts the RGB bit count, where
        // 32 marks an uncompressed 32-bit picture.
        std::string fourCC(bytes.begin() + 84, bytes.begin() + 88);
        if (fourCC == "DXT1") dxt++;
        else if (bytes[88] == 32) uncompressed++;
    }
    EXPECT_GT(dxt, 0);
    EXPECT_GT(uncompressed, 0);
}

TEST(MkdataOutput, EverySoundLoadsBackThroughTheKit) {
    WorkingFolder inside(StandInFolder());
    SetSoundLoadMode(2);
    for (const MusicSetRow& row : musicSetRows)
        for (const char* path : row.paths) {
            if (path == nullptr) continue;
            SoundHandle tune = LoadSoundFile(path, 3, -1);
            EXPECT_GT(tune, 0) << path;
            ReleaseHandle(tune, 0);
        }
    // Tunes are loaded under mode 2 and effects under mode 0, which also leaves the mode at 0
    // afterwards.
    SetSoundLoadMode(0);
    for (const SoundEffectFile& effect : soundEffectFiles) {
        SoundHandle sound = LoadSoundFile(effect.path, 3, -1);
        EXPECT_GT(sound, 0) << effect.path;
        ReleaseHandle(sound, 0);
    }
}
