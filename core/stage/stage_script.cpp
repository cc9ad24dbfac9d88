/*
 * Runs the per-frame stage clock: pays the shield-full score drip, carries the three scroll
 * positions forward in 1/1024 steps, and fires every script entry whose time matches the scrolled
 * distance. Script codes fall into bands that pick the boss, enemy or stage-object spawner, and a
 * nonzero scriptGate entry silences one band. BackgroundTileAt maps a map row to a tile through
 * the current stage's loop bound and length.
 */
#include "core/stage/stage_script.h"

#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"
#include "core/world/spawn.h"

int32_t scrollRemainder;
int32_t backgroundScrollRemainder;
int32_t farScrollRemainder;
int32_t shieldDripFrame;

// Either talk flag stops the script scroll and the score drip.
static bool TalkSceneRuns() { return talkSceneOne != 0 || talkSceneTwo != 0; }

static void SetScoreTint(int16_t red, int16_t green, int16_t blue) {
    scoreTintRed = red;
    scoreTintGreen = green;
    scoreTintBlue = blue;
}

// Full shields outside fights and talks pay a trickle of score and make the panel score shimmer.
static void PayShieldDrip() {
    // battlePhase below BATTLE_PHASE_NONE means a fight is on; each of these cases leaves the
    // score plain white.
    if (battlePhase < BATTLE_PHASE_NONE || TalkSceneRuns() || shields != 3) {
        SetScoreTint(255, 255, 255);
        return;
    }
    // shieldDripFrame steps once per 4 frames and wraps after 16 steps, so one cycle spans 64
    // frames.
    if (stageFrame % 4 == 0) {
        shieldDripFrame++;
        if (shieldDripFrame >= 16) shieldDripFrame = 0;
    }
    AddScore(difficultyTable[difficulty].shieldFullScorePerFrame, &playerList);
    // Over each 16 frames: 0-4 white (5 frames), 5-8 cyan, 9-12 magenta, 13-15 yellow.
    int32_t phase = stageFrame % 16;
    if (phase <= 4) {
        SetScoreTint(255, 255, 255);
    } else if (phase <= 8) {
        SetScoreTint(0, 255, 255);
    } else if (phase <= 12) {
        SetScoreTint(255, 0, 255);
    } else {
        SetScoreTint(255, 255, 0);
    }
}

// Adds amount to the sub-pixel remainder and moves position one unit per whole 1024; remainder 900
// plus 300 gives 1200, so position goes up by 1 and the remainder becomes 176.
static void Carry(int32_t* position, int32_t* remainder, int32_t amount) {
    *remainder += amount;
    while (*remainder >= 1024) {
        (*position)++;
        *remainder -= 1024;
    }
}

static void SpawnScriptEntry(const ScriptEntry* entry) {
    // Script positions are whole px; the spawners take 1/1024 px.
    int32_t x = entry->x * 1024;
    int32_t y = entry->y * 1024;
    int32_t code = entry->code;
    // Codes 1000-5999 are gated: 2150 has gate 2, reads scriptGate[1] and, if it is open, spawns
    // enemy 50; a remainder of 0 spawns nothing.
    if (code >= 1000 && code <= 5999) {
        int32_t gate = code / 1000;
        // A large enemy holds this band: the order is dropped, not postponed.
        if (scriptGate[gate - 1] != 0) return;
        code -= gate * 1000;
        if (code >= 1 && code <= 99) {
            SpawnBossObject(code, &bossList, x, y, entry->param);
        } else if (code >= 100) {
            SpawnEnemy(code - 100, &enemyList, x, y, entry->param);
        }
        return;
    }
    // Ungated codes: 1-99 boss, 100-199 enemy code - 100, 200-999 stage object code - 200; any
    // other code spawns nothing.
    if (code >= 1 && code <= 99) {
        SpawnBossObject(code, &bossList, x, y, entry->param);
    } else if (code >= 100 && code <= 199) {
        SpawnEnemy(code - 100, &enemyList, x, y, entry->param);
    } else if (code >= 200 && code <= 999) {
        SpawnStageObject(code - 200, &stageObjectList, x, y, entry->param);
    }
}

void AdvanceStageScript() {
    PayShieldDrip();
    // A halted scroll freezes all three layers and the script, but the drip above has already
    // paid.
    if (scrollSpeed == 0) return;

    // The script position stands still through talk scenes while both background layers keep
    // moving.
    if (!TalkSceneRuns()) Carry(&scrollPosition, &scrollRemainder, scrollSpeed);
    Carry(&backgroundScroll, &backgroundScrollRemainder, farScrollSpeed);
    // The far layer moves 5/4 as fast: farScrollSpeed 800 carries 1000 per frame.
    Carry(&farScroll, &farScrollRemainder, farScrollSpeed * 5 / 4);

    // The frame that ends the game has already set the stage to 0; there is no script to read then.
    if (stage < 1 || stage > kScriptStages) return;
    const ScriptEntry* script = stageScript[stage - 1];
    // Bounded even if a table lost its terminator.
    while (scriptIndex >= 0 && scriptIndex < kScriptEntriesPerStage) {
        const ScriptEntry* entry = &script[scriptIndex];
        // Due on equality only: time 50 fires on the frame scrollPosition is exactly 120. Entries
        // that share a time all fire on that frame.
        if (entry->code == 0 || entry->time * 12 != scrollPosition + 480) break;
        // The index moves before the spawn, so a gated entry still counts as used.
        scriptIndex++;
        SpawnScriptEntry(entry);
    }
}

int32_t BackgroundTileAt(int32_t row) {
    if (stage < 1 || stage > kScriptStages) return 0;
    while (backgroundLoopLength[stage] > 0 && row >= backgroundLoopBound[stage]) row -= backgroundLoopLength[stage];
    if (row < 0 || row >= kBackgroundRows) return 0;
    return backgroundMap[stage - 1][row];
}
