#include "model/Trim.h"

namespace quorvel {

std::u16string_view trimmedView(std::u16string_view text) {
    size_t end = text.size();
    while (end > 0 && isTrimChar(text[end - 1])) --end;
    size_t begin = 0;
    while (begin < end && isTrimChar(text[begin])) ++begin;
    return text.substr(begin, end - begin);
}

void trimInPlace(std::u16string& text) {
    const std::u16string_view kept = trimmedView(text);
    if (kept.size() == text.size()) return;
    const size_t begin = static_cast<size_t>(kept.data() - text.data());
    text.erase(begin + kept.size());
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
