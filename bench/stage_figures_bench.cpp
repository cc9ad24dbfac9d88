// Figures per stage, each measured in a process of its own. The headless table:
//   play/s       frames of play a second headless, pixel work off, by the process's CPU
//                time (every thread) and by the wall clock (which a busy machine stretches)
//   draw/s       the same with the software picture drawn
//   start ms     start-up to the first presented frame, CPU and wall (pixel work off)
//   peak MB      the most memory the drawing run held
// With --window, under a display, a second table: the game in a real window, once drawn by the
// window's renderer (gpu) and once by the software picture (soft), as ORVANTE_RENDERER forces:
//   start ms     start-up to the first presented frame, CPU and wall
//   ms cpu       CPU per frame of play (every thread: drawing, presenting and pacing)
//   paced %      frames of play presented 16 to 18.5 ms after the one before
//   peak MB      the most memory the run held
//   load         the machine's one-minute load average as the run ended (pacing needs a quiet one)
// The window runs answer the start-up question no themselves, so the game opens a 640x480
// window. Run it in a game folder (orvante-mkdata's output). The ship is kept alive from here so
// a stage runs for as long as asked; no key is pressed, so the scenes before play run out by
// themselves, and the ship fires only with --fire (headless runs: fire held from the first frame
// of play on; a window takes its keys from the desktop). A stage the ship clears before the frames
// asked for ends its run there, and a line under the tables says so. Prints figures only; nothing
// here passes or fails.
// With --shots DIR the drawing run also saves a picture every 250 frames of play, so two builds
// can be shown to draw every stage alike deep into its fights (compare the folders with cmp);
// saving the pictures slows that run, so its figures are not to be read.
//   bench_stage_figures_bench [--stage N] [--frames N (0: none)] [--draw-frames N (0: none)] [--fire]
//                             [--window] [--window-frames N] [--shots DIR]
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/run_in_child.h"
#include "core/io/statdump.h"
#include "core/world/globals.h"
#include "game/main_loop.h"
#include "platform/harness.h"

namespace {

double Seconds(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

struct Figures {
    double startWall = -1, startCpu = -1;  // seconds to the first present
    // Frames of play a second, from the first frame of play on.
    double playPerWallSecond = -1, playPerCpuSecond = -1;
    double cpuMsPerFrame = -1;
    double pacedPercent = -1;
    double peakMb = -1;
    int32_t playFrames = 0;   // frames of play the figures cover
};

RunHooks hooks;
int32_t playFrameTarget;
double runStartWall, runStartCpu, playStartWall, playStartCpu;
int32_t playStartFrames;
Figures figures;
double lastPresent;
int32_t pacedFrames, timedFrames;
const char* shotFolder;  // drawing runs save pictures here when set
int32_t measuredStage;
bool fire;               // headless runs hold fire from the first frame of play

void OnPresent(int32_t frame)
{
    if (frame == 1) {
        figures.startWall = Seconds(CLOCK_MONOTONIC) - runStartWall;
        figures.startCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - runStartCpu;
    }
    invincibleTimer = 2;  // nothing ends the stage early
    if (hooks.playFrames > 0 && playStartFrames == 0) {
        playStartFrames = hooks.playFrames;
        playStartWall = Seconds(CLOCK_MONOTONIC);
        playStartCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        if (fire) HarnessAddInput(frame, {"z"}, nullptr);
    }
    const double now = Seconds(CLOCK_MONOTONIC);
    if (playStartFrames > 0 && hooks.playFrames > playStartFrames) {
        const double gapMs = (now - lastPresent) * 1e3;
        pacedFrames += gapMs >= 16.0 && gapMs <= 18.5;
        ++timedFrames;
    }
    lastPresent = now;
    const int32_t played = hooks.playFrames - playStartFrames;
    if (shotFolder && playStartFrames > 0 && played > 0 && played % 250 == 0) {
        const std::string path =
            std::string(shotFolder) + "/stage" + std::to_string(measuredStage) + "-" + std::to_string(played) + ".png";
        HarnessSavePicture(path.c_str());
    }
    // The figures are the stage's own: a stage cleared before the frames asked for ends them.
    const bool stageLeft = playStartFrames > 0 && stage != measuredStage;
    if (played > 0 && (played >= playFrameTarget || stageLeft)) {
        figures.playFrames = played;
        figures.playPerWallSecond = played / (Seconds(CLOCK_MONOTONIC) - playStartWall);
        figures.playPerCpuSecond = played / (Seconds(CLOCK_PROCESS_CPUTIME_ID) - playStartCpu);
        figures.cpuMsPerFrame = 1e3 / figures.playPerCpuSecond;
        if (timedFrames > 0) figures.pacedPercent = 100.0 * pacedFrames / timedFrames;
        HarnessRequestClose();
    }
}

// Plays one stage in a process of its own. A window run draws with `renderer` ("gpu" or "soft").
Figures Measure(int stage, bool headless, bool drawing, int32_t frames, const char* shots = nullptr,
                const char* renderer = nullptr)
{
    return RunInChild<Figures>([&] {
        HarnessReset();
        HarnessSetHeadless(headless);
        HarnessSetDrawing(drawing);
        HarnessSetAnswer(false);
        HarnessSetPresentHook(OnPresent);
        shotFolder = headless && drawing ? shots : nullptr;
        if (renderer) setenv("ORVANTE_RENDERER", renderer, 1);
        measuredStage = stage;
        // A stage that never reaches play (a missing game folder, say) still ends.
        HarnessCloseAfterFrames(2 * frames + 10000);
        hooks.startGame = 1;
        hooks.startMode = PLAY_MODE_NORMAL;
        hooks.startDifficulty = DIFFICULTY_NORMAL;
        hooks.startStage = stage;
        runHooks = &hooks;
        playFrameTarget = frames;
        runStartWall = Seconds(CLOCK_MONOTONIC);
        runStartCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        WinMain();
        figures.peakMb = PeakMegabytes();
        return figures;
    });
}

// One column: the value, or a dash where there is none.
void Print(double value, int width, int decimals)
{
    if (value < 0)
        std::printf(" %*s", width, "-");
    else
        std::printf(" %*.*f", width, decimals, value);
}

double LoadAverage()
{
    double load = -1;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

// "MODEL, N cores", from /proc/cpuinfo.
std::string Machine()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string model = "unknown processor";
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.rfind("model name", 0) != 0) continue;
        model = line.substr(line.find(':') + 2);
        break;
    }
    return model + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores";
}

}  // namespace

int main(int argc, char** argv)
{
    int32_t frames = 20000, drawFrames = 2000, windowFrames = 300;
    bool window = false;
    int firstStage = 1, lastStage = 6;
    const char* shots = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--window")) window = true;
        if (!std::strcmp(argv[i], "--fire")) fire = true;
        if (i + 1 >= argc) continue;
        if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--draw-frames")) drawFrames = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--window-frames")) windowFrames = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--stage")) firstStage = lastStage = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--shots")) shots = argv[i + 1];
    }
    std::printf("%s; load %.1f%s\n", Machine().c_str(), LoadAverage(), fire ? "; fire held in play" : "");
    std::string notes;   // runs that ended with their stage before the frames asked for
    auto note = [&](int stage, const char* run, const Figures& got, int32_t asked) {
        if (got.playFrames > 0 && got.playFrames < asked)
            notes += "stage " + std::to_string(stage) + " " + run + ": the stage ended after " +
                     std::to_string(got.playFrames) + " frames of play\n";
    };
    std::printf("stage %10s %10s %10s %10s %12s %10s %8s\n", "play/s cpu", "wall", "draw/s cpu", "wall",
                "start ms cpu", "wall", "peak MB");
    for (int stage = firstStage; stage <= lastStage; ++stage) {
        const Figures bare = frames > 0 ? Measure(stage, true, false, frames) : Figures{};
        const Figures drawn = drawFrames > 0 ? Measure(stage, true, true, drawFrames, shots) : Figures{};
        note(stage, "play", bare, frames);
        note(stage, "draw", drawn, drawFrames);
        std::printf("%5d", stage);
        Print(bare.playPerCpuSecond, 10, 0);
        Print(bare.playPerWallSecond, 10, 0);
        Print(drawn.playPerCpuSecond, 10, 0);
        Print(drawn.playPerWallSecond, 10, 0);
        Print(bare.startCpu < 0 ? -1 : bare.startCpu * 1e3, 12, 1);
        Print(bare.startWall < 0 ? -1 : bare.startWall * 1e3, 10, 1);
        Print(drawn.peakMb, 8, 1);
        std::printf("\n");
    }
    if (!window) {
        std::printf("%s", notes.c_str());
        return 0;
    }
    std::printf("\nstage path %12s %10s %10s %8s %8s %6s\n", "start ms cpu", "wall", "ms cpu", "paced %",
                "peak MB", "load");
    for (int stage = firstStage; stage <= lastStage; ++stage) {
        for (const char* path : {"gpu", "soft"}) {
            const Figures shown = Measure(stage, false, true, windowFrames, nullptr, path);
            note(stage, path, shown, windowFrames);
            std::printf("%5d %-4s", stage, path);
            Print(shown.startCpu < 0 ? -1 : shown.startCpu * 1e3, 12, 1);
            Print(shown.startWall < 0 ? -1 : shown.startWall * 1e3, 10, 1);
            Print(shown.cpuMsPerFrame, 10, 2);
            Print(shown.pacedPercent, 8, 1);
            Print(shown.peakMb, 8, 1);
            std::printf(" %6.1f\n", LoadAverage());
        }
    }
    std::printf("%s", notes.c_str());
    return 0;
}
