// The headless side of the kit: configuration, the input script, shots and the frame count.
#include "platform/harness.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <map>
#include <string_view>

#include "platform/clock.h"
#include "platform/gpu_target.h"
#include "platform/headless.h"
#include "platform/input_file.h"
#include "platform/input_map.h"
#include "platform/kit.h"
#include "platform/one_line.h"
#include "platform/output_file.h"
#include "platform/png_write.h"
#include "platform/raster.h"
#include "platform/sound_internal.h"
#include "platform/window.h"

namespace {

constexpr int32_t HEADLESS_FRAME_MS = 17;

// What a script line holds, a bit for each key row and pad button: a script near its size bound
// has millions of lines, and this keeps each one small.
struct ScriptEntry {
    int32_t frame;
    uint32_t keys;
    uint16_t padButtons;
    uint8_t mouseButtons;
};
static_assert(KEY_ROW_COUNT <= 32 && PAD_BUTTON_COUNT <= 16, "a script entry holds a bit for each");

ScriptEntry PackEntry(int32_t frame, const InputSnapshot& held)
{
    ScriptEntry entry{frame, 0, 0, uint8_t(held.mouseButtons)};
    for (int row = 0; row < KEY_ROW_COUNT; ++row)
        if (held.keys[row]) entry.keys |= uint32_t(1) << row;
    for (int button = 0; button < PAD_BUTTON_COUNT; ++button)
        if (held.pad.buttons[button]) entry.padButtons = uint16_t(entry.padButtons | 1 << button);
    return entry;
}

// Only a script's pad names make a pad present, and each holds a button.
InputSnapshot UnpackEntry(const ScriptEntry& entry)
{
    InputSnapshot held;
    for (int row = 0; row < KEY_ROW_COUNT; ++row) held.keys[row] = entry.keys >> row & 1;
    for (int button = 0; button < PAD_BUTTON_COUNT; ++button) held.pad.buttons[button] = entry.padButtons >> button & 1;
    held.padPresent = entry.padButtons != 0;
    held.mouseButtons = entry.mouseButtons;
    return held;
}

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
    OutputCheck outputCheck = nullptr;
    int32_t presented = 0;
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

namespace {

bool FrameFollows(int32_t frame, std::string* why)
{
    if (frame >= 0 && (state.script.empty() || frame > state.script.back().frame)) return true;
    if (why) *why = "frame " + std::to_string(frame) + " is not after the previous entry";
    return false;
}

bool HoldNamed(std::string_view name, InputSnapshot& held, std::string* why)
{
    if (HoldByName(std::string(name), held)) return true;
    if (why) *why = "unknown key \"" + EscapedPiece(name) + "\"";
    return false;
}

}  // namespace

bool HarnessAddInput(int32_t frame, const std::vector<std::string>& names, std::string* error)
{
    if (!FrameFollows(frame, error)) return false;
    InputSnapshot held;
    for (const std::string& name : names)
        if (!HoldNamed(name, held, error)) return false;
    state.script.push_back(PackEntry(frame, held));
    return true;
}

namespace {

// Tab and CR part words as a space does, so lines ending in CR LF read as lines ending in LF.
bool PartsWords(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

bool IsControlByte(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && !PartsWords(c) && c != '\n') || byte == 0x7F;
}

// The next word of `rest`, which is left after it; empty at the end.
std::string_view TakeWord(std::string_view& rest)
{
    size_t start = 0;
    while (start < rest.size() && PartsWords(rest[start])) ++start;
    size_t end = start;
    while (end < rest.size() && !PartsWords(rest[end])) ++end;
    const std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
}

// One line of a script (its comment already cut off), or false with why.
bool LoadScriptLine(std::string_view line, std::string* why)
{
    const std::string first(TakeWord(line));
    if (first.empty()) return true;
    char* end = nullptr;
    const long frame = std::strtol(first.c_str(), &end, 10);
    if (*end != '\0' || frame < 0 || frame > INT32_MAX) {
        *why = "bad frame \"" + EscapedPiece(first) + "\"";
        return false;
    }
    if (!FrameFollows(int32_t(frame), why)) return false;
    InputSnapshot held;
    for (std::string_view name = TakeWord(line); !name.empty(); name = TakeWord(line))
        if (!HoldNamed(name, held, why)) return false;
    state.script.push_back(PackEntry(int32_t(frame), held));
    return true;
}

// A script is text: a control byte (a NUL above all) tells binary input, a replay, say, given by
// mistake, and is refused where it stands rather than cutting a line short.
bool LoadScript(std::string_view text, std::string* error)
{
    size_t start = 0;
    for (int64_t lineNumber = 1; start < text.size(); ++lineNumber) {
        const size_t newline = text.find('\n', start);
        std::string_view line = text.substr(start, newline == std::string_view::npos ? text.npos : newline - start);
        start = newline == std::string_view::npos ? text.size() : newline + 1;
        const auto control = std::find_if(line.begin(), line.end(), IsControlByte);
        std::string why;
        if (control != line.end()) {
            why = ", column " + std::to_string(control - line.begin() + 1) + ": control byte " +
                  EscapedPiece(std::string_view(&*control, 1)) + ": a key script is text";
        } else if (LoadScriptLine(line.substr(0, line.find('#')), &why)) {
            continue;
        } else {
            why = ": " + why;
        }
        if (error) *error = "line " + std::to_string(lineNumber) + why;
        return false;
    }
    return true;
}

}  // namespace

bool HarnessLoadInputScript(const std::string& text, std::string* error)
{
    return LoadScript(text, error);
}

bool HarnessLoadInputFile(const char* path, std::string* error)
{
    std::vector<uint8_t> bytes;
    std::string why;
    switch (ReadInputFile(path, {INPUT_AS_SHELL_OPENS, HARNESS_SCRIPT_MOST_BYTES, INPUT_REFUSED_WHOLE}, bytes, &why)) {
    case INPUT_READ: break;
    case INPUT_TOO_LARGE:
        if (error)
            *error =
                "more than " + std::to_string(HARNESS_SCRIPT_MOST_BYTES >> 20) + " MiB, the most a key script may hold";
        return false;
    case INPUT_NOT_READ:
        if (error) *error = why;
        return false;
    }
    return LoadScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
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
    return WriteOutputFile(pngPath, png.data(), png.size(), why, state.outputCheck);
}

void HarnessSetOutputCheck(OutputCheck check)
{
    state.outputCheck = check;
}

void HarnessSetClockStart(int32_t ms)
{
    SetVirtualClockStart(ms);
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
    if (after != state.script.begin()) snapshot = UnpackEntry(*std::prev(after));
}
