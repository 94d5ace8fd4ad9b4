// Writing definition files (*.strdef). The primitive encodings (u16, u32, count, string) are
// drawn in ArchiveWriter.h. A file is four sections, one after the other:
//
//   header   string "VD5strdef"  u32 0 (reserved)
//   tree     u16 navigation codes; NAV_START, NAV_CHILD and NAV_SIBLING are each followed by
//            one item:  string label  u32 data (0: block, else the id of a string's definition)
//            Items stand in pre-order. After the last item one NAV_UP per level of its depth,
//            then NAV_END. An empty tree is NAV_END alone.
//   table    count format  count n  n records in ascending id order; a record is
//              u32 flags  [u16 id 0x01] [string name 0x02] [string defaultText 0x04]
//              [string translation 0x08] [string description 0x10] [i32 translated 0x20]
//            (a field is present when its bit is set in flags; written flags are 0x3F)
//   trailer  pairs of string key and value: "ver" u16 ver, "foni" i32 0, then the empty string
//
// Example: tree Main > HELLO(1), one definition {1, HELLO, Hello}, format 1, ver 0x0100 is
// 150 bytes (see files_definition_test.cpp).
#include <vector>

#include "files/DefinitionFile.h"
#include "files/DefinitionSections.h"

namespace quorvel {

void Serialize(ArchiveWriter& out, const StringDef& def, uint32_t flags) {
    out.writeU32(flags);
    if (flags & FIELD_ID) out.writeU16(def.id);
    if (flags & FIELD_NAME) out.writeString(def.name);
    if (flags & FIELD_DEFAULT_TEXT) out.writeString(def.defaultText);
    if (flags & FIELD_TRANSLATION) out.writeString(def.translation);
    if (flags & FIELD_DESCRIPTION) out.writeString(def.description);
    if (flags & FIELD_TRANSLATED) out.writeI32(def.translated);
}

void writeTreeSection(ArchiveWriter& out, const BlockTree& tree) {
    using Item = BlockTree::Item;
    Item current = tree.firstTopLevel();
    if (current == BlockTree::NONE) {
        out.writeU16(NAV_END);
        return;
    }
    out.writeU16(NAV_START);
    std::vector<Item> ancestors;  // explicit stack: the depth comes from the data
    for (;;) {
        out.writeString(tree.label(current));
        out.writeU32(tree.data(current));
        if (Item child = tree.firstChild(current); child != BlockTree::NONE) {
            out.writeU16(NAV_CHILD);
            ancestors.push_back(current);
            current = child;
            continue;
        }
        Item next = tree.nextSibling(current);
        while (next == BlockTree::NONE && !ancestors.empty()) {
            out.writeU16(NAV_UP);
            current = ancestors.back();
            ancestors.pop_back();
            next = tree.nextSibling(current);
        }
        if (next == BlockTree::NONE) {
            out.writeU16(NAV_END);
            return;
        }
        out.writeU16(NAV_SIBLING);
        current = next;
    }
}

namespace {

// An upper bound of the file size, so the buffer grows once, known without walking the table.
// A text either sits inside its string object (then it has at most inlineUnits code units) or
// has taken at least twice its length from the table's arena; only a text of 255 code units or
// more (at least 512 bytes taken) has a string prefix longer than 4 bytes, by at most 6.
// Should the bound ever fall short, the buffer still grows.
size_t estimateSize(const BlockTree& tree, const StringDefTable& table) {
    // Per item: its code, the longest string prefix, the data and one NAV_UP, and the label.
    const size_t treeBytes = 64 + tree.size() * (2 + 8 + 4 + 2) + 2 * tree.labelUnits();
    const size_t inlineUnits = TableText().capacity();
    // Per record: flags, id, translated, and four texts with short prefixes.
    const size_t recordBytes = 4 + 2 + 4 + 4 * (4 + 2 * inlineUnits);
    return treeBytes + table.count() * recordBytes + table.textBytes() + table.textBytes() / 64;
}

}  // namespace

std::vector<uint8_t> encodeDefinitions(const BlockTree& tree, const StringDefTable& table) {
    ArchiveWriter out(estimateSize(tree, table));
    out.writeString(kDefinitionMagic);
    out.writeU32(0);
    writeTreeSection(out, tree);
    out.writeCount(table.format);
    out.writeCount(table.count());
    for (const auto& [id, def] : table) Serialize(out, def);
    out.writeString(u"ver");
    out.writeU16(table.ver);
    out.writeString(u"foni");
    out.writeI32(0);  // every file this program writes may be saved over
    out.writeString(u"");
    return out.take();
}

}  // namespace quorvel
