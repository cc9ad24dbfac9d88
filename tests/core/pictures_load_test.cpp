// The common pictures and sound effects load back from the stand-in folder through the kit.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "../tools/mkdata_fixture.h"
#include "core/asset_tables.h"
#include "core/pictures.h"
#include "core/sound_effects.h"
#include "platform/kit.h"

TEST(PicturesLoad, EveryCommonPictureAndCutLoadsWithNoFailedHandle) {
    WorkingFolder inside(StandInFolder());
    LoadCommonPictures();
    // later cuts replace entries of earlier ones, so each entry keeps the size of its last cut
    std::map<const ImageHandle*, std::pair<int, int>> lastSize;
    for (int32_t f = 0; f < commonPictureFileCount; f++) {
        const PictureFile& file = commonPictureFiles[f];
        SCOPED_TRACE(file.path);
        if (file.whole != nullptr) {
            EXPECT_GT(*file.whole, 0);
        }
        for (int c = 0; c < file.cutCount; c++)
            for (int i = 0; i < file.cuts[c].count; i++) lastSize[&file.cuts[c].target[i]] = {file.cuts[c].w, file.cuts[c].h};
        for (int n = 0; n < file.gridCount; n++) lastSize[&file.grid[n]] = {file.cellWidth, file.cellHeight};
    }
    for (const auto& [entry, size] : lastSize) {
        int width = 0, height = 0;
        ASSERT_GT(*entry, 0);
        GetImageSize(*entry, &width, &height);
        EXPECT_EQ(width, size.first);
        EXPECT_EQ(height, size.second);
    }
    EXPECT_EQ(shipOriginX, 26);
    EXPECT_EQ(shipOriginY, 33);
    ReleaseAllImages(0);
}

TEST(PicturesLoad, EverySoundEffectLoadsIntoItsNumber) {
    WorkingFolder inside(StandInFolder());
    LoadSoundEffects();
    for (const SoundEffectFile& effect : soundEffectFiles) EXPECT_GT(soundHandles[effect.number], 0) << effect.path;
    EXPECT_EQ(soundHandles[0], 0);
    EXPECT_EQ(soundHandles[18], 0);
    ReleaseAllSounds(0);
}
