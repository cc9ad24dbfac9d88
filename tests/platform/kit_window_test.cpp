// How a window draws: the choice between the window's renderer and the software picture, and the
// software picture shown in a window pixel for pixel as the headless run draws it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/io/replay.h"
#include "core/io/statdump.h"
#include "core/world/globals.h"
#include "game/main_loop.h"
#include "platform/display.h"
#include "platform/gpu_target.h"
#include "platform/harness.h"
#include "platform/kit.h"
#include "platform/one_line.h"
#include "platform/process.h"
#include "platform/raster.h"
#include "platform/window.h"
#include "tests/tools/mkdata_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(KitWindowPath, SoftwareRasterisersAreToldFromGraphicsCards)
{
    const struct {
        const char* renderer;
        const char* gl;
        bool software;
    } cases[] = {
        {"software", "", true},
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengl", "softpipe", true},
        {"opengles2", "Mesa OffScreen swrast", true},
        {"", "Software Rasterizer", true},
        {"opengl", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"opengl", "NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"opengl", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamesSoftwareRasteriser(c.renderer, c.gl), c.software) << c.renderer << " / " << c.gl;
}

TEST(KitWindowPath, GraphicsDevicesAreToldFromTheirNodes)
{
    const struct {
        std::vector<std::string> nodes;
        bool device;
    } cases[] = {
        {{}, false},
        {{"dri/"}, false},
        {{"dri/by-path/", "null", "fb0", "nvidiactl"}, false},
        {{"dri/card0"}, true},
        {{"dri/renderD128"}, true},
        {{"nvidia0"}, true},
        {{"dxg"}, true},
    };
    for (const auto& c : cases) {
        std::string pattern = (fs::temp_directory_path() / "orvante-dev-XXXXXX").string();
        const fs::path devices = mkdtemp(pattern.data());
        std::string shown;
        for (const std::string& node : c.nodes) {
            shown += node + " ";
            fs::create_directories((devices / node).parent_path());
            if (node.back() != '/') std::ofstream(devices / node).put('\n');
        }
        EXPECT_EQ(HasGraphicsDevice(devices.string()), c.device) << shown;
        fs::remove_all(devices);
    }
    EXPECT_FALSE(HasGraphicsDevice("/no/such/folder"));
}

TEST(KitWindowPath, TheSettingOverridesDetectionAndAnUnknownOneIsNamed)
{
    const struct {
        const char* setting;
        bool software;
        DrawPath path;
        bool complaint;
    } cases[] = {
        {nullptr, true, DRAW_PATH_SOFT, false}, {nullptr, false, DRAW_PATH_GPU, false},
        {"", true, DRAW_PATH_SOFT, false},      {"soft", false, DRAW_PATH_SOFT, false},
        {"gpu", true, DRAW_PATH_GPU, false},    {"GPU", true, DRAW_PATH_SOFT, true},
        {"opengl", false, DRAW_PATH_GPU, true},
    };
    for (const auto& c : cases) {
        std::string complaint;
        const char* shown = c.setting ? c.setting : "(unset)";
        EXPECT_EQ(ChooseDrawPath(c.setting, c.software, &complaint), c.path) << shown;
        EXPECT_EQ(!complaint.empty(), c.complaint) << shown;
        if (c.complaint) {
            EXPECT_NE(complaint.find(c.setting), std::string::npos) << complaint;
        }
    }
    // Quoted escaped: a setting cannot break the line or drive the terminal.
    std::string complaint;
    ChooseDrawPath("gpu\n\x1b[2J", false, &complaint);
    EXPECT_NE(complaint.find("ORVANTE_RENDERER=gpu\\x0a\\x1b[2J is neither"), std::string::npos) << complaint;
}

// Where drawing would be software, SDL's software renderer on the window's own pixels comes first;
// where SDL cannot make it (Wayland), the renderers a graphics card draws with follow, so the game
// still draws. On SDL's dummy driver, which has pixels of its own, the first is taken, and the
// framebuffer setting is SDL's again afterwards.
TEST(KitWindowPath, RenderersAreAskedForInTurn)
{
    EXPECT_EQ(RendererAttempts(true), (std::vector<RendererAttempt>{RENDERER_SOFTWARE_ON_WINDOW_PIXELS,
                                                                     RENDERER_ACCELERATED, RENDERER_SOFTWARE}));
    EXPECT_EQ(RendererAttempts(false), (std::vector<RendererAttempt>{RENDERER_ACCELERATED, RENDERER_SOFTWARE}));
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(2);
        SDL_Window* window = SDL_CreateWindow("", 0, 0, 64, 64, 0);
        std::string refused;
        const bool made = window && GpuCreate(window, true, &refused);
        const bool software = made && std::string(GpuRendererName()) == "software";
        const bool settingBack = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) == nullptr;
        GpuDestroy();
        _exit(made && software && refused.empty() && settingBack ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// An unfocused or minimised window holds the game still until it comes back; TERM or INT still
// ends the game within a moment: the pump waiting on the window returns, as for a closed window.
TEST(KitWindowPath, TermOrIntEndsAPumpHeldByAWindowAway)
{
    const struct {
        Uint8 away;
        int signal;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, SIGTERM},
        {SDL_WINDOWEVENT_FOCUS_LOST, SIGINT},
        {SDL_WINDOWEVENT_MINIMIZED, SIGTERM},
        {SDL_WINDOWEVENT_MINIMIZED, SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.away == SDL_WINDOWEVENT_MINIMIZED ? "minimised, " : "unfocused, ") +
                     strsignal(c.signal));
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            // As a user's shell leaves it, whatever the test run was started with.
            signal(c.signal, SIG_DFL);
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, c.signal);
            sigprocmask(SIG_UNBLOCK, &one, nullptr);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            if (!freopen("/dev/null", "w", stderr)) _exit(9);
            CatchEndingSignals();   // as the game's main does
            HarnessReset();
            HarnessSetHeadless(false);
            ChangeWindowMode(1);
            if (StartPlatform() != 0) _exit(2);
            SDL_Event event = {};
            event.type = SDL_WINDOWEVENT;
            event.window.event = c.away;   // the game has one window: the pump reads no window number
            SDL_PushEvent(&event);
            char said = 'p';   // pumping
            if (write(ends[1], &said, 1) != 1) _exit(3);
            said = PumpWindowMessages() == -1 ? 'c' : 'o';   // closed, or open
            _exit(write(ends[1], &said, 1) == 1 ? 0 : 3);
        }
        close(ends[1]);
        char said = 0;
        pollfd ready = {ends[0], POLLIN, 0};
        EXPECT_EQ(poll(&ready, 1, 30000), 1) << "the window did not start";
        EXPECT_EQ(read(ends[0], &said, 1), 1);
        EXPECT_EQ(said, 'p');
        EXPECT_EQ(poll(&ready, 1, 300), 0) << "the pump did not hold the game while the window was away";
        kill(child, c.signal);
        EXPECT_EQ(poll(&ready, 1, 10000), 1) << "the pump still waited after the signal";
        said = 0;
        EXPECT_EQ(read(ends[0], &said, 1), 1);
        EXPECT_EQ(said, 'c');
        kill(child, SIGKILL);
        int status = -1;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        close(ends[0]);
    }
}

// A game folder of its own for a run: the stand-in pictures linked, the option folder copied (the
// demo's replay lives there and a run may write to it).
struct DemoFolder {
    fs::path folder;
    DemoFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "orvante-window-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        LinkStandInData(folder);
        fs::copy(fs::path(StandInFolder()) / "Option", folder / "Option", fs::copy_options::recursive);
    }
    ~DemoFolder()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

struct FrameRun {
    std::vector<int32_t> frames;
    fs::path out;
    bool window = false;
} frameRun;

// The picture as presented: read back from the window, or the headless picture.
void KeepFrame(int32_t frame)
{
    if (std::find(frameRun.frames.begin(), frameRun.frames.end(), frame) == frameRun.frames.end()) return;
    std::vector<uint8_t> rgb;
    if (frameRun.window) {
        int width = 0, height = 0;
        if (!GpuReadShown(rgb, width, height) || width != 640 || height != 480) rgb.clear();
    } else {
        for (size_t i = 0; i < size_t(640) * 480; ++i) rgb.insert(rgb.end(), SoftPixels() + i * 4, SoftPixels() + i * 4 + 3);
    }
    std::ofstream(frameRun.out / (std::to_string(frame) + ".rgb"), std::ios::binary)
        .write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
}

// The demo from its first frame, in a child process (a game leaves its globals behind), with its
// pictures at `frames` written to `out`, and what the run said on stderr in `said`.
bool PlayDemoFrames(const fs::path& folder, bool window, const std::vector<int32_t>& frames, const fs::path& out,
                    std::string* said)
{
    const fs::path saidPath = out / "stderr.txt";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0 || !freopen(saidPath.c_str(), "w", stderr)) _exit(3);
        frameRun = {frames, out, window};
        HarnessReset();
        HarnessSetHeadless(!window);
        HarnessSetAnswer(false);
        HarnessSetPresentHook(KeepFrame);
        HarnessCloseAfterFrames(frames.back());
        static RunHooks hooks;
        hooks.startGame = 1;
        hooks.startMode = PLAY_MODE_DEMO;
        hooks.startDifficulty = DIFFICULTY_NORMAL;
        hooks.startStage = 1;
        runHooks = &hooks;
        LoadReplayFile(DEMO_REPLAY_PATH);
        WinMain();
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    const bool ended = child > 0 && waitpid(child, &status, 0) == child;
    std::ifstream in(saidPath);
    *said = std::string((std::istreambuf_iterator<char>(in)), {});
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<uint8_t> Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// On SDL's dummy video driver there is no OpenGL, so a window draws the software picture: what it
// presents must be the headless picture of the same frame, pixel for pixel.
TEST(KitSoftWindow, PresentsTheHeadlessPicture)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);   // never a real display from a test
    unsetenv("ORVANTE_RENDERER");
    DemoFolder demo;
    const fs::path windowShots = demo.folder / "window", headlessShots = demo.folder / "headless";
    fs::create_directory(windowShots);
    fs::create_directory(headlessShots);
    const std::vector<int32_t> frames = {2, 60, 150};
    std::string saidInWindow, saidHeadless;
    ASSERT_TRUE(PlayDemoFrames(demo.folder, true, frames, windowShots, &saidInWindow)) << saidInWindow;
    ASSERT_TRUE(PlayDemoFrames(demo.folder, false, frames, headlessShots, &saidHeadless)) << saidHeadless;
    EXPECT_EQ(saidInWindow.rfind("drawing: soft (", 0), 0u) << saidInWindow;
    EXPECT_EQ(saidHeadless, "");
    std::vector<uint8_t> previous;
    for (int32_t frame : frames) {
        const std::string name = std::to_string(frame) + ".rgb";
        const std::vector<uint8_t> shown = Bytes(windowShots / name), drawn = Bytes(headlessShots / name);
        ASSERT_EQ(drawn.size(), size_t(640) * 480 * 3) << "frame " << frame;
        EXPECT_TRUE(shown == drawn) << "frame " << frame;
        EXPECT_NE(drawn, previous) << "frame " << frame << " shows what the one before did";
        previous = drawn;
    }
}

}  // namespace
