// Fuzzes the TBX glossary reader and the term index it feeds.
//  - Reading: a refused document has an error and no entries; an accepted one has entries whose
//    terms are single lines within the length limit.
//  - Matching: every source term looked up in the index and checked against itself stays within
//    the text.
//  - Round trip: the entries written as CSV and read again give the same terms.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/GlossaryFile.h"
#include "quality/TermIndex.h"

using namespace quorvel;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "tbx_reader: %s\n", what);
    std::abort();
}

bool singleLine(const std::u16string& term) {
    if (term.empty() || term.size() > kMaxTermLength) return false;
    for (char16_t c : term)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    GlossaryReadResult read = readTbxBytes(bytes, "input");
    if (!read.ok()) {
        if (!read.glossary.entries.empty()) fail("a refused document gave entries");
        read = readTbxBytes(bytes, "input", "de");  // a language chosen: still no crash
        if (!read.ok()) return 0;
    }
    for (const GlossaryEntry& e : read.glossary.entries) {
        if (!singleLine(e.source)) fail("a source term that is empty, too long or not one line");
        for (const auto* list : {&e.translations, &e.forbidden})
            for (const std::u16string& t : *list)
                if (!singleLine(t)) fail("a target term that is empty, too long or not one line");
    }
    const Glossary glossary = read.glossary;
    const TermIndex index(std::vector<Glossary>{read.glossary});
    for (const GlossaryEntry& e : glossary.entries) {
        for (const TermMatch& m : index.find(e.source))
            if (m.offset + m.length > e.source.size() || m.entry >= index.size()) fail("a match beyond the text");
        checkTerms(e.source, e.translations.empty() ? e.source : e.translations.front(), index);
    }

    for (const GlossaryEntry& e : glossary.entries)
        for (const auto* list : {&e.translations, &e.forbidden})
            for (const std::u16string& t : *list)
                if (t.find(u'|') != std::u16string::npos) return 0;  // CSV's separator of terms
    const GlossaryReadResult again = readGlossaryCsvBytes(glossaryCsvDocument(glossary), "again");
    if (!again.ok()) {
        std::fprintf(stderr, "%s\n", again.error.c_str());
        fail("written entries are refused");
    }
    if (again.glossary.entries.size() != glossary.entries.size()) fail("the number of entries changed");
    for (size_t i = 0; i < glossary.entries.size(); ++i) {
        const GlossaryEntry& a = glossary.entries[i];
        const GlossaryEntry& b = again.glossary.entries[i];
        if (a.source != b.source || a.translations != b.translations || a.forbidden != b.forbidden ||
            a.doNotTranslate != b.doNotTranslate)
            fail("an entry's terms changed");
    }
    return 0;
}
