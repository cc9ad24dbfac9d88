#include "core/io/statdump.h"

#include <cstring>
#include <unordered_map>

#include "core/io/replay.h"
#include "core/player/player.h"
#include "core/player/shot_pool.h"
#include "core/player/shots.h"
#include "core/stage/stage_script.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "platform/random.h"

RunHooks* runHooks;

void FormatStatLine(char* out, int32_t size)
{
    uint64_t world = runHooks && runHooks->worldNoted ? runHooks->worldDigest : WorldDigest();
    std::snprintf(out, static_cast<size_t>(size),
                  "stage=%d result=%d frames=%d score=%d lives=%d rank=%d miss=%d shields=%d replayIndex=%d rng=%u "
                  "state=%016llx",
                  stage, gameResult, runHooks ? runHooks->playFrames : 0, score, Player()->hitPoints, rank,
                  missCount, shields, replayIndex,
                  runHooks && runHooks->playRngNoted ? runHooks->playRngState : GameRandState(),
                  static_cast<unsigned long long>(world));
}

void WriteStatLine()
{
    if (!runHooks || !runHooks->statFile) return;
    char line[256];
    FormatStatLine(line, sizeof line);
    std::fprintf(runHooks->statFile, "%s\n", line);
    std::fflush(runHooks->statFile);
}

void CountPlayFrame()
{
    if (runHooks) runHooks->playFrames += 1;
}

void NoteWaitingForPress()
{
    if (runHooks) runHooks->waitingForPress = 1;
}

void NotePlayRngState()
{
    if (!runHooks) return;
    runHooks->playRngNoted = 1;
    runHooks->playRngState = GameRandState();
}

void NotePlayWorld()
{
    if (!runHooks) return;
    runHooks->worldNoted = 1;
    runHooks->worldDigest = WorldDigest();
    if (runHooks->normalGameReplay && playMode == PLAY_MODE_NORMAL) {
        std::memcpy(runHooks->normalGameReplay, replayBuffer, REPLAY_BUFFER_SIZE);
        runHooks->normalGameKept = 1;
    }
}

// ---- the world digest ---------------------------------------------------------------------------

struct Digest {
    uint64_t value;
};

static void MixBytes(Digest& d, uint64_t bits, int32_t width)
{
    for (int32_t i = 0; i < width; ++i) {
        d.value ^= static_cast<uint8_t>(bits >> (8 * i));
        d.value *= 0x100000001b3ull;
    }
}

static void Mix(Digest& d, int32_t number) { MixBytes(d, static_cast<uint32_t>(number), 4); }
static void Mix(Digest& d, int16_t number) { MixBytes(d, static_cast<uint16_t>(number), 2); }
static void Mix(Digest& d, uint8_t number) { MixBytes(d, number, 1); }
template <typename T, size_t N>
static void Mix(Digest& d, const T (&values)[N])
{
    for (const T& value : values) Mix(d, value);
}

// Every list, in the order the digest walks them.
static ObjectList* const digestLists[] = {&playerList,   &bossList, &enemyList, &bulletListA,
                                          &bulletListB,  &particleList, &itemList, &sparkList,
                                          &sceneryList,  &stageObjectList, &shellList};

// A field added to the record must join AddRecord, or a desync in it would go unseen.
static_assert(sizeof(GameObject) == 360, "a field was added to GameObject: add it to the world digest");

static void AddRecord(Digest& d, const GameObject& o, const std::unordered_map<const GameObject*, int32_t>& places)
{
    const GameObject* parent = GetParent(&o);
    auto place = parent ? places.find(parent) : places.end();
    Mix(d, place != places.end() ? place->second : -1);
    Mix(d, o.x); Mix(d, o.y); Mix(d, o.offsetX); Mix(d, o.offsetY); Mix(d, o.vx); Mix(d, o.vy);
    Mix(d, o.boxX); Mix(d, o.boxY); Mix(d, o.boxHalfW); Mix(d, o.boxHalfH); Mix(d, o.boxIsRect);
    Mix(d, o.hitClass); Mix(d, o.state); Mix(d, o.step); Mix(d, o.age); Mix(d, o.cycle);
    Mix(d, o.hitPoints); Mix(d, o.maxHitPoints); Mix(d, o.dropItem); Mix(d, o.scoreValue); Mix(d, o.kind);
    Mix(d, o.angle); Mix(d, o.angle2); Mix(d, o.animTick); Mix(d, o.animFrame); Mix(d, o.animSteps);
    Mix(d, o.shotProof); Mix(d, o.speed); Mix(d, o.delay); Mix(d, o.multiplier); Mix(d, o.hitFlash);
    Mix(d, o.exemptFlag); Mix(d, o.work); Mix(d, o.childAlive); Mix(d, o.slot); Mix(d, o.partSprite);
    Mix(d, o.partFrame); Mix(d, o.partAngle); Mix(d, o.partOffsetX); Mix(d, o.partOffsetY);
}

static void AddShotPool(Digest& d, const ShotPool& p)
{
    Mix(d, p.shotX); Mix(d, p.shotY); Mix(d, p.shotVX); Mix(d, p.shotVY);
    for (int32_t slot = 0; slot < SHOT_SLOT_COUNT; ++slot) {
        Mix(d, p.shotBoxX[slot]); Mix(d, p.shotBoxY[slot]); Mix(d, p.shotBoxHalfW[slot]); Mix(d, p.shotBoxHalfH[slot]);
    }
    Mix(d, p.shotState); Mix(d, p.shotAge); Mix(d, p.shotDamage); Mix(d, p.shotType); Mix(d, p.shotAngle);
    Mix(d, p.shotAnimTick); Mix(d, p.shotAnimFrame); Mix(d, p.shotSizeLimit); Mix(d, p.shotSize);
    Mix(d, p.shotPierce); Mix(d, p.shotNoCull); Mix(d, p.shotWorkA); Mix(d, p.shotBounceCooldown);
    Mix(d, p.shotWorkB); Mix(d, p.shotWorkC); Mix(d, p.shotStartX); Mix(d, p.shotStartY); Mix(d, p.shotOwner);
}

// The globals play reads and writes, grouped as the globals header groups them.
static void AddPlayGlobals(Digest& d)
{
    // flow and progress within the game (the mode itself differs between a game and its replay)
    Mix(d, escapePressed); Mix(d, gameAborted); Mix(d, leaveStage); Mix(d, difficulty); Mix(d, stage);
    Mix(d, gameResult); Mix(d, clearTally); Mix(d, replayIndex); Mix(d, replayStopLatch);
    // the two latches play uses (the direction latches serve the menus and scenes, which a replay
    // skips). The input word itself stays out: outside the frames that read a recorded byte, a game
    // holds the player's live keys there and its replay an empty word, though play reads neither.
    Mix(d, fireLatch); Mix(d, warpLatch);
    // score, lives and rank
    Mix(d, score); Mix(d, extendProgress); Mix(d, extendsLeft); Mix(d, rank); Mix(d, missCount); Mix(d, shields);
    Mix(d, extendBannerY);
    // player
    Mix(d, respawnTimer); Mix(d, invincibleTimer); Mix(d, reentryTimer); Mix(d, warpFrames); Mix(d, warpEnergy);
    Mix(d, mountWeapon);
    for (const auto& row : armWeaponHistory) Mix(d, row);
    Mix(d, leftArmFireAngle); Mix(d, rightArmFireAngle); Mix(d, leftArmPlaceAngle); Mix(d, rightArmPlaceAngle);
    Mix(d, leftArmX); Mix(d, leftArmY); Mix(d, rightArmX); Mix(d, rightArmY);
    Mix(d, leftArmRestX); Mix(d, leftArmRestY); Mix(d, rightArmRestX); Mix(d, rightArmRestY);
    Mix(d, leftArmAimX); Mix(d, leftArmAimY); Mix(d, rightArmAimX); Mix(d, rightArmAimY);
    Mix(d, mountCooldown); Mix(d, burstStep); Mix(d, fireLevel);
    Mix(d, warpSparkPending); Mix(d, warpSparkX); Mix(d, warpSparkY); Mix(d, companionX); Mix(d, companionY);
    Mix(d, nearestBulletDistance);
    // stage progress and scrolling
    Mix(d, stageFrame); Mix(d, frameClock); Mix(d, scrollPosition); Mix(d, scrollSpeed); Mix(d, farScrollSpeed);
    Mix(d, driftSpeed); Mix(d, backgroundScroll); Mix(d, farScroll); Mix(d, horizontalScroll);
    Mix(d, scrollRemainder); Mix(d, backgroundScrollRemainder); Mix(d, farScrollRemainder); Mix(d, shieldDripFrame);
    Mix(d, scriptIndex); Mix(d, scriptGate); Mix(d, largeEnemyCount); Mix(d, fieldHalfWidth); Mix(d, fieldHalfHeight);
    Mix(d, scoreTintRed); Mix(d, scoreTintGreen); Mix(d, scoreTintBlue); Mix(d, talkSceneOne); Mix(d, talkSceneTwo);
    Mix(d, fieldQuiet);
    // fights
    Mix(d, battlePhase); Mix(d, bossesAlive); Mix(d, bossTimer); Mix(d, bossTimerStart); Mix(d, gaugeMax);
    Mix(d, gaugeValue); Mix(d, killAllTimer); Mix(d, cancelBulletsTimer); Mix(d, bossSignalA); Mix(d, bossSignalB);
    Mix(d, bossSignalC); Mix(d, bounceWallLeft); Mix(d, bounceWallRight); Mix(d, ringX); Mix(d, ringY);
    Mix(d, ringRadius); Mix(d, bannerOffset); Mix(d, whiteFlash); Mix(d, overlayFade);
    // the talk window, which holds the script clock while it runs. Of the speakers only the line
    // shown counts: a talk writes its own lines' speakers when it starts, and the entries past
    // them keep an earlier game's talk, which play never reads.
    const bool lineShown = dialogueLine >= 0 && dialogueLine < talkLineCount && dialogueLine < TALK_MAX_LINES;
    Mix(d, dialogueLine); Mix(d, talkLineCount); Mix(d, talkLineTimer);
    Mix(d, lineShown ? lineSpeaker[dialogueLine] : int16_t{-1}); Mix(d, portraitId);
    Mix(d, talkSlide); Mix(d, talkLean); Mix(d, portraitSlide); Mix(d, speakerSlide);
}

uint64_t WorldDigest()
{
    // Each record's place in the walk, so a parent link is digested without its address.
    std::unordered_map<const GameObject*, int32_t> places;
    int32_t next = 0;
    for (ObjectList* list : digestLists) {
        places[&list->record] = next++;
        for (const GameObject* node = list->first; node; node = node->next) places[node] = next++;
    }
    Digest d{0xcbf29ce484222325ull};
    for (ObjectList* list : digestLists) {
        AddRecord(d, list->record, places);
        int32_t count = 0;
        for (const GameObject* node = list->first; node; node = node->next) ++count;
        Mix(d, count);
        for (const GameObject* node = list->first; node; node = node->next) AddRecord(d, *node, places);
    }
    AddShotPool(d, shotPool);
    AddPlayGlobals(d);
    return d.value;
}
