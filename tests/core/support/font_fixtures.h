#pragma once
// Shared pieces of the font tests: the test font, hex bytes, and hand-made device fonts.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "font/RenderedFont.h"

namespace quorvel::test {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";

FontFace dejaVuSans();

// "0d00ff" -> {0x0d, 0x00, 0xff}
std::vector<uint8_t> fromHex(std::string_view hex);
std::string toHex(const uint8_t* bytes, size_t size);

// The bytes of the record of codes[i] in a rendered font.
std::vector<uint8_t> recordBytes(const RenderedFont& font, size_t i);

// A device font made of the given records (code unit, record bytes), codes ascending.
RenderedFont makeFont(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& glyphs);

}  // namespace quorvel::test
