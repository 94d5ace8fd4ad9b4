// Fuzzes the three-way merge with three definition files of arbitrary bytes: the input holds
// the lengths of the first two as 32-bit little-endian numbers, then the three files. Whatever
// loads must merge without a crash, and into a file that loads again; a side merged with
// itself, or against an unchanged other side, must come out as exactly that side, with no
// conflict. The conflict file gives back every conflict.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "files/ConflictFile.h"
#include "files/DefinitionFile.h"
#include "files/Merge3.h"

using namespace quorvel;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "merge3: %s\n", what);
    std::abort();
}

struct Version {
    BlockTree tree;
    StringDefTable table;
};

uint32_t lengthAt(const uint8_t* data) {
    return uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 | uint32_t{data[3]} << 24;
}

std::vector<uint8_t> bytesOf(const Merge3Result& r) {
    StringDefTable table = r.table;
    return encodeDefinitions(r.tree, table);
}

std::vector<uint8_t> bytesOf(const Version& v) {
    StringDefTable table = v.table;
    return encodeDefinitions(v.tree, table);
}

Merge3Result merge(const Version& b, const Version& o, const Version& t) {
    return mergeThreeWay(b.tree, b.table, o.tree, o.table, t.tree, t.table);
}

// The result is the side itself, cleanly.
void expectSide(const Merge3Result& r, const Version& side, const char* what) {
    if (!r.clean()) fail(what);
    if (bytesOf(r) != bytesOf(side)) fail(what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    const size_t first = lengthAt(data), second = lengthAt(data + 4);
    if (first > size - 8 || second > size - 8 - first) return 0;
    const std::span<const uint8_t> rest(data + 8, size - 8);
    Version b, o, t;
    if (!readDefinitionsFromBytes(rest.subspan(0, first), b.tree, b.table).ok()) return 0;
    if (!readDefinitionsFromBytes(rest.subspan(first, second), o.tree, o.table).ok()) return 0;
    if (!readDefinitionsFromBytes(rest.subspan(first + second), t.tree, t.table).ok()) return 0;

    const Merge3Result r = merge(b, o, t);
    Version reloaded;
    if (!readDefinitionsFromBytes(bytesOf(r), reloaded.tree, reloaded.table).ok()) fail("the merged file does not load");
    if (readConflictFile(conflictFileText(r.conflicts)).conflicts != r.conflicts)
        fail("the conflict file does not give back the conflicts");
    // A tree conflict may show two like labels (two blocks of one name); a value never.
    for (const MergeConflict& c : r.conflicts)
        if (c.subject != ConflictSubject::Tree && c.ours == c.theirs) fail("a conflict of two equal versions");

    expectSide(merge(b, o, o), o, "the same change on both sides is not taken once");
    expectSide(merge(b, o, b), o, "ours's changes against an unchanged theirs are not taken");
    expectSide(merge(b, b, t), t, "theirs's changes against an unchanged ours are not taken");
    return 0;
}
