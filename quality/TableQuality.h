#pragma once
// The quality checks of one string or of a whole file: the comparisons with the default text,
// consistency across the file, spelling when a speller is given, and what the translator has
// accepted set apart.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/StringDefTable.h"
#include "quality/AcceptedFindings.h"
#include "quality/QualityChecks.h"
#include "quality/Spelling.h"
#include "quality/TermIndex.h"

namespace quorvel {

// Where each default text of a table is, found by a hash of the text trimmed: checking one
// string's consistency then looks at the strings that may share its default text instead of
// reading every string of the table. Made from the table as it is; a string whose default text
// changed afterwards is found only under its old text until the index is made again.
class DefaultTextIndex {
public:
    DefaultTextIndex() = default;
    explicit DefaultTextIndex(const StringDefTable& table);
    // The ids whose default text, trimmed, had the hash of this one (more ids than share it, in
    // ascending order; compare the texts).
    std::vector<uint16_t> candidates(std::u16string_view trimmedDefaultText) const;

private:
    std::vector<std::pair<size_t, uint16_t>> entries_;  // (hash, id), sorted
};

struct QualityOptions {
    QualityCheckSet checks = QualityCheckSet::all();
    Speller* speller = nullptr;                  // spelling is checked only with one
    const TermIndex* glossary = nullptr;         // so are the terms
    const AcceptedFindings* accepted = nullptr;  // findings accepted for a string are set apart
    // For the check of one string: where to look for the others with its default text. None:
    // every string of the table is looked at.
    const DefaultTextIndex* defaultTexts = nullptr;
};

struct StringQuality {
    uint16_t id = 0;
    std::u16string name;
    std::vector<QualityFinding> findings;  // not accepted, in the order of qualityChecks()
    std::vector<QualityCheck> accepted;    // checks that found something the translator accepted
};

// The spelling context of a file: its string names.
SpellingContext spellingContextOf(const StringDefTable& table);

// The findings of one definition, which may be an edited copy of the table's: its id decides
// which other strings it is compared with and what is accepted. Nothing unless it is marked
// translated and not blank. `context` gets the definition's default text.
StringQuality checkStringQuality(const StringDef& def, const StringDefTable& table, const QualityOptions& options,
                                 SpellingContext& context);

// Every checked string with a finding, accepted or not, by ascending id.
std::vector<StringQuality> checkTableQuality(const StringDefTable& table, const QualityOptions& options);

// The finding in one line with its check's id first: "placeholders: lacks %d".
std::string findingLine(const QualityFinding& finding);

}  // namespace quorvel
