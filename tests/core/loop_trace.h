// The calls the not-yet-built modules' placeholders report, in order (see core/pending.cpp).
#pragma once
#include <string>
#include <vector>

std::vector<std::string>& PendingCalls();
