#include "quality/TableQuality.h"

#include <algorithm>
#include <map>

#include "model/TextCodec.h"
#include "model/Trim.h"

namespace quorvel {

namespace {

std::string idList(const std::vector<uint16_t>& ids) {
    std::string list;
    for (uint16_t id : ids) list += (list.empty() ? "" : ", ") + std::to_string(id);
    return list;
}

QualityFinding consistencyFinding(std::vector<uint16_t> others) {
    std::sort(others.begin(), others.end());
    const std::string message = "the same default text is translated differently in " +
                                std::string(others.size() == 1 ? "id " : "ids ") + idList(others);
    return QualityFinding{QualityCheck::Consistency, message, std::move(others), {}};
}

std::optional<QualityFinding> spellingFinding(Speller& speller, std::u16string_view translation,
                                              const SpellingContext& context) {
    std::vector<std::u16string> words;
    for (const WordRange& w : unknownWords(speller, translation, context)) {
        std::u16string word(translation.substr(w.offset, w.length));
        if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(std::move(word));
    }
    if (words.empty()) return std::nullopt;
    std::string message = words.size() == 1 ? "unknown word: " : "unknown words: ";
    for (size_t i = 0; i < words.size(); ++i) message += (i ? ", " : "") + toUtf8(words[i]);
    return QualityFinding{QualityCheck::Spelling, message, {}, std::move(words)};
}

// Findings in the order of the checks, the accepted ones set apart.
StringQuality sorted(const StringDef& def, std::vector<QualityFinding> findings, const QualityOptions& options) {
    std::stable_sort(findings.begin(), findings.end(),
                     [](const QualityFinding& a, const QualityFinding& b) { return a.check < b.check; });
    StringQuality quality{def.id, std::u16string(def.name), {}, {}};
    for (QualityFinding& f : findings) {
        if (options.accepted && options.accepted->accepts(def.id, f.check)) quality.accepted.push_back(f.check);
        else quality.findings.push_back(std::move(f));
    }
    return quality;
}

}  // namespace

SpellingContext spellingContextOf(const StringDefTable& table) {
    SpellingContext context;
    for (const auto& [id, def] : table)
        if (!def.name.empty()) context.addNames(def.name);
    return context;
}

StringQuality checkStringQuality(const StringDef& def, const StringDefTable& table, const QualityOptions& options,
                                 SpellingContext& context) {
    if (!isQualityChecked(def)) return StringQuality{def.id, std::u16string(def.name), {}, {}};
    std::vector<QualityFinding> findings = compareWithDefault(def.defaultText, def.translation, options.checks);
    if (options.checks.has(QualityCheck::Consistency)) {
        // Runs as the translation is typed, over the whole table: views, no copies, and the
        // default text, which nearly always differs, first. Trimming only shortens a text, so a
        // default text shorter than the source is turned away before its characters are read.
        const std::u16string_view source = trimmedView(def.defaultText), target = trimmedView(def.translation);
        std::vector<uint16_t> others;
        for (const auto& [id, other] : table) {
            if (id == def.id || other.defaultText.size() < source.size() ||
                trimmedView(other.defaultText) != source || !isQualityChecked(other))
                continue;
            if (trimmedView(other.translation) != target) others.push_back(id);
        }
        if (!others.empty()) findings.push_back(consistencyFinding(std::move(others)));
    }
    if (options.speller && options.checks.has(QualityCheck::Spelling)) {
        context.setDefaultText(def.defaultText);
        if (auto f = spellingFinding(*options.speller, def.translation, context)) findings.push_back(std::move(*f));
    }
    return sorted(def, std::move(findings), options);
}

std::vector<StringQuality> checkTableQuality(const StringDefTable& table, const QualityOptions& options) {
    // Consistency in one pass: the translations of each default text.
    std::map<std::u16string, std::vector<std::pair<uint16_t, std::u16string>>> byDefault;
    if (options.checks.has(QualityCheck::Consistency)) {
        for (const auto& [id, def] : table)
            if (isQualityChecked(def)) byDefault[trimmed(def.defaultText)].emplace_back(id, trimmed(def.translation));
    }
    SpellingContext context = spellingContextOf(table);
    std::vector<StringQuality> result;
    for (const auto& [id, def] : table) {
        if (!isQualityChecked(def)) continue;
        std::vector<QualityFinding> findings = compareWithDefault(def.defaultText, def.translation, options.checks);
        if (options.checks.has(QualityCheck::Consistency)) {
            const std::u16string target = trimmed(def.translation);
            std::vector<uint16_t> others;
            for (const auto& [otherId, translation] : byDefault[trimmed(def.defaultText)])
                if (otherId != id && translation != target) others.push_back(otherId);
            if (!others.empty()) findings.push_back(consistencyFinding(std::move(others)));
        }
        if (options.speller && options.checks.has(QualityCheck::Spelling)) {
            context.setDefaultText(def.defaultText);
            if (auto f = spellingFinding(*options.speller, def.translation, context)) findings.push_back(std::move(*f));
        }
        StringQuality quality = sorted(def, std::move(findings), options);
        if (!quality.findings.empty() || !quality.accepted.empty()) result.push_back(std::move(quality));
    }
    return result;
}

std::string findingLine(const QualityFinding& finding) {
    return std::string(qualityCheckId(finding.check)) + ": " + finding.message;
}

}  // namespace quorvel
