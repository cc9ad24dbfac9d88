// What every fuzz target shares: a check that stops the run with the broken promise named (libFuzzer
// then keeps the input), and a scratch folder made the working folder, where the game's relative
// paths ("Option/...", "replay/...") land.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define FUZZ_CHECK(condition)                                                                       \
    do {                                                                                            \
        if (!(condition)) {                                                                         \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition);         \
            std::abort();                                                                           \
        }                                                                                           \
    } while (0)

// In memory where the machine offers it: a file written and read for every input must not wait on
// a busy disk.
inline void EnterScratchFolder()
{
    char inMemory[] = "/dev/shm/orvante-fuzz-XXXXXX";
    char onDisk[] = "/tmp/orvante-fuzz-XXXXXX";
    char* folder = mkdtemp(inMemory);
    if (!folder) folder = mkdtemp(onDisk);
    if (!folder || chdir(folder) != 0) {
        std::perror("scratch folder");
        std::exit(1);
    }
    static std::string made = folder;
    std::atexit([] { std::filesystem::remove_all(made); });
}

inline void WriteScratchFile(const char* path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        std::perror(path);
        std::exit(1);
    }
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::exit(1);
    std::fclose(file);
}

inline uint32_t ReadLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
