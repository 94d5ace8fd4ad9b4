#include "tm/MemorySources.h"

#include <algorithm>
#include <cctype>

#include "files/DefinitionFile.h"
#include "files/Messages.h"
#include "files/PoExchange.h"
#include "files/PoFile.h"
#include "files/PoTextForm.h"
#include "model/LineBreaks.h"
#include "model/TextCodec.h"
#include "model/Trim.h"

namespace quorvel {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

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
        result.message = po.errors.empty() ? name + ": cannot be read" : po.errors.front();
        return result;
    }
    const std::string declared = poHeaderLanguage(po.header);
    if (!sameLanguage(declared, language)) {
        result.status = ReferenceStatus::Ignored;
        result.message = name + ": its language is " + declared + ", not " + std::string(language);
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

bool sameLanguage(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return true;
    return lower(primaryPart(a)) == lower(primaryPart(b));
}

ReferenceResult addReferenceFile(TranslationMemory& memory, const std::filesystem::path& path,
                                 std::string_view language, const std::string& name) {
    const std::string shown = name.empty() ? path.string() : name;
    return isPoFileName(path) ? addPoFile(memory, path, language, shown) : addDefinitionFile(memory, path, shown);
}

bool putTranslatedString(TranslationMemory& memory, uint32_t origin, const StringDef& def) {
    const MemoryPlace place{origin, def.id};
    if (def.translated == 0) {
        memory.remove(place);
        return false;
    }
    return memory.add(place, std::u16string(def.defaultText), trimmed(def.translation));  // replaces the old entry
}

size_t putTranslatedStrings(TranslationMemory& memory, uint32_t origin, const StringDefTable& table) {
    size_t count = 0;
    for (const auto& [id, def] : table)
        if (putTranslatedString(memory, origin, def)) ++count;
    return count;
}

}  // namespace quorvel
