// Pre-translation of a release against the one before, as a translator runs it: quorvel-cli
// pretranslate --min-score 75 against gettext's msgmerge with the earlier translations as a
// compendium (-C), on the same texts, at 8,000 and at 65,535 strings. Wall-clock times of the
// whole commands, best of several runs (msgmerge: one run, it takes a minute at the larger size).
//
//   bench_pretranslate [--quick]      --quick: msgmerge on the smaller size only
//   bench_pretranslate --keep DIR     writes the files into DIR and keeps them
//
// Goals: 65,535 strings in at most 1 s and at least 50 times as fast as msgmerge -C; the time
// grows from 8,000 to 65,535 strings at most as the size does (8.2 times).
//
// The texts are device-like German: 1 to 12 words, most of them 1 to 4, drawn, by a Zipf law, from a vocabulary of
// 12,000 words made of German syllables, so that texts share words and trigrams as real files do. Of the
// new release's strings a third are texts of the earlier one as they stand, a third those texts
// with a word changed or a typing slip, and a third new texts.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "files/DefinitionFile.h"
#include "model/TextCodec.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"

namespace {

using namespace quorvel;
using namespace quorvel::testing;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class GermanTexts {
public:
    GermanTexts() : rng_(45) {
        // Syllables of German's sounds: onset, vowel, coda.
        const char* onsets[] = {"", "b", "d", "f", "g", "h", "k", "l", "m", "n", "p", "r", "s", "t", "w", "z",
                                "br", "dr", "fl", "gr", "kl", "pr", "sch", "schw", "sp", "st", "str", "tr", "ch", "pf"};
        const char* vowels[] = {"a", "e", "i", "o", "u", "ä", "ö", "ü", "ei", "au", "ie", "eu"};
        const char* codas[] = {"", "", "n", "r", "s", "t", "l", "m", "ng", "ch", "nd", "rt", "st", "ck", "tz", "ß"};
        while (words_.size() < 12000) {
            std::string word;
            for (int k = 0, n = 1 + static_cast<int>(rng_() % 3); k < n; ++k)
                word += std::string(onsets[rng_() % std::size(onsets)]) + vowels[rng_() % std::size(vowels)] +
                        codas[rng_() % std::size(codas)];
            if (rng_() % 3 == 0) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
            words_.push_back(word);
        }
        double sum = 0;
        for (size_t k = 0; k < words_.size(); ++k) cumulative_.push_back(sum += 1.0 / (k + 1));
    }
    std::string word() {
        const double at = std::uniform_real_distribution<double>(0, cumulative_.back())(rng_);
        return words_[std::lower_bound(cumulative_.begin(), cumulative_.end(), at) - cumulative_.begin()];
    }
    // Most device strings are short: a label of one to four words; some are sentences.
    std::string text() {
        static const int lengths[] = {1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 5, 5, 6, 7, 8, 10, 12};
        std::string t;
        for (int k = 0, n = lengths[rng_() % std::size(lengths)]; k < n; ++k) t += (k ? " " : "") + word();
        return t;
    }
    std::string changed(std::string t) {
        if (rng_() % 2) {  // a word changed
            const size_t space = t.find(' ', rng_() % t.size());
            return space == std::string::npos ? t + " " + word() : t.substr(0, space) + " " + word() + t.substr(space);
        }
        const size_t at = rng_() % t.size();  // a slip of one letter (ASCII: the UTF-8 stays whole)
        if (static_cast<unsigned char>(t[at]) < 0x80) t[at] = static_cast<char>('a' + rng_() % 26);
        else t.insert(0, "X");
        return t;
    }
    uint32_t next() { return rng_(); }

private:
    std::mt19937 rng_;
    std::vector<std::string> words_;
    std::vector<double> cumulative_;
};

std::u16string u16(const std::string& utf8) { return fromUtf8(utf8); }

void writeStrdef(const fs::path& path, const std::vector<std::string>& sources, const std::vector<std::string>* translations) {
    BlockTree tree;
    StringDefTable table;
    for (uint32_t id = 0; id < sources.size(); ++id) {
        StringDef& def = table.findOrInsert(static_cast<uint16_t>(id));
        def.name = u"S" + fromAscii(std::to_string(id));
        def.defaultText = u16(sources[id]);
        if (translations) {
            def.translation = u16((*translations)[id]);
            def.translated = 15;
        }
        tree.insertLast(BlockTree::NONE, def.name, id);
    }
    writeBytes(path, encodeDefinitions(tree, table));
}

void writePo(const fs::path& path, const std::vector<std::string>& sources, const std::vector<std::string>* translations) {
    std::string text = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: de\\n\"\n\n";
    for (size_t k = 0; k < sources.size(); ++k)
        text += "msgctxt \"S" + std::to_string(k) + "\"\nmsgid \"" + sources[k] + "\"\nmsgstr \"" +
                (translations ? (*translations)[k] : std::string()) + "\"\n\n";
    writeText(path, text);
}

double secondsOf(const fs::path& program, const std::vector<std::string>& args, int runs) {
    double best = 1e9;
    for (int k = 0; k < runs; ++k) {
        const auto start = Clock::now();
        const RunResult r = runProgram(program, args);
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        if (r.exitCode != 0) {
            std::fprintf(stderr, "%s failed (%d): %s\n", program.c_str(), r.exitCode, r.err.c_str());
            std::exit(1);
        }
        best = std::min(best, s);
    }
    return best;
}

struct Sizes {
    double quorvel = 0, msgmerge = 0;
};

Sizes measure(const fs::path& dir, size_t count, bool withMsgmerge) {
    GermanTexts texts;
    std::vector<std::string> earlier, translations, release;
    for (size_t k = 0; k < count; ++k) {
        earlier.push_back(texts.text());
        translations.push_back("Ü" + std::to_string(k) + " " + texts.text());
    }
    for (size_t k = 0; k < count; ++k) {
        const std::string& old = earlier[texts.next() % count];
        release.push_back(k % 3 == 0 ? old : k % 3 == 1 ? texts.changed(old) : texts.text());
    }
    const std::string n = std::to_string(count);
    writeStrdef(dir / ("earlier" + n + ".strdef"), earlier, &translations);
    writeStrdef(dir / ("release" + n + ".strdef"), release, nullptr);
    Sizes s;
    s.quorvel = secondsOf(cliPath(),
                          {"pretranslate", (dir / ("release" + n + ".strdef")).string(), "--tm",
                           (dir / ("earlier" + n + ".strdef")).string(), "--min-score", "75", "-o",
                           (dir / ("out" + n + ".strdef")).string()},
                          3);
    if (withMsgmerge) {
        writePo(dir / ("earlier" + n + ".po"), earlier, &translations);
        writePo(dir / ("release" + n + ".pot"), release, nullptr);
        writePo(dir / ("empty.po"), {}, nullptr);
        s.msgmerge = secondsOf("/usr/bin/msgmerge",
                               {"--quiet", "-C", (dir / ("earlier" + n + ".po")).string(), "-o",
                                (dir / ("out" + n + ".po")).string(), (dir / "empty.po").string(),
                                (dir / ("release" + n + ".pot")).string()},
                               1);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    ScratchDir scratch;
    const fs::path dir = argc > 2 && std::strcmp(argv[1], "--keep") == 0 ? fs::path(argv[2]) : scratch.path();
    const Sizes small = measure(dir, 8000, true);
    const Sizes large = measure(dir, 65535, !quick);
    const double growth = large.quorvel / small.quorvel, sizeGrowth = 65535.0 / 8000.0;
    std::printf("pretranslate --min-score 75,  8,000 strings: %7.3f s   msgmerge -C: %7.2f s   %5.0fx\n", small.quorvel,
                small.msgmerge, small.msgmerge / small.quorvel);
    if (!quick)
        std::printf("pretranslate --min-score 75, 65,535 strings: %7.3f s   msgmerge -C: %7.2f s   %5.0fx"
                    "   goal: at least 50x   %s\n",
                    large.quorvel, large.msgmerge, large.msgmerge / large.quorvel,
                    large.msgmerge / large.quorvel >= 50 ? "met" : "MISSED");
    else
        std::printf("pretranslate --min-score 75, 65,535 strings: %7.3f s\n", large.quorvel);
    std::printf("65,535 strings in %.3f s   goal: at most 1 s   %s\n", large.quorvel, large.quorvel <= 1.0 ? "met" : "MISSED");
    std::printf("growth from 8,000 to 65,535 strings: %.2fx for %.2fx the strings   goal: at most %.2fx   %s\n", growth,
                sizeGrowth, sizeGrowth, growth <= sizeGrowth ? "met" : "MISSED");
    return 0;
}
