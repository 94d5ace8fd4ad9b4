/*
 * Keeps a sorted set of pairs, string id and check id, and moves it to and from a side file of
 * lines. Parsing puts a line that reads as an entry into the set and keeps other non-blank lines
 * as text, which are written back ahead of the entries. changeAcceptedFindings joins the steps:
 * read the file, let the callback edit the set, write only if it reports a change. Errors travel
 * as strings, empty for success.
 */
#include "quality/AcceptedFindings.h"

#include <charconv>

#include "io/DurableWriter.h"
#include "quality/SideFile.h"

namespace quorvel {

namespace {

std::string_view stripped(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

// Tests the shape only, not whether the check is known: an unknown "new-check" still becomes an
// entry, while "two words" or "Upper" does not.
bool isCheckWord(std::string_view word) {
    if (word.empty()) return false;
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
    return true;
}

// "1042 placeholders" -> (1042, "placeholders")
std::optional<std::pair<uint16_t, std::string>> entryOf(std::string_view line) {
    const size_t space = line.find_first_of(" \t");
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view number = line.substr(0, space);
    const std::string_view check = stripped(line.substr(space));
    unsigned id = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), id);
    // The end test refuses "12x", and the range test keeps 65536 from wrapping to id 0 in the cast
    // below.
    if (ec != std::errc() || end != number.data() + number.size() || id > 0xFFFF || !isCheckWord(check))
        return std::nullopt;
    return std::make_pair(static_cast<uint16_t>(id), std::string(check));
}

}  // namespace

bool AcceptedFindings::accepts(uint16_t id, QualityCheck check) const {
    return entries_.count({id, std::string(qualityCheckId(check))}) != 0;
}

bool AcceptedFindings::accept(uint16_t id, QualityCheck check) {
    return entries_.insert({id, std::string(qualityCheckId(check))}).second;
}

bool AcceptedFindings::revoke(uint16_t id, QualityCheck check) {
    return entries_.erase({id, std::string(qualityCheckId(check))}) != 0;
}

bool AcceptedFindings::revokeStrings(const std::vector<uint16_t>& ids) {
    const size_t before = entries_.size();
    // The set is ordered by id first, so the entries of one id lie side by side. erase returns the
    // next iterator, since the erased one must not be used again.
    for (const uint16_t id : ids)
        for (auto it = entries_.lower_bound({id, std::string()}); it != entries_.end() && it->first == id;)
            it = entries_.erase(it);
    return entries_.size() != before;
}

AcceptedFindings AcceptedFindings::parse(std::string_view text, std::vector<std::string>* unreadable) {
    AcceptedFindings result;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // the byte order mark some editors write
    size_t lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // npos + 1 would wrap to 0, and a last line without LF would then be read forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        const std::string_view line = stripped(raw);
        if (line.empty()) continue;
        if (auto entry = entryOf(line)) {
            result.entries_.insert(std::move(*entry));
            continue;
        }
        // Taken from raw, not from the stripped line, so that indentation and blanks at the end
        // survive. Only the CR of a CRLF ending goes, as text() ends lines with LF.
        std::string kept(raw.substr(0, raw.size() - (raw.ends_with('\r') ? 1 : 0)));
        // Comment lines are kept without being reported. The line is not empty here, so front() is
        // valid.
        if (line.front() != '#' && unreadable) unreadable->push_back("line " + std::to_string(lineNumber) + ": " + kept);
        result.keptLines_.push_back(std::move(kept));
    }
    return result;
}

std::string AcceptedFindings::text() const {
    std::string text;
    for (const std::string& line : keptLines_) text += line + '\n';
    for (const auto& [id, check] : entries_) text += std::to_string(id) + ' ' + check + '\n';
    return text;
}

std::filesystem::path acceptedFindingsPath(const std::filesystem::path& definitionFile) {
    std::filesystem::path path = definitionFile;
    path += ".accepted";
    return path;
}

AcceptedFindingsFile readAcceptedFindings(const std::filesystem::path& file) {
    AcceptedFindingsFile result;
    std::string text;
    result.error = readSideFile(file, text);
    if (result.error.empty()) result.accepted = AcceptedFindings::parse(text, &result.unreadable);
    return result;
}

std::string writeAcceptedFindings(const std::filesystem::path& file, const AcceptedFindings& accepted) {
    std::error_code ec;
    // An empty set still replaces an existing file; otherwise revoking the last entry would never
    // reach the disk.
    if (accepted.empty() && !std::filesystem::exists(file, ec)) return {};
    const WriteResult result = writeFileDurably(file, accepted.text());
    return result.ok() ? std::string() : result.message();
}

std::string changeAcceptedFindings(const std::filesystem::path& file,
                                   const std::function<bool(AcceptedFindings&)>& change, AcceptedFindings& now) {
    AcceptedFindingsFile current = readAcceptedFindings(file);
    if (!current.error.empty()) return current.error;  // writing would lose what it holds
    // When change returns false nothing is written, but `now` still receives what was read. On an
    // error `now` is left untouched.
    if (change(current.accepted)) {
        if (std::string error = writeAcceptedFindings(file, current.accepted); !error.empty()) return error;
    }
    now = std::move(current.accepted);
    return {};
}

}  // namespace quorvel
