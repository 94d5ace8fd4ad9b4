#include "files/PoByteChecks.h"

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

// Whether a line's strings hold an escape whose value is NUL. An octal escape has at most three
// digits; a hexadecimal one takes every hex digit that follows.
bool holdsEscapedNul(std::string_view line) {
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
    forEachLine(bytes, [&](std::string_view line, size_t number) {
        line = withoutLeadingBlanks(line);
        if (!line.empty() && line.front() != '#' && holdsEscapedNul(line)) found = number;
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
