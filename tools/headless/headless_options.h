// The headless runner's command line.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/command_line.h"

struct HeadlessOptions {
    int32_t frames = 0;       // close after this many presented frames; 0 = never
    int32_t playFrames = 0;   // close after this many frames of play; 0 = never
    std::string inputPath;
    bool answerYes = false;
    std::vector<std::pair<int32_t, std::string>> shots;
    bool noDraw = false;
    bool start = false;
    int32_t startMode = 0, startDifficulty = 0, startStage = 0;
    std::string replayPath;
    std::string recordPath;
    std::string statdumpPath;
};

// false with a message in *error when the command line is wrong, two of its outputs would land
// on one file, or an output on a file it reads.
bool ParseHeadlessOptions(int argc, char** argv, HeadlessOptions* options, std::string* error);
// The files the run reads, as named: its key script, the replay it plays, and the demo's replay
// whenever it may play the demo.
std::vector<std::string> PathsTheRunReads(const HeadlessOptions& options);
extern const char* const HEADLESS_USAGE;
enum { HEADLESS_OPTION_COUNT = 10 };
extern const ToolOption HEADLESS_OPTIONS[HEADLESS_OPTION_COUNT];
