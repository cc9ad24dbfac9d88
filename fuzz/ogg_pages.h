// What the targets that take Ogg files share: mutated pages get their checksums set again, so that
// the damage reaches the Vorbis decoder instead of being dropped as a bad page by the Ogg layer.
// A target still takes every input as it comes; only the mutations lean this way.
#pragma once
#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

inline size_t MutateKeepingOggChecksums(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 4 == 0) return size;
    size_t at = 0;
    while (size - at >= 27 && std::memcmp(data + at, "OggS", 4) == 0) {
        const size_t segments = data[at + 26];
        if (size - at - 27 < segments) break;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += data[at + 27 + i];
        if (size - at - 27 - segments < body) break;
        ogg_page page;
        page.header = data + at;
        page.header_len = long(27 + segments);
        page.body = data + at + 27 + segments;
        page.body_len = long(body);
        ogg_page_checksum_set(&page);
        at += 27 + segments + body;
    }
    return size;
}
