// orvante-headless: the real program, headless, with scripted input and run statistics.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "core/io/replay.h"
#include "core/io/statdump.h"
#include "core/world/globals.h"
#include "game/main_loop.h"
#include "platform/harness.h"
#include "platform/kit.h"
#include "platform/output_file.h"
#include "tools/game_folder.h"
#include "tools/headless/headless_options.h"
#include "tools/headless/statistics_file.h"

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
    for (const HarnessShotNotSaved& shot : HarnessShotsNotSaved()) {
        written = false;
        if (shot.frame <= HarnessPresentedFrames())
            std::fprintf(stderr, "orvante-headless: cannot write the picture of frame %d to %s: %s\n", shot.frame,
                         shot.path.c_str(), shot.why.c_str());
        else
            std::fprintf(stderr,
                         "orvante-headless: no picture written to %s: the run ended after %d presented frames, "
                         "before frame %d\n",
                         shot.path.c_str(), HarnessPresentedFrames(), shot.frame);
    }
    std::string why;
    if (!options.recordPath.empty()) {
        const char* path = options.recordPath.c_str();
        if (!hooks.normalGameKept) {
            written = false;
            std::fprintf(stderr, "orvante-headless: no replay written to %s: the run played no normal game\n", path);
        } else if (!WriteOutputFile(path, keptReplay.data(), keptReplay.size(), &why)) {
            written = false;
            std::fprintf(stderr, "orvante-headless: cannot write the replay to %s: %s\n", path, why.c_str());
        }
    }
    if (hooks.statFile) {
        const bool closed = CloseStatisticsFile(hooks.statFile, &why);
        hooks.statFile = nullptr;
        if (!closed) {
            written = false;
            std::fprintf(stderr, "orvante-headless: cannot write the statistics to %s: %s\n",
                         options.statdumpPath.c_str(), why.c_str());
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

// Every file the run reads is read before any output is opened, so a run refused for one of them
// (status 2) leaves every file as it was.
static bool ReadInputs(const HeadlessOptions& options)
{
    std::string error;
    if (!options.inputPath.empty() && !HarnessLoadInputFile(options.inputPath.c_str(), &error)) {
        std::fprintf(stderr, "orvante-headless: %s: %s\n", options.inputPath.c_str(), error.c_str());
        return false;
    }
    if (options.start && options.startMode == PLAY_MODE_REPLAY) return LoadReplay(options.replayPath.c_str());
    if (options.start && options.startMode == PLAY_MODE_DEMO) return LoadReplay(DEMO_REPLAY_PATH);
    return true;
}

int main(int argc, char** argv)
{
    OpenClosedStandardDescriptors();
    int answered = AnswerHelpOrRefuse("orvante-headless", HEADLESS_USAGE, HEADLESS_OPTIONS, HEADLESS_OPTION_COUNT,
                                      argc, argv);
    if (answered >= 0) return answered;
    HeadlessOptions options;
    std::string error;
    if (!ParseHeadlessOptions(argc, argv, &options, &error))
        return RefuseCommandLine("orvante-headless", error, HEADLESS_USAGE);
    if (RefuseOutsideGameFolder("orvante-headless")) return 1;

    HarnessReset();
    if (!ReadInputs(options)) return 2;
    HarnessSetHeadless(true);
    HarnessSetDrawing(!options.noDraw);
    HarnessSetAnswer(options.answerYes);
    for (const auto& [frame, path] : options.shots) HarnessAddShot(frame, path);
    if (options.frames > 0) HarnessCloseAfterFrames(options.frames);
    playFrameLimit = options.playFrames;
    if (playFrameLimit > 0) HarnessSetCloseTest(PlayFramesReached);
    HarnessSetPresentHook(AtPresent);

    // A reader that leaves a FIFO early fails the write it cut short, which is then named, instead
    // of ending the run there and then.
    std::signal(SIGPIPE, SIG_IGN);
    if (!options.statdumpPath.empty()) {
        hooks.statFile = OpenStatisticsFile(options.statdumpPath.c_str(), &error);
        if (!hooks.statFile) {
            std::fprintf(stderr, "orvante-headless: cannot write the statistics to %s: %s\n",
                         options.statdumpPath.c_str(), error.c_str());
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
