#include "core/io/input.h"

#include "core/io/replay.h"
#include "core/world/globals.h"
#include "platform/kit.h"

// Pad buttons 2 to 8 share the warp bit with the keys.
static const int32_t WARP_BUTTONS = 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800;

static int32_t CombineInputWord(int32_t padState, int32_t firstMouseRead, int32_t secondMouseRead)
{
    int32_t word = padState;
    if (word & WARP_BUTTONS) word |= INPUT_WARP;
    if (firstMouseRead & 1) word |= INPUT_FIRE;
    if (secondMouseRead & 2) word |= INPUT_WARP;
    return word;
}

int32_t ReadInput()
{
    int32_t padState = ReadPadState(keyboardOnly == 0 ? PAD_KEYBOARD_AND_PAD1 : PAD_KEYBOARD_ONLY);
    int32_t firstMouseRead = ReadMouseButtons();
    int32_t secondMouseRead = ReadMouseButtons();
    return CombineInputWord(padState, firstMouseRead, secondMouseRead);
}

static bool ReplayIndexInBuffer() { return replayIndex >= 0 && replayIndex < REPLAY_BUFFER_SIZE; }

void RecordInput(int32_t word)
{
    // A game longer than the buffer simply stops being recorded.
    if (playMode == PLAY_MODE_NORMAL && ReplayIndexInBuffer()) replayBuffer[replayIndex] = RecordedByte(word);
}

int32_t ReadPlayInput()
{
    int32_t word = ReadInput();
    RecordInput(word);
    return word;
}

int32_t ReadReplayInput()
{
    if (!ReplayIndexInBuffer()) {
        leaveStage = 1;
        stage = 0;
        return 0;
    }
    return PlaybackWord(replayBuffer[replayIndex]);
}

// The low eight bits as they are: the recorded game acted on this very word, so 0xFF must play
// back with every play bit set, not as "no input".
uint8_t RecordedByte(int32_t word) { return static_cast<uint8_t>(word & 0xFF); }

int32_t PlaybackWord(uint8_t recorded) { return static_cast<int8_t>(recorded); }

void PrimeInputLatches(int32_t bits)
{
    fireLatch = (bits & INPUT_FIRE) ? 1 : 0;
    warpLatch = (bits & INPUT_WARP) ? 1 : 0;
    upLatch = (bits & INPUT_UP) ? 1 : 0;
    downLatch = (bits & INPUT_DOWN) ? 1 : 0;
    leftLatch = (bits & INPUT_LEFT) ? 1 : 0;
    rightLatch = (bits & INPUT_RIGHT) ? 1 : 0;
}

int32_t TakePress(int32_t bits, int32_t bit, int32_t* latch)
{
    if ((bits & bit) == 0) {
        *latch = 0;
        return 0;
    }
    if (*latch != 0) return 0;
    *latch = 1;
    return 1;
}
