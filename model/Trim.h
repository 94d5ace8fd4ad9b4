#pragma once
#include <string>
#include <string_view>

namespace quorvel {

// The one set of characters every trim in the system removes: space, CR, LF and TAB.
inline bool isTrimChar(char16_t c) { return c == u' ' || c == u'\r' || c == u'\n' || c == u'\t'; }

// The text without trimming characters at either end, as a view into text.
std::u16string_view trimmedView(std::u16string_view text);

// Removes trimming characters at the end first, then at the start.
template <class Allocator>
void trimInPlace(std::basic_string<char16_t, std::char_traits<char16_t>, Allocator>& text) {
    const std::u16string_view kept = trimmedView(text);
    if (kept.size() == text.size()) return;
    const size_t begin = static_cast<size_t>(kept.data() - text.data());
    text.erase(begin + kept.size());
    text.erase(0, begin);
}
std::u16string trimmed(std::u16string_view text);
bool isBlank(std::u16string_view text);

}  // namespace quorvel
