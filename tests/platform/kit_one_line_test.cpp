// Text from outside as one line of a message: escaped byte by byte, cut between characters, and a
// library's lines joined into one.
#include <gtest/gtest.h>

#include <string>

#include "platform/one_line.h"

namespace {

// Every byte that is not printable ASCII is shown as its code, DEL and the bytes of UTF-8 among
// them; an escape is never cut in two, and a piece that fits is whole.
TEST(KitOneLine, EscapedPiecesAreCutBetweenCharacters)
{
    EXPECT_EQ(EscapedPiece(" ~\x7f\x80\xff\x1f", 60), " ~\\x7f\\x80\\xff\\x1f");
    EXPECT_EQ(EscapedPiece("ab\ncd", 60), "ab\\x0acd");
    EXPECT_EQ(EscapedPiece("ab\ncd", 5), "ab...");
    EXPECT_EQ(EscapedPiece("ab\ncd", 6), "ab\\x0a...");
    EXPECT_EQ(EscapedPiece(std::string(60, 'x')), std::string(60, 'x'));
}

// What a library printed becomes part of one line: its lines joined, control characters shown,
// and no more than a line's worth of a flood.
TEST(KitOneLine, ALibrarysReasonIsOneTidyLine)
{
    const struct {
        std::string said, reason;
    } cases[] = {
        {"", ""},
        {" \n\t\n", ""},
        {"Authorization required, but no authorization protocol specified\n",
         "stderr: Authorization required, but no authorization protocol specified"},
        {"  first\r\n\n\tsecond\x1b[0m\n", "stderr: first; second\\x1b[0m"},
        {"caf\xc3\xa9\tbar", "stderr: caf\\xc3\\xa9\\x09bar"},
    };
    for (const auto& c : cases) EXPECT_EQ(PrintedReason(c.said), c.reason) << c.said;
    const std::string flood = PrintedReason(std::string(100000, 'x') + "\n" + std::string(100000, 'y'));
    EXPECT_LT(flood.size(), 400u);
    EXPECT_EQ(flood.substr(flood.size() - 3), "...");
}

}  // namespace
