#pragma once
// Exchanging translations with gettext PO files, the format of translators' tools.
//
// Export: one entry per definition in ascending id, with
//   msgctxt  "<id>"                              what the import goes by; files of earlier
//                                                versions have "<id> <name>", also read
//   msgid    the default text; for an empty one kPoEmptyDefaultMsgid (an entry with an empty
//            msgid is the header to lconvert and Lokalize)
//   msgstr   the translation when it is marked translated and not blank, else empty;
//            a stored translation that is not marked goes out with the "fuzzy" flag;
//            always empty in a template (.pot)
//   #.       "Name: <name>" (a renamed string keeps its msgctxt, and msgmerge its translation),
//            kPoEmptyDefaultComment for an empty default text, then the description
//   #:       "id:<id>", then the path of the blocks the string hangs in, one per tree item
//            showing it. XLIFF and CSV conversions drop msgctxt but keep this reference.
//   #,       "no-c-format" when the default text holds '%': the texts are no printf formats
// Texts are written as PoTextForm.h describes (control characters as control pictures, line
// breaks as LF alone).
// Import: the reverse for the translations only; nothing else of the definitions changes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/PoFile.h"
#include "files/PoTextForm.h"
#include "model/BlockTree.h"
#include "model/StringDefTable.h"

namespace quorvel {

// The header fields a PO file gets.
struct PoExportOptions {
    std::string projectId;   // Project-Id-Version, e.g. "demo 1.00"
    std::string language;    // Language, e.g. "de"; may be empty; not used for a template
    std::string date;        // POT-Creation-Date and PO-Revision-Date, "YYYY-MM-DD hh:mm+zzzz"
    std::string generator;   // X-Generator
    bool isTemplate = false; // a .pot: no translations, the header fields msginit fills in
};

// The header entry's text for these options (charset UTF-8, one form without plurals).
// A template's header carries the placeholders gettext's tools expect and is written fuzzy.
std::string poHeaderText(const PoExportOptions& options);

// The msgid that stands for an empty default text, and the comment that says so.
inline constexpr std::string_view kPoEmptyDefaultMsgid = "(empty default text)";
inline constexpr std::string_view kPoEmptyDefaultComment =
    "The default text is empty: the msgid \"(empty default text)\" stands for it.";

// The context of a definition's entry: "<id>".
std::string poContext(const StringDef& def);
// The comment line that names the string: "Name: <name>".
std::string poNameComment(const StringDef& def);
// The msgid of a definition's entry.
std::string poMsgid(const StringDef& def);
// The id at the start of a context ("1042" or "1042 NAME"), or nothing.
std::optional<uint16_t> poIdOfContext(std::string_view context);

// The reference that carries a definition's id: "id:1042".
std::string poIdReference(uint16_t id);
// The id of such a reference, also as csv2po writes locations back ("id:1042+Menus"), or nothing.
std::optional<uint16_t> poIdOfReference(std::string_view reference);

// What the export writes for a definition: its msgstr (as PO text) and whether it is fuzzy.
// msgfmt -c wants msgid and msgstr of a translated entry to agree on beginning and ending with a
// line break; where they do not, the leading or trailing blanks of the translation (which the
// device trims anyway) are adjusted so that they agree.
std::u16string poMsgstr(const StringDef& def);
// The same for the formats that carry the device's CR LF as it is (XLIFF, CSV): the translation
// as PO text with its line breaks as stored.
std::u16string exchangeMsgstr(const StringDef& def);
bool poIsFuzzy(const StringDef& def);

// The entries for all definitions of a table, in ascending id; for a template without any
// translation or fuzzy flag.
std::vector<PoEntry> poEntriesFor(const BlockTree& tree, const StringDefTable& table,
                                  bool isTemplate = false);

// The definitions whose texts a PO file cannot carry unchanged (see PoTextForm.h), as
// "<id> <name>: <which text> ..." lines.
std::vector<std::string> poLossyTexts(const StringDefTable& table);

// What an import found worth telling about one entry.
enum class PoIssueKind {
    NoId,                // no id in its context or references, and (without a context) its
                         // msgid is not the default text of exactly one string; ignored
    FoundByMsgid,        // no id, but its msgid is the default text of exactly one string,
                         // which it was taken for
    UnknownId,           // no definition has this id; ignored
    RepeatedId,          // a second entry for an id already taken from this file; ignored
    DefaultTextChanged,  // msgid is not the definition's default text: its translation, if any,
                         // is taken but not marked translated
    FuzzyGuess,          // a fuzzy entry whose msgid is not the default text, or that msgmerge
                         // filled from another entry: its msgstr is a guess; ignored
    HeaderAsTranslation, // the msgstr is a PO header (msgmerge's guess for an empty msgid);
                         // ignored
    ControlsDiffer,      // the msgstr's control characters differ from the default text's:
                         // taken but not marked translated
    MsgcatConflict,      // the msgstr is msgcat's list of the different translations its input
                         // files had ("#-#-#-#-#  FILE  #-#-#-#-#" lines), not one; ignored
    FuzzyReplacedMarked, // a fuzzy entry's other text replaced a translation marked translated
                         // (a PO file older than that translation, or a suggestion to review)
    EmptyKeptTranslation,// an empty msgstr that is not fuzzy where the string has a translation
                         // (most tools drop "fuzzy" from an empty entry): kept, unless the
                         // import clears such entries (PoImportOptions::clearEmpty)
    BackslashesDiffer,   // the msgstr's backslashes look like a tool's damage (doubled, or
                         // dropped, or an escape written out): taken but not marked translated
    CharsetNotAsDeclared,// the header names another charset than the bytes are (UTF-8); the
                         // translation was read as UTF-8 and is taken but not marked translated
};

struct PoIssue {
    PoIssueKind kind;
    uint16_t id = 0;
    std::string entry;  // how the entry is named: msgctxt "..." or msgid "..."
};

// Whether a msgstr is what msgcat makes of an entry its input files translate differently: each
// file's translation after a line "#-#-#-#-#  FILE (PROJECT)  #-#-#-#-#".
bool poIsMsgcatConflict(std::string_view msgstr);

// One line for a person: what happened to the entry and why.
std::string poIssueText(const PoIssue& issue);

struct PoImportOptions {
    // An entry that is not fuzzy and has an empty msgstr clears the string's translation (the
    // translator emptied it in a tool that drops "fuzzy" from empty entries) instead of being
    // reported. Only where the entry's msgid is the current default text.
    bool clearEmpty = false;
    // The file's header named another charset than its bytes are in (PoReadResult): no
    // translation taken from it is marked translated.
    bool charsetMismatch = false;
};

struct PoImportSummary {
    size_t marked = 0;       // translations taken and marked translated
    size_t unmarked = 0;     // translations taken but not marked (fuzzy, or the default changed)
    size_t cleared = 0;      // translations cleared by an empty msgstr (fuzzy, or clearEmpty)
    size_t empty = 0;        // entries without a translation: nothing changed
    std::vector<PoIssue> issues;
};

// Takes the translations of `entries` into `table`. Each entry finds its definition by the id
// at the start of its context, else by its "id:" reference (XLIFF and CSV conversions drop the
// context), else, when it has no context, by its msgid when that is the default text of
// exactly one definition (reported). Then:
// - a msgstr that is a PO header, or msgcat's list of differing translations, is never taken;
// - a fuzzy entry whose msgid is not the current default text, or whose previous context
//   ("#|", msgmerge --previous) names another entry, is a guess and is not taken;
// - a fuzzy entry with an empty msgstr clears the translation (how translators clear one);
//   so does any other entry with an empty msgstr where options.clearEmpty says so and its
//   msgid is the default text; otherwise an empty msgstr where the string has a translation
//   that the export would not write empty is reported and the translation kept;
// - otherwise the translation becomes the msgstr with its line breaks made CR LF, as the device
//   has them (unless the msgstr is exactly what the export writes for the current translation,
//   which then stays as stored, byte for byte);
// - a non-fuzzy entry whose msgid is the current default text and whose control characters
//   are those of the default text marks the definition translated (an existing non-zero flag
//   is kept, else it becomes 15), unless its backslashes look damaged by a tool or the file's
//   charset was not as declared (both reported); any other entry clears the flag. An entry found without its
//   context that offers the stored unmarked translation unchanged leaves it unmarked: the tools
//   that drop msgctxt may have dropped the fuzzy flag too.
PoImportSummary importPoEntries(const std::vector<PoEntry>& entries, StringDefTable& table,
                                const PoImportOptions& options = {});

// Whether the backslashes of a translation look like what a tool did to them rather than an
// edit: where the default text holds backslashes, the translation holds another number of them
// (twice as many: po2csv/csv2po double every one); where it holds none, the translation's come
// in pairs only, or stand before t, n or r where the default text has a tab or a line break.
bool poBackslashesDamaged(std::u16string_view translation, std::u16string_view defaultText);

}  // namespace quorvel
