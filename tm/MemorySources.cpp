#include "tm/MemorySources.h"

#include <algorithm>
#include <cctype>

#include "files/DefinitionFile.h"
#include "files/Messages.h"
#include "files/PoExchange.h"
#include "files/PoFile.h"
#include "files/PoTextForm.h"
#include "files/TmxFile.h"
#include "io/Translation.h"
#include "model/LineBreaks.h"
#include "model/TextCodec.h"
#include "model/Trim.h"
#include "tm/TmxSource.h"

namespace quorvel {

namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// above 127 would be where char is signed.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// "de_AT" and "de-CH" both give "de", "sr@latin" gives "sr". Without a separator the find returns
// npos, and min keeps the whole tag.
std::string_view primaryPart(std::string_view tag) {
    return tag.substr(0, std::min(tag.find_first_of("_-.@"), tag.size()));
}

ReferenceResult addPoFile(TranslationMemory& memory, const std::filesystem::path& path,
                          std::string_view language, const std::string& name) {
    ReferenceResult result;
    // Entries with plural forms are only left out: the file is not taken into definitions.
    PoReadResult po = readPoFile(path, name, PluralEntries::LeftOut);
    if (!po.ok()) {
        result.status = ReferenceStatus::Failed;
        result.message = po.errors.empty() ? fillIn(translated("%s: cannot be read"), {name}) : po.errors.front();
        return result;
    }
    const std::string declared = poHeaderLanguage(po.header);
    if (!sameLanguage(declared, language)) {
        result.status = ReferenceStatus::Ignored;
        result.message = fillIn(translated("%s: its language is %s, not %s"), {name, declared, std::string(language)});
        return result;
    }
    result.origin = memory.addOrigin(name);
    result.warnings = std::move(po.warnings);
    for (const PoEntry& entry : po.entries) {
        if (entry.fuzzy || entry.msgstr.empty() || poIsMsgcatConflict(entry.msgstr)) continue;
        // Ids repeat across PO files made by hand; the place only names where the entry came from.
        MemoryPlace place{result.origin, std::nullopt};
        std::u16string translation = withCrLfBreaks(poDeviceText(entry.msgstr));
        trimInPlace(translation);
        // The translation with the device's line breaks: other tools write a line break as "\n"
        // alone. The memory does the same with every source.
        if (memory.add(place, poDeviceText(entry.msgid), std::move(translation))) ++result.added;
    }
    return result;
}

ReferenceResult addDefinitionFile(TranslationMemory& memory, const std::filesystem::path& path,
                                  const std::string& name) {
    ReferenceResult result;
    BlockTree tree;
    StringDefTable table;
    const LoadResult load = ReadDefinitions(path, tree, table);
    if (!load.ok()) {
        result.status = ReferenceStatus::Failed;
        result.message = describeLoadFailure(load, name);
        // Any other name than .po or .pot is read as a definition file: say which formats are read.
        if (load.status == LOAD_BAD_MAGIC ||
            (load.status != LOAD_OPEN_ERROR && lower(path.extension().string()) != ".strdef"))
            result.message += translated(
                " (reference files are definition files, *.strdef, gettext PO files, "
                "*.po and *.pot, and TMX files, *.tmx; this is none of them)");
        return result;
    }
    result.origin = memory.addOrigin(name);
    result.added = putTranslatedStrings(memory, result.origin, table);
    return result;
}

}  // namespace

bool isPoFileName(const std::filesystem::path& path) {
    const std::string ext = lower(path.extension().string());
    return ext == ".po" || ext == ".pot";
}

// Returns the value of the first line that starts with exactly "Language:", or an empty string.
// The colon in the key keeps "Language-Team:" from matching, and the comparison is case-sensitive.
// "Language: de\r" gives "de".
std::string poHeaderLanguage(std::string_view header) {
    size_t start = 0;
    while (start < header.size()) {
        size_t end = std::min(header.find('\n', start), header.size());
        std::string_view line = header.substr(start, end - start);
        constexpr std::string_view key = "Language:";
        if (line.substr(0, key.size()) == key) {
            line.remove_prefix(key.size());
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
                line.remove_suffix(1);
            return std::string(line);
        }
        start = end + 1;
    }
    return {};
}

namespace {

// The part after "@" ("latin" of "sr@latin"), which names another script of the language.
std::string modifierOf(std::string_view tag) {
    const size_t at = tag.find('@');
    return at == std::string_view::npos ? std::string() : lower(tag.substr(at + 1));
}

// Chinese in traditional ('t') or simplified ('s') characters, by its script or else its region;
// 0 when the tag says neither.
char chineseScriptOf(std::string_view tag) {
    // Encoding and modifier are cut off first, so "zh_TW.UTF-8" becomes "zh_tw" and then the parts
    // "zh" and "tw".
    const std::string t = lower(tag.substr(0, std::min(tag.find_first_of(".@"), tag.size())));
    std::vector<std::string> parts;
    // With <= even an empty tag yields one part, so parts.begin() + 1 below is always valid.
    for (size_t from = 0; from <= t.size();) {
        const size_t end = std::min(t.find_first_of("_-", from), t.size());
        parts.push_back(t.substr(from, end - from));
        from = end + 1;
    }
    auto has = [&](std::initializer_list<const char*> names) {
        return std::any_of(parts.begin() + 1, parts.end(), [&](const std::string& part) {
            return std::find(names.begin(), names.end(), part) != names.end();
        });
    };
    // Script is asked before region, so "zh_Hans_HK" is simplified although Hong Kong alone would
    // mean traditional.
    if (has({"hant"})) return 't';
    if (has({"hans"})) return 's';
    if (has({"tw", "hk", "mo"})) return 't';
    if (has({"cn", "sg", "my"})) return 's';
    return 0;
}

}  // namespace

// Tells whether texts in one tag's language can serve the other. An empty tag on either side
// matches everything; the comparison ignores case. "sr" and "sr@latin" differ by their modifier.
bool sameLanguage(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return true;
    const std::string primary = lower(primaryPart(a));
    if (primary != lower(primaryPart(b))) return false;
    // Regions of one language pass ("de_AT" for "de_CH"); another script does not.
    if (modifierOf(a) != modifierOf(b)) return false;
    if (primary == "zh") {
        const char scriptA = chineseScriptOf(a), scriptB = chineseScriptOf(b);
        // Only two known scripts can clash: "zh_TW" is refused for "zh_CN", while plain "zh" goes
        // with either.
        if (scriptA && scriptB && scriptA != scriptB) return false;
    }
    return true;
}

ReferenceResult addReferenceFile(TranslationMemory& memory, const std::filesystem::path& path,
                                 std::string_view language, const std::string& name) {
    const std::string shown = name.empty() ? path.string() : name;
    if (isTmxFileName(path)) return addTmxFile(memory, path, language, shown);
    return isPoFileName(path) ? addPoFile(memory, path, language, shown) : addDefinitionFile(memory, path, shown);
}

// Call this again after a string changes: clearing its translated mark takes the old entry out of
// the memory. False therefore means either that the string was removed or that the memory's add
// returned false.
bool putTranslatedString(TranslationMemory& memory, uint32_t origin, const StringDef& def) {
    const MemoryPlace place{origin, def.id};
    if (def.translated == 0) {
        memory.remove(place);
        return false;
    }
    return memory.add(place, std::u16string(def.defaultText), trimmed(def.translation));  // replaces the old entry
}

// Visits just the ids in the table; an entry whose id has since left the table is not removed
// here. Returns the number of successful adds, not the table's size.
size_t putTranslatedStrings(TranslationMemory& memory, uint32_t origin, const StringDefTable& table) {
    size_t count = 0;
    for (const auto& [id, def] : table)
        if (putTranslatedString(memory, origin, def)) ++count;
    return count;
}

}  // namespace quorvel
