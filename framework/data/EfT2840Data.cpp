/*
 * Writes and recognises the head of a block image, using memcpy so the buffer needs no alignment;
 * PutBlockImageHead expects at least eight writable bytes.
 */
#include "framework/data/EfT2840Data.h"

#include <cstring>

bool CEfT2840Data::IsBlockImage(const void* buf, int size, int imageSize) {
    if (!buf || size < imageSize || imageSize < 4) return false;
    uint32_t id;
    std::memcpy(&id, buf, 4);
    return IsBlockId(id);
}

void CEfT2840Data::PutBlockImageHead(void* buf, int32_t extra) {
    auto* out = static_cast<unsigned char*>(buf);
    const uint32_t id = GetBlockId();
    std::memcpy(out, &id, 4);
    std::memcpy(out + 4, &extra, 4);
}
