// Reading the start of a file: the first two bytes give the limit, the rest is the file. What is
// read is the file's first bytes up to the limit, never more and never other bytes.
#include "fuzz/fuzz_support.h"
#include "platform/kit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const size_t limit = size_t(data[0] | data[1] << 8);
    WriteScratchFile("some.file", data + 2, size - 2);
    std::vector<uint8_t> bytes = {1, 2, 3};
    FUZZ_CHECK(ReadFileStart("some.file", limit, bytes));
    const size_t expected = std::min(limit, size - 2);
    FUZZ_CHECK(bytes.size() == expected);
    FUZZ_CHECK(std::equal(bytes.begin(), bytes.end(), data + 2));
    // The same file under another case, as the game's paths are written.
    FUZZ_CHECK(ReadFileStart("SOME.file", limit, bytes) && bytes.size() == expected);
    FUZZ_CHECK(!ReadFileStart("missing.file", limit, bytes) && bytes.empty());
    return 0;
}
