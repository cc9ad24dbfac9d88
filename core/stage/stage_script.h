// The stage script: a per-stage table of spawn orders keyed to how far the stage has scrolled,
// and the scroll state that clocks it.
#pragma once
#include <cstdint>

struct ScriptEntry {
    int32_t code;   // what to spawn; 0 ends the script
    int32_t x;      // whole px, field-centre origin
    int32_t y;      // whole px
    int32_t param;  // the spawner's heading argument (heading, sub-kind or event number)
    int32_t time;   // due when time * 12 == scrollPosition + 480
};

constexpr int32_t kScriptStages = 6;
constexpr int32_t kScriptEntriesPerStage = 240;
constexpr int32_t kBackgroundRows = 30;

// Stage s is row s - 1. Sorted by time, ended by the first code 0.
extern const ScriptEntry stageScript[kScriptStages][kScriptEntriesPerStage];

// One tile id per 120-px band of background; 0 draws nothing, 10000 or more stops the scroll.
extern const int32_t backgroundMap[kScriptStages][kBackgroundRows];
// Indexed by stage number 1..6 (entry 0 unused): rows at or past the bound fall back by the length.
extern const int32_t backgroundLoopBound[kScriptStages + 1];
extern const int32_t backgroundLoopLength[kScriptStages + 1];
// The tile id of map row `row` of the current stage, after the loop; 0 for rows off the map.
int32_t BackgroundTileAt(int32_t row);

// Sub-pixel remainders (0..1023) of scrollPosition, backgroundScroll and farScroll; the positions,
// speeds, scriptIndex and scriptGate live with the other shared globals.
extern int32_t scrollRemainder;
extern int32_t backgroundScrollRemainder;
extern int32_t farScrollRemainder;
// Frame (0..15) of the panel's shield-full indicator.
extern int32_t shieldDripFrame;

// Once per frame from the player step: shield-full drip, scroll, then every entry that is due.
void AdvanceStageScript();
