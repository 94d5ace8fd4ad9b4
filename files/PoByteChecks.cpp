#include "files/PoByteChecks.h"

#include <array>
#include <cctype>
#include <string>

namespace quorvel {

namespace {

// Calls `onLine(line, number)` for each line, without its line feed.
template <class OnLine>
void forEachLine(std::string_view bytes, OnLine onLine) {
    size_t number = 1;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end);
        if (!onLine(line, number)) return;
        if (end == std::string_view::npos) return;
        bytes.remove_prefix(end + 1);
        ++number;
    }
}

std::string_view withoutLeadingBlanks(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\r' ||
                             line.front() == '\f' || line.front() == '\v'))
        line.remove_prefix(1);
    return line;
}

// Whether `line` starts with the keyword, followed by a blank or a string.
bool startsWithKeyword(std::string_view line, std::string_view keyword) {
    if (line.substr(0, keyword.size()) != keyword) return false;
    if (line.size() == keyword.size()) return true;
    const char next = line[keyword.size()];
    return next == ' ' || next == '\t' || next == '"' || next == '\r';
}

bool isOctal(char c) { return c >= '0' && c <= '7'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The charsets whose characters of two bytes may end with the byte of a backslash (0x5C):
// gettext's lexer reads such a character whole, so its last byte starts no escape.
enum class TrailCharset { None, ShiftJis, Big5, Gbk, Gb18030, Johab };

// The charset named by the first "charset=" of the file: the header's Content-Type, which comes
// before every other message.
TrailCharset trailCharsetOf(std::string_view bytes) {
    const size_t at = bytes.find("charset=");
    if (at == std::string_view::npos) return TrailCharset::None;
    std::string name;
    for (size_t i = at + 8; i < bytes.size() && name.size() < 32; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (!std::isalnum(c) && c != '-' && c != '_') break;
        name += static_cast<char>(std::toupper(c));
    }
    struct Name {
        const char* name;
        TrailCharset charset;
    };
    static constexpr std::array<Name, 12> kNames{{{"SHIFT_JIS", TrailCharset::ShiftJis},
                                                  {"SHIFT-JIS", TrailCharset::ShiftJis},
                                                  {"SJIS", TrailCharset::ShiftJis},
                                                  {"CP932", TrailCharset::ShiftJis},
                                                  {"BIG5", TrailCharset::Big5},
                                                  {"BIG5-HKSCS", TrailCharset::Big5},
                                                  {"BIG5HKSCS", TrailCharset::Big5},
                                                  {"CP950", TrailCharset::Big5},
                                                  {"GBK", TrailCharset::Gbk},
                                                  {"CP936", TrailCharset::Gbk},
                                                  {"GB18030", TrailCharset::Gb18030},
                                                  {"JOHAB", TrailCharset::Johab}}};
    for (const Name& known : kNames)
        if (name == known.name) return known.charset;
    return TrailCharset::None;
}

// The bytes of the character that starts at line[i] in such a charset: 1 for a byte that leads
// no character of several bytes.
size_t characterLength(std::string_view line, size_t i, TrailCharset charset) {
    const auto b = static_cast<unsigned char>(line[i]);
    bool lead = false;
    switch (charset) {
    case TrailCharset::None: return 1;
    case TrailCharset::ShiftJis: lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); break;
    case TrailCharset::Big5:
    case TrailCharset::Gbk: lead = b >= 0x81 && b <= 0xFE; break;
    case TrailCharset::Gb18030:
        if (b >= 0x81 && b <= 0xFE && i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9') return 4;
        lead = b >= 0x81 && b <= 0xFE;
        break;
    case TrailCharset::Johab: lead = (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9); break;
    }
    return lead ? 2 : 1;
}

// Whether a line's strings hold an escape whose value is NUL. An octal escape has at most three
// digits; a hexadecimal one takes every hex digit that follows.
bool holdsEscapedNul(std::string_view line, TrailCharset charset) {
    bool inString = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!inString) {
            inString = c == '"';
            continue;
        }
        if (c == '"') {
            inString = false;
            continue;
        }
        if (const size_t length = characterLength(line, i, charset); length > 1) {
            i += length - 1;
            continue;
        }
        if (c != '\\' || i + 1 == line.size()) continue;
        const char kind = line[++i];
        if (isOctal(kind)) {
            unsigned value = 0;
            size_t digits = 0;
            for (; digits < 3 && i < line.size() && isOctal(line[i]); ++digits, ++i)
                value = value * 8 + static_cast<unsigned>(line[i] - '0');
            --i;
            if ((value & 0xFF) == 0) return true;
        } else if (kind == 'x') {
            unsigned low = 0;
            size_t digits = 0;
            for (; i + 1 < line.size() && hexValue(line[i + 1]) >= 0; ++digits, ++i)
                low = (low * 16 + static_cast<unsigned>(hexValue(line[i + 1]))) & 0xFF;
            if (digits > 0 && low == 0) return true;
        }
    }
    return false;
}

}  // namespace

bool poStartsWithByteOrderMark(std::string_view bytes) { return bytes.substr(0, 3) == "\xEF\xBB\xBF"; }

std::optional<size_t> poLineOfEscapedNul(std::string_view bytes) {
    std::optional<size_t> found;
    const TrailCharset charset = trailCharsetOf(bytes);
    forEachLine(bytes, [&](std::string_view line, size_t number) {
        line = withoutLeadingBlanks(line);
        if (!line.empty() && line.front() != '#' && holdsEscapedNul(line, charset)) found = number;
        return !found;
    });
    return found;
}

std::vector<size_t> poMessageLines(std::string_view bytes) {
    std::vector<size_t> lines;
    bool domains = false;
    forEachLine(bytes, [&](std::string_view line, size_t number) {
        line = withoutLeadingBlanks(line);
        if (startsWithKeyword(line, "domain")) domains = true;
        else if (startsWithKeyword(line, "msgid")) lines.push_back(number);
        return !domains;
    });
    if (domains) lines.clear();
    return lines;
}

}  // namespace quorvel
