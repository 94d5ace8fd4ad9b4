#pragma once
// The quality checks of a translation against its default text: what translators lose without
// noticing (a placeholder, a device symbol, a line break, the ending), and what they should look
// at twice (doubled spaces, a text left as it was). Each check has a short stable id, used on the
// command line and in the acceptance file, and a one-line explanation. They only look at strings
// marked translated whose translation is not blank; the device checks of font/StringChecks look
// at every text the device shows.
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/StringDef.h"

namespace quorvel {

enum class QualityCheck : uint8_t { Placeholders, Symbols, Lines, Punctuation, Spaces, Same, Consistency, Spelling, Terms };
constexpr size_t kQualityCheckCount = 9;

struct QualityCheckInfo {
    QualityCheck check;
    std::string_view id;           // "placeholders": stable, used by --checks and the acceptance file
    std::string_view explanation;  // one line for help texts and tooltips
};

// Every check in the order the reports list them.
const std::array<QualityCheckInfo, kQualityCheckCount>& qualityChecks();
std::string_view qualityCheckId(QualityCheck check);
std::string_view qualityCheckExplanation(QualityCheck check);
// The check with this id; nothing for an unknown id.
std::optional<QualityCheck> qualityCheckById(std::string_view id);

class QualityCheckSet {
public:
    static QualityCheckSet all() { return QualityCheckSet(std::bitset<kQualityCheckCount>().set()); }
    static QualityCheckSet none() { return {}; }
    bool has(QualityCheck c) const { return bits_.test(static_cast<size_t>(c)); }
    QualityCheckSet& add(QualityCheck c) { bits_.set(static_cast<size_t>(c)); return *this; }
    QualityCheckSet& remove(QualityCheck c) { bits_.reset(static_cast<size_t>(c)); return *this; }
    bool operator==(const QualityCheckSet&) const = default;

private:
    QualityCheckSet() = default;
    explicit QualityCheckSet(std::bitset<kQualityCheckCount> bits) : bits_(bits) {}
    std::bitset<kQualityCheckCount> bits_;
};

// A comma-separated list of ids ("placeholders,lines") as a set. Nothing, and `unknown` set to
// the first id that names no check, when the list is wrong; an empty list is wrong too.
std::optional<QualityCheckSet> parseQualityCheckList(std::string_view list, std::string& unknown);

struct QualityFinding {
    QualityCheck check;
    std::string message;                 // one line, e.g. "lacks %d" or "ends with \"?\", not \":\""
    std::vector<uint16_t> otherIds;      // consistency: the strings translated differently, the
                                         // first kShownOtherIds of them by ascending id
    std::vector<std::u16string> words;   // spelling: the unknown words, in text order, distinct
    size_t otherCount = 0;               // consistency: how many strings differ in all
    std::u16string term = {};            // terms: the glossary's term of the default text
    std::string glossary = {};           // terms: the glossary it comes from
};

// How many other strings a consistency finding names: a default text that thousands of strings
// share ("Reserved") would otherwise make findings that grow with the square of their number.
inline constexpr size_t kShownOtherIds = 10;

// Whether the quality checks look at this definition at all: marked translated, not blank.
bool isQualityChecked(const StringDef& def);

// The checks that compare one translation with its default text (placeholders, symbols, lines,
// punctuation, spaces, same), those of `checks` only, in the order of qualityChecks().
std::vector<QualityFinding> compareWithDefault(std::u16string_view defaultText, std::u16string_view translation,
                                               QualityCheckSet checks);

// A placeholder as it stands in the text: "%d", "%5.1f", "%1$s", "%%", "{0}", "{name}".
struct Placeholder {
    std::u16string text;
    bool positional = false;  // "%1$s" or a brace placeholder: may move within the text
    size_t offset = 0;
};
std::vector<Placeholder> findPlaceholders(std::u16string_view text);

}  // namespace quorvel
