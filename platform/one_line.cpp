#include "platform/one_line.h"

#include <cstdio>
#include <cstring>

std::string EscapedPiece(std::string_view text, size_t most)
{
    std::string shown;
    for (const char c : text) {
        char piece[5] = {c, '\0'};
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E) std::snprintf(piece, sizeof piece, "\\x%02x", byte);
        if (shown.size() + std::strlen(piece) > most) return shown + "...";
        shown += piece;
    }
    return shown;
}
