// Option files through the start-up reader and back out through their writers. The first byte
// picks the file, the rest is its content. A damaged file changes only its own values, and only
// within their ranges; the number read is what formatted extraction gives; a value read, stored
// and written back reads back the same.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/io/options.h"
#include "core/world/globals.h"
#include "fuzz/fuzz_support.h"
#include "platform/kit.h"

namespace {

void SetDefaults()
{
    for (int d = 0; d < 4; ++d) {
        highScore[d] = 0;
        practiceStageLimit[d] = PRACTICE_LIMIT_DEFAULT;
        bestStageReached[d] = 0;
        costumeChoice[d] = 0;
        costumeAvailable[0][d] = 1;
        for (int row = 1; row < 5; ++row) costumeAvailable[row][d] = 0;
    }
    keyboardOnly = 0;
}

// What formatted extraction of a 32-bit number makes of the bytes.
bool ReferenceNumber(const std::vector<uint8_t>& bytes, int32_t* value)
{
    std::string text(bytes.begin(), bytes.end());
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long number = std::strtoll(start, &end, 10);
    if (end == start || errno == ERANGE || number < INT32_MIN || number > INT32_MAX) return false;
    *value = int32_t(number);
    return true;
}

void WriteBack(int32_t file)
{
    if (file <= OPTION_SCORE_INSANE) WriteScoreFile(file - OPTION_SCORE_EASY);
    else if (file <= OPTION_PRACTICE_INSANE) WritePracticeFile(file - OPTION_PRACTICE_EASY);
    else if (file <= OPTION_COSTUME_ROW_4) WriteCostumeFiles();
    else if (file == OPTION_COSTUME_CHOICE) WriteCostumeChoiceFile();
    else if (file == OPTION_PROGRESS) WriteProgressFile();
    else WritePadOptionFile();
}

void CheckRanges()
{
    for (int d = 0; d < 4; ++d) {
        FUZZ_CHECK(highScore[d] >= 0 && highScore[d] <= HIGH_SCORE_MAX);
        FUZZ_CHECK(practiceStageLimit[d] >= 1 && practiceStageLimit[d] <= 6);
        // A negative file value packs negative digits.
        FUZZ_CHECK(bestStageReached[d] >= -9 && bestStageReached[d] <= 9);
        FUZZ_CHECK(costumeChoice[d] >= 0 && costumeChoice[d] <= 4);
        FUZZ_CHECK(costumeAvailable[0][d] == 1);
        for (int row = 1; row < 5; ++row) FUZZ_CHECK(costumeAvailable[row][d] <= 1);
    }
    FUZZ_CHECK(keyboardOnly == 0 || keyboardOnly == 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratchFolder();
    mkdir("Option", 0755);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const int32_t file = data[0] % OPTION_FILE_COUNT;
    for (int32_t f = 0; f < OPTION_FILE_COUNT; ++f) unlink(OptionFilePath(f));
    WriteScratchFile(OptionFilePath(file), data + 1, size - 1);

    SetDefaults();
    int32_t defaults[OPTION_FILE_COUNT];
    for (int32_t f = 0; f < OPTION_FILE_COUNT; ++f) defaults[f] = OptionValue(f);
    ReadOptionFiles();
    CheckRanges();
    for (int32_t f = 0; f < OPTION_FILE_COUNT; ++f)
        if (f != file) FUZZ_CHECK(OptionValue(f) == defaults[f]);

    // The reader looks at the first 512 bytes only.
    std::vector<uint8_t> start(data + 1, data + 1 + std::min<size_t>(size - 1, 512));
    int32_t parsed = 0, expected = 0;
    const bool parses = ParseOptionNumber(start, &parsed);
    FUZZ_CHECK(parses == ReferenceNumber(start, &expected));
    FUZZ_CHECK(!parses || parsed == expected);
    if (!parses) FUZZ_CHECK(OptionValue(file) == defaults[file]);

    const int32_t value = OptionValue(file);
    WriteBack(file);
    std::vector<uint8_t> written;
    FUZZ_CHECK(ReadFileStart(OptionFilePath(file), 512, written));
    const std::string text = FormatOptionNumber(value);
    FUZZ_CHECK(written == std::vector<uint8_t>(text.begin(), text.end()));
    int32_t reread = 0;
    FUZZ_CHECK(ParseOptionNumber(written, &reread) && reread == value);
    StoreOptionValue(file, reread);
    FUZZ_CHECK(OptionValue(file) == value);
    CheckRanges();
    return 0;
}
