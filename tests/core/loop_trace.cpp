#include "tests/core/loop_trace.h"

std::vector<std::string>& PendingCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Replaces the placeholders' silent default.
void NotePendingCall(const char* name) { PendingCalls().push_back(name); }
