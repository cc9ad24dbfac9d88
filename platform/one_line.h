// Text from outside (a name the user gave, a setting from the environment, what a library said)
// as one line of a message shows it: nothing in it can break the line or drive a terminal.
#pragma once
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

// `text` as a message may show it: every byte that is not printable ASCII as \xNN, and no more than
// `most` characters of it, followed by "..." when it was cut. A word of megabytes or of binary
// junk stays one short line.
std::string EscapedPiece(std::string_view text, size_t most = 60);
// A file name as a message shows it: escaped as above, and whole unless longer than any path.
inline std::string EscapedName(std::string_view name)
{
    return EscapedPiece(name, PATH_MAX);
}
// The most of a library's message or output a line quotes: a line's worth.
constexpr size_t REASON_MOST = 300;
// What a library printed on standard error as one line: its lines trimmed of blanks, the empty ones
// dropped and the rest joined with "; ", escaped as above, and no more than `most` characters.
std::string OneLine(std::string_view printed, size_t most = REASON_MOST);
// What a library printed on standard error meanwhile, as the reason a line of our own gives:
// "stderr: " and what it printed as one line, as above; empty when it printed nothing.
std::string PrintedReason(std::string_view said);
