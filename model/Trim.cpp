#include "model/Trim.h"

namespace quorvel {

void trimInPlace(std::u16string& text) {
    size_t end = text.size();
    while (end > 0 && isTrimChar(text[end - 1])) --end;
    size_t begin = 0;
    while (begin < end && isTrimChar(text[begin])) ++begin;
    text.erase(end);
    text.erase(0, begin);
}

std::u16string trimmed(std::u16string text) {
    trimInPlace(text);
    return text;
}

bool isBlank(const std::u16string& text) {
    for (char16_t c : text)
        if (!isTrimChar(c)) return false;
    return true;
}

}  // namespace quorvel
