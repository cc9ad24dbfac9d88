// The common pictures and sound effects load back from the stand-in folder through the kit.
#include <gtest/gtest.h>

#include "../tools/mkdata_fixture.h"
#include "core/asset_tables.h"
#include "core/pictures.h"
#include "core/sound_effects.h"
#include "platform/kit.h"

TEST(PicturesLoad, EveryCommonPictureAndCutLoadsWithNoFailedHandle) {
    WorkingFolder inside(StandInFolder());
    LoadCommonPictures();
    for (int32_t f = 0; f < commonPictureFileCount; f++) {
        const PictureFile& file = commonPictureFiles[f];
        SCOPED_TRACE(file.path);
        if (file.whole != nullptr) EXPECT_GT(*file.whole, 0);
        for (int c = 0; c < file.cutCount; c++)
            for (int i = 0; i < file.cuts[c].count; i++) {
                ImageHandle handle = file.cuts[c].target[i];
                int width = 0, height = 0;
                ASSERT_GT(handle, 0) << "cut " << c << " cell " << i;
                GetImageSize(handle, &width, &height);
                EXPECT_EQ(width, file.cuts[c].w) << "cut " << c << " cell " << i;
                EXPECT_EQ(height, file.cuts[c].h) << "cut " << c << " cell " << i;
            }
        for (int n = 0; n < file.gridCount; n++) EXPECT_GT(file.grid[n], 0) << "cell " << n;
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
