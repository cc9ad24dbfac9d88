// The common pictures and sound effects load back from the stand-in folder through the kit.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "../tools/mkdata_fixture.h"
#include "core/stage/asset_tables.h"
#include "core/stage/pictures.h"
#include "core/stage/sound_effects.h"
#include "platform/kit.h"

TEST(PicturesLoad, EveryCommonPictureAndCutLoadsWithNoFailedHandle) {
    WorkingFolder inside(StandInFolder());
    LoadCommonPictures();
    // later cuts replace entries of earlier ones, so each entry keeps the size of its last cut
    std::map<const ImageHandle*, std::pair<int, int>> lastSize;
    // Keying the map by the entry's address merges entries that several cuts write, and plain
    // assignment in file order leaves the size of the last one.
    for (int32_t f = 0; f < commonPictureFileCount; f++) {
        const PictureFile& file = commonPictureFiles[f];
        SCOPED_TRACE(file.path);
        // A file may be cut without being kept whole, so a null `whole` is skipped rather than
        // checked.
        if (file.whole != nullptr) {
            EXPECT_GT(*file.whole, 0);
        }
        // Within one file the cuts are recorded before the grid, so a grid cell overrides a cut of
        // the same file here, while any later file overrides both.
        for (int c = 0; c < file.cutCount; c++)
            for (int i = 0; i < file.cuts[c].count; i++) lastSize[&file.cuts[c].target[i]] = {file.cuts[c].w, file.cuts[c].h};
        for (int n = 0; n < file.gridCount; n++) lastSize[&file.grid[n]] = {file.cellWidth, file.cellHeight};
    }
    // The map walks entries in address order, which does not matter because each entry is checked
    // on its own.
    for (const auto& [entry, size] : lastSize) {
        int width = 0, height = 0;
        // A zero handle stops the test here, before its size is read.
        ASSERT_GT(*entry, 0);
        GetImageSize(*entry, &width, &height);
        EXPECT_EQ(width, size.first);
        EXPECT_EQ(height, size.second);
    }
    // The ship origin is read only after loading, so these are the values the load leaves behind.
    EXPECT_EQ(shipOriginX, 26);
    EXPECT_EQ(shipOriginY, 33);
    ReleaseAllImages(0);
}

TEST(PicturesLoad, EverySoundEffectLoadsIntoItsNumber) {
    // number, file and volume of every effect, in load order
    const struct {
        int32_t number;
        std::string path;
        int32_t volume;
    } expected[] = {
        {1, "data/hit.wav", 8900},        {2, "data/bak1.wav", 10200},       {3, "data/tekitama.wav", 7700},
        {4, "data/jikitama.wav", 9800},   {5, "data/bak2.wav", 10600},       {6, "data/bak3.wav", 10600},
        {7, "data/cursol.wav", 10000},    {8, "data/shot.wav", 8800},        {9, "data/gure.wav", 9900},
        {10, "data/power.wav", 10400},    {11, "data/maxim.wav", 10400},     {12, "data/bonus.wav", 10400},
        {13, "data/gun.wav", 9600},       {14, "data/ext.wav", 10400},       {15, "data/laser.wav", 9900},
        {16, "data/RocketSht.wav", 8700}, {17, "data/bomber.wav", 9900},     {19, "data/decide.wav", 9900},
        {20, "data/ruret.wav", 9900},     {21, "data/jikitama2.wav", 9800},  {22, "data/jikilaser.wav", 8800},
        {23, "data/boomeran.wav", 8800},  {24, "data/blade.wav", 8800},      {25, "data/drill.wav", 8000},
        {26, "data/saw.wav", 8000},       {27, "data/boost.wav", 10000},     {28, "data/docking.wav", 10500},
        {29, "data/dengeki.wav", 8700},   {30, "data/tekitama2.wav", 9900},  {31, "data/bak4.wav", 10600},
        {32, "data/bakudan.wav", 10600},  {33, "data/shock.wav", 10600},     {34, "data/hyper.wav", 10600},
        {35, "data/shield.wav", 10600},   {36, "data/warp.wav", 10600},      {37, "data/earth_baku.wav", 10600},
    };
    // Matching the counts first keeps the indexed loop inside both tables.
    ASSERT_EQ(std::size(expected), std::size(soundEffectFiles));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(soundEffectFiles[i].number, expected[i].number);
        EXPECT_EQ(soundEffectFiles[i].path, expected[i].path);
        EXPECT_EQ(soundEffectFiles[i].volume, expected[i].volume);
    }
    WorkingFolder inside(StandInFolder());
    LoadSoundEffects();
    // Handles are stored by effect number, not by table position, so the gap at 18 shifts no later
    // effect.
    for (const SoundEffectFile& effect : soundEffectFiles) EXPECT_GT(soundHandles[effect.number], 0) << effect.path;
    // Numbers 0 and 18 belong to no effect, so their slots must stay zero, showing the loader
    // writes only listed numbers.
    EXPECT_EQ(soundHandles[0], 0);
    EXPECT_EQ(soundHandles[18], 0);
    ReleaseAllSounds(0);
}
