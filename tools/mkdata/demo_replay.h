// The attract demo's recording: 360,000 input bytes, one per frame of play from byte 33 on,
// flown through the real game by a pilot.
#pragma once
#include <cstdint>
#include <vector>

// Runs the program headless, without drawing, in the current folder (a game folder already
// written, the demo aside), starting the demo as the title does, and fills the replay buffer one
// frame ahead of play while the game reads it. Every choice is made by playing candidate moves
// ahead in forked copies of this process. Returns the buffer as the demo file holds it; empty when
// the game or a copy could not run, or an ending signal caught (EndingSignalCaught) cut the flight
// short, and then no copy is left. The same game code gives the same bytes on every run.
std::vector<uint8_t> MakeDemoReplay();
