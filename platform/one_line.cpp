/*
 * Turns outside text into one bounded, printable line. OneLine trims each line, drops the empty
 * ones, joins the rest with "; " and gathers no more than it can show. EscapedPiece then escapes
 * every non-printable byte and cuts the text at the limit, and PrintedReason puts "stderr: " in
 * front.
 */
#include "platform/one_line.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

std::string EscapedPiece(std::string_view text, size_t most)
{
    std::string shown;
    for (const char c : text) {
        char piece[5] = {c, '\0'};
        const unsigned char byte = static_cast<unsigned char>(c);
        // Any byte outside space to tilde becomes four characters, such as \x0a for a newline;
        // piece has room for those and the terminating zero.
        if (byte < 0x20 || byte > 0x7E) std::snprintf(piece, sizeof piece, "\\x%02x", byte);
        // A piece that would pass most is dropped whole, so an escape is never split; with "..."
        // the result may run to most + 3.
        if (shown.size() + std::strlen(piece) > most) return shown + "...";
        shown += piece;
    }
    return shown;
}

std::string OneLine(std::string_view printed, size_t most)
{
    constexpr std::string_view BLANKS = " \t\r\v\f";
    std::string joined;
    // Only as much as can be shown is gathered: a library that never stops talking costs no more.
    for (size_t start = 0; start <= printed.size() && joined.size() <= most;) {
        const size_t newline = printed.find('\n', start);
        std::string_view line = printed.substr(start, newline == std::string_view::npos ? printed.npos : newline - start);
        start += line.size() + 1;
        const size_t first = line.find_first_not_of(BLANKS);
        if (first == std::string_view::npos) continue;
        line = line.substr(first, line.find_last_not_of(BLANKS) + 1 - first);
        if (!joined.empty()) joined += "; ";
        // Capped so that joined reaches at most most + 1 characters: one past the limit is enough
        // for EscapedPiece to see the cut.
        joined += line.substr(0, most + 1 - std::min(joined.size(), most + 1));
    }
    return EscapedPiece(joined, most);
}

std::string PrintedReason(std::string_view said)
{
    const std::string printed = OneLine(said);
    return printed.empty() ? "" : "stderr: " + printed;
}
