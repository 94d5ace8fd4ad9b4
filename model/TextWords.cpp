/*
 * Folds case and finds words by fixed range tests on single UTF-16 units, without locale or lookup
 * table. foldUnits sends every unit through foldCase, and wordSpans cuts a text wherever
 * isWordChar says no. As folding keeps the length, spans found in a text also fit its folded copy.
 */
#include "model/TextWords.h"

namespace quorvel {

namespace {
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
}  // namespace

char16_t foldCase(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
    // 0xD7, the multiplication sign, stands among the capitals but has no lower case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
    if (c >= 0x100 && c <= 0x137) return static_cast<char16_t>(c | 1);  // pairs: even upper, odd lower
    // Here the pairs run the other way, odd upper and even lower: 0x139 becomes 0x13A, and 0x13A
    // stays.
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? static_cast<char16_t>(c + 1) : c;
    if (c >= 0x14A && c <= 0x177) return static_cast<char16_t>(c | 1);
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? static_cast<char16_t>(c + 1) : c;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 0x20);
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 0x20);
    return c;
}

bool isWordChar(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || isDigit(c);
    // The two ordinal signs and the micro sign are letters among symbols.
    if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;
    if (c == 0xD7 || c == 0xF7) return false;
    if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, symbols, arrows, shapes
    if (c >= 0x3000 && c <= 0x303F) return false;  // CJK punctuation
    if (c >= 0xD800 && c <= 0xDFFF) return true;   // halves of characters beyond the BMP
    if (c >= 0xE000 && c <= 0xF8FF) return false;  // private use
    if (c >= 0xFE30 && c <= 0xFE6F) return false;
    if (c >= 0xFF00 && c <= 0xFF0F) return false;
    return true;
}

std::u16string foldUnits(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = foldCase(c);
    return out;
}

std::vector<WordSpan> wordSpans(std::u16string_view text) {
    std::vector<WordSpan> words;
    size_t start = 0;
    // Runs one past the end, so that a word touching the end is closed too: "ab c" gives {0, 2}
    // and {3, 1}.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && isWordChar(text[i])) continue;
        if (i > start) words.push_back(WordSpan{start, i - start});
        start = i + 1;
    }
    return words;
}

}  // namespace quorvel
