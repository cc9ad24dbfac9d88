// Whole games played by the real program in this process: start-up, every stage's scenes and
// play, the end of the game with its ending and results, shutdown. A scripted pilot flies the
// ship, which the test itself keeps invincible. Each run happens in a child process, so what the
// games leave in the globals never reaches other tests; the child reports through files.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/replay.h"
#include "core/io/statdump.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "frontend/cutscenes.h"
#include "frontend/ending.h"
#include "frontend/results.h"
#include "game/main_loop.h"
#include "platform/harness.h"
#include "tests/tools/mkdata_fixture.h"

// What a child saw of one game, besides its statistics lines.
struct GameFacts {
    int32_t lastStagePlayed = 0;
    int32_t extraBossSeen = 0;      // the extra boss's controller was on the field
    int32_t timeOuts = 0;           // boss clocks that ran out
    int32_t endingScene = 0;        // the ending cut-scene ran
    int32_t staffRollFrames = 0;    // frames of the staff roll
    int32_t resultsFrames = 0;      // frames of the results screen
    int32_t resultsCleared = 0;     // the results screen was reached with the game cleared
    int32_t missCount = 0;
};

// The run a child is playing, as its present hook sees it.
struct PilotRun {
    RunHooks hooks{};
    bool steer = false;               // the pilot flies (never while a replay plays)
    int32_t forceMissesOnStage6 = -1;  // above -1: missCount set so when stage 6 starts
    int32_t lastPlayFrames = 0;
    int32_t lastResultsFrame = -1;
    int32_t lastStage = 0;
    int32_t timerWasZero = 0;
    std::vector<std::string> held;
    GameFacts facts;
};

inline PilotRun* pilotRun;

constexpr int32_t WHOLE_PX = 1024;

// The object the pilot flies under on each stage: the cores, then what else of a boss can be
// shot; nullptr between fights.
inline const GameObject* PilotTarget()
{
    const GameObject* fallback = nullptr;
    switch (stage) {
    case 4:
        for (const GameObject* o = bossList.first; o; o = o->next) {
            if (o->state != OBJ_STATE_ACTIVE || o->hitClass != HIT_CLASS_NORMAL) continue;
            if (o->kind == 6 || o->kind == 22) return o;
            if (!fallback && o->y > -200 * WHOLE_PX) fallback = o;
        }
        return fallback;
    case 5:
        for (const GameObject* o = bossList.first; o; o = o->next)
            if (o->state == OBJ_STATE_ACTIVE && (o->kind == 6 || o->kind == 22)) return o;
        return nullptr;
    case 6:
        for (int32_t kind : {12, 11, 6, 22, 9})
            for (const GameObject* o = bossList.first; o; o = o->next)
                if (o->kind == kind && o->state == OBJ_STATE_ACTIVE && o->hitClass == HIT_CLASS_NORMAL &&
                    o->y > -200 * WHOLE_PX)
                    return o;
        return nullptr;
    default:
        for (const GameObject* o = bossList.first; o; o = o->next) {
            if (o->state != OBJ_STATE_ACTIVE) continue;
            if (o->kind == 2 || o->kind == 22) return o;
            if (!fallback && (o->kind == 1 || o->kind == 21)) fallback = o;
        }
        return fallback;
    }
}

inline std::vector<std::string> PilotKeys()
{
    const GameObject* player = Player();
    const GameObject* target = PilotTarget();
    std::vector<std::string> keys = {"z"};
    const int32_t wantX = target ? target->x : 0;
    int32_t wantY = 160 * WHOLE_PX;
    if (target) wantY = std::min(std::max(target->y + (stage == 4 ? 200 : 230) * WHOLE_PX, 60 * WHOLE_PX), 200 * WHOLE_PX);
    if (player->x < wantX - 6 * WHOLE_PX) keys.push_back("right");
    if (player->x > wantX + 6 * WHOLE_PX) keys.push_back("left");
    if (player->y < wantY - 6 * WHOLE_PX) keys.push_back("down");
    if (player->y > wantY + 6 * WHOLE_PX) keys.push_back("up");
    return keys;
}

// Runs at every present. In play it keeps the ship alive and, when asked, steers; on the results
// screen it taps fire to leave it; every other screen runs to its own end.
inline void PilotPresent(int32_t frame)
{
    PilotRun& run = *pilotRun;
    const bool inPlay = run.hooks.playFrames != run.lastPlayFrames;
    run.lastPlayFrames = run.hooks.playFrames;
    const bool onResults = resultsRun.frame != run.lastResultsFrame;
    run.lastResultsFrame = resultsRun.frame;
    GameFacts& facts = run.facts;
    std::vector<std::string> keys;
    if (inPlay) {
        if (stage == 6 && run.lastStage != 6 && run.forceMissesOnStage6 >= 0)
            missCount = static_cast<int16_t>(run.forceMissesOnStage6);
        if (stage >= 1) run.lastStage = stage;
        facts.lastStagePlayed = std::max(facts.lastStagePlayed, run.lastStage);
        if (respawnTimer == 0) invincibleTimer = 10;
        if (run.steer) keys = PilotKeys();
        for (const GameObject* o = bossList.first; o; o = o->next)
            if (stage == 6 && o->kind == 21) facts.extraBossSeen = 1;
        const int32_t timerZero = battlePhase != BATTLE_PHASE_NONE && bossTimer == 0;
        if (timerZero && !run.timerWasZero) facts.timeOuts += 1;
        run.timerWasZero = timerZero;
        facts.missCount = missCount;
    } else if (stage == 0 && gameResult == GAME_RESULT_CLEARED) {
        if (cutsceneRun.scene == 7) facts.endingScene = 1;
        if (endingRun.frame > 0) facts.staffRollFrames = std::max(facts.staffRollFrames, endingRun.frame);
    }
    if (onResults) {
        facts.resultsFrames += 1;
        if (stage == 0 && gameResult == GAME_RESULT_CLEARED) facts.resultsCleared = 1;
        if (resultsRun.frame >= RESULTS_CHOICE_FRAME && frame % 2 == 0) keys = {"z"};
    }
    if (keys != run.held) {
        std::string error;
        HarnessAddInput(frame, keys, &error);
        run.held = keys;
    }
}

// One game by the real program from `startStage`; its statistics lines go to `statPath`.
inline GameFacts PlayWholeGame(int32_t mode, int32_t level, int32_t startStage, const char* statPath,
                               int32_t forceMissesOnStage6 = -1)
{
    PilotRun run;
    run.steer = mode == PLAY_MODE_NORMAL;
    run.forceMissesOnStage6 = forceMissesOnStage6;
    run.hooks.statFile = std::fopen(statPath, "w");
    run.hooks.startGame = 1;
    run.hooks.startMode = mode;
    run.hooks.startDifficulty = level;
    run.hooks.startStage = startStage;
    resultsRun.frame = -1;
    endingRun.frame = 0;
    cutsceneRun.scene = -1;
    pilotRun = &run;
    HarnessReset();
    HarnessSetHeadless(true);
    HarnessSetDrawing(false);
    HarnessSetPresentHook(PilotPresent);
    runHooks = &run.hooks;
    WinMain();
    runHooks = nullptr;
    HarnessReset();
    pilotRun = nullptr;
    std::fclose(run.hooks.statFile);
    return run.facts;
}

inline void WriteFacts(const GameFacts& f, const char* path)
{
    std::ofstream out(path);
    out << f.lastStagePlayed << ' ' << f.extraBossSeen << ' ' << f.timeOuts << ' ' << f.endingScene << ' '
        << f.staffRollFrames << ' ' << f.resultsFrames << ' ' << f.resultsCleared << ' ' << f.missCount << '\n';
}

inline GameFacts ReadFacts(const std::filesystem::path& path)
{
    GameFacts f;
    std::ifstream in(path);
    in >> f.lastStagePlayed >> f.extraBossSeen >> f.timeOuts >> f.endingScene >> f.staffRollFrames >>
        f.resultsFrames >> f.resultsCleared >> f.missCount;
    return f;
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline std::string StatField(const std::string& line, const std::string& key)
{
    size_t at = line.find(key + "=");
    if (at == std::string::npos) return "";
    size_t end = line.find(' ', at);
    return line.substr(at + key.size() + 1, end == std::string::npos ? end : end - at - key.size() - 1);
}

// Runs `body` in a child process inside a scratch game folder, the stand-in's pictures and
// sounds linked in (the game finds every file it loads, and no options, and writes nothing outside
// it); true when the child ended normally.
struct ChildScratch {
    std::filesystem::path folder;
    ChildScratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvante-game-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        LinkStandInData(folder);
    }
    ~ChildScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    template <typename Body>
    bool Run(Body body) const
    {
        std::fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            int32_t status = chdir(folder.c_str()) == 0 ? body() : 3;
            std::fflush(nullptr);
            _exit(status);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child) return false;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};
