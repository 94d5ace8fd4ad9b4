#pragma once
// Reads an export file (*.v5tx, layout at the top of ExportFile.cpp) trusting none of it: every
// size, offset, link and record is checked before it is used, and the first problem is returned
// with the byte offset where it lies.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "device/ExportFile.h"
#include "device/SearchTable.h"
#include "device/TextPool.h"

namespace quorvel {

enum class ExportProblem {
    None,
    CutShort,          // the file ends inside a field
    BadMagic,
    BadFormat,
    BadTag,            // detail: the tag expected
    PackedSizeHighBits,
    PackedPastEnd,
    PackedNotSmaller,
    RawTooLarge,
    BadPackedData,     // detail: what the unpacker found
    BadChecksum,
    TrailingBytes,
    BadPayloadSize,    // a count or size in a payload does not fit the payload
    NoRecords,
    BadLink,           // a search record links outside the table or out of order
    TooDeep,
    KeysOutOfOrder,
    KeyNotFound,       // the search rules do not reach a leaf
    BadGlyphOffset,
    BadGlyphRecord,    // detail: which field
    BadTextOffset,
    UnterminatedText,  // the pool's last text has no closing zero, and the pool is not full
    UnknownFlags,
};

// Where a problem lies: in the file, or in the unpacked payload of a chunk.
enum class ExportRegion { File, FontPayload, TextPayload };

struct ExportCheck {
    ExportProblem problem = ExportProblem::None;
    ExportRegion region = ExportRegion::File;
    size_t offset = 0;
    std::string detail;

    bool ok() const { return problem == ExportProblem::None; }
    // "byte N[ of the unpacked "FO"/"TD" payload]: what is wrong", e.g.
    // "byte 16: checksum mismatch: the "FO" chunk says 0x1234ABCD, its payload gives 0x1234ABCC".
    std::string message() const;
};

struct ExportChunk {
    ChunkHeader header;
    size_t headerOffset = 0;       // file offset of the chunk header
    std::vector<uint8_t> raw;      // the unpacked payload
};

struct ExportContents {
    uint16_t format = 0;
    uint16_t ver = 0;
    ExportChunk font;
    ExportChunk text;
    std::vector<SearchNode> glyphTable;
    size_t glyphCount = 0;         // code units in the glyph table
    size_t glyphDataLength = 0;
    std::vector<SearchNode> textTable;
    size_t stringCount = 0;
    size_t poolSize = 0;
    TextFlags flags = 0;
    size_t fileSize = 0;
};

// Reads and checks the whole file; contents is filled as far as the reading got.
ExportCheck readExport(std::span<const uint8_t> file, ExportContents& contents);

struct SearchLeaf {
    uint16_t key = 0;
    uint32_t value = 0;
    size_t record = 0;  // the record that holds it
    int entry = 0;      // 0 or 1
};

struct TableCheck {
    ExportProblem problem = ExportProblem::None;
    size_t record = 0;             // where the problem lies
    std::string detail;
    std::vector<SearchLeaf> leaves;  // in ascending key order
};

// Checks a search table on its own: every link lands on the next record in pre-order, every
// record is reached once, no leaf lies deeper than a search goes, the keys ascend, and the
// search finds every leaf. A single record whose two entries are the same leaf holds one key.
TableCheck checkSearchTable(std::span<const SearchNode> table);

}  // namespace quorvel
