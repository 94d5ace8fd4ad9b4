// Fuzzes the XLIFF reader (libxml2 behind SafeXml's guards) and the import.
//  - Reading: a refused document has an error and no units; an accepted one has no error.
//  - Import: the units are taken into a small table whose ids the seeds use; exporting that
//    table (1.2 and 2.1), reading the export and importing it into a copy changes nothing and
//    reports nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/XliffFile.h"
#include "fuzz/ImportFixture.h"

using namespace quorvel;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "xliff_reader: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const XliffReadResult read = parseXliff(std::string_view(reinterpret_cast<const char*>(data), size), "input");
    if (!read.ok()) {
        if (!read.units.empty()) fail("a refused document gave units");
        return 0;
    }
    StringDefTable table = fuzzing::sampleTable(u" stored\r\n", u"not \u0008marked");
    importExchangeRecords(read.units, table, kXliffWords);
    BlockTree tree;
    for (XliffVersion version : {XliffVersion::V1_2, XliffVersion::V2_1}) {
        XliffExportOptions options;
        options.version = version;
        options.targetLanguage = "de";
        options.maxUnits = 1023;
        const std::string document = xliffDocument(tree, table, options);
        if (document.empty()) fail("the export could not be made");
        const XliffReadResult again = parseXliff(document, "export");
        if (!again.ok()) {
            std::fprintf(stderr, "%s\n", again.error.c_str());
            fail("the export is refused");
        }
        StringDefTable copy = table;
        const ExchangeSummary summary = importExchangeRecords(again.units, copy, kXliffWords);
        if (!summary.issues.empty()) fail("the export of a table has units its import reports");
        if (!fuzzing::sameTranslations(table, copy)) fail("importing a table's own export changes it");
    }
    return 0;
}
