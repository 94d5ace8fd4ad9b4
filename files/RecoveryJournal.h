#pragma once
// The recovery journal: the editor's unsaved work as an append-only file, so that a commit
// costs what it changes instead of a rewrite of the whole file.
//
//   journal   := magic "QVJRNL01" record*
//   record    := u32 payload length, u32 CRC-32 of the payload, payload
//   payload   := u8 kind, then
//     kind 1 (state):  a whole definition file (tree and table, as a save writes them)
//     kind 2 (string): one definition record (every field), set into the table
//     kind 3 (typed):  one definition record of text typed but not yet committed
//
// The first record is a state; each later string or typed record sets one definition, and a
// later state replaces everything before it. The writer syncs after each record, so a crash
// leaves at most one torn record at the end: its length or its checksum does not hold, and it
// and whatever follows are dropped when the journal is read.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/DefinitionFile.h"
#include "model/BlockTree.h"
#include "model/StringDefTable.h"

namespace quorvel::journal {

enum class RecordKind : uint8_t { State = 1, String = 2, Typed = 3 };

// The bytes a new journal starts with.
std::vector<uint8_t> magic();
bool startsAsJournal(std::span<const uint8_t> bytes);

std::vector<uint8_t> stateRecord(const BlockTree& tree, const StringDefTable& table);
std::vector<uint8_t> stringRecord(const StringDef& def, RecordKind kind = RecordKind::String);

struct Replay {
    LoadResult load;          // of the last state record; LOAD_BAD_MAGIC when there is none
    size_t records = 0;       // whole records applied
    size_t goodBytes = 0;     // where the last whole record ends
    bool tornTail = false;    // bytes after it were dropped
};
// Builds tree and table from a journal's bytes: the last state, with the records after it.
Replay replay(std::span<const uint8_t> bytes, BlockTree& tree, StringDefTable& table);

}  // namespace quorvel::journal
