// Angles, trigonometric tables and field coordinates.
#pragma once
#include <cstdint>

void BuildTrigTables();
int32_t OffsetXAlongHeading(int32_t x, int32_t side, int32_t forward, int32_t heading);
int32_t OffsetYAlongHeading(int32_t y, int32_t side, int32_t forward, int32_t heading);
int32_t FieldToScreenX(int32_t x);
int32_t FieldToScreenY(int32_t y);
