// Samples a few pixels of chosen presented frames while a long screen runs, drawing only those
// frames, so a screen can be checked at a few moments without paying for every frame's pixels.
// Use inside a HeadlessScreen made with drawing on.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/harness.h"

using Pixel = std::array<uint8_t, 3>;

struct FrameProbe {
    std::set<int32_t> frames;                      // presented frames to sample (from 1)
    std::vector<std::pair<int, int>> points;
    std::map<int32_t, std::vector<Pixel>> samples;   // by frame, one per point

    explicit FrameProbe(std::set<int32_t> sampled, std::vector<std::pair<int, int>> at)
        : frames(std::move(sampled)), points(std::move(at))
    {
        Active() = this;
        HarnessSetPresentHook(OnPresent);
        HarnessSetDrawing(frames.count(1) != 0);
    }
    ~FrameProbe()
    {
        HarnessSetPresentHook(nullptr);
        HarnessSetDrawing(true);
        Active() = nullptr;
    }
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;

    Pixel At(int32_t frame, size_t point) const { return samples.at(frame).at(point); }

    static FrameProbe*& Active()
    {
        static FrameProbe* probe = nullptr;
        return probe;
    }
    static void OnPresent(int32_t frame)
    {
        FrameProbe* probe = Active();
        if (probe->frames.count(frame) != 0) {
            std::vector<Pixel>& row = probe->samples[frame];
            for (const auto& [x, y] : probe->points) {
                Pixel rgb{};
                HarnessReadPixel(x, y, rgb.data());
                row.push_back(rgb);
            }
        }
        // the clear after this present and the next frame's drawing
        HarnessSetDrawing(probe->frames.count(frame + 1) != 0);
    }
};

inline bool IsBlack(const Pixel& p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }
