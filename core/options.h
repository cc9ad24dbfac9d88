// The fifteen option files in "Option/": one decimal number and a line end each. Read once at
// start-up, each file on its own; a missing or damaged file leaves its values at their defaults.
// Writers never create the folder and skip a file that cannot be written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum {
    HIGH_SCORE_MAX = 99999999,
    PRACTICE_LIMIT_DEFAULT = 6,
};

// All fifteen, in start-up order: scores, practice limits, costume rows 1-4, costume choice,
// progress, pad option.
void ReadOptionFiles();

void WriteScoreFile(int32_t difficulty);      // highScore[difficulty]
void WritePracticeFile(int32_t difficulty);   // practiceStageLimit[difficulty]
void WriteCostumeFiles();                     // costumeAvailable rows 1-4
void WriteProgressFile();                     // bestStageReached
void WriteCostumeChoiceFile();                // costumeChoice
void WritePadOptionFile();                    // keyboardOnly

// Formatted extraction of one decimal number: leading white space, an optional sign, digits;
// the rest is ignored. false (value untouched) when no number fits in 32 bits.
bool ParseOptionNumber(const std::vector<uint8_t>& bytes, int32_t* value);
// The number and a line end, as every option file holds it.
std::string FormatOptionNumber(int32_t value);
// Digit k (0..3, thousands first) of a packed value; only its last four digits count.
int32_t PackedDigit(int32_t value, int32_t k);
