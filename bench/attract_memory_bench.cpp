// Peak memory of the attract loop: the real program headless with no key pressed (logo, opening,
// title, the demo's scene, transformation and stage, round after round, 9000 frames a round), run
// for each number of presented frames in a process of its own. With every screen giving back its
// pictures the peak stays flat however long the loop runs; the last column compares each run with
// the first. Also the live picture handles at the first frame of the last opening the run
// reached, which a screen that keeps pictures makes grow round by round.
// Run it in a game folder (orvante-mkdata's output). Prints figures only; nothing here passes or
// fails.
//   bench_attract_memory_bench [--no-draw] [FRAMES...]    (default 10000 40000 80000)
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/run_in_child.h"
#include "core/world/globals.h"
#include "frontend/cutscenes.h"
#include "game/main_loop.h"
#include "platform/harness.h"

namespace {

struct Figures {
    double peakMb = -1;
    int32_t livePictures = -1;   // at the first frame of the last opening
    double seconds = -1;
};

int32_t livePicturesAtOpening = -1;

void OnPresent(int32_t)
{
    if (cutsceneRun.scene == SCENE_OPENING && cutsceneRun.step == -1 && stageFrame == 1)
        livePicturesAtOpening = HarnessLivePictureCount();
}

double WallSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// The loop for `frames` presented frames in a process of its own.
Figures Measure(int32_t frames, bool drawing)
{
    return RunInChild<Figures>([&] {
        HarnessReset();
        HarnessSetHeadless(true);
        HarnessSetDrawing(drawing);
        HarnessSetAnswer(false);
        HarnessSetPresentHook(OnPresent);
        HarnessCloseAfterFrames(frames);
        const double start = WallSeconds();
        WinMain();
        Figures figures;
        figures.seconds = WallSeconds() - start;
        figures.livePictures = livePicturesAtOpening;
        figures.peakMb = PeakMegabytes();
        return figures;
    });
}

}  // namespace

int main(int argc, char** argv)
{
    bool drawing = true;
    std::vector<int32_t> runs;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--no-draw"))
            drawing = false;
        else if (std::atoi(argv[i]) > 0)
            runs.push_back(std::atoi(argv[i]));
    }
    if (runs.empty()) runs = {10000, 40000, 80000};
    std::printf("attract loop, headless, %s\n", drawing ? "drawing" : "pixel work off");
    std::printf("%8s %9s %16s %9s %10s\n", "frames", "peak MB", "live at opening", "wall s", "vs first");
    double firstPeak = -1;
    for (int32_t frames : runs) {
        const Figures figures = Measure(frames, drawing);
        if (firstPeak < 0) firstPeak = figures.peakMb;
        std::printf("%8d %9.1f %16d %9.1f", frames, figures.peakMb, figures.livePictures, figures.seconds);
        if (firstPeak > 0 && figures.peakMb > 0)
            std::printf(" %+9.1f%%\n", 100.0 * (figures.peakMb - firstPeak) / firstPeak);
        else
            std::printf(" %10s\n", "-");
    }
    return 0;
}
