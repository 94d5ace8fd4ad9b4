#pragma once
#include <string>
#include <string_view>

namespace quorvel {

// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);
// UTF-8 to UTF-16. Malformed sequences become U+FFFD.
std::u16string fromUtf8(std::string_view text);
// ASCII (and any other code unit below 0x80) to UTF-16; for literals and names.
std::u16string fromAscii(std::string_view text);
// Single-byte text in Windows-1252 to UTF-16 (the 8-bit code page of the definition files).
std::u16string fromWindows1252(std::string_view bytes);

}  // namespace quorvel
