#pragma once
// What a PO file's bytes show that gettext's PO library does not tell: it reads texts as C
// strings, so an escaped NUL ends a text unseen; it reports a byte order mark only as a syntax
// error; and it gives no line for a message. All of these read the file as gettext's lexer does.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvel {

// Whether the file starts with a UTF-8 byte order mark, which gettext's tools refuse.
bool poStartsWithByteOrderMark(std::string_view bytes);

// The line (from 1) of the first string outside comments with an escape whose value is NUL:
// "\0" to "\000", "\x0", "\x00"... gettext keeps the low 8 bits of an escape, so "\400" and
// "\x100" are NUL too. Nothing when there is none. In the charsets whose two-byte characters may
// end with the byte of a backslash (Shift_JIS, Big5, GBK, GB18030, JOHAB), named by the header,
// such a character is read whole, as gettext's lexer reads it.
std::optional<size_t> poLineOfEscapedNul(std::string_view bytes);

// The line of the msgid of each message that is not obsolete, the header's included, in file
// order, as the library lists them. Empty when the file has "domain" lines: the library then
// lists the messages by domain.
std::vector<size_t> poMessageLines(std::string_view bytes);

}  // namespace quorvel
