// The demo pilot's steering: the input byte for the next frame of play, read from the world as
// it stands. It heads for a post (under what it shoots at, or a place in the field) and turns
// away from whatever a straight-line guess puts on the ship's path. The flight (demo_replay.cpp)
// checks its choices by playing them ahead, and falls back on another style where one leads to
// a hit.
#pragma once
#include <cstdint>

// How the pilot flies. Style 0 is the one it prefers; the others are ways out of trouble.
struct PilotStyle {
    bool followsTarget;   // the post is under what it shoots at, else a place in the field
    int32_t postX;        // px beside the target, or across the field
    int32_t postY;        // px under the target, or down the field
    int32_t margin;       // px of room it wants around everything that can hurt
    int32_t seek;         // how much room it gives up to get to the post
};
extern const PilotStyle pilotStyles[];
extern const int32_t pilotStyleCount;

// Fire and the stick for the next frame, in `style`.
uint8_t PilotInput(int32_t style);

// Notes where everything is, once every frame of play after its input is chosen, so that the
// next choice knows how fast each thing moves.
void PilotWatch();
