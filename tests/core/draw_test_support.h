// A headless kit and a quiet play frame for the drawing tests: nothing on the field but what a
// test puts there, the panel's neighbours held still, and solid test pictures on demand.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/player/shot_pool.h"
#include "core/stage/pictures.h"
#include "core/stage/stage_pictures.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "tests/platform/headless_kit.h"
#include "tests/platform/test_images.h"

class DrawFieldTest : public HeadlessKit {
protected:
    testimg::ScratchFolder scratch;

    void SetUp() override {
        HeadlessKit::SetUp();
        BuildTrigTables();
        for (ObjectList* list : {&playerList, &bossList, &enemyList, &bulletListA, &bulletListB, &particleList,
                                 &itemList, &sparkList, &sceneryList, &stageObjectList, &shellList}) {
            ClearList(list);
            InitList(list);
        }
        std::memset(&shotPool, 0, sizeof shotPool);
        ForgetPictures();
        stage = 1;
        stageFrame = 400;   // past the curtain and the start caption
        frameClock = 0;
        clearTally = 0;
        bannerOffset = 1000;
        ringX = 10000;
        whiteFlash = overlayFade = warpFrames = 0;
        bossSignalA = 0;
        backgroundScroll = farScroll = 0;
        respawnTimer = invincibleTimer = reentryTimer = 0;
        shields = 0;
        nearestBulletDistance = 640;
        talkSceneOne = talkSceneTwo = 0;
        warpSparkPending = 0;
        companionX = companionY = 100000 * 1024;   // far off the picture
        Player()->x = Player()->y = 100000 * 1024;
        Player()->hitPoints = 2;
        ClearDrawTarget();
    }

    // Play always has the field unscrolled sideways; a test that moves it leaves it so.
    void TearDown() override {
        horizontalScroll = 0;
        HeadlessKit::TearDown();
    }

    // Handles left from an earlier test would name the pictures this one loads.
    static void ForgetPictures() {
        std::memset(bossSprites, 0, sizeof bossSprites);
        std::memset(enemySprites, 0, sizeof enemySprites);
        std::memset(bulletSprites, 0, sizeof bulletSprites);
        std::memset(shotSprites, 0, sizeof shotSprites);
        std::memset(dangerMarkerSprites, 0, sizeof dangerMarkerSprites);
        std::memset(portraitSprites, 0, sizeof portraitSprites);
        std::memset(stageObjectSprites, 0, sizeof stageObjectSprites);
        std::memset(scenerySprites, 0, sizeof scenerySprites);
        std::memset(talkStrips, 0, sizeof talkStrips);
        std::memset(tileSprites, 0, sizeof tileSprites);
        std::memset(farTileSprites, 0, sizeof farTileSprites);
        overlayPicture = melScenePicture = 0;
        tekiSheet = bulletSheet = 0;
        stageTalkSheet = stageTileSheet = stageFarTileSheet = stageBossSheet = stageEnemySheet = 0;
        stageEnemySheet2 = sceneSheetA = sceneSheetB = 0;
        stagePicturesLoaded = 0;
    }

    // A solid w x h picture of one colour.
    ImageHandle SolidPicture(int w, int h, testimg::Rgba colour) {
        static int serial = 0;
        std::string path = scratch / ("solid" + std::to_string(serial++) + ".bmp");
        testimg::WriteBytes(path, testimg::Bmp24(w, h, std::vector<testimg::Rgba>(size_t(w) * h, colour)));
        return LoadImageFile(path.c_str(), 0);
    }

    static GameObject* Add(ObjectList* list, int32_t kind, int32_t xPx, int32_t yPx) {
        GameObject* node = AllocObject();
        ResetObject(node);
        node->kind = kind;
        node->state = OBJ_STATE_ACTIVE;
        node->x = xPx * 1024;
        node->y = yPx * 1024;
        node->angle = 256;
        return AppendNode(list, node);
    }
};
