// Lookups in a translation memory of 100,000 entries, against the goal of 20 ms per lookup and
// against a plain scan that scores every entry (the reference, measured in the same run).
// Also: building that memory and its fuzzy index (made before the lookups, as the editor makes
// it when its references load), and reading a reference definition file of 65,535 translated
// strings into a memory (goal: well under a second).
//
// The texts are device-like: 1 to 12 words from a vocabulary of a few hundred words, so that
// entries share many words and trigrams, as the strings of real files do. The queries are
// entries with one word changed, entries as they stand, and new texts, a third each.
//
//   bench_translation_memory        prints one line per figure
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "files/DefinitionFile.h"
#include "model/TextCodec.h"
#include "tm/MemorySources.h"
#include "tm/Similarity.h"
#include "tm/TranslationMemory.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class TextMaker {
public:
    TextMaker() : rng_(2026) {
        const char* stems[] = {"temp", "prog", "wat", "tank", "door", "err", "sel", "men", "start", "stop",
                               "vol", "lev", "time", "set", "heat", "cool", "fan", "pump", "val", "sens"};
        const char* ends[] = {"", "er", "ing", "ed", "s", "ure", "al", "ion", "or", "ity", "ate", "ive",
                              "ment", "ness", "ly"};
        for (const char* s : stems)
            for (const char* e : ends) words_.push_back(fromAscii(std::string(s) + e));
        for (const char* w : {"the", "is", "too", "high", "low", "of", "to", "a", "not", "°C", "%1", "►"})
            words_.push_back(fromAscii(w));
    }
    std::u16string text() {
        std::u16string t;
        const int n = 1 + static_cast<int>(rng_() % 12);
        for (int i = 0; i < n; ++i) {
            if (i) t += u' ';
            t += words_[rng_() % words_.size()];
        }
        return t;
    }
    std::u16string changeOneWord(const std::u16string& t) {
        std::u16string out = t;
        const size_t space = out.find(u' ', rng_() % (out.size() + 1));
        return space == std::u16string::npos ? out + u" " + words_[rng_() % words_.size()]
                                             : out.substr(0, space) + u" " + words_[rng_() % words_.size()];
    }
    uint32_t next() { return rng_(); }

private:
    std::mt19937 rng_;
    std::vector<std::u16string> words_;
};

void benchLookups() {
    constexpr size_t kEntries = 100000;
    TextMaker maker;
    TranslationMemory memory;
    const uint32_t origin = memory.addOrigin("bench");
    std::vector<std::u16string> sources;
    auto buildStart = Clock::now();
    for (size_t i = 0; i < kEntries; ++i) {
        sources.push_back(maker.text());
        memory.add({origin, std::nullopt}, sources.back(), u"T" + fromAscii(std::to_string(i)));
    }
    const double buildMs = msSince(buildStart);
    // The editor builds the fuzzy index when its references load, before any lookup.
    auto indexStart = Clock::now();
    memory.prepareLookups(SuggestOptions{}.minScore);
    const double indexMs = msSince(indexStart);

    std::vector<std::u16string> queries;
    for (int i = 0; i < 600; ++i) {
        const std::u16string& entry = sources[maker.next() % sources.size()];
        queries.push_back(i % 3 == 0 ? maker.changeOneWord(entry) : i % 3 == 1 ? entry : maker.text());
    }
    std::vector<double> times;
    size_t found = 0;
    for (const std::u16string& q : queries) {
        auto start = Clock::now();
        found += memory.suggest(q).size();
        times.push_back(msSince(start));
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    const double mean = sum / times.size();

    // The reference: every entry scored, as a lookup without an index would do it.
    auto scanStart = Clock::now();
    constexpr int kScans = 3;
    for (int i = 0; i < kScans; ++i) {
        int best = 0;
        for (const std::u16string& s : sources) best = std::max(best, similarityScore(queries[i], s));
        if (best < 0) std::puts("");  // keeps the loop from being dropped
    }
    const double scan = msSince(scanStart) / kScans;

    std::printf("memory of %zu entries built in %.0f ms, its fuzzy index in %.0f ms\n", kEntries, buildMs, indexMs);
    std::printf("lookup (3 best): mean %.2f ms, median %.2f ms, 99th percentile %.2f ms, max %.2f ms"
                "   goal: under 20 ms (mean)   %s\n",
                mean, times[times.size() / 2], times[times.size() * 99 / 100], times.back(),
                mean < 20.0 ? "met" : "MISSED");
    std::printf("scan scoring every entry: %.0f ms per lookup; the index is %.0fx faster (%zu suggestions)\n",
                scan, scan / mean, found);
}

void benchReadingReference() {
    TextMaker maker;
    BlockTree tree;
    StringDefTable table;
    for (uint32_t id = 0; id < 65535; ++id) {
        StringDef& def = table.findOrInsert(static_cast<uint16_t>(id));
        def.name = u"S" + fromAscii(std::to_string(id));
        def.defaultText = maker.text();
        def.translation = maker.text();
        def.translated = 15;
        tree.insertLast(BlockTree::NONE, def.name, id);
    }
    const std::vector<uint8_t> bytes = encodeDefinitions(tree, table);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quorvel-bench-tm-" + std::to_string(::getpid()) + ".strdef");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    TranslationMemory memory;
    auto start = Clock::now();
    const ReferenceResult result = addReferenceFile(memory, path);
    const double ms = msSince(start);
    std::filesystem::remove(path);
    std::printf("reading a reference of 65,535 translated strings (%zu KiB) into a memory: %.0f ms"
                "   goal: well under 1000 ms   %s (%zu entries)\n",
                bytes.size() / 1024, ms, ms < 500 ? "met" : "MISSED", result.added);
}

}  // namespace

int main() {
    benchLookups();
    benchReadingReference();
    return 0;
}
