#include "core/io/saves.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kit.h"
#include "platform/one_line.h"

bool SaveGameFile(const char* path, const void* data, size_t size, MissingFolder missingFolder)
{
    // What stands at the name is read first, as the game reads its files. Its own bytes are not
    // written again. Something there that cannot be read is never replaced: the game read a default
    // in its place, and a save made from that would lose what it holds.
    std::vector<uint8_t> standing;
    std::string why;
    switch (ReadKeptFile(path, size + 1, standing, &why)) {
    case KEPT_FILE_READ:
        if (standing.size() == size && (size == 0 || std::memcmp(standing.data(), data, size) == 0)) return true;
        break;
    case KEPT_FILE_MISSING: break;
    case KEPT_FILE_NOT_READ: SayNotSaved(path, why); return false;
    }
    if (WriteWholeFile(path, data, size)) return true;
    const int error = errno;
    if (error == ENOENT && missingFolder == MISSING_FOLDER_UNSAID) return false;
    SayNotSaved(path, std::strerror(error));
    return false;
}

void SayNotSaved(const char* path, const std::string& why)
{
    std::fprintf(stderr, "cannot save %s: %s\n", EscapedName(ResolvePath(path)).c_str(), why.c_str());
}

KeptFileRead ReadKeptFile(const char* path, size_t limit, std::vector<uint8_t>& bytes, std::string* why)
{
    if (ReadFileStart(path, limit, bytes, why)) return KEPT_FILE_READ;
    return errno == ENOENT || errno == ENOTDIR ? KEPT_FILE_MISSING : KEPT_FILE_NOT_READ;
}

void SayNotRead(const char* path, const std::string& why, const std::string& instead)
{
    std::fprintf(stderr, "cannot read %s: %s%s\n", EscapedName(ResolvePath(path)).c_str(), why.c_str(),
                 instead.c_str());
}
