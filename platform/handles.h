// Pictures and sounds share ReleaseHandle, so their handles live in separate numeric ranges.
#pragma once
#include <cstdint>

constexpr int32_t IMAGE_HANDLE_FIRST = 1;
constexpr int32_t IMAGE_HANDLE_LAST = 0x3FFFFFFF;
constexpr int32_t SOUND_HANDLE_FIRST = 0x40000000;
constexpr int32_t SOUND_HANDLE_LAST = 0x7FFFFFFF;

inline bool IsImageHandleRange(int32_t handle)
{
    return handle >= IMAGE_HANDLE_FIRST && handle <= IMAGE_HANDLE_LAST;
}

inline bool IsSoundHandleRange(int32_t handle)
{
    return handle >= SOUND_HANDLE_FIRST && handle <= SOUND_HANDLE_LAST;
}
