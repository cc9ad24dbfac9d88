#include "core/io/saves.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kit.h"
#include "platform/one_line.h"

bool SaveGameFile(const char* path, const void* data, size_t size, MissingFolder missingFolder)
{
    if (WriteWholeFile(path, data, size)) return true;
    const int error = errno;
    if (error == ENOENT && missingFolder == MISSING_FOLDER_UNSAID) return false;
    std::fprintf(stderr, "cannot save %s: %s\n", EscapedName(ResolvePath(path)).c_str(), std::strerror(error));
    return false;
}
