#include "core/io/options.h"

#include "core/io/saves.h"
#include "core/world/globals.h"
#include "platform/kit.h"

static const char* const OPTION_FILE_PATHS[OPTION_FILE_COUNT] = {
    "Option/score_easy.dat", "Option/score_normal.dat", "Option/score_hard.dat", "Option/score_insane.dat",
    "Option/start0.dat",     "Option/start1.dat",       "Option/start2.dat",     "Option/start3.dat",
    "Option/avable1.dat",    "Option/avable2.dat",      "Option/avable3.dat",    "Option/avable4.dat",
    "Option/avaset.dat",     "Option/avaget.dat",       "Option/usepad.dat",
};

enum { COSTUME_ROWS = 5 };
// A number the game writes takes a dozen bytes; a file is read no further than this, so a huge
// file in its place costs no memory.
enum { OPTION_READ_LIMIT = 512 };

const char* OptionFilePath(int32_t file)
{
    if (file < 0 || file >= OPTION_FILE_COUNT) return nullptr;
    return OPTION_FILE_PATHS[file];
}

static bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool ParseOptionNumber(const std::vector<uint8_t>& bytes, int32_t* value)
{
    size_t at = 0;
    while (at < bytes.size() && IsSpace(bytes[at])) at++;
    bool negative = false;
    if (at < bytes.size() && (bytes[at] == '+' || bytes[at] == '-')) {
        negative = bytes[at] == '-';
        at++;
    }
    // Gathered as a magnitude that may reach 2^31 so that the most negative number still fits.
    int64_t magnitude = 0;
    size_t digits = 0;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
        magnitude = magnitude * 10 + (bytes[at] - '0');
        if (magnitude > INT64_C(2147483648)) return false;
        at++;
        digits++;
    }
    if (digits == 0) return false;
    int64_t number = negative ? -magnitude : magnitude;
    if (number > INT32_MAX || number < INT32_MIN) return false;
    *value = static_cast<int32_t>(number);
    return true;
}

std::string FormatOptionNumber(int32_t value) { return std::to_string(value) + "\n"; }

int32_t PackedDigit(int32_t value, int32_t k)
{
    int32_t divisor = 1;
    for (int32_t i = k; i < 3; i++) divisor *= 10;
    return value / divisor % 10;
}

static int32_t Pack(int32_t d0, int32_t d1, int32_t d2, int32_t d3) { return 1000 * d0 + 100 * d1 + 10 * d2 + d3; }

// Scores are shown in eight digits, practice limits bound the stage list, costume choices index
// the costume table: a damaged file must not carry a value past any of them.
void StoreOptionValue(int32_t file, int32_t value)
{
    if (file >= OPTION_SCORE_EASY && file <= OPTION_SCORE_INSANE) {
        if (value < 0) value = 0;
        if (value > HIGH_SCORE_MAX) value = HIGH_SCORE_MAX;
        highScore[file - OPTION_SCORE_EASY] = value;
    } else if (file >= OPTION_PRACTICE_EASY && file <= OPTION_PRACTICE_INSANE) {
        if (value >= 1 && value <= 6) practiceStageLimit[file - OPTION_PRACTICE_EASY] = value;
    } else if (file >= OPTION_COSTUME_ROW_1 && file <= OPTION_COSTUME_ROW_4) {
        uint8_t* row = costumeAvailable[file - OPTION_COSTUME_ROW_1 + 1];
        for (int32_t column = 0; column < 4; column++) row[column] = PackedDigit(value, column) == 1 ? 1 : 0;
    } else if (file == OPTION_COSTUME_CHOICE) {
        for (int32_t column = 0; column < 4; column++) {
            int32_t choice = PackedDigit(value, column);
            costumeChoice[column] = static_cast<int16_t>(choice >= 0 && choice < COSTUME_ROWS ? choice : 0);
        }
    } else if (file == OPTION_PROGRESS) {
        for (int32_t k = 0; k < 4; k++) bestStageReached[k] = static_cast<int16_t>(PackedDigit(value, k));
    } else if (file == OPTION_PAD) {
        keyboardOnly = value != 0 ? 1 : 0;
    }
}

int32_t OptionValue(int32_t file)
{
    if (file >= OPTION_SCORE_EASY && file <= OPTION_SCORE_INSANE) return highScore[file - OPTION_SCORE_EASY];
    if (file >= OPTION_PRACTICE_EASY && file <= OPTION_PRACTICE_INSANE)
        return practiceStageLimit[file - OPTION_PRACTICE_EASY];
    if (file >= OPTION_COSTUME_ROW_1 && file <= OPTION_COSTUME_ROW_4) {
        const uint8_t* row = costumeAvailable[file - OPTION_COSTUME_ROW_1 + 1];
        return Pack(row[0] == 1, row[1] == 1, row[2] == 1, row[3] == 1);
    }
    if (file == OPTION_COSTUME_CHOICE) return Pack(costumeChoice[0], costumeChoice[1], costumeChoice[2], costumeChoice[3]);
    if (file == OPTION_PROGRESS)
        return Pack(bestStageReached[0], bestStageReached[1], bestStageReached[2], bestStageReached[3]);
    if (file == OPTION_PAD) return keyboardOnly;
    return 0;
}

// The files that stood there at start-up and could not be read: their values are defaults, not
// what the files hold, so no save replaces them until the next start reads them.
static bool notReadAtStartUp[OPTION_FILE_COUNT];

void ReadOptionFiles()
{
    // Each file on its own: a value is stored only when its file gave a number.
    for (int32_t file = 0; file < OPTION_FILE_COUNT; file++) {
        std::vector<uint8_t> bytes;
        std::string why;
        int32_t value = 0;
        const KeptFileRead read = ReadKeptFile(OPTION_FILE_PATHS[file], OPTION_READ_LIMIT, bytes, &why);
        notReadAtStartUp[file] = read == KEPT_FILE_NOT_READ;
        if (read == KEPT_FILE_NOT_READ) SayNotRead(OPTION_FILE_PATHS[file], why);
        if (read == KEPT_FILE_READ && ParseOptionNumber(bytes, &value)) StoreOptionValue(file, value);
    }
}

static void WriteOptionFile(int32_t file)
{
    if (notReadAtStartUp[file]) {
        SayNotSaved(OPTION_FILE_PATHS[file], "it could not be read when the game started");
        return;
    }
    std::string text = FormatOptionNumber(OptionValue(file));
    SaveGameFile(OPTION_FILE_PATHS[file], text.data(), text.size(), MISSING_FOLDER_UNSAID);
}

void WriteScoreFile(int32_t difficulty)
{
    if (difficulty >= 0 && difficulty < 4) WriteOptionFile(OPTION_SCORE_EASY + difficulty);
}

void WritePracticeFile(int32_t difficulty)
{
    if (difficulty >= 0 && difficulty < 4) WriteOptionFile(OPTION_PRACTICE_EASY + difficulty);
}

void WriteCostumeFiles()
{
    for (int32_t file = OPTION_COSTUME_ROW_1; file <= OPTION_COSTUME_ROW_4; file++) WriteOptionFile(file);
}

void WriteProgressFile() { WriteOptionFile(OPTION_PROGRESS); }

void WriteCostumeChoiceFile() { WriteOptionFile(OPTION_COSTUME_CHOICE); }

void WritePadOptionFile() { WriteOptionFile(OPTION_PAD); }
