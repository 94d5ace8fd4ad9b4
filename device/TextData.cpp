// The text data of the device, written to texts.bin and as the raw payload of the "TD" chunk.
// All fields little-endian, no padding:
//
//   offset 0      u32  TextFlags of the run
//   offset 4      u32  T = 12 x number of records of the text search table
//   offset 8      T    the text search table: key = string id, value = offset of the text in
//                      the pool part (counted from offset 8 + T)
//   offset 8 + T  P    the used part of the text pool: the device texts in ascending id order,
//                      UTF-8, each ended by a zero byte
//
// A table of one definition has one record whose two entries are both that string's leaf.
#include "device/TextData.h"

#include <new>

#include "device/ByteOrder.h"
#include "device/SearchTable.h"

namespace quorvel {

DeviceStatus buildTextData(const StringDefTable& table, TextChoice choice, TextData& out) {
    out = TextData{};
    if (table.empty()) return {DeviceError::NoDefinitions, {}, {}};
    try {
        TextPool pool;
        if (!pool.Reset()) return {DeviceError::OutOfMemory, {}, {}};
        TextTables tables;
        out.stringCount = FillTextPool(table, choice, pool, tables, out.flags, &out.counts);

        auto tree = SearchTree::Build(tables.ids, tables.offsets);
        if (!tree) return {DeviceError::OutOfMemory, {}, {}};  // unreachable: ids ascend, offsets fit
        const std::vector<SearchNode> records = SearchTable::Flatten(*tree);

        out.bytes.reserve(8 + SEARCH_NODE_SIZE * records.size() + pool.size());
        putU32(out.bytes, out.flags);
        putU32(out.bytes, static_cast<uint32_t>(SEARCH_NODE_SIZE * records.size()));
        encodeSearchNodes(records, out.bytes);
        const auto text = pool.bytes();
        out.bytes.insert(out.bytes.end(), text.begin(), text.end());
    } catch (const std::bad_alloc&) {
        out = TextData{};
        return {DeviceError::OutOfMemory, {}, {}};
    }
    return {};
}

}  // namespace quorvel
