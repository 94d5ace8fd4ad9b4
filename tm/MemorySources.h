#pragma once
// Filling a translation memory from what the translator has: the translated strings of the
// open definition file, and reference files (other definition files, gettext PO files, and
// TMX memories, see TmxSource.h).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/StringDefTable.h"
#include "tm/TranslationMemory.h"

namespace quorvel {

enum class ReferenceStatus {
    Added,    // the file was read; `added` entries came from it
    Ignored,  // a PO file whose header declares another language than the memory's
    Failed,   // the file could not be read; nothing was added
};

struct ReferenceResult {
    ReferenceStatus status = ReferenceStatus::Added;
    uint32_t origin = 0;  // the origin the entries were added under (Added only)
    size_t added = 0;
    std::string message;  // why it was ignored or failed, naming the file (UTF-8)
    std::vector<std::string> warnings;  // what was left out of a file that was added
};

// A path the memory reads as a PO file: one ending in ".po" or ".pot", in any case.
bool isPoFileName(const std::filesystem::path& path);

// The language a PO header declares ("Language: de_AT" gives "de_AT"), or empty.
std::string poHeaderLanguage(std::string_view header);

// Whether two language tags name the same language: their primary parts ("de" of "de_AT" or
// "de-AT") agree, ignoring case, whatever the regions, but not for another script: another
// modifier ("sr" and "sr@latin"), or Chinese in traditional and in simplified characters
// ("zh_TW", "zh_HK" or "zh-Hant" against "zh_CN", "zh_SG" or "zh-Hans"). An empty tag agrees
// with every language.
bool sameLanguage(std::string_view a, std::string_view b);

// Adds the entries of a reference file under a new origin named by `name` (empty: the path as
// given), which messages use too.
// A definition file gives its strings that are marked translated and have a translation that
// is not blank (source: the default text; translation: trimmed, as the device uses it; id: the
// string's id). A PO file gives its entries that are not fuzzy and have a msgstr (id: the
// number at the start of the msgctxt, where there is one). `language`, when not empty, is the
// memory's language: a PO file that declares another one is ignored. Definition files carry no
// language; the user's choice of reference files for a language stands for it.
ReferenceResult addReferenceFile(TranslationMemory& memory, const std::filesystem::path& path,
                                 std::string_view language = {}, const std::string& name = {});

// Adds (or replaces) the entries of the strings of `table` that are marked translated, under
// `origin`, each at its id; a string that is not is removed from the memory. Returns how many
// entries the table gives.
size_t putTranslatedStrings(TranslationMemory& memory, uint32_t origin, const StringDefTable& table);

// Puts one string of the open file into the memory, or removes it when it is not marked
// translated or its translation is blank; for the editor after each commit. Returns whether the
// memory now holds an entry for it.
bool putTranslatedString(TranslationMemory& memory, uint32_t origin, const StringDef& def);

}  // namespace quorvel
