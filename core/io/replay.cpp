/*
 * Manages the replay buffer and the files behind it. Paths are built from a difficulty word, so
 * each difficulty has its own folder. Loading pads every byte the file lacks with 0x30, saving
 * writes the whole buffer, and listing keeps the folder names that look like replays.
 * LoadReplayFile decides whether a failed read is reported, then always refills the buffer.
 */
#include "core/io/replay.h"

#include <cstdio>
#include <cstring>

#include "core/io/saves.h"
#include "core/world/objects.h"
#include "platform/kit.h"

uint8_t replayBuffer[REPLAY_BUFFER_SIZE] = {'0', '0', '0', '0'};

static const char* const DIFFICULTY_WORDS[4] = {"easy", "normal", "hard", "insane"};

const char* DifficultyWord(int32_t difficulty)
{
    // Any difficulty outside 0..3 falls back to 1, so 7 gives "normal".
    if (difficulty < 0 || difficulty > 3) difficulty = 1;
    return DIFFICULTY_WORDS[difficulty];
}

std::string ReplayFilePath(int32_t difficulty, const char* name)
{
    return std::string("replay/") + DifficultyWord(difficulty) + "/" + name;
}

std::string SavedReplayPath(int32_t difficulty, int32_t finalScore)
{
    char path[64];
    const char* word = DifficultyWord(difficulty);
    // The score is padded to nine digits, so hard with 12345 gives
    // "replay/hard/hard_000012345.rpy", which fits well within 64 bytes.
    std::snprintf(path, sizeof path, "replay/%s/%s_%09d.rpy", word, word, static_cast<int>(finalScore));
    return path;
}

void FillReplayBuffer(const std::vector<uint8_t>& bytes)
{
    // A byte the file does not hold plays back as fire and warp held.
    std::memset(replayBuffer, 0x30, sizeof replayBuffer);
    // The copy is clamped to the buffer. A 100-byte file fills bytes 0..99, and 100 onward stay
    // 0x30.
    size_t count = bytes.size() < sizeof replayBuffer ? bytes.size() : sizeof replayBuffer;
    if (count > 0) std::memcpy(replayBuffer, bytes.data(), count);
}

void LoadReplayFile(const char* path, ReplayAsked asked)
{
    std::vector<uint8_t> bytes;
    std::string why;
    // Only what fits the buffer is read: a huge file costs no more than a replay.
    const KeptFileRead read = ReadKeptFile(path, REPLAY_BUFFER_SIZE, bytes, &why);
    // A chosen replay is reported on any failed read, a missing one included. The demo is reported
    // only when the file stands there, cannot be read, and FirstTimeNamed accepts its resolved
    // path.
    const bool named = asked == REPLAY_CHOSEN ? read != KEPT_FILE_READ
                                              : read == KEPT_FILE_NOT_READ && FirstTimeNamed(ResolvePath(path));
    if (named) SayNotRead(path, why, "; it plays as fire and warp held");
    // Runs even after a failed read; the bytes are then empty, so the whole buffer becomes 0x30.
    FillReplayBuffer(bytes);
}

bool SaveReplayFile(const char* path)
{
    // MISSING_FOLDER_SAID makes a missing replay folder a reported failure rather than a silent
    // one.
    return SaveGameFile(path, replayBuffer, sizeof replayBuffer, MISSING_FOLDER_SAID);
}

static bool HasReplaySuffix(const std::string& name)
{
    static const char suffix[] = ".rpy";
    size_t length = sizeof suffix - 1;
    if (name.size() < length) return false;
    // Folder searches on the original system matched without regard to case.
    for (size_t i = 0; i < length; i++) {
        char c = name[name.size() - length + i];
        // Lowercases ASCII only, so "RUN.RPY" matches.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

int32_t TakeReplayNames(const std::vector<std::string>& fileNames, ReplayNameList* list)
{
    ClearReplayNameList(list);
    int32_t taken = 0;
    for (const std::string& name : fileNames) {
        // Stops once 1000 names are taken; the rest of the folder is not looked at.
        if (taken >= REPLAY_LIST_MAX) break;
        if (!HasReplaySuffix(name)) continue;
        int32_t length = static_cast<int32_t>(name.size());
        // The bounds count the suffix too, so ".rpy" alone passes and a 29-character name is
        // skipped.
        if (length < REPLAY_NAME_MIN || length > REPLAY_NAME_MAX) continue;
        // Names go in folder order, each at the index given by the count taken so far.
        AddReplayName(list, name.c_str(), taken);
        taken++;
    }
    return taken;
}

int32_t ListReplayFiles(int32_t difficulty)
{
    std::string folder = std::string("replay/") + DifficultyWord(difficulty);
    return TakeReplayNames(ListFolderFiles(folder.c_str()), &replayNameList);
}
