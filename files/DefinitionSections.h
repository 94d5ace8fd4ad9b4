#pragma once
// The pieces of a definition file, for the file reader and writer and for tests that build
// files piece by piece. The layout is drawn at the top of DefinitionWriter.cpp.
#include <cstdint>

#include "files/ArchiveReader.h"
#include "files/DefinitionTableReader.h"
#include "files/ArchiveWriter.h"
#include "model/BlockTree.h"
#include "model/StringDef.h"

namespace quorvel {

// Tree navigation codes.
enum NavCode : uint16_t {
    NAV_START = 0,       // the next item is a top-level item
    NAV_CHILD = 1,       // the next item is the first child of the item just written
    NAV_SIBLING = 2,     // the next item is the next sibling of the current item
    NAV_UP = 3,          // the current item becomes its parent
    NAV_END = 0xFFFF,    // end of the tree section
};

// Record flags: which fields follow. Written records carry them all.
enum RecordField : uint32_t {
    FIELD_ID = 0x01,
    FIELD_NAME = 0x02,
    FIELD_DEFAULT_TEXT = 0x04,
    FIELD_TRANSLATION = 0x08,
    FIELD_DESCRIPTION = 0x10,
    FIELD_TRANSLATED = 0x20,
    FIELD_ALL = 0x3F,
};

// Writes one record with the fields that `flags` selects (FIELD_ALL in every saved file).
void Serialize(ArchiveWriter& out, const StringDef& def, uint32_t flags = FIELD_ALL);
// Reads one record into a fresh definition with its texts in `texts`: absent fields keep their
// defaults (id 0, empty texts, translated 0). Throws ArchiveCutShort.
StringDef readRecord(ArchiveReader& in, RecordFields fields = RecordFields::All,
                     std::pmr::memory_resource* texts = std::pmr::get_default_resource());

void writeTreeSection(ArchiveWriter& out, const BlockTree& tree);

struct TreeReadResult {
    bool badCode = false;   // a code outside NavCode was met, after its item had been read
    uint16_t code = 0;      // that code
    uint64_t offset = 0;    // where that code stands
};
// Appends the items of a tree section to `tree` (expected empty) as they are read.
// Throws ArchiveCutShort.
TreeReadResult readTreeSection(ArchiveReader& in, BlockTree& tree);
// Steps over a tree section with the same reads and checks, building nothing; adds the number
// of items passed to `items`. Throws ArchiveCutShort.
TreeReadResult skipTreeSection(ArchiveReader& in, size_t& items);

}  // namespace quorvel
