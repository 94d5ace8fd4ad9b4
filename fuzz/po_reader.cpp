// Fuzzes the PO reader (gettext's PO library and our conversion around it) and the import.
//  - Reading: a refused file has errors and no entries; an accepted one has no errors.
//  - Round trip: what was read, written as a UTF-8 PO file and read again, gives the same
//    contexts, msgids, msgstrs and fuzzy flags (gettext writes none on an untranslated entry);
//    comments and references may be normalised once
//    (line numbers and trailing empty comment lines go), and are then stable.
//  - Import: the entries are taken into a small table whose ids the seeds use; exporting that
//    table and importing the export into a copy of it changes nothing.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/PoExchange.h"
#include "files/PoFile.h"
#include "fuzz/ImportFixture.h"

using namespace quorvel;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "po_reader: %s\n", what);
    std::abort();
}

// One scratch folder per process, in memory where the machine has /dev/shm.
const std::filesystem::path& scratch() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                                  : std::filesystem::temp_directory_path();
        std::string pattern = (base / "quorvel-fuzz-po-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) fail("no scratch folder");
        std::atexit([] { std::filesystem::remove_all(scratch()); });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void writeBytes(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out || (size > 0 && std::fwrite(data, 1, size, out) != size) || std::fclose(out) != 0)
        fail("cannot write the input file");
}

PoReadResult writeAndRead(const std::vector<PoEntry>& entries, const char* name) {
    const std::filesystem::path file = scratch() / name;
    const PoWriteResult written = writePoFile(file, poHeaderText({}), entries);
    if (!written.ok()) fail("entries that were read cannot be written");
    PoReadResult again = readPoFile(file);
    if (!again.ok()) {
        for (const std::string& error : again.errors) std::fprintf(stderr, "%s\n", error.c_str());
        fail("a written file is refused");
    }
    return again;
}

bool sameTexts(const PoEntry& a, const PoEntry& b) {
    // gettext writes no fuzzy flag on an entry without a translation: there it means nothing.
    return a.hasContext == b.hasContext && a.context == b.context && a.msgid == b.msgid && a.msgstr == b.msgstr &&
           (a.fuzzy == b.fuzzy || a.msgstr.empty());
}

bool sameEntries(const std::vector<PoEntry>& a, const std::vector<PoEntry>& b, bool withComments) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!sameTexts(a[i], b[i])) return false;
        if (withComments && (a[i].extractedComment != b[i].extractedComment || a[i].references != b[i].references))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path input = scratch() / "input.po";
    writeBytes(input, data, size);
    const PoReadResult read = readPoFile(input);
    if (read.ok() != read.errors.empty()) fail("ok and errors disagree");
    if (!read.ok()) {
        if (!read.entries.empty()) fail("a refused file gave entries");
        return 0;
    }

    const PoReadResult once = writeAndRead(read.entries, "once.po");
    if (!sameEntries(read.entries, once.entries, false)) fail("writing and reading changes the texts");
    if (!sameEntries(read.entries, once.entries, true)) {
        const PoReadResult twice = writeAndRead(once.entries, "twice.po");
        if (!sameEntries(once.entries, twice.entries, true)) fail("comments or references change on every write");
    }

    StringDefTable table = fuzzing::sampleTable(u" stored ", u"not marked");
    importPoEntries(read.entries, table);
    BlockTree tree;
    const PoReadResult exported = writeAndRead(poEntriesFor(tree, table), "export.po");
    StringDefTable copy = table;
    const PoImportSummary summary = importPoEntries(exported.entries, copy);
    if (!summary.issues.empty()) fail("the export of a table has entries its import does not take");
    if (!fuzzing::sameTranslations(table, copy)) fail("importing a table's own export changes it");
    return 0;
}
