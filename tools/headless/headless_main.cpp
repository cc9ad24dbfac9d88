// orvante-headless: the real program, headless, with scripted input and run statistics.
#include <cstdio>
#include <string>
#include <vector>

#include "core/io/replay.h"
#include "core/io/statdump.h"
#include "core/world/globals.h"
#include "game/main_loop.h"
#include "platform/harness.h"
#include "platform/input_file.h"
#include "platform/kit.h"
#include "platform/one_line.h"
#include "platform/output_file.h"
#include "platform/process.h"
#include "tools/game_folder.h"
#include "tools/headless/headless_options.h"
#include "tools/headless/run_files.h"
#include "tools/headless/statistics_file.h"

static RunHooks hooks;
static int32_t playFrameLimit;   // 0 = none
static std::vector<uint8_t> keptReplay;   // the last normal game's replay, for --record
static int recordFile = -1;               // where it goes
// The files the outputs were written to, to tell at the end whether their names still lead there.
static OutputNode statisticsNode, recordNode;
struct ShotWritten {
    int32_t frame;
    std::string path;
    OutputNode node;
};
static std::vector<ShotWritten> shotsWritten;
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

static void AtPresent(int32_t frame)
{
    // The frame's pictures were written just now: nothing of the run's own has run since.
    for (ShotWritten& shot : shotsWritten)
        if (shot.frame == frame) shot.node = NodeOfOutput(shot.path.c_str());
    framesWaiting = hooks.waitingForPress && HarnessInputScriptUsedUp() ? framesWaiting + 1 : 0;
    hooks.waitingForPress = 0;
    // The game would wait for a player for ever; the run ends as the player's closing the window would.
    if (framesWaiting >= WAITING_FRAMES_TO_END && !endedWaiting) {
        endedWaiting = true;
        HarnessRequestClose();
    }
}

// The line that names an output not written, by the name as given (escaped: a name may hold a
// newline or a terminal's control bytes), and why.
static void SayNotWritten(const std::string& what, const std::string& path, const std::string& why)
{
    std::fprintf(stderr, "orvante-headless: cannot write %s to %s: %s\n", what.c_str(), EscapedName(path).c_str(),
                 why.c_str());
}

// An output written whole whose name no longer leads to what was written (the game's own replay
// save took the name, or the file was removed or its folder renamed) is lost all the same: named,
// and false.
static bool StillThere(const std::string& what, const std::string& path, const OutputNode& node)
{
    const std::string why = WhyOutputIsLost(path.c_str(), node);
    if (why.empty()) return true;
    std::fprintf(stderr, "orvante-headless: no %s left in %s: %s\n", what.c_str(), EscapedName(path).c_str(),
                 why.c_str());
    return false;
}

// Writes the replay and closes the statistics. Every output asked for and not written (a picture
// too), or written and then lost, is named; false when there was one.
static bool WriteOutputsLeft(const HeadlessOptions& options)
{
    bool written = true;
    for (const HarnessShotNotSaved& shot : HarnessShotsNotSaved()) {
        written = false;
        std::erase_if(shotsWritten, [&](const ShotWritten& w) { return w.frame == shot.frame && w.path == shot.path; });
        if (shot.frame <= HarnessPresentedFrames())
            SayNotWritten("the picture of frame " + std::to_string(shot.frame), shot.path, shot.why);
        else
            std::fprintf(stderr,
                         "orvante-headless: no picture written to %s: the run ended after %d presented frames, "
                         "before frame %d\n",
                         EscapedName(shot.path).c_str(), HarnessPresentedFrames(), shot.frame);
    }
    std::string why;
    if (recordFile >= 0) {
        bool replayWritten =
            hooks.normalGameKept && WriteOutputBytes(recordFile, keptReplay.data(), keptReplay.size(), &why);
        replayWritten = CloseOutputFile(recordFile, replayWritten ? &why : nullptr) && replayWritten;
        recordFile = -1;
        written = written && replayWritten;
        if (!hooks.normalGameKept)
            std::fprintf(stderr, "orvante-headless: no replay written to %s: the run played no normal game\n",
                         EscapedName(options.recordPath).c_str());
        else if (!replayWritten)
            SayNotWritten("the replay", options.recordPath, why);
        else
            written = StillThere("replay", options.recordPath, recordNode) && written;
    }
    if (hooks.statFile) {
        const bool closed = CloseStatisticsFile(hooks.statFile, &why);
        hooks.statFile = nullptr;
        if (!closed) {
            written = false;
            SayNotWritten("the statistics", options.statdumpPath, why);
        } else {
            written = StillThere("statistics", options.statdumpPath, statisticsNode) && written;
        }
    }
    for (const ShotWritten& shot : shotsWritten)
        written = StillThere("picture of frame " + std::to_string(shot.frame), shot.path, shot.node) && written;
    return written;
}

// The demo's replay is a file of the game folder, read as the game reads it: found in any case, a
// regular file only, never waited on. A game started as the demo cannot play without it, so one
// that cannot be read is the folder's fault (status 1), named as it stands there. A title left
// alone reads it for itself, as the game does, and plays on without it.
static int ReadDemoReplay()
{
    const std::string name = ResolvePath(DEMO_REPLAY_PATH);
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadFileStart(name.c_str(), REPLAY_BUFFER_SIZE, bytes, &why)) {
        std::fprintf(stderr, "orvante-headless: cannot read the demo's replay %s: %s\n", EscapedName(name).c_str(),
                     why.c_str());
        return 1;
    }
    FillReplayBuffer(bytes);
    return 0;
}

// Every file the run reads is read once, before any output is opened, so a run refused for one of
// them leaves every file as it was. 0 when all were read; otherwise the run's status: 2 for an
// --input or --replay that cannot be read, with the reason in *error, or 1 for the demo's replay.
static int ReadInputs(const HeadlessOptions& options, std::string* error)
{
    if (!options.inputPath.empty() && !HarnessLoadInputFile(options.inputPath.c_str(), error)) {
        *error = "--input " + EscapedName(options.inputPath) + ": " + *error;
        return 2;
    }
    if (options.start && options.startMode == PLAY_MODE_REPLAY) {
        std::vector<uint8_t> bytes;
        std::string why;
        // A longer file plays its first bytes, as the game plays one from its replay folder.
        if (ReadInputFile(options.replayPath.c_str(), {INPUT_AS_SHELL_OPENS, REPLAY_BUFFER_SIZE, INPUT_KEEPS_ITS_START},
                          bytes, &why) != INPUT_READ) {
            *error = "--replay " + EscapedName(options.replayPath) + ": " + why;
            return 2;
        }
        FillReplayBuffer(bytes);
    }
    if (options.start && options.startMode == PLAY_MODE_DEMO) return ReadDemoReplay();
    return 0;
}

// The statistics and the replay, opened before the first frame, so that one that cannot be
// written is named before the run rather than after it. False when one could not be opened.
static bool OpenOutputs(const HeadlessOptions& options)
{
    std::string why;
    if (!options.statdumpPath.empty()) {
        const int fd = OpenOutputFile(options.statdumpPath.c_str(), &why, OutputIsAFileOfItsOwn);
        statisticsNode = NodeOfOutput(fd);
        hooks.statFile = fd < 0 ? nullptr : OpenStatisticsStream(fd, &why);
        if (!hooks.statFile) {
            SayNotWritten("the statistics", options.statdumpPath, why);
            return false;
        }
    }
    if (!options.recordPath.empty()) {
        recordFile = OpenOutputFile(options.recordPath.c_str(), &why, OutputIsAFileOfItsOwn);
        if (recordFile < 0) {
            SayNotWritten("the replay", options.recordPath, why);
            return false;
        }
        recordNode = NodeOfOutput(recordFile);
        keptReplay.resize(REPLAY_BUFFER_SIZE);
        hooks.normalGameReplay = keptReplay.data();
    }
    return true;
}

int main(int argc, char** argv)
{
    // Before anything of the run's own is open: /dev/stdout and the like name only the descriptors
    // it was started with.
    SetUpStandardDescriptors();
    IgnoreBrokenPipes();
    int answered = AnswerHelpOrRefuse("orvante-headless", HEADLESS_USAGE, HEADLESS_OPTIONS, HEADLESS_OPTION_COUNT,
                                      argc, argv);
    if (answered >= 0) return answered;
    HeadlessOptions options;
    std::string error;
    if (!ParseHeadlessOptions(argc, argv, &options, &error)) return RefuseCommandLine("orvante-headless", error);
    if (RefuseOutsideGameFolder("orvante-headless")) return 1;

    HarnessReset();
    const int unread = ReadInputs(options, &error);
    if (unread == 2) return RefuseCommandLine("orvante-headless", error);
    if (unread != 0) return unread;
    // The files every output is checked against once more as it is opened, whatever its name led
    // to when the command line was read.
    NoteFilesTheRunReads(PathsTheRunReads(options));
    HarnessSetOutputCheck(OutputIsAFileOfItsOwn);
    HarnessSetHeadless(true);
    HarnessSetDrawing(!options.noDraw);
    HarnessSetAnswer(options.answerYes);
    for (const auto& [frame, path] : options.shots) {
        HarnessAddShot(frame, path);
        shotsWritten.push_back({frame, path, {}});
    }
    if (options.frames > 0) HarnessCloseAfterFrames(options.frames);
    playFrameLimit = options.playFrames;
    if (playFrameLimit > 0) HarnessSetCloseTest(PlayFramesReached);
    HarnessSetPresentHook(AtPresent);

    // TERM and INT end the run as closing the window would, from the outputs' opening until their
    // last byte is written, so its lines and its replay are whole; a second one, when the first
    // could not end the run (a write waiting on a reader that reads nothing), ends it at once.
    // Before, while an input FIFO is waited on, they end it at once, as they end `cat`.
    CatchEndingSignals();
    if (!OpenOutputs(options)) return 1;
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
