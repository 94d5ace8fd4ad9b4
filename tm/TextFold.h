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

// Every trigram of a folded text, padded as in trigramsOf, with a repeated trigram told apart by
// its occurrence (the first "aa" is not the second) in the bits above the 48 of the trigram:
// so a text of n units has n keys, all distinct, and two texts share as many keys as they share
// trigrams counted as often as both hold them. Sorted.
std::vector<uint64_t> countedTrigramsOf(std::u16string_view folded);

// Gives each run of equal keys in a sorted vector its occurrence, 0, 1, 2..., in the bits from
// `shift` up (the keys lie below it), so that repeated keys become distinct ones; sorted again.
void numberRepeats(std::vector<uint64_t>& sortedKeys, int shift);

}  // namespace quorvel
