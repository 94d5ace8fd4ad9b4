#pragma once
// Exchanging translations with gettext PO files, the format of translators' tools.
//
// Export: one entry per definition in ascending id, with
//   msgctxt  "<id> <name>"                       the id is what the import goes by
//   msgid    the default text
//   msgstr   the translation when it is marked translated and not blank, else empty;
//            a stored translation that is not marked goes out with the "fuzzy" flag
//   #.       the description
//   #:       the path of the blocks the string hangs in, one per tree item showing it
// Import: the reverse for the translations only; nothing else of the definitions changes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/PoFile.h"
#include "model/BlockTree.h"
#include "model/StringDefTable.h"

namespace quorvel {

// The header fields a PO file gets.
struct PoExportOptions {
    std::string projectId;   // Project-Id-Version, e.g. "demo 1.00"
    std::string language;    // Language, e.g. "de"; may be empty
    std::string date;        // POT-Creation-Date and PO-Revision-Date, "YYYY-MM-DD hh:mm+zzzz"
    std::string generator;   // X-Generator
};

// The header entry's text for these options (charset UTF-8).
std::string PoHeaderText(const PoExportOptions& options);

// The context of a definition's entry: "<id> <name>".
std::string PoContext(const StringDef& def);
// The id at the start of a context ("1042" or "1042 NAME"), or nothing.
std::optional<uint16_t> PoIdOfContext(std::string_view context);

// A text as a PO file can carry it: PO texts end at a NUL character and are UTF-8, so the text
// is cut at its first U+0000 and a lone surrogate becomes U+FFFD.
std::u16string PoForm(std::u16string_view text);

// What the export writes for a definition: its msgstr and whether the entry is fuzzy.
// msgfmt -c wants msgid and msgstr of a translated entry to agree on beginning and ending with a
// line break; where they do not, the leading or trailing blanks of the translation (which the
// device trims anyway) are adjusted so that they agree.
std::u16string PoMsgstr(const StringDef& def);
bool PoIsFuzzy(const StringDef& def);

// The entries for all definitions of a table, in ascending id.
std::vector<PoEntry> PoEntriesFor(const BlockTree& tree, const StringDefTable& table);

// The definitions whose texts a PO file cannot carry unchanged (see PoForm), as
// "<id> <name>: <which text>" lines.
std::vector<std::string> PoLossyTexts(const StringDefTable& table);

// What an import found worth telling about one entry.
enum class PoIssueKind {
    NoId,                // the entry has no context starting with an id; ignored
    UnknownId,           // no definition has this id; ignored
    RepeatedId,          // a second entry for an id already taken from this file; ignored
    DefaultTextChanged,  // msgid is not the definition's default text: its translation, if any,
                         // is taken but not marked translated
};

struct PoIssue {
    PoIssueKind kind;
    uint16_t id = 0;
    std::string context;  // the entry's msgctxt (or its msgid for NoId)
};

// One line for a person: what happened to the entry and why.
std::string PoIssueText(const PoIssue& issue);

struct PoImportSummary {
    size_t marked = 0;       // translations taken and marked translated
    size_t unmarked = 0;     // translations taken but not marked (fuzzy, or the default changed)
    size_t empty = 0;        // entries without a translation: nothing changed
    std::vector<PoIssue> issues;
};

// Takes the translations of `entries` into `table` by the id in each entry's context:
// - an entry with an empty msgstr changes nothing;
// - otherwise the translation becomes the msgstr (unless the msgstr is exactly what the export
//   writes for the current translation, which then stays as stored, byte for byte);
// - a non-fuzzy entry whose msgid is the current default text marks the definition translated
//   (an existing non-zero flag is kept, else it becomes 15); any other entry clears the flag.
PoImportSummary ImportPoEntries(const std::vector<PoEntry>& entries, StringDefTable& table);

}  // namespace quorvel
