// The calls the not-yet-built modules' placeholders report, in order (see core/pending.cpp).
#pragma once
#include <string>
#include <vector>

std::vector<std::string>& PendingCalls();

// When set, each placeholder call is noted as "name after WHAT", WHAT being what the probe says
// has run so far in the frame.
using PendingProbe = std::string (*)();
PendingProbe& PendingCallProbe();
