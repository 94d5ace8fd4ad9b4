#pragma once
// Reading and writing whole definition files (*.strdef): header, block tree, table, trailer.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "model/BlockTree.h"
#include "model/StringDefTable.h"

namespace quorvel {

enum LoadStatus : int {
    LOAD_OK = 0,          // the whole file was read
    LOAD_BAD_MAGIC = 1,   // the first string is not "VD5strdef"
    LOAD_BAD_HEADER = 2,  // the reserved word after the magic is not 0
    LOAD_BAD_CODE = 3,    // a tree navigation code other than 0, 1, 2, 3 and 0xFFFF
    LOAD_READ_ERROR = 9,  // cut short, or reading the opened file failed
    LOAD_OPEN_ERROR = 10, // the file could not be opened: tree and table were not touched
};

// Why a load stopped, finer than the status the file format's callers know: LOAD_READ_ERROR
// alone is a cut-short file, a failed read or a lack of memory, and callers tell them apart by
// this, never by the text.
enum class LoadCause {
    None,
    NotDefinitionFile,  // LOAD_BAD_MAGIC
    BadHeader,          // LOAD_BAD_HEADER
    BadTreeCode,        // LOAD_BAD_CODE
    CutShort,           // LOAD_READ_ERROR: the data ends inside a field; offset is where
    ReadFailed,         // LOAD_READ_ERROR: the system refused a read; detail is its text
    OutOfMemory,        // LOAD_READ_ERROR
    OpenFailed,         // LOAD_OPEN_ERROR
};

struct LoadResult {
    LoadStatus status = LOAD_OK;
    uint64_t offset = 0;   // where the refusal or the short read was detected (byte offset)
    std::string detail;    // what was cut short or refused, or the system's error text (UTF-8)
    LoadCause cause = LoadCause::None;
    bool ok() const { return status == LOAD_OK; }
};

// The magic string at the start of every definition file.
inline constexpr std::u16string_view kDefinitionMagic = u"VD5strdef";

// Reads a definition file into tree and table. Unless the file cannot be opened
// (LOAD_OPEN_ERROR, nothing changed), the table's definitions and all tree items are removed
// first and the table's format, ver and foni are replaced by the file's. After a refusal or a
// short read, tree and table keep what was read up to that point. Shows nothing and sets no
// heading; the messages for a result come from loadMessages (files/Messages.h).
LoadResult ReadDefinitions(const std::filesystem::path& path, BlockTree& tree, StringDefTable& table);

// The same from bytes in memory (never LOAD_OPEN_ERROR). Bytes after the trailer's end mark
// are ignored.
LoadResult readDefinitionsFromBytes(std::span<const uint8_t> bytes, BlockTree& tree, StringDefTable& table);

// The bytes of a definition file holding tree and table, with foni 0 whatever the table holds,
// as every file this program writes carries foni 0.
std::vector<uint8_t> encodeDefinitions(const BlockTree& tree, const StringDefTable& table);

}  // namespace quorvel
