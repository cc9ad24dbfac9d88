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

// Who asked for a replay, which decides how one that cannot be read is told.
enum ReplayAsked {
    // The title's demo, loaded at every showing: a missing file is said by nothing, and one that
    // stands there and cannot be read is named once a run.
    REPLAY_FOR_THE_DEMO,
    // One the player chose from a list: named each time it is chosen, a missing one too.
    REPLAY_CHOSEN,
};
// Loads a replay file into replayBuffer. Every byte the file does not hold (a short file, or one
// that is missing or cannot be read) becomes 0x30, fire and warp held; a line that names a file it
// could not read says so.
void LoadReplayFile(const char* path, ReplayAsked asked = REPLAY_FOR_THE_DEMO);
// The same over bytes already read.
void FillReplayBuffer(const std::vector<uint8_t>& bytes);

// Writes all of replayBuffer to path (never a half-written file). false when it cannot be
// written, which is named on standard error, a missing folder included (SaveGameFile).
bool SaveReplayFile(const char* path);

// Fills replayNameList with the replay files of a difficulty, returns how many.
int32_t ListReplayFiles(int32_t difficulty);
// The same over the folder's file names in search order.
int32_t TakeReplayNames(const std::vector<std::string>& fileNames, ReplayNameList* list);
