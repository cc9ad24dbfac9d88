// Milliseconds per frame to draw and present many rotated, blended sprites.
//   bench_sprites_bench            a real window (run under a display, e.g. Xvfb)
//   bench_sprites_bench --headless the headless software picture
//     [--frames N]     frames timed in each case (100), after 10 untimed
//     [--shots DIR]    saves each case's last frame as DIR/COUNT-ORDER.png, so two builds can be
//                      shown to draw every pixel alike
// Prints figures only; nothing here passes or fails. Each case is one call of
// MillisecondsPerFrame, so a profiler can give its figures case by case: under
//   valgrind --tool=callgrind --dump-before='*MillisecondsPerFrame*' bench_sprites_bench --headless --frames 1
// every part callgrind writes after the first (start-up) is one case, in the table's order.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/harness.h"
#include "platform/kit.h"
#include "tests/platform/test_images.h"

namespace {

using testimg::Rgba;

// A round sprite with soft edges, so blending does real work.
std::vector<uint8_t> SpriteFile(int side, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<Rgba> pixels;
    const double middle = (side - 1) / 2.0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            double d = ((x - middle) * (x - middle) + (y - middle) * (y - middle)) / (middle * middle);
            pixels.push_back({r, g, b, uint8_t(d >= 1 ? 0 : 255 * (1 - d))});
        }
    }
    return testimg::Dds32(side, side, pixels);
}

struct Cost {
    double wall, cpu;   // milliseconds per frame; cpu counts every thread of this process
};

double CpuMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Grouped: runs of 50 of one sprite and one blend, as the game draws a family at a time.
// Mixed blends: one sprite, alpha and additive in turn, as effects of one sheet come out.
// Interleaved: every sprite changes picture and blend, the worst case for batching.
enum Order { GROUPED, MIXED_BLENDS, INTERLEAVED };
const char* const ORDER_NAMES[] = {"grouped", "mixed", "interleaved"};

[[gnu::noinline]] Cost MillisecondsPerFrame(const ImageHandle* sprites, int count, Order order, int frames)
{
    auto drawFrame = [&](int frame) {
        ClearDrawTarget();
        for (int i = 0; i < count; ++i) {
            const int group = order == GROUPED ? i / 50 : i;
            SetBlendState(group % 2 ? BLEND_ADD : BLEND_ALPHA, 180);
            const int x = (i * 97 + frame * 3) % 640, y = (i * 61 + frame * 2) % 480;
            const ImageHandle sprite = sprites[order == MIXED_BLENDS ? 1 : group % 4];
            DrawImageRotated(x, y, 1.0 + (i % 3) * 0.25, (i * 13 + frame) * 0.006135, sprite, 1, i % 2);
        }
        SetBlendState(BLEND_NONE, 100);
        PumpWindowMessages();
        PresentFrame();
    };
    for (int frame = 0; frame < 10; ++frame) drawFrame(frame);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuMilliseconds();
    for (int frame = 0; frame < frames; ++frame) drawFrame(frame);
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return {spent.count() / frames, (CpuMilliseconds() - cpuStart) / frames};
}

}  // namespace

int main(int argc, char** argv)
{
    bool headless = false;
    int frames = 100;
    const char* shots = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--headless")) {
            headless = true;
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            frames = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--shots") && i + 1 < argc) {
            shots = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--headless [--shots DIR]] [--frames N]\n", argv[0]);
            return 2;
        }
    }
    if (shots && !headless) {
        std::fprintf(stderr, "--shots saves the headless picture: give --headless too\n");
        return 2;
    }
    // The cost of drawing, not the display's refresh: presents do not wait for the vertical
    // blank unless SDL_RENDER_VSYNC is set to say otherwise.
    setenv("SDL_RENDER_VSYNC", "0", 0);
    HarnessReset();
    HarnessSetHeadless(headless);
    ChangeWindowMode(1);
    if (StartPlatform() != 0) {
        std::fprintf(stderr, "the kit could not start (no display?)\n");
        return 1;
    }
    SetDisplayMode(640, 480, 32, 60);
    testimg::ScratchFolder folder;
    const int sides[4] = {16, 32, 48, 64};
    ImageHandle sprites[4];
    for (int i = 0; i < 4; ++i) {
        std::string name = "s";
        name += std::to_string(i);
        name += ".dds";
        const std::string path = folder / name;
        testimg::WriteBytes(path, SpriteFile(sides[i], uint8_t(60 * i + 40), 200, uint8_t(255 - 50 * i)));
        sprites[i] = LoadImageFile(path.c_str(), 0);
    }
    std::printf("%s, sprites 16x16 to 64x64, rotated, alpha and additive\n",
                headless ? "headless software picture" : "window");
    std::printf("ms per frame, wall (cpu of every thread of this process)\n");
    std::printf("      sprites        grouped     mixed blends      interleaved\n");
    for (int count : {500, 1000, 2000}) {
        std::printf("%13d", count);
        for (Order order : {GROUPED, MIXED_BLENDS, INTERLEAVED}) {
            const Cost cost = MillisecondsPerFrame(sprites, count, order, frames);
            std::printf(" %7.2f (%6.2f)", cost.wall, cost.cpu);
            if (shots) {
                const std::string path =
                    std::string(shots) + "/" + std::to_string(count) + "-" + ORDER_NAMES[order] + ".png";
                if (!HarnessSavePicture(path.c_str())) std::fprintf(stderr, "cannot write %s\n", path.c_str());
            }
        }
        std::printf("\n");
    }
    double load[3] = {};
    if (getloadavg(load, 3) == 3) std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    ShutDownPlatform();
    return 0;
}
