// Little-endian fields of the file headers the generator writes.
#pragma once
#include <cstdint>
#include <vector>

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// A chunk or magic tag, written byte by byte.
inline void PutTag(std::vector<uint8_t>& out, const char* tag) {
    while (*tag) out.push_back(uint8_t(*tag++));
}
