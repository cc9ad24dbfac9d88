// Replay files through the game's loader: the buffer holds the file's bytes, as far as they reach,
// and 0x30 in every byte after them; a long file fills the buffer and no more.
#include <cstring>

#include "core/io/replay.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteScratchFile("replay.rpy", data, size);
    std::memset(replayBuffer, 0xA5, sizeof replayBuffer);
    LoadReplayFile("replay.rpy");
    const size_t held = std::min<size_t>(size, REPLAY_BUFFER_SIZE);
    FUZZ_CHECK(held == 0 || std::memcmp(replayBuffer, data, held) == 0);
    static uint8_t unread[REPLAY_BUFFER_SIZE];
    if (unread[0] != 0x30) std::memset(unread, 0x30, sizeof unread);
    FUZZ_CHECK(std::memcmp(replayBuffer + held, unread, sizeof replayBuffer - held) == 0);
    return 0;
}
