// The glossary and the concordance at scale, each against a plain scan measured in the same run:
//   - the terms of a 5,000-term glossary found in a string (goal: under 1 ms), against testing
//     every term on the string; and the check "terms" of a translation;
//   - a concordance search over 65,535 strings and a 100,000-entry memory (goal: under 50 ms),
//     against folding and searching every text in turn.
//
// The texts are device-like: 1 to 12 words from a vocabulary of a few hundred words, the terms
// 1 to 3 of those words, so that terms stand in many texts, as in real files.
//
//   bench_glossary        prints one line per figure
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "model/TextCodec.h"
#include "quality/TermIndex.h"
#include "tm/Concordance.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class TextMaker {
public:
    TextMaker() : rng_(2027) {
        const char* stems[] = {"temp", "prog", "wat", "tank", "door", "err", "sel", "men", "start", "stop",
                               "vol", "lev", "time", "set", "heat", "cool", "fan", "pump", "val", "sens",
                               "alarm", "disp", "net", "unit", "mode"};
        const char* ends[] = {"", "er", "ing", "ed", "s", "ure", "al", "ion", "or", "ity", "ate", "ive",
                              "ment", "ness", "ly"};
        for (const char* s : stems)
            for (const char* e : ends) words_.push_back(fromAscii(std::string(s) + e));
        for (const char* w : {"the", "is", "too", "high", "low", "of", "to", "a", "not", "°C", "%1", "►"})
            words_.push_back(fromAscii(w));
    }
    std::u16string words(int n) {
        std::u16string t;
        for (int i = 0; i < n; ++i) {
            if (i) t += u' ';
            t += words_[rng_() % words_.size()];
        }
        return t;
    }
    std::u16string text() { return words(1 + static_cast<int>(rng_() % 12)); }
    uint32_t next() { return rng_(); }

private:
    std::mt19937 rng_;
    std::vector<std::u16string> words_;
};

struct Times {
    double mean = 0, max = 0;
};

template <class F>
Times timeEach(size_t count, F&& f) {
    Times t;
    for (size_t i = 0; i < count; ++i) {
        const auto start = Clock::now();
        f(i);
        const double ms = msSince(start);
        t.mean += ms;
        t.max = std::max(t.max, ms);
    }
    t.mean /= static_cast<double>(count);
    return t;
}

void benchTerms() {
    TextMaker maker;
    Glossary glossary;
    glossary.name = "bench.csv";
    for (int i = 0; i < 5000; ++i) {
        GlossaryEntry e;
        e.source = maker.words(1 + static_cast<int>(maker.next() % 3));
        e.translations = {u"T" + fromAscii(std::to_string(i))};
        if (i % 10 == 0) e.forbidden = {u"F" + fromAscii(std::to_string(i))};
        glossary.entries.push_back(std::move(e));
    }
    std::vector<std::u16string> terms;
    for (const GlossaryEntry& e : glossary.entries) terms.push_back(e.source);
    std::vector<Glossary> glossaries{std::move(glossary)};
    const auto buildStart = Clock::now();
    const TermIndex index(std::move(glossaries));
    const double buildMs = msSince(buildStart);

    std::vector<std::u16string> texts;
    for (int i = 0; i < 2000; ++i) texts.push_back(maker.text());
    size_t found = 0;
    const Times find = timeEach(texts.size(), [&](size_t i) { found += index.find(texts[i]).size(); });
    size_t findings = 0;
    const Times check = timeEach(texts.size(), [&](size_t i) { findings += checkTerms(texts[i], u"T1 F10", index).size(); });
    // The reference: every term tested on the text.
    size_t scanned = 0;
    const Times scan = timeEach(50, [&](size_t i) {
        for (const std::u16string& term : terms) scanned += holdsTerm(texts[i], term) ? 1 : 0;
    });
    std::printf("glossary of 5,000 terms indexed in %.1f ms\n", buildMs);
    std::printf("terms found in a string: mean %.4f ms, max %.3f ms   goal: under 1 ms   %s (%zu found)\n", find.mean,
                find.max, find.max < 1.0 ? "met" : "MISSED", found);
    std::printf("check \"terms\" of a translation: mean %.4f ms, max %.3f ms (%zu findings)\n", check.mean, check.max,
                findings);
    std::printf("testing every term on the string: %.2f ms; the index is %.0fx faster (%zu held)\n", scan.mean,
                scan.mean / find.mean, scanned);
}

void benchConcordance() {
    TextMaker maker;
    StringDefTable table;
    for (uint32_t id = 0; id < 65535; ++id) {
        StringDef& def = table.findOrInsert(static_cast<uint16_t>(id));
        def.defaultText = maker.text();
        def.translation = maker.text();
        def.translated = 1;
    }
    TranslationMemory memory;
    const uint32_t origin = memory.addOrigin("ref.po");
    for (int i = 0; i < 100000; ++i) memory.add({origin, std::nullopt}, maker.text(), maker.text());

    const auto buildStart = Clock::now();
    Concordance concordance;
    concordance.addTable(concordance.addOrigin("bench.strdef"), table);
    concordance.addMemory(memory);
    const double buildMs = msSince(buildStart);

    std::vector<std::u16string> phrases;
    for (int i = 0; i < 40; ++i) phrases.push_back(maker.words(1 + i % 2));
    size_t hits = 0;
    const Times search = timeEach(phrases.size(), [&](size_t i) { hits += concordance.search(phrases[i]).size(); });
    // The reference: each text folded and searched in turn.
    std::vector<const std::u16string*> sources;
    for (uint32_t n = 0; n < concordance.size(); ++n) sources.push_back(&concordance.entry(n).source);
    size_t scanned = 0;
    const Times scan = timeEach(5, [&](size_t i) {
        for (const std::u16string* s : sources) scanned += findPhrase(*s, phrases[i]).empty() ? 0 : 1;
    });
    std::printf("concordance of %zu texts (65,535 strings, 100,000 memory entries) indexed in %.0f ms\n",
                concordance.size(), buildMs);
    std::printf("concordance search: mean %.2f ms, max %.2f ms   goal: under 50 ms   %s (%zu hits)\n", search.mean,
                search.max, search.max < 50.0 ? "met" : "MISSED", hits);
    std::printf("folding and searching every text: %.1f ms per search; the index is %.1fx faster (%zu hits)\n",
                scan.mean, scan.mean / search.mean, scanned);
}

}  // namespace

int main() {
    benchTerms();
    benchConcordance();
    return 0;
}
