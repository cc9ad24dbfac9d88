// orvante-headless: the real program, headless, with scripted input and run statistics.
#include <cstdio>
#include <string>
#include <vector>

#include "core/io/replay.h"
#include "core/io/statdump.h"
#include "core/world/globals.h"
#include "game/main_loop.h"
#include "platform/harness.h"
#include "platform/kit.h"
#include "tools/game_folder.h"
#include "tools/headless/headless_options.h"

static RunHooks hooks;
static int32_t playFrameLimit;   // 0 = none
static std::vector<uint8_t> keptReplay;   // the last normal game's replay, for --record
static int32_t framesWaiting;    // presents in a row, with the input used up, of a screen waiting for a press
static bool endedWaiting;

// A screen reads the keys a pump hands out up to two frames later, and its note reaches the next
// present: one still waiting at three presents in a row after the script's last entry went out
// has seen that entry and will see nothing new.
enum { WAITING_FRAMES_TO_END = 3 };

// Asked at the pump that ends each frame: the Nth frame of play closes the run before its
// picture is presented, so its updates are the last to run and the line counts exactly those N.
// Closed at a present instead, the run would still make the next frame's updates before its pump.
static bool PlayFramesReached()
{
    return hooks.playFrames >= playFrameLimit;
}

static void AtPresent(int32_t)
{
    framesWaiting = hooks.waitingForPress && HarnessInputScriptUsedUp() ? framesWaiting + 1 : 0;
    hooks.waitingForPress = 0;
    // The game would wait for a player for ever; the run ends as the player's closing the window would.
    if (framesWaiting >= WAITING_FRAMES_TO_END && !endedWaiting) {
        endedWaiting = true;
        HarnessRequestClose();
    }
}

// Writes the replay and closes the statistics. Every output asked for and not written (a picture
// too) is named; false when there was one.
static bool WriteOutputsLeft(const HeadlessOptions& options)
{
    bool written = true;
    for (const auto& [frame, path] : HarnessShotsNotSaved()) {
        written = false;
        if (frame <= HarnessPresentedFrames())
            std::fprintf(stderr, "orvante-headless: cannot write the picture of frame %d to %s\n", frame, path.c_str());
        else
            std::fprintf(stderr,
                         "orvante-headless: no picture written to %s: the run ended after %d presented frames, "
                         "before frame %d\n",
                         path.c_str(), HarnessPresentedFrames(), frame);
    }
    if (!options.recordPath.empty()) {
        const char* path = options.recordPath.c_str();
        if (!hooks.normalGameKept) {
            written = false;
            std::fprintf(stderr, "orvante-headless: no replay written to %s: the run played no normal game\n", path);
        } else if (!WriteWholeFile(path, keptReplay.data(), keptReplay.size())) {
            written = false;
            std::fprintf(stderr, "orvante-headless: cannot write the replay to %s\n", path);
        }
    }
    if (hooks.statFile) {
        // A full disk shows only here: each line went out with a flush whose failure stays noted.
        bool failed = std::ferror(hooks.statFile) != 0;
        failed = std::fclose(hooks.statFile) != 0 || failed;
        hooks.statFile = nullptr;
        if (failed) {
            written = false;
            std::fprintf(stderr, "orvante-headless: cannot write the statistics to %s\n",
                         options.statdumpPath.c_str());
        }
    }
    return written;
}

static bool LoadReplay(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileStart(path, REPLAY_BUFFER_SIZE, bytes)) {
        std::fprintf(stderr, "orvante-headless: cannot read replay %s\n", path);
        return false;
    }
    LoadReplayFile(path);
    return true;
}

int main(int argc, char** argv)
{
    int answered = AnswerHelpOrRefuse("orvante-headless", HEADLESS_USAGE, HEADLESS_OPTIONS, HEADLESS_OPTION_COUNT,
                                      argc, argv);
    if (answered >= 0) return answered;
    HeadlessOptions options;
    std::string error;
    if (!ParseHeadlessOptions(argc, argv, &options, &error))
        return RefuseCommandLine("orvante-headless", error, HEADLESS_USAGE);
    if (RefuseOutsideGameFolder("orvante-headless")) return 1;

    HarnessReset();
    HarnessSetHeadless(true);
    HarnessSetDrawing(!options.noDraw);
    HarnessSetAnswer(options.answerYes);
    if (!options.inputPath.empty() && !HarnessLoadInputFile(options.inputPath.c_str(), &error)) {
        std::fprintf(stderr, "orvante-headless: %s: %s\n", options.inputPath.c_str(), error.c_str());
        return 2;
    }
    for (const auto& [frame, path] : options.shots) HarnessAddShot(frame, path);
    if (options.frames > 0) HarnessCloseAfterFrames(options.frames);
    playFrameLimit = options.playFrames;
    if (playFrameLimit > 0) HarnessSetCloseTest(PlayFramesReached);
    HarnessSetPresentHook(AtPresent);

    if (!options.statdumpPath.empty()) {
        hooks.statFile = std::fopen(options.statdumpPath.c_str(), "w");
        if (!hooks.statFile) {
            std::fprintf(stderr, "orvante-headless: cannot write the statistics to %s\n", options.statdumpPath.c_str());
            return 1;
        }
    }
    if (!options.recordPath.empty()) {
        keptReplay.resize(REPLAY_BUFFER_SIZE);
        hooks.normalGameReplay = keptReplay.data();
    }
    if (options.start) {
        hooks.startGame = 1;
        hooks.startMode = options.startMode;
        hooks.startDifficulty = options.startDifficulty;
        hooks.startStage = options.startStage;
        if (options.startMode == PLAY_MODE_REPLAY && !LoadReplay(options.replayPath.c_str())) return 2;
        if (options.startMode == PLAY_MODE_DEMO && !LoadReplay(DEMO_REPLAY_PATH)) return 2;
    }
    runHooks = &hooks;

    int32_t status = WinMain();

    // A run cut short ends with its state once more. One that ended on a screen waiting for a press
    // was not cut short: every game it played had ended and written its lines.
    if (windowClosed == 1 && !endedWaiting) WriteStatLine();
    runHooks = nullptr;
    bool written = WriteOutputsLeft(options);
    if (status != 0) return status;
    return written ? 0 : 1;
}
