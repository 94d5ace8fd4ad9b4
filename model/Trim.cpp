/*
 * Trims by narrowing a view from the end, then from the start, so a text of nothing but trim
 * characters yields an empty view, and isBlank accepts it.
 */
#include "model/Trim.h"

namespace quorvel {

std::u16string_view trimmedView(std::u16string_view text) {
    size_t end = text.size();
    while (end > 0 && isTrimChar(text[end - 1])) --end;
    size_t begin = 0;
    while (begin < end && isTrimChar(text[begin])) ++begin;
    return text.substr(begin, end - begin);
}

std::u16string trimmed(std::u16string_view text) { return std::u16string(trimmedView(text)); }

bool isBlank(std::u16string_view text) {
    for (char16_t c : text)
        if (!isTrimChar(c)) return false;
    return true;
}

}  // namespace quorvel
