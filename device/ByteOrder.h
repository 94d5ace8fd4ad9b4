/*
 * Shifts split and join the integers, so the pointers need no alignment; the put functions grow a
 * vector, while store and load need two or four bytes already at the pointer.
 */
#pragma once
// Little-endian fields of the device files, independent of the host's byte order.
#include <cstdint>
#include <vector>

namespace quorvel {

inline void putU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void putU32(std::vector<uint8_t>& out, uint32_t v) {
    // 0x11223344 is appended as 44 33 22 11.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

inline void storeU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void storeU16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

inline uint16_t loadU16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

inline uint32_t loadU32(const uint8_t* at) {
    // Each byte is widened first: promoted to int, a top byte of 0x80 or more would shift into the
    // sign bit.
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

}  // namespace quorvel
