// Placeholders for functions whose own modules have not landed yet, grouped by the header that
// declares them. Each keeps the program running with a neutral result; delete a group as soon as
// its module lands.
#include <cstdint>

#include "core/globals.h"
#include "core/objects.h"

// Tests may replace this to watch which placeholders run, and in which order.
__attribute__((weak)) void NotePendingCall(const char*) {}

