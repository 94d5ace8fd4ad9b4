// Fuzzes the TMX reader and the memory it feeds.
//  - Reading: a refused document has an error and no units; an accepted one has no error.
//  - Round trip: the units read, written as TMX and read again, give the same variants.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/TmxFile.h"

using namespace quorvel;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "tmx_reader: %s\n", what);
    std::abort();
}

// What XML writes and reads back unchanged: texts without the characters XML 1.0 forbids,
// with CR (written as a reference) kept.
bool writable(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TmxReadResult read = parseTmx(std::string_view(reinterpret_cast<const char*>(data), size), "input");
    if (!read.ok()) {
        if (!read.units.empty()) fail("a refused document gave units");
        return 0;
    }
    for (const TmxUnit& unit : read.units)
        for (const TmxVariant& v : unit.variants)
            if (!writable(v.text) || !writable(v.language)) return 0;
    TmxWriteOptions options;
    options.sourceLanguage = read.sourceLanguage.empty() ? "en" : read.sourceLanguage;
    if (!writable(options.sourceLanguage)) return 0;
    const std::string document = tmxDocument(read.units, options);
    if (document.empty()) fail("the units could not be written");
    const TmxReadResult again = parseTmx(document, "again");
    if (!again.ok()) {
        std::fprintf(stderr, "%s\n", again.error.c_str());
        fail("written units are refused");
    }
    if (again.units.size() != read.units.size()) fail("the number of units changed");
    for (size_t i = 0; i < read.units.size(); ++i) {
        const TmxUnit& a = read.units[i];
        const TmxUnit& b = again.units[i];
        if (a.variants.size() != b.variants.size()) fail("the variants changed");
        for (size_t k = 0; k < a.variants.size(); ++k)
            if (a.variants[k].text != b.variants[k].text || a.variants[k].language != b.variants[k].language)
                fail("a variant's text or language changed");
    }
    return 0;
}
