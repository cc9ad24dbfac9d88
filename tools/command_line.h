// What every tool does with its command line before reading it for itself: --help and -h answer
// with the usage, and a word that looks like an option the tool does not take is refused rather
// than taken for a name (a generated game folder named "--help" once came from that).
#pragma once
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/one_line.h"

struct ToolOption {
    const char* name;
    bool takesValue;
};

enum CommandLineVerdict { COMMAND_LINE_READ_ON, COMMAND_LINE_HELP, COMMAND_LINE_REFUSED };

// Walks the words as the tool reads them: a word naming one of `options` is an option, and the
// word after it is its value when it takes one, whatever that value looks like. Stops at --help
// or -h, and at any other word starting with '-' (left in *refused).
inline CommandLineVerdict ClassifyCommandLine(const ToolOption* options, int optionCount, int argc,
                                              char** argv, const char** refused)
{
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0) return COMMAND_LINE_HELP;
        int known = -1;
        for (int k = 0; k < optionCount && known < 0; ++k)
            if (std::strcmp(word, options[k].name) == 0) known = k;
        if (known >= 0) {
            if (options[known].takesValue) ++i;
            continue;
        }
        if (word[0] == '-') {
            *refused = word;
            return COMMAND_LINE_REFUSED;
        }
    }
    return COMMAND_LINE_READ_ON;
}

// "tool: reason" on stderr, then where the usage is, the same for every refusal; the exit status of
// a refused command line. The reason is one line: words quoted in it go through EscapedPiece.
inline int RefuseCommandLine(const char* tool, const std::string& reason)
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for the usage.\n", tool, reason.c_str(), tool);
    return 2;
}

// -1 when the tool may read its words on; otherwise its exit status: 0 after the usage on stdout
// for --help or -h (1, saying why, when it could not be written there: a full device, say), 2
// after refusing a word that is not one of its options.
inline int AnswerHelpOrRefuse(const char* tool, const char* usage, const ToolOption* options, int optionCount,
                              int argc, char** argv)
{
    const char* refused = nullptr;
    switch (ClassifyCommandLine(options, optionCount, argc, argv, &refused)) {
    case COMMAND_LINE_HELP:
        if (std::fputs(usage, stdout) >= 0 && std::fflush(stdout) == 0) return 0;
        std::fprintf(stderr, "%s: cannot write the usage: %s\n", tool, std::strerror(errno));
        return 1;
    case COMMAND_LINE_REFUSED: return RefuseCommandLine(tool, "unknown option " + EscapedPiece(refused));
    case COMMAND_LINE_READ_ON: break;
    }
    return -1;
}
