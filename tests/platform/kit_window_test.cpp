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

// SDL's own choice is refused when it shows nothing; a driver the user names, the tests' dummy
// among them, is used as named; no driver started is refused whoever chose.
TEST(KitWindowPath, ADriverThatShowsNothingIsRefusedOnlyWhenSdlChoseIt)
{
    const struct {
        const char* driver;   // null: none started
        bool chosenBySdl, refused;
    } cases[] = {
        {"x11", true, false},      {"x11", false, false},      {"wayland", true, false},
        {"KMSDRM", true, false},   {"offscreen", true, true},  {"offscreen", false, false},
        {"dummy", true, true},     {"dummy", false, false},    {"Offscreen", true, true},
        {nullptr, true, true},     {nullptr, false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VideoDriverShowsNothing(c.driver, !c.chosenBySdl), c.refused)
            << (c.driver ? c.driver : "(none)") << (c.chosenBySdl ? " chosen by SDL" : " named by the user");
}

// The line names what is missing, why (what SDL and the display library said in the probe, or how
// the probe ended), and what chooses a driver.
TEST(KitWindowPath, TheNoDisplayLineSaysWhatIsMissingAndWhy)
{
    const std::string xlib = "Authorization required, but no authorization protocol specified";
    const struct {
        const char* display;
        const char* wayland;
        const char* named;
        const char* driver;
        std::string reason;
        std::vector<std::string> said;
    } cases[] = {
        {nullptr, nullptr, nullptr, "offscreen", "", {"DISPLAY and WAYLAND_DISPLAY are unset", "'offscreen'"}},
        {"", "", nullptr, nullptr, "", {"DISPLAY and WAYLAND_DISPLAY are unset", "none of its video drivers started"}},
        {":5", nullptr, nullptr, "offscreen", "stderr: " + xlib,
         {"DISPLAY=:5", "WAYLAND_DISPLAY (unset)", "shows nothing (stderr: " + xlib + ")"}},
        {nullptr, "wayland-1", nullptr, nullptr, "SDL: No available displays",
         {"DISPLAY (unset)", "WAYLAND_DISPLAY=wayland-1", "none of its video drivers started (SDL: No available displays)"}},
        {nullptr, nullptr, "x11", nullptr, "SDL: x11 not available",
         {"SDL_VIDEODRIVER=x11 started no display at DISPLAY (unset) or WAYLAND_DISPLAY (unset) (SDL: x11 not available)"}},
    };
    for (const auto& c : cases) {
        const std::string line = NoDisplayMessage(c.display, c.wayland, c.named, c.driver, c.reason);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        for (const std::string& said : c.said) EXPECT_NE(line.find(said), std::string::npos) << said << " in: " << line;
        EXPECT_NE(line.find("; SDL_VIDEODRIVER chooses a driver"), std::string::npos) << line;
    }
    // A look at the display that brought no answer names the displays SDL was to try, and how it ended.
    const struct {
        const char* display;
        const char* wayland;
        const char* named;
        const char* ending;   // empty: timed out
        std::vector<const char*> said;
    } unanswered[] = {
        {":7", nullptr, nullptr, "", {"no display: DISPLAY=:7 did not answer within 10 s"}},
        {":7", "wayland-1", nullptr, "", {"DISPLAY=:7 or WAYLAND_DISPLAY=wayland-1 did not answer"}},
        {nullptr, "wayland-1", "wayland", "", {"SDL_VIDEODRIVER=wayland at WAYLAND_DISPLAY=wayland-1 did not answer"}},
        {"", nullptr, nullptr, "", {"DISPLAY and WAYLAND_DISPLAY are unset", "did not answer"}},
        {":7", nullptr, nullptr, "ended on SIGKILL (Killed)",
         {"asking SDL for a display at DISPLAY=:7 ended on SIGKILL (Killed) without an answer (stderr: said)"}},
        {nullptr, "wayland-1", "wayland", "ended on SIGSEGV (Segmentation fault)",
         {"asking SDL_VIDEODRIVER=wayland for a display at WAYLAND_DISPLAY=wayland-1 ended on SIGSEGV"}},
    };
    for (const auto& c : unanswered) {
        const std::string line = NoAnswerMessage(c.display, c.wayland, c.named, c.ending, *c.ending ? "stderr: said" : "");
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        for (const char* said : c.said) EXPECT_NE(line.find(said), std::string::npos) << said << " in: " << line;
        EXPECT_NE(line.find("; SDL_VIDEODRIVER chooses a driver"), std::string::npos) << line;
    }
    // Whatever the environment holds, each stays one line of bounded length.
    const char* odd = ":0\nDISPLAY=:1\x1b[2J0000000000000000000000000000000000000000000000000000000000000000000000000000000";
    for (const std::string& line : {NoDisplayMessage(odd, odd, odd, nullptr, ""), NoDisplayMessage(odd, odd, nullptr, odd, ""),
                                    NoAnswerMessage(odd, odd, odd, "", ""), NoAnswerMessage(odd, odd, nullptr, "ended", "")}) {
        EXPECT_EQ(line.find_first_of("\n\x1b"), std::string::npos) << line;
        EXPECT_LT(line.size(), 420u) << line;
    }
}

// What the probe printed becomes part of one line: its lines joined, control characters shown,
// and no more than a line's worth of a flood.
TEST(KitWindowPath, TheProbesReasonIsOneTidyLine)
{
    const struct {
        std::string sdl, said, reason;
    } cases[] = {
        {"", "", ""},
        {"x11 not available", "", "SDL: x11 not available"},
        {"", "Authorization required, but no authorization protocol specified\n",
         "stderr: Authorization required, but no authorization protocol specified"},
        {"No available video device", "  first\r\n\n\tsecond\x1b[0m\n",
         "SDL: No available video device; stderr: first; second\\x1b[0m"},
        {"Audio target 'a\nb' not available", "caf\xc3\xa9\tbar",
         "SDL: Audio target 'a\\x0ab' not available; stderr: caf\\xc3\\xa9\\x09bar"},
    };
    for (const auto& c : cases) EXPECT_EQ(LibraryReason(c.sdl, c.said), c.reason) << c.said;
    const std::string flood = LibraryReason("", std::string(100000, 'x') + "\n" + std::string(100000, 'y'));
    EXPECT_LT(flood.size(), 400u);
    EXPECT_EQ(flood.substr(flood.size() - 3), "...");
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

// Held to the driver SDL found before the question, the window's video start fails when that
// display has gone, rather than fall back on a driver that shows nothing, and says why in one line:
// SDL's reason, with what the display library printed on the way.
TEST(KitWindowPath, AHeldDriverThatCannotStartFailsWithSdlsReason)
{
    const struct {
        const char* driver;
        const char* line;
    } cases[] = {
        {"x11", "video start failed: x11 not available\n"},
        // libwayland complains of the missing runtime folder before SDL gives up.
        {"wayland", "video start failed: wayland not available (stderr: error: XDG_RUNTIME_DIR is invalid or not set "
                    "in the environment.)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        std::string pattern = (fs::temp_directory_path() / "orvante-held-XXXXXX").string();
        const fs::path folder = mkdtemp(pattern.data());
        const fs::path said = folder / "stderr.txt";
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) unsetenv(name);
            setenv("ORVANTE_RENDERER", "gpu", 1);   // no OpenGL probe
            if (!freopen(said.c_str(), "w", stderr)) _exit(3);
            HarnessReset();
            HarnessSetHeadless(false);
            HoldVideoDriver(c.driver);
            const int started = StartPlatform();
            std::fflush(nullptr);
            _exit(started == -1 ? 0 : 1);
        }
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the video started without its display";
        std::ifstream in(said);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text, c.line);
        fs::remove_all(folder);
    }
}

// The window starts on the driver the display check found, whatever SDL would choose by then:
// found as named (the dummy driver), it is still the one the window starts on once it is named no
// more, where SDL left to choose would fall back on another or find none.
TEST(KitWindowPath, TheDisplayCheckHoldsTheDriverItFoundForTheWindow)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) unsetenv(name);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!freopen("/dev/null", "w", stderr)) _exit(9);
        if (CheckDisplay() != 0) _exit(2);
        unsetenv("SDL_VIDEODRIVER");
        HarnessReset();
        HarnessSetHeadless(false);
        ChangeWindowMode(1);
        if (StartPlatform() != 0) _exit(3);
        const char* driver = SDL_GetCurrentVideoDriver();
        _exit(driver && std::string(driver) == "dummy" ? 0 : 4);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the check found no display; 3: the window did not start; 4: it started on "
                                         "another driver";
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
