// One table of figures per stage, each measured in a process of its own:
//   play/s       frames of play a second headless, pixel work off, by the process's CPU
//                time (every thread) and by the wall clock (which a busy machine stretches)
//   draw/s       the same with the software picture drawn
//   start ms     start-up to the first presented frame, CPU and wall (pixel work off)
//   peak MB      the most memory the drawing run held
//   win ms cpu   with --window: CPU per frame of play in a real window (drawing and pacing)
//   paced %      with --window: frames of play presented 16 to 18.5 ms after the one before
// Under a display the game's start-up question waits for an answer (say no); with SDL's dummy
// video driver it is answered no at once and the window draws through SDL's software renderer.
// Run it in a game folder (orvante-mkdata's output). The ship is kept alive from here so a
// stage runs for as long as asked; no key is pressed, so the scenes before play run out by
// themselves and the ship never fires. Prints figures only; nothing here passes or fails.
// With --shots DIR the drawing run also saves a picture every 250 frames of play, so two builds
// can be shown to draw every stage alike deep into its fights (compare the folders with cmp);
// saving the pictures slows that run, so its figures are not to be read.
//   bench_stage_figures_bench [--stage N] [--frames N] [--draw-frames N (0: none)] [--window]
//                             [--window-frames N] [--shots DIR]
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
};

RunHooks hooks;
int32_t playFrameTarget;
double runStartWall, runStartCpu, playStartWall, playStartCpu;
int32_t playStartFrames;
Figures figures;
double lastPresent;
int32_t pacedFrames, timedFrames;
const char* shotFolder;  // drawing runs save pictures here when set
int32_t shotStage;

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
            std::string(shotFolder) + "/stage" + std::to_string(shotStage) + "-" + std::to_string(played) + ".png";
        HarnessSavePicture(path.c_str());
    }
    if (playStartFrames > 0 && hooks.playFrames - playStartFrames >= playFrameTarget) {
        figures.playPerWallSecond = played / (Seconds(CLOCK_MONOTONIC) - playStartWall);
        figures.playPerCpuSecond = played / (Seconds(CLOCK_PROCESS_CPUTIME_ID) - playStartCpu);
        figures.cpuMsPerFrame = 1e3 / figures.playPerCpuSecond;
        if (timedFrames > 0) figures.pacedPercent = 100.0 * pacedFrames / timedFrames;
        HarnessRequestClose();
    }
}

// Plays one stage in a child process and hands its figures back through a pipe.
Figures Measure(int stage, bool headless, bool drawing, int32_t frames, const char* shots = nullptr)
{
    int ends[2];
    if (pipe(ends) != 0) return {};
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        HarnessReset();
        HarnessSetHeadless(headless);
        HarnessSetDrawing(drawing);
        HarnessSetAnswer(false);
        HarnessSetPresentHook(OnPresent);
        shotFolder = headless && drawing ? shots : nullptr;
        shotStage = stage;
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
        rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        figures.peakMb = usage.ru_maxrss / 1024.0;
        ssize_t written = write(ends[1], &figures, sizeof figures);
        _exit(written == sizeof figures ? 0 : 1);
    }
    close(ends[1]);
    Figures result;
    if (child < 0 || read(ends[0], &result, sizeof result) != sizeof result) result = {};
    close(ends[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return result;
}

void Print(double value, const char* format)
{
    if (value < 0)
        std::printf(" %s", "-");
    else
        std::printf(format, value);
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
        if (i + 1 >= argc) continue;
        if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--draw-frames")) drawFrames = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--window-frames")) windowFrames = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--stage")) firstStage = lastStage = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--shots")) shots = argv[i + 1];
    }
    std::printf("stage %10s %10s %10s %10s %12s %10s %8s %10s %8s %8s\n", "play/s cpu", "wall", "draw/s cpu",
                "wall", "start ms cpu", "wall", "peak MB", "win ms cpu", "paced %", "win MB");
    for (int stage = firstStage; stage <= lastStage; ++stage) {
        const Figures bare = Measure(stage, true, false, frames);
        const Figures drawn = drawFrames > 0 ? Measure(stage, true, true, drawFrames, shots) : Figures{};
        const Figures shown = window ? Measure(stage, false, true, windowFrames) : Figures{};
        std::printf("%5d", stage);
        Print(bare.playPerCpuSecond, " %10.0f");
        Print(bare.playPerWallSecond, " %10.0f");
        Print(drawn.playPerCpuSecond, " %10.0f");
        Print(drawn.playPerWallSecond, " %10.0f");
        Print(bare.startCpu < 0 ? -1 : bare.startCpu * 1e3, " %12.1f");
        Print(bare.startWall < 0 ? -1 : bare.startWall * 1e3, " %10.1f");
        Print(drawn.peakMb, " %8.1f");
        Print(shown.cpuMsPerFrame, " %10.2f");
        Print(shown.pacedPercent, " %8.1f");
        Print(shown.peakMb, " %8.1f");
        std::printf("\n");
    }
    return 0;
}
