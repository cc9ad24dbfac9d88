// The stage script and scrolling.
#pragma once
#include <cstdint>

extern int32_t scrollRemainder, backgroundScrollRemainder, farScrollRemainder;
