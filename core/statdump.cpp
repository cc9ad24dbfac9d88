/*
 * Formats the run's progress as one key=value line and appends it to the hooks' stat file, keeping
 * a play-frame count and an optional snapshot of the random state in the hooks. With runHooks
 * null, writing, counting and noting do nothing.
 */
#include "core/statdump.h"

#include "core/globals.h"
#include "core/objects.h"
#include "platform/random.h"

RunHooks* runHooks;

void FormatStatLine(char* out, int32_t size)
{
    std::snprintf(out, static_cast<size_t>(size),
                  "stage=%d result=%d frames=%d score=%d lives=%d rank=%d miss=%d shields=%d replayIndex=%d rng=%u",
                  stage, gameResult, runHooks ? runHooks->playFrames : 0, score, Player()->hitPoints, rank,
                  missCount, shields, replayIndex,
                  runHooks && runHooks->playRngNoted ? runHooks->playRngState : GameRandState());
}

void WriteStatLine()
{
    if (!runHooks || !runHooks->statFile) return;
    char line[256];
    FormatStatLine(line, sizeof line);
    std::fprintf(runHooks->statFile, "%s\n", line);
    // Flushed per line so each one reaches the file straight away.
    std::fflush(runHooks->statFile);
}

void CountPlayFrame()
{
    if (runHooks) runHooks->playFrames += 1;
}

void NotePlayRngState()
{
    if (!runHooks) return;
    // Once noted, FormatStatLine reports this snapshot instead of the live state.
    runHooks->playRngNoted = 1;
    runHooks->playRngState = GameRandState();
}
