// The small option files: high scores, practice limits, costumes, progress, pad option.
#pragma once
#include <cstdint>

void ReadOptionFiles();
void WriteScoreFile(int32_t difficulty);
void WriteCostumeFiles();
void WriteProgressFile();
