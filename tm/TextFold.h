#pragma once
// How the translation memory compares texts: case folded, white space collapsed, and the
// numbers of placeholders ("%1", "%2$s", "{0}") dropped, so that "Press %1 to start" and
// "press %2 to START" count as the same text. Plain digits stay: "Volume 10" is not "Volume 20".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/TextWords.h"

namespace quorvel {

// The text as the memory compares it: case folded, each run of spaces, tabs and line breaks
// made one space, no space at either end, digits of placeholders removed.
std::u16string foldText(std::u16string_view text);

// The words of a folded text, in order.
std::vector<std::u16string_view> splitWords(std::u16string_view folded);

// The distinct character trigrams of a folded text with one space added at either end (so a
// two-letter text like "ok" still has trigrams), packed three units to a key, sorted.
std::vector<uint64_t> trigramsOf(std::u16string_view folded);

}  // namespace quorvel
