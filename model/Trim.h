#pragma once
#include <string>
#include <string_view>

namespace quorvel {

// The one set of characters every trim in the system removes: space, CR, LF and TAB.
inline bool isTrimChar(char16_t c) { return c == u' ' || c == u'\r' || c == u'\n' || c == u'\t'; }

// Removes trimming characters at the end first, then at the start.
void trimInPlace(std::u16string& text);
std::u16string trimmed(std::u16string text);
// The same characters removed, as a view into text.
std::u16string_view trimmedView(std::u16string_view text);
bool isBlank(const std::u16string& text);

}  // namespace quorvel
