#include "tools/mkdata/demo_replay.h"

#include <cstddef>

#include "core/world/globals.h"

// A player who keeps firing and weaves: moves held for a second or so, short pauses, now and
// then a warp. Bytes before the first frame are never read by play and stay 0.
std::vector<uint8_t> MakeDemoReplay() {
    static const uint8_t kMoves[] = {
        0, INPUT_LEFT, INPUT_RIGHT, INPUT_UP, INPUT_DOWN, INPUT_LEFT | INPUT_UP, INPUT_RIGHT | INPUT_UP,
        INPUT_LEFT | INPUT_DOWN, INPUT_RIGHT | INPUT_DOWN, INPUT_RIGHT, INPUT_LEFT,
    };
    std::vector<uint8_t> bytes(DEMO_REPLAY_SIZE, 0);
    uint32_t state = 20250101u;
    std::size_t frame = DEMO_REPLAY_FIRST_FRAME;
    while (frame < bytes.size()) {
        state = state * 1664525u + 1013904223u;
        uint8_t move = kMoves[(state >> 16) % sizeof kMoves];
        std::size_t length = 20 + (state >> 8) % 70;
        bool warp = (state >> 24) % 9 == 0;
        for (std::size_t i = 0; i < length && frame < bytes.size(); i++, frame++) {
            uint8_t bits = uint8_t(move | INPUT_FIRE);
            if (warp && i >= length - 12) bits = uint8_t(bits | INPUT_WARP);
            bytes[frame] = bits;
        }
    }
    return bytes;
}
