/*
 * Finds glossary terms in a text and checks a translation against what the glossaries demand of
 * them. Entries are numbered in the order they are added, and the map from folded first word to
 * those numbers narrows down which entries can start at a given word; wordsAt then confirms the
 * whole term. checkTerms runs that search over the default text, groups the matches by term, and
 * searches the translation with holdsTerm. Both searches go through wordsAt and wordMatches, so a
 * change to the matching rules affects what is found and what is accepted alike.
 */
#include "quality/TermIndex.h"

#include <algorithm>

#include "io/Translation.h"
#include "model/TextCodec.h"
#include "model/TextWords.h"

namespace quorvel {

namespace {

// Read by wordMatches to accept an ending and by TermIndex::find to strip one before the lookup.
// Both need the same list: an ending known only to wordMatches would never lead find to the term's
// entry.
constexpr std::u16string_view kEndings[] = {u"s", u"es", u"e", u"en", u"n", u"er", u"ern"};
constexpr size_t kMinInflected = 3;  // a shorter word takes no ending: "on" is not "one"

// Compares units as they are, so the caller folds both sides or neither. "files" matches "file"
// with the rest "s"; "setting" does not match "set", as "ting" is no ending. The ending may only
// be on the text's side: "file" does not match the term "files".
bool wordMatches(std::u16string_view textWord, std::u16string_view termWord) {
    if (textWord.size() == termWord.size()) return textWord == termWord;
    if (termWord.size() < kMinInflected || textWord.size() < termWord.size() ||
        textWord.substr(0, termWord.size()) != termWord)
        return false;
    const std::u16string_view ending = textWord.substr(termWord.size());
    return std::find(std::begin(kEndings), std::end(kEndings), ending) != std::end(kEndings);
}

// Between the words of a term: blanks and hyphens only.
bool joinsWords(std::u16string_view gap) {
    // An empty gap passes, since there is nothing in it to refuse. 0xA0 and 0x2011 are the
    // no-break space and the non-breaking hyphen.
    for (char16_t c : gap)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n' && c != 0xA0 && c != u'-' && c != 0x2011) return false;
    return true;
}

// Whether the words of a term stand in `text` from its word `first` on; the end of the match.
bool wordsAt(std::u16string_view text, const std::vector<WordSpan>& spans, size_t first,
             const std::vector<std::u16string>& words, size_t& end) {
    // `words` must not be empty, or the index of the last word below would wrap around; insert and
    // holdsTerm keep such terms away. `end` is written only on success.
    if (first + words.size() > spans.size()) return false;
    for (size_t k = 0; k < words.size(); ++k) {
        const WordSpan& s = spans[first + k];
        if (k > 0 && !joinsWords(text.substr(spans[first + k - 1].end(), s.offset - spans[first + k - 1].end())))
            return false;
        if (!wordMatches(text.substr(s.offset, s.length), words[k])) return false;
    }
    end = spans[first + words.size() - 1].end();
    return true;
}

// Copies the words out, because callers pass a temporary folded string that views would outlive.
std::vector<std::u16string> wordsOf(std::u16string_view text) {
    std::vector<std::u16string> words;
    for (const WordSpan& s : wordSpans(text)) words.emplace_back(text.substr(s.offset, s.length));
    return words;
}

std::string quoted(std::u16string_view text) { return "\"" + toUtf8(text) + "\""; }

}  // namespace

TermIndex::TermIndex(std::vector<Glossary> glossaries) : glossaries_(std::move(glossaries)) {
    for (uint32_t g = 0; g < glossaries_.size(); ++g)
        for (uint32_t i = 0; i < glossaries_[g].entries.size(); ++i) {
            entries_.push_back(Place{g, i, wordsOf(foldUnits(glossaries_[g].entries[i].source))});
            insert(static_cast<uint32_t>(entries_.size() - 1));
        }
}

// Returns a number that stays valid, as entries are only ever appended. An index too large is
// clamped: 5 with two glossaries becomes 1.
uint32_t TermIndex::add(size_t glossary, GlossaryEntry entry) {
    if (glossaries_.empty()) glossaries_.emplace_back();
    glossary = std::min(glossary, glossaries_.size() - 1);
    Glossary& g = glossaries_[glossary];
    g.entries.push_back(std::move(entry));
    // The source is read back from the stored entry because `entry` has been moved from.
    entries_.push_back(Place{static_cast<uint32_t>(glossary), static_cast<uint32_t>(g.entries.size() - 1),
                             wordsOf(foldUnits(g.entries.back().source))});
    insert(static_cast<uint32_t>(entries_.size() - 1));
    return static_cast<uint32_t>(entries_.size() - 1);
}

// The entry must already be in entries_. Numbers arrive in ascending order, so terms sharing a
// first word are listed in that order.
void TermIndex::insert(uint32_t number) {
    const Place& place = entries_[number];
    if (!place.words.empty()) byFirstWord_[place.words.front()].push_back(number);  // a term of no word is never found
}

// Throws std::out_of_range for an unknown number. The reference points into a vector, so a later
// add() may invalidate it; keep the number instead.
const GlossaryEntry& TermIndex::entry(uint32_t number) const {
    const Place& place = entries_.at(number);
    return glossaries_[place.glossary].entries[place.index];
}

std::vector<TermMatch> TermIndex::find(std::u16string_view text) const {
    std::vector<TermMatch> matches;
    if (byFirstWord_.empty()) return matches;
    const std::u16string folded = foldUnits(text);
    const std::vector<WordSpan> spans = wordSpans(folded);
    std::u16string key;
    // With "Main menu" and "menu" as terms, "Main menus" gives one match at offset 0 with length
    // 10: two words match at the first word, and the search goes on after both.
    std::vector<std::pair<uint32_t, size_t>> best;  // (entry, end) of the most words at this word
    for (size_t i = 0; i < spans.size();) {
        const std::u16string_view word = std::u16string_view(folded).substr(spans[i].offset, spans[i].length);
        size_t bestWords = 0;
        best.clear();
        // Called for the word and for each stem of it. Entries with fewer words than the best so
        // far are skipped, longer ones replace it, and equally long ones are kept beside it.
        auto look = [&](std::u16string_view stem) {
            key.assign(stem);
            const auto it = byFirstWord_.find(key);
            if (it == byFirstWord_.end()) return;
            for (uint32_t number : it->second) {
                const std::vector<std::u16string>& words = entries_[number].words;
                size_t end = 0;
                if (words.size() < bestWords || !wordsAt(folded, spans, i, words, end)) continue;
                if (words.size() > bestWords) {
                    bestWords = words.size();
                    best.clear();
                }
                best.emplace_back(number, end);
            }
        };
        look(word);
        for (std::u16string_view ending : kEndings)
            if (word.size() >= kMinInflected + ending.size() && word.substr(word.size() - ending.size()) == ending)
                look(word.substr(0, word.size() - ending.size()));
        if (best.empty()) {
            ++i;
            continue;
        }
        // Stems are looked up one after another, so the numbers may be out of order here.
        std::sort(best.begin(), best.end());
        for (const auto& [number, end] : best) matches.push_back(TermMatch{spans[i].offset, end - spans[i].offset, number});
        i += bestWords;
    }
    return matches;
}

bool holdsTerm(std::u16string_view text, std::u16string_view term, bool sameCase) {
    const std::u16string foldedText = sameCase ? std::u16string(text) : foldUnits(text);
    const std::u16string foldedTerm = sameCase ? std::u16string(term) : foldUnits(term);
    const std::vector<std::u16string> words = wordsOf(foldedTerm);
    // A term without words cannot go through wordsAt, so it is searched for as a plain substring;
    // an empty term is never held.
    if (words.empty()) return !foldedTerm.empty() && foldedText.find(foldedTerm) != std::u16string::npos;
    const std::vector<WordSpan> spans = wordSpans(foldedText);
    size_t end = 0;
    for (size_t i = 0; i < spans.size(); ++i)
        if (wordsAt(foldedText, spans, i, words, end)) return true;
    return false;
}

std::vector<QualityFinding> checkTerms(std::u16string_view defaultText, std::u16string_view translation,
                                       const TermIndex& index) {
    // The entries of one term, from every glossary that has it: any of their translations will do.
    struct Term {
        std::u16string folded;
        std::vector<uint32_t> entries;
    };
    std::vector<Term> terms;
    // Grouping by folded source joins "File" and "file" from two glossaries into one term, and a
    // term repeated in the default text is judged once.
    for (const TermMatch& match : index.find(defaultText)) {
        std::u16string folded = foldUnits(index.entry(match.entry).source);
        auto it = std::find_if(terms.begin(), terms.end(), [&](const Term& t) { return t.folded == folded; });
        if (it == terms.end()) it = terms.insert(terms.end(), Term{std::move(folded), {}});
        if (std::find(it->entries.begin(), it->entries.end(), match.entry) == it->entries.end())
            it->entries.push_back(match.entry);
    }
    std::vector<QualityFinding> findings;
    auto finding = [&](const GlossaryEntry& e, std::string glossaries, std::string message) {
        QualityFinding f{QualityCheck::Terms, std::move(message), {}, {}};
        f.term = e.source;
        f.glossary = std::move(glossaries);
        findings.push_back(std::move(f));
    };
    for (const Term& term : terms) {
        const GlossaryEntry& first = index.entry(term.entries.front());
        // One do-not-translate entry overrides the rest: required and forbidden translations of
        // the term are then not looked at. The search respects case but still allows an ending.
        const auto kept = std::find_if(term.entries.begin(), term.entries.end(),
                                       [&](uint32_t n) { return index.entry(n).doNotTranslate; });
        if (kept != term.entries.end()) {
            const GlossaryEntry& e = index.entry(*kept);
            if (!holdsTerm(translation, e.source, true))
                finding(
                    e, index.glossaryOf(*kept).name,
                    fillIn(translated("%s is not translated: the translation keeps it as it is"), {quoted(e.source)}));
            continue;
        }
        std::vector<std::u16string> wanted;
        std::vector<std::string> names;  // the glossaries the translations come from
        for (uint32_t n : term.entries) {
            for (const std::u16string& t : index.entry(n).translations)
                if (std::find(wanted.begin(), wanted.end(), t) == wanted.end()) wanted.push_back(t);
            const std::string& name = index.glossaryOf(n).name;
            if (!index.entry(n).translations.empty() && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
        std::string from;
        for (const std::string& name : names) from += (from.empty() ? "" : ", ") + name;
        const bool held = std::any_of(wanted.begin(), wanted.end(),
                                      [&](const std::u16string& t) { return holdsTerm(translation, t); });
        // Entries without translations demand nothing, and `held` is false for an empty list,
        // hence the first test.
        if (!wanted.empty() && !held) {
            std::string list;
            // Three translations read "A", "B" or "C"; two read "A" or "B".
            for (size_t k = 0; k < wanted.size(); ++k)
                list += (k == 0 ? "" : k + 1 == wanted.size() ? " or " : ", ") + quoted(wanted[k]);
            finding(first, from,
                    fillIn(translated("%s is translated %s in the glossary"), {quoted(first.source), list}));
        }
        // Runs even when a required translation is held, since a translation may contain both.
        // Each entry reports under its own glossary.
        for (uint32_t n : term.entries)
            for (const std::u16string& bad : index.entry(n).forbidden)
                if (holdsTerm(translation, bad))
                    finding(index.entry(n), index.glossaryOf(n).name,
                            fillIn(translated("%s: the glossary forbids %s"),
                                   {quoted(index.entry(n).source), quoted(bad)}));
    }
    return findings;
}

}  // namespace quorvel
