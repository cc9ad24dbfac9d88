// The controls as one bit set per frame (InputBit in core/world/globals.h), and the press latches.
#pragma once
#include <cstdint>

// The live word: pad state (keyboard and first pad, or keyboard only when keyboardOnly is set),
// pad buttons 2 to 8 folded into warp, left mouse as fire, right mouse as warp.
int32_t ReadInput();

// ReadInput, and in normal play the byte of that word stored in replayBuffer[replayIndex].
// Nothing is recorded once replayIndex has run past the buffer.
int32_t ReadPlayInput();
// The recording half of ReadPlayInput.
void RecordInput(int32_t word);

// The recorded word of this frame in a replay or the demo: replayBuffer[replayIndex] widened as a
// signed byte. Past the end of the buffer the playback ends the way a fire press ends it
// (leaveStage = 1, stage = 0) and the word is 0.
int32_t ReadReplayInput();

// The byte a word is recorded as, and the word a recorded byte plays back as.
uint8_t RecordedByte(int32_t word);
int32_t PlaybackWord(uint8_t recorded);

// Sets each of the six latches to 1 when its bit is held in bits, else 0 (start-up).
void PrimeInputLatches(int32_t bits);

// The press rule shared by every screen: a clear bit clears the latch; a set bit with a clear
// latch is a fresh press, which sets the latch. Returns 1 for a fresh press.
int32_t TakePress(int32_t bits, int32_t bit, int32_t* latch);
