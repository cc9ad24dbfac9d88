// Weak stand-ins so the player tests link while the stage tables are still being written
// elsewhere: an empty script for every stage and a blank background. Real definitions override these.
#include "core/stage_script.h"

__attribute__((weak)) extern const ScriptEntry stageScript[kScriptStages][kScriptEntriesPerStage] = {};
__attribute__((weak)) extern const int32_t backgroundMap[kScriptStages][kBackgroundRows] = {};
__attribute__((weak)) extern const int32_t backgroundLoopBound[kScriptStages + 1] = {};
__attribute__((weak)) extern const int32_t backgroundLoopLength[kScriptStages + 1] = {};
