// The attract demo's recording: 360,000 input bytes, one per frame of play from byte 33 on.
#pragma once
#include <cstdint>
#include <vector>

enum { DEMO_REPLAY_SIZE = 360000, DEMO_REPLAY_FIRST_FRAME = 33 };

std::vector<uint8_t> MakeDemoReplay();
