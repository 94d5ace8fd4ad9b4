#include "quality/TableQuality.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string_view>

#include "io/Translation.h"
#include "model/TextCodec.h"
#include "model/Trim.h"

namespace quorvel {

namespace {

std::string idList(const std::vector<uint16_t>& ids) {
    std::string list;
    for (uint16_t id : ids) list += (list.empty() ? "" : ", ") + std::to_string(id);
    return list;
}

// The strings a consistency finding names: the first few by ascending id, and how many in all.
struct OtherStrings {
    std::vector<uint16_t> first;
    size_t count = 0;
};

QualityFinding consistencyFinding(OtherStrings others) {
    std::string message =
        fillIn(translatedPlural("the same default text is translated differently in id %s",
                                "the same default text is translated differently in ids %s", others.count),
               {idList(others.first)});
    if (others.count > others.first.size())
        message += fillIn(translated(" and %s more"), {std::to_string(others.count - others.first.size())});
    QualityFinding finding{QualityCheck::Consistency, std::move(message), std::move(others.first), {}};
    finding.otherCount = others.count;
    return finding;
}

// All of `ids` into the form above.
OtherStrings otherStringsOf(std::vector<uint16_t> ids) {
    std::sort(ids.begin(), ids.end());
    OtherStrings others;
    others.count = ids.size();
    ids.resize(std::min(ids.size(), kShownOtherIds));
    others.first = std::move(ids);
    return others;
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

DefaultTextIndex::DefaultTextIndex(const StringDefTable& table) {
    entries_.reserve(table.count());
    for (const auto& [id, def] : table)
        entries_.emplace_back(std::hash<std::u16string_view>{}(trimmedView(def.defaultText)), id);
    std::sort(entries_.begin(), entries_.end());
}

std::vector<uint16_t> DefaultTextIndex::candidates(std::u16string_view trimmedDefaultText) const {
    const size_t hash = std::hash<std::u16string_view>{}(trimmedDefaultText);
    auto it = std::lower_bound(entries_.begin(), entries_.end(), std::pair<size_t, uint16_t>(hash, 0));
    std::vector<uint16_t> ids;
    for (; it != entries_.end() && it->first == hash; ++it) ids.push_back(it->second);
    return ids;
}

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
        const auto compare = [&](uint16_t id, const StringDef& other) {
            if (id == def.id || other.defaultText.size() < source.size() ||
                trimmedView(other.defaultText) != source || !isQualityChecked(other))
                return;
            if (trimmedView(other.translation) != target) others.push_back(id);
        };
        if (options.defaultTexts) {
            for (uint16_t id : options.defaultTexts->candidates(source))
                if (const StringDef* other = table.find(id)) compare(id, *other);
        } else {
            for (const auto& [id, other] : table) compare(id, other);
        }
        if (!others.empty()) findings.push_back(consistencyFinding(otherStringsOf(std::move(others))));
    }
    if (options.speller && options.checks.has(QualityCheck::Spelling)) {
        context.setDefaultText(def.defaultText);
        if (auto f = spellingFinding(*options.speller, def.translation, context)) findings.push_back(std::move(*f));
    }
    if (options.glossary && options.checks.has(QualityCheck::Terms))
        for (QualityFinding& f : checkTerms(def.defaultText, def.translation, *options.glossary))
            findings.push_back(std::move(f));
    return sorted(def, std::move(findings), options);
}

namespace {

// For every checked string whose trimmed default text another checked string shares with another
// trimmed translation: those other strings (the first by ascending id, and their number). The
// time and memory grow with the strings, not with their pairs. The whole file is checked whenever a
// translation is left, so this groups views of the texts, sorted by a hash of the default text,
// rather than copying every text into a map.
std::map<uint16_t, OtherStrings> inconsistentStrings(const StringDefTable& table) {
    struct Entry {
        size_t hash;
        uint16_t id;
        std::u16string_view source, target;
    };
    std::vector<Entry> entries;
    entries.reserve(table.count());
    for (const auto& [id, def] : table) {
        if (!isQualityChecked(def)) continue;
        const std::u16string_view source = trimmedView(def.defaultText);
        entries.push_back(Entry{std::hash<std::u16string_view>{}(source), id, source, trimmedView(def.translation)});
    }
    // Equal default texts end up next to each other, by ascending id.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.hash != b.hash) return a.hash < b.hash;
        if (a.source != b.source) return a.source < b.source;  // texts that only share a hash
        return a.id < b.id;
    });
    std::map<uint16_t, OtherStrings> inconsistent;
    std::vector<size_t> byTarget;
    for (size_t begin = 0, end = 0; begin < entries.size(); begin = end) {
        bool differ = false;
        for (end = begin + 1; end < entries.size() && entries[end].source == entries[begin].source; ++end)
            differ = differ || entries[end].target != entries[begin].target;
        if (!differ) continue;
        // The strings of one translation share their others: the rest of the group. The first of
        // those are found once a translation, skipping at most the translation's own strings.
        byTarget.clear();
        for (size_t i = begin; i < end; ++i) byTarget.push_back(i);
        std::stable_sort(byTarget.begin(), byTarget.end(),
                         [&](size_t a, size_t b) { return entries[a].target < entries[b].target; });
        for (size_t first = 0, last = 0; first < byTarget.size(); first = last) {
            const std::u16string_view target = entries[byTarget[first]].target;
            for (last = first + 1; last < byTarget.size() && entries[byTarget[last]].target == target; ++last) {
            }
            OtherStrings others;
            others.count = (end - begin) - (last - first);
            for (size_t j = begin; j < end && others.first.size() < kShownOtherIds; ++j)
                if (entries[j].target != target) others.first.push_back(entries[j].id);
            for (size_t k = first; k < last; ++k) inconsistent[entries[byTarget[k]].id] = others;
        }
    }
    return inconsistent;
}

}  // namespace

std::vector<StringQuality> checkTableQuality(const StringDefTable& table, const QualityOptions& options) {
    const std::map<uint16_t, OtherStrings> inconsistent =
        options.checks.has(QualityCheck::Consistency) ? inconsistentStrings(table) : std::map<uint16_t, OtherStrings>();
    SpellingContext context = options.speller ? spellingContextOf(table) : SpellingContext();
    std::vector<StringQuality> result;
    for (const auto& [id, def] : table) {
        if (!isQualityChecked(def)) continue;
        std::vector<QualityFinding> findings = compareWithDefault(def.defaultText, def.translation, options.checks);
        if (const auto it = inconsistent.find(id); it != inconsistent.end())
            findings.push_back(consistencyFinding(it->second));
        if (options.speller && options.checks.has(QualityCheck::Spelling)) {
            context.setDefaultText(def.defaultText);
            if (auto f = spellingFinding(*options.speller, def.translation, context)) findings.push_back(std::move(*f));
        }
        if (options.glossary && options.checks.has(QualityCheck::Terms))
            for (QualityFinding& f : checkTerms(def.defaultText, def.translation, *options.glossary))
                findings.push_back(std::move(f));
        StringQuality quality = sorted(def, std::move(findings), options);
        if (!quality.findings.empty() || !quality.accepted.empty()) result.push_back(std::move(quality));
    }
    return result;
}

std::string findingLine(const QualityFinding& finding) {
    return std::string(qualityCheckId(finding.check)) + ": " + finding.message;
}

}  // namespace quorvel
