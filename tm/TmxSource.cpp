/*
 * Reads a TMX file and adds one source and translation pair per usable unit to the memory. The
 * pairs are gathered before the origin is made, so a file that fails or is ignored leaves the
 * memory untouched.
 */
#include "tm/TmxSource.h"

#include "files/PoTextForm.h"
#include "files/TmxFile.h"
#include "io/Translation.h"
#include "model/LineBreaks.h"
#include "model/Trim.h"

namespace quorvel {

ReferenceResult addTmxFile(TranslationMemory& memory, const std::filesystem::path& path, std::string_view language,
                           const std::string& name) {
    ReferenceResult result;
    TmxReadResult tmx = readTmx(path, name);
    if (!tmx.ok()) {
        result.status = ReferenceStatus::Failed;
        result.message = tmx.error;
        return result;
    }
    const bool anySource = tmx.sourceLanguage.empty() || tmx.sourceLanguage == "*all*";
    // With no language asked for, any target will do, and the file cannot be ignored for lacking
    // one.
    bool languageSeen = language.empty();
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    for (const TmxUnit& unit : tmx.units) {
        const TmxVariant* source = nullptr;
        for (const TmxVariant& v : unit.variants)
            if (anySource || sameLanguage(v.language, tmx.sourceLanguage)) {
                source = &v;
                break;
            }
        if (!source) continue;
        const TmxVariant* target = nullptr;
        for (const TmxVariant& v : unit.variants) {
            // Variants without a language, or in the source's own, cannot be the target, so asking
            // for the source language finds no pairs.
            if (&v == source || v.language.empty() || sameLanguage(v.language, source->language)) continue;
            if (language.empty() || sameLanguage(v.language, language)) {
                target = &v;
                break;
            }
        }
        // An empty target does not count as the language being seen: a file with only such targets
        // is ignored.
        if (!target || target->text.empty()) continue;
        languageSeen = true;
        // The memory evens out the line breaks of sources only, so the translation gets its own
        // here.
        std::u16string translation = withCrLfBreaks(poDeviceText(target->text));
        trimInPlace(translation);
        pairs.emplace_back(poDeviceText(source->text), std::move(translation));
    }
    // A file without units is not ignored: it gets an origin with nothing added.
    if (!languageSeen && !tmx.units.empty()) {
        result.status = ReferenceStatus::Ignored;
        result.message = fillIn(translated("%s: holds no translation into %s"), {name, std::string(language)});
        return result;
    }
    result.origin = memory.addOrigin(name);
    // Ids repeat across memories; the place only names where the entry came from.
    for (auto& [source, translation] : pairs)
        if (memory.add(MemoryPlace{result.origin, std::nullopt}, std::move(source), std::move(translation)))
            ++result.added;
    // The memory turns down blank and overlong pairs, so added may be less than the pairs
    // gathered; repeated pairs count each time, as they carry no id.
    return result;
}

}  // namespace quorvel
