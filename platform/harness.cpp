// The headless side of the kit: configuration, the input script, shots and the frame count.
#include "platform/harness.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>

#include "platform/gpu_target.h"
#include "platform/input_map.h"
#include "platform/kit.h"
#include "platform/output_file.h"
#include "platform/platform_internal.h"
#include "platform/png_write.h"
#include "platform/raster.h"
#include "platform/sound_internal.h"

namespace {

constexpr int32_t HEADLESS_FRAME_MS = 17;

struct ScriptEntry {
    int32_t frame;
    InputSnapshot held;
};

struct Shot {
    std::string path;
    bool saved;
    std::string why;   // why it was not saved when its frame was presented
};

struct HarnessState {
    bool headless = false;
    bool drawing = true;
    int answer = -1;   // -1: none given
    std::vector<ScriptEntry> script;
    std::multimap<int32_t, Shot> shots;
    int32_t closeAfter = 0;
    bool closeRequested = false;
    HarnessCloseTest closeTest = nullptr;
    HarnessPresentHook hook = nullptr;
    int32_t presented = 0;
    int64_t writeInterruption = -1;
} state;

}  // namespace

void HarnessReset()
{
    state = HarnessState();
    SetVirtualClockStart(0);
}

void HarnessSetHeadless(bool headless)
{
    state.headless = headless;
}

void HarnessSetDrawing(bool drawing)
{
    state.drawing = drawing;
}

void HarnessSetAnswer(bool yes)
{
    state.answer = yes ? 1 : 0;
}

bool HarnessAddInput(int32_t frame, const std::vector<std::string>& names, std::string* error)
{
    if (frame < 0 || (!state.script.empty() && frame <= state.script.back().frame)) {
        if (error) *error = "frame " + std::to_string(frame) + " is not after the previous entry";
        return false;
    }
    ScriptEntry entry{frame, InputSnapshot()};
    for (const std::string& name : names) {
        if (!HoldByName(name, entry.held)) {
            if (error) *error = "unknown key \"" + name + "\"";
            return false;
        }
    }
    state.script.push_back(entry);
    return true;
}

bool HarnessLoadInputScript(const std::string& text, std::string* error)
{
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        char* end = nullptr;
        long frame = std::strtol(first.c_str(), &end, 10);
        if (*end != '\0' || frame < 0 || frame > INT32_MAX) {
            if (error) *error = "line " + std::to_string(lineNumber) + ": bad frame \"" + first + "\"";
            return false;
        }
        std::vector<std::string> names;
        for (std::string name; words >> name;) names.push_back(name);
        std::string why;
        if (!HarnessAddInput(int32_t(frame), names, &why)) {
            if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
    }
    return true;
}

bool HarnessLoadInputFile(const char* path, std::string* error)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        if (error) *error = "missing or unreadable";
        return false;
    }
    return HarnessLoadInputScript(std::string(bytes.begin(), bytes.end()), error);
}

bool HarnessInputScriptUsedUp()
{
    // The pump made after `frame` presented frames takes an entry, and it comes before the next present.
    return state.script.empty() || state.presented > state.script.back().frame;
}

void HarnessAddShot(int32_t frame, const std::string& pngPath)
{
    state.shots.emplace(frame, Shot{pngPath, false, ""});
}

std::vector<HarnessShotNotSaved> HarnessShotsNotSaved()
{
    std::vector<HarnessShotNotSaved> missing;
    for (const auto& [frame, shot] : state.shots)
        if (!shot.saved) missing.push_back({frame, shot.path, shot.why});
    return missing;
}

void HarnessCloseAfterFrames(int32_t frames)
{
    state.closeAfter = std::max(frames, 0);
}

void HarnessRequestClose()
{
    state.closeRequested = true;
}

void HarnessSetCloseTest(HarnessCloseTest test)
{
    state.closeTest = test;
}

int32_t HarnessPresentedFrames()
{
    return state.presented;
}

void HarnessSetPresentHook(HarnessPresentHook hook)
{
    state.hook = hook;
}

bool HarnessReadPixel(int x, int y, uint8_t rgb[3])
{
    if (!PlatformStarted()) return false;
    return GpuActive() ? GpuReadPixel(x, y, rgb) : SoftReadPixel(x, y, rgb);
}

bool HarnessSavePicture(const char* pngPath, std::string* why)
{
    if (!PlatformStarted() || !PlatformIsHeadless()) {
        if (why) *why = "no headless picture to save";
        return false;
    }
    const size_t count = size_t(TargetWidth()) * TargetHeight();
    std::vector<uint8_t> rgb(count * 3);
    for (size_t i = 0; i < count; ++i) std::memcpy(&rgb[i * 3], SoftPixels() + i * 4, 3);
    std::vector<uint8_t> png = EncodePngRgb(TargetWidth(), TargetHeight(), rgb.data());
    return WriteOutputFile(pngPath, png.data(), png.size(), why);
}

void HarnessSetClockStart(int32_t ms)
{
    SetVirtualClockStart(ms);
}

void HarnessInterruptNextWrite(int64_t afterBytes)
{
    state.writeInterruption = afterBytes;
}

// What the rest of the kit asks.

bool PlatformIsHeadless()
{
    return state.headless;
}

bool PlatformDrawsPixels()
{
    return !state.headless || state.drawing;
}

// 1 yes, 0 no, -1 none given.
int HeadlessAnswer()
{
    return state.answer;
}

bool HeadlessWindowClosed()
{
    return state.closeRequested || (state.closeAfter > 0 && state.presented >= state.closeAfter) ||
           (state.closeTest && state.closeTest());
}

void HeadlessOnStart()
{
    state.presented = 0;
    ResetVirtualClock();
}

int32_t PresentedFrameCount()
{
    return state.presented;
}

void CountPresentedFrame()
{
    ++state.presented;
}

void HeadlessOnPresent()
{
    AdvanceVirtualClock(HEADLESS_FRAME_MS);
    auto [first, last] = state.shots.equal_range(state.presented);
    for (auto it = first; it != last; ++it)
        it->second.saved = HarnessSavePicture(it->second.path.c_str(), &it->second.why);
    SoundOnPresent(HEADLESS_FRAME_MS);
}

void RunPresentHook()
{
    if (state.hook) state.hook(state.presented);
}

void HeadlessInputForFrame(int32_t presentedFrames, InputSnapshot& snapshot)
{
    snapshot = InputSnapshot();
    // The last entry at or before this frame holds.
    auto after = std::upper_bound(state.script.begin(), state.script.end(), presentedFrames,
                                  [](int32_t frame, const ScriptEntry& e) { return frame < e.frame; });
    if (after != state.script.begin()) snapshot = std::prev(after)->held;
}

int64_t TakeWriteInterruption()
{
    int64_t at = state.writeInterruption;
    state.writeInterruption = -1;
    return at;
}
