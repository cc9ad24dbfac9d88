// The neutral start the player, weapon and shot tests share: tables built, sound cooldowns
// clear, the lists a test touches emptied and the shot pool reset; and the globals of a stage-1
// game played back from the replay buffer, so the controls are the test's to script.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "core/io/replay.h"
#include "core/player/shots.h"
#include "core/world/field_math.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"

inline void ResetShotWorld(std::initializer_list<ObjectList*> lists)
{
    BuildTrigTables();
    BuildFamilyManagers();
    SetSoundCooldownLengths();
    std::memset(soundCooldown, 0, sizeof soundCooldown);
    for (ObjectList* list : lists) ClearList(list);
    ResetShotPool();
}

// The ship at (0, 120) px with three hit points and its arms 48 px out; a still scroll, so the
// stage script never comes due; no warp, no fire, no timers running. The caller picks where in
// the replay buffer and on which stage frame play stands.
inline void ResetStageOnePlayback()
{
    GameObject* p = Player();
    p->x = 0;
    p->y = 120 * 1024;
    p->hitPoints = 3;
    p->dropItem = 48;
    playMode = PLAY_MODE_REPLAY;
    stage = 1;
    difficulty = DIFFICULTY_NORMAL;
    rank = shields = 0;
    leaveStage = 0;
    gameResult = GAME_RESULT_NONE;
    std::memset(replayBuffer, 0, sizeof replayBuffer);
    fieldHalfWidth = fieldHalfHeight = 240;
    scrollPosition = -1;
    scrollSpeed = farScrollSpeed = driftSpeed = 0;
    scriptIndex = 0;
    std::memset(scriptGate, 0, sizeof scriptGate);
    battlePhase = BATTLE_PHASE_NONE;
    talkSceneOne = talkSceneTwo = 0;
    warpFrames = 0;
    warpEnergy = 400;
    warpLatch = 0;
    fireLevel = 0;
    respawnTimer = reentryTimer = invincibleTimer = 0;
    killAllTimer = cancelBulletsTimer = 0;
}
