// The fifteen option files in "Option/": one decimal number and a line end each. Read once at
// start-up, each file on its own; a missing or damaged file leaves its values at their defaults.
// Writers never create the folder: without it they save nothing, and say nothing. A file that
// cannot be written is named on standard error, and its value lives on in memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The files in start-up reading order.
enum OptionFile {
    OPTION_SCORE_EASY = 0, OPTION_SCORE_NORMAL, OPTION_SCORE_HARD, OPTION_SCORE_INSANE,
    OPTION_PRACTICE_EASY, OPTION_PRACTICE_NORMAL, OPTION_PRACTICE_HARD, OPTION_PRACTICE_INSANE,
    OPTION_COSTUME_ROW_1, OPTION_COSTUME_ROW_2, OPTION_COSTUME_ROW_3, OPTION_COSTUME_ROW_4,
    OPTION_COSTUME_CHOICE, OPTION_PROGRESS, OPTION_PAD,
    OPTION_FILE_COUNT
};

enum {
    HIGH_SCORE_MAX = 99999999,
    PRACTICE_LIMIT_DEFAULT = 6,
};

// All fifteen, in start-up order.
void ReadOptionFiles();

void WriteScoreFile(int32_t difficulty);      // highScore[difficulty]
void WritePracticeFile(int32_t difficulty);   // practiceStageLimit[difficulty]
void WriteCostumeFiles();                     // costumeAvailable rows 1-4
void WriteProgressFile();                     // bestStageReached
void WriteCostumeChoiceFile();                // costumeChoice
void WritePadOptionFile();                    // keyboardOnly

const char* OptionFilePath(int32_t file);
// Stores a number read from a file into the file's values, keeping values the game could not
// use at their defaults.
void StoreOptionValue(int32_t file, int32_t value);
// The number a file is written with.
int32_t OptionValue(int32_t file);

// Formatted extraction of one decimal number: leading white space, an optional sign, digits;
// the rest is ignored. false (value untouched) when no number fits in 32 bits.
bool ParseOptionNumber(const std::vector<uint8_t>& bytes, int32_t* value);
// The number and a line end, as every option file holds it.
std::string FormatOptionNumber(int32_t value);
// Digit k (0..3, thousands first) of a packed value; only its last four digits count.
int32_t PackedDigit(int32_t value, int32_t k);
