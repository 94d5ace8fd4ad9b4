#pragma once
// Words of a text as the translation memory, the glossary and the concordance see them: letters
// and digits of every script make words, everything else separates them, and case is folded one
// UTF-16 unit at a time, so a folded text keeps the offsets of the text it came from.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The lower-case form of one UTF-16 code unit for ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic (the scripts of the device's languages); others are returned unchanged.
char16_t foldCase(char16_t c);

// Letters and digits of every script count as word characters; the rest separates words.
bool isWordChar(char16_t c);

// Every unit of the text through foldCase: as long as the text, offsets unchanged.
std::u16string foldUnits(std::u16string_view text);

// Where a word stands in a text, in UTF-16 units.
struct WordSpan {
    size_t offset = 0;
    size_t length = 0;
    size_t end() const { return offset + length; }
};

// The runs of word characters of a text, in order.
std::vector<WordSpan> wordSpans(std::u16string_view text);

}  // namespace quorvel
