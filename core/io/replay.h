// The replay buffer and replay files. A replay file is the whole buffer, byte for byte, with no
// header: the difficulty is given by its folder and play always starts at stage 1.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ReplayNameList;

constexpr int32_t REPLAY_BUFFER_SIZE = 360000;
// Index of the first byte play reads or records (replayIndex starts each game one below it).
constexpr int32_t REPLAY_FIRST_FRAME = 33;
constexpr int32_t REPLAY_NAME_MIN = 4;
constexpr int32_t REPLAY_NAME_MAX = 28;
constexpr int32_t REPLAY_LIST_MAX = 1000;

// "0000" then zeros at program start; never cleared between games.
extern uint8_t replayBuffer[REPLAY_BUFFER_SIZE];

// "easy", "normal", "hard", "insane".
const char* DifficultyWord(int32_t difficulty);

// "replay/<difficulty>/<name>": a listed replay.
std::string ReplayFilePath(int32_t difficulty, const char* name);
// "replay/<difficulty>/<difficulty>_<score in nine digits>.rpy": where a finished game is saved.
std::string SavedReplayPath(int32_t difficulty, int32_t finalScore);
// The attract demo, played on normal difficulty.
constexpr const char* DEMO_REPLAY_PATH = "option/mihon.rpy";

// Loads a replay file into replayBuffer. Every byte the file does not hold (short or missing
// file) becomes 0x30; nothing is reported.
void LoadReplayFile(const char* path);
// The same over bytes already read.
void FillReplayBuffer(const std::vector<uint8_t>& bytes);

// Writes all of replayBuffer to path (never a half-written file). false when it cannot be
// written, which is named on standard error, a missing folder included (SaveGameFile).
bool SaveReplayFile(const char* path);

// Fills replayNameList with the replay files of a difficulty, returns how many.
int32_t ListReplayFiles(int32_t difficulty);
// The same over the folder's file names in search order.
int32_t TakeReplayNames(const std::vector<std::string>& fileNames, ReplayNameList* list);
