// Both programs play in the current folder. Started anywhere else, the game would name every file
// it loads as missing and show a black screen, so they refuse a folder that cannot be a game
// folder in one line instead. A game folder with files missing still plays without them.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/kit.h"
#include "platform/one_line.h"

// True when the current folder holds `data` as the game finds it: a folder or a link to one, in any
// case (`DATA/` will do, even beside a file named `data`).
inline bool InGameFolder()
{
    struct stat info;
    return stat(ResolvePath("data/").c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Outside a game folder: one line on stderr saying so and how to make one, and true (the program
// then ends with status 1).
inline bool RefuseOutsideGameFolder(const char* tool)
{
    if (InGameFolder()) return false;
    char here[4096];
    const std::string folder = getcwd(here, sizeof here) ? here : "the current folder";
    std::fprintf(stderr,
                 "%s: %s is not a game folder (it has no data folder); make one with orvante-mkdata DIR and "
                 "start there, or play with tools/play.sh\n",
                 tool, EscapedName(folder).c_str());
    return true;
}
