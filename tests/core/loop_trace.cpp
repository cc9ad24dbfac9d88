/*
 * Holds the ordered log of placeholder calls and the optional probe that tags each entry with what
 * the frame has already run.
 */
#include "tests/core/loop_trace.h"

std::vector<std::string>& PendingCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

PendingProbe& PendingCallProbe()
{
    static PendingProbe probe;
    return probe;
}

// Replaces the placeholders' silent default.
void NotePendingCall(const char* name)
{
    PendingProbe probe = PendingCallProbe();
    PendingCalls().push_back(probe ? std::string(name) + " after " + probe() : std::string(name));
}
