// Reader of the export file written by ExportFile.cpp (layout drawn there). Nothing in the file
// is trusted: each field is checked against the end of its data before it is read, sizes before
// anything is allocated, and every table link and record before it is followed.
#include "device/ExportReader.h"

#include <cstdio>
#include <cstring>

#include "device/ByteOrder.h"
#include "device/ChunkCompressor.h"
#include "device/ChunkUnpacker.h"
#include "device/GlyphRecord.h"
#include "device/TextData.h"
#include "io/Translation.h"

namespace quorvel {

namespace {

// Takes the bytes of an export file apart in one forward pass and returns the first problem met as
// an ExportCheck, or one with problem None. readExport checks the fixed header, then has readChunk
// unpack both chunks in file order, one position passing from chunk to chunk. Only when both
// payloads match their checksums do checkFont and checkText look inside them, and both hand their
// decoded table to checkSearchTable and work on the leaves it returns. Results gather in the
// caller's ExportContents, so what was read before a problem stays there. Each check relies on the
// bounds proved by the ones before it, so their order matters.
constexpr char kMagic[6] = {'V', 'D', '5', 't', 'e', 'x'};

// Eight digits with the prefix make 10 characters and a closing zero, which fits text for every
// 32-bit value.
std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// The form of detail differs from problem to problem, so a call of problemAt must pass what the
// sentence here expects: a number, a part of the file, or a phrase such as "width 0 of U+0041".
// Problems whose sentence has no %s ignore it.
std::string problemText(ExportProblem problem, const std::string& detail) {
    switch (problem) {
    case ExportProblem::None:
        return translated("no problem");
    case ExportProblem::CutShort:
        return fillIn(translated("the file ends inside %s"), {detail});
    case ExportProblem::BadMagic:
        return translated("the file does not begin with \"VD5tex\"");
    case ExportProblem::BadFormat:
        return fillIn(translated("unknown format number %s (expected 1)"), {detail});
    case ExportProblem::BadTag:
        return fillIn(translated("expected the chunk tag \"%s\""), {detail});
    case ExportProblem::PackedSizeHighBits:
        return fillIn(translated("the packed size %s has bits above bit 23 set"), {detail});
    case ExportProblem::PackedPastEnd:
        return fillIn(translated("the packed size %s reaches past the end of the file"), {detail});
    case ExportProblem::PackedNotSmaller:
        return fillIn(translated("the packed size is not smaller than the raw size (%s)"), {detail});
    case ExportProblem::RawTooLarge:
        return fillIn(translated("the raw size %s is more than the packed bytes can hold"), {detail});
    case ExportProblem::BadPackedData:
        return fillIn(translated("bad packed data: %s"), {detail});
    case ExportProblem::BadChecksum:
        return fillIn(translated("checksum mismatch: %s"), {detail});
    case ExportProblem::TrailingBytes:
        return fillIn(translated("%s byte(s) after the last chunk"), {detail});
    // The places that report this problem fill in a whole translated sentence themselves, because
    // each concerns a different count or size.
    case ExportProblem::BadPayloadSize: return detail;
    case ExportProblem::NoRecords:
        return fillIn(translated("the %s has no records"), {detail});
    case ExportProblem::BadLink:
        return fillIn(translated("bad search table link: %s"), {detail});
    case ExportProblem::TooDeep:
        return fillIn(translated("search table deeper than 20 records: %s"), {detail});
    case ExportProblem::KeysOutOfOrder:
        return fillIn(translated("search table keys out of order: %s"), {detail});
    case ExportProblem::KeyNotFound:
        return fillIn(translated("the search does not find %s"), {detail});
    case ExportProblem::BadGlyphOffset:
        return fillIn(translated("glyph offset outside the glyph data: %s"), {detail});
    case ExportProblem::BadGlyphRecord:
        return fillIn(translated("bad glyph record: %s"), {detail});
    case ExportProblem::BadTextOffset:
        return fillIn(translated("text offset outside the text pool: %s"), {detail});
    case ExportProblem::UnterminatedText:
        return translated("the last text of the text pool has no closing zero byte");
    case ExportProblem::UnknownFlags:
        return fillIn(translated("unknown TextFlags bits %s"), {detail});
    }
    // Reached only by a value that is none of the cases above; a new ExportProblem needs its own
    // case or it ends up here.
    return translated("unknown problem");
}

// offset counts from the start of the region: of the file for File, of the unpacked payload for
// the other two. Problems inside a payload have no file offset, since the packed bytes do not map
// one to one to the raw ones.
ExportCheck problemAt(ExportProblem problem, ExportRegion region, size_t offset, std::string detail) {
    return ExportCheck{problem, region, offset, std::move(detail)};
}

// Reads one chunk at pos: tag, header, packed bytes; unpacks and checks it. Advances pos.
ExportCheck readChunk(std::span<const uint8_t> file, size_t& pos, const char* tag, ExportChunk& chunk) {
    const std::string name = fillIn(translated("\"%s\" chunk"), {tag});
    // pos must not lie past the end, or this subtraction would wrap to a huge size. readExport
    // starts at 10 after checking for 10 bytes, and a chunk that was read leaves pos at most at
    // the end. A cut is reported at the file's size, where the first missing byte would be.
    if (file.size() - pos < 2)
        return problemAt(ExportProblem::CutShort, ExportRegion::File, file.size(),
                         fillIn(translated("the tag of the %s"), {name}));
    if (file[pos] != static_cast<uint8_t>(tag[0]) || file[pos + 1] != static_cast<uint8_t>(tag[1])) {
        return problemAt(ExportProblem::BadTag, ExportRegion::File, pos, tag);
    }
    pos += 2;
    // Set before the header is checked, so it is known even when the header is cut short; after a
    // wrong tag it stays 0. For the first chunk it is 12.
    chunk.headerOffset = pos;
    if (file.size() - pos < CHUNK_HEADER_SIZE) {
        return problemAt(ExportProblem::CutShort, ExportRegion::File, file.size(),
                         fillIn(translated("the header of the %s"), {name}));
    }
    ChunkHeader& header = chunk.header;
    header.packedSize = loadU32(file.data() + pos);
    header.checksum = loadU32(file.data() + pos + 4);
    header.rawSize = loadU32(file.data() + pos + 8);
    const size_t dataOffset = pos + CHUNK_HEADER_SIZE;
    // The writer stores 24 bits of this size, so 0x00FFFFFF is the largest accepted value and
    // 0x01000000 is refused. The bits are reported, not masked away, since a set one means the
    // field is damaged.
    if (header.packedSize > CHUNK_MAX_PACKED_SIZE) {
        return problemAt(ExportProblem::PackedSizeHighBits, ExportRegion::File, pos, hex(header.packedSize));
    }
    // Compared with the bytes left instead of adding to dataOffset, so no sum can overflow. With
    // 124 bytes in the file and dataOffset 24, a packed size of 100 just fits and 101 is refused.
    if (header.packedSize > file.size() - dataOffset) {
        return problemAt(ExportProblem::PackedPastEnd, ExportRegion::File, pos,
                         fillIn(translated("%s of the %s"), {std::to_string(header.packedSize), name}));
    }
    // The writer makes no chunk that fails to shrink, so equal sizes are refused too. This also
    // rules out a raw size of 0.
    if (header.packedSize >= header.rawSize) {
        return problemAt(ExportProblem::PackedNotSmaller, ExportRegion::File, pos,
                         std::to_string(header.packedSize) + " and " + std::to_string(header.rawSize));
    }
    // Must come before unpack, which is given rawSize: a few packed bytes cannot claim a raw size
    // beyond what that many could produce. The offset is that of the rawSize field, 8 bytes into
    // the header.
    if (header.rawSize > maxUnpackedSize(header.packedSize)) {
        return problemAt(ExportProblem::RawTooLarge, ExportRegion::File, pos + 8, std::to_string(header.rawSize));
    }
    const auto packed = file.subspan(dataOffset, header.packedSize);
    const UnpackResult unpacked = unpack(packed, header.rawSize, chunk.raw);
    if (!unpacked.ok()) {
        // unpacked.offset counts from the first packed byte, so adding dataOffset gives the file
        // offset: a fault at packed byte 5 of the first chunk is reported at 24 + 5 = 29.
        return problemAt(ExportProblem::BadPackedData, ExportRegion::File, dataOffset + unpacked.offset,
                         fillIn(translated("%s in the %s"), {std::string(unpackErrorText(unpacked.error)), name}));
    }
    // The checksum covers the raw payload, so it can be compared only after unpacking. pos still
    // stands at the header here, which makes pos + 4 the stored checksum's place.
    const uint32_t checksum = Adler32(chunk.raw);
    if (checksum != header.checksum) {
        return problemAt(
            ExportProblem::BadChecksum, ExportRegion::File, pos + 4,
            fillIn(translated("the %s says %s, its payload gives %s"), {name, hex(header.checksum), hex(checksum)}));
    }
    // Moves on only after every check has passed. With a packed size of 100 in the first chunk,
    // pos becomes 24 + 100 = 124, where the tag of the next one is expected.
    pos = dataOffset + header.packedSize;
    return {};
}

// Offset in the payload of a record of a table that starts at tableOffset.
size_t recordOffset(size_t tableOffset, size_t record) { return tableOffset + SEARCH_NODE_SIZE * record; }

// Turns a position within a table into a payload offset. Record 3 of the glyph table, which starts
// at 4, gives 4 + 12 * 3 = 40, with a detail such as "key 65 after 66 in glyph table record 3".
// For NoRecords the table's name alone is passed, as its sentence needs only that.
ExportCheck tableProblem(const TableCheck& check, ExportRegion region, size_t tableOffset, const char* what) {
    return problemAt(check.problem, region, recordOffset(tableOffset, check.record),
                     check.problem == ExportProblem::NoRecords ? std::string(what)
                                                               : check.detail + " in " + what + " record " +
                                                                     std::to_string(check.record));
}

// The match is exact, with no rounding to the nearest level: 36 passes and 37 does not.
bool isLevel(uint8_t value) {
    static constexpr uint8_t kLevels[] = {0, 36, 73, 109, 146, 182, 219, 255};
    return std::memchr(kLevels, value, sizeof kLevels) != nullptr;
}

// Raw "FO": u32 N, N records, u32 L, L bytes of glyph data.
ExportCheck checkFont(const std::vector<uint8_t>& raw, ExportContents& out) {
    const ExportRegion region = ExportRegion::FontPayload;
    if (raw.size() < 4)
        return problemAt(ExportProblem::BadPayloadSize, region, 0, translated("no room for the glyph record count"));
    const uint32_t count = loadU32(raw.data());
    // The size test comes first so that raw.size() - 8 cannot wrap, and dividing the room avoids
    // multiplying a count taken from the file. A payload of 32 bytes has room for (32 - 8) / 12 =
    // 2 records. A count of 0 passes here and is caught by checkSearchTable as NoRecords.
    if (raw.size() < 8 || count > (raw.size() - 8) / SEARCH_NODE_SIZE) {
        return problemAt(
            ExportProblem::BadPayloadSize, region, 0,
            fillIn(translated("the glyph table of %s records does not fit the payload"), {std::to_string(count)}));
    }
    const size_t lengthAt = 4 + SEARCH_NODE_SIZE * count;
    const uint32_t length = loadU32(raw.data() + lengthAt);
    // The length must match exactly, so no byte of the payload goes unaccounted for. With 2
    // records in 32 bytes, lengthAt is 4 + 24 = 28 and the only valid length is 0. The check above
    // guarantees that lengthAt + 4 is within the payload.
    if (length != raw.size() - lengthAt - 4) {
        return problemAt(ExportProblem::BadPayloadSize, region, lengthAt,
                         fillIn(translated("the glyph data length %s differs from the %s bytes that follow"),
                                {std::to_string(length), std::to_string(raw.size() - lengthAt - 4)}));
    }
    out.glyphTable = decodeSearchNodes(raw.data() + 4, count);
    out.glyphDataLength = length;
    const TableCheck table = checkSearchTable(out.glyphTable);
    if (table.problem != ExportProblem::None) return tableProblem(table, region, 4, translated("glyph table"));
    out.glyphCount = table.leaves.size();

    const std::span<const uint8_t> glyphData(raw.data() + lengthAt + 4, length);
    for (const SearchLeaf& leaf : table.leaves) {
        // Payload offset of the 4-byte entry that holds this leaf, the entries being at the front
        // of a record: entry 1 of record 2 lies at 4 + 24 + 4 = 32. A bad glyph offset is reported
        // there, at the number that is wrong, not at the place it points to.
        const size_t entryAt = recordOffset(4, leaf.record) + 4 * static_cast<size_t>(leaf.entry);
        char code[8];
        std::snprintf(code, sizeof code, "U+%04X", leaf.key);
        const auto glyph = readGlyphRecord(glyphData, leaf.value);
        if (!glyph) {
            return problemAt(ExportProblem::BadGlyphOffset, region, entryAt,
                             std::string(code) + " at " + std::to_string(leaf.value) + " of " + std::to_string(length));
        }
        // Start of the glyph record in the payload, to which bad adds the place of the faulty
        // field: 2 for the y offset, 3 for the width, 4 for the height, and from
        // GLYPH_RECORD_HEADER on the pixels.
        const size_t recordAt = lengthAt + 4 + leaf.value;
        auto bad = [&](size_t at, const std::string& what) {
            return problemAt(ExportProblem::BadGlyphRecord, region, recordAt + at, what + " of " + code);
        };
        if (glyph->width < 1 || glyph->width > GRID_COLUMNS) return bad(3, "width " + std::to_string(glyph->width));
        if (glyph->height < 1 || glyph->height > GRID_ROWS) return bad(4, "height " + std::to_string(glyph->height));
        // The glyph may touch the last row of the grid but not pass it, so the sum may equal
        // GRID_ROWS.
        if (glyph->yOffset + glyph->height > GRID_ROWS) {
            return bad(2, fillIn(translated("y offset %s with height %s"),
                                 {std::to_string(glyph->yOffset), std::to_string(glyph->height)}));
        }
        // Width and height have passed their limits by now, so at most GRID_COLUMNS * GRID_ROWS
        // pixels are looked at for each leaf.
        const size_t pixels = static_cast<size_t>(glyph->width) * glyph->height;
        for (size_t i = 0; i < pixels; ++i) {
            if (!isLevel(glyph->pixels[i]))
                return bad(GLYPH_RECORD_HEADER + i,
                           fillIn(translated("pixel value %s"), {std::to_string(glyph->pixels[i])}));
        }
    }
    return {};
}

// Raw "TD": u32 TextFlags, u32 T, T bytes of records, the pool.
ExportCheck checkText(const std::vector<uint8_t>& raw, ExportContents& out) {
    const ExportRegion region = ExportRegion::TextPayload;
    if (raw.size() < 8)
        return problemAt(ExportProblem::BadPayloadSize, region, 0,
                         translated("no room for the TextFlags and the table size"));
    out.flags = loadU32(raw.data());
    // A bit outside the two known flags stops the check at once, because the pool rules below
    // depend on what the flags say.
    const TextFlags unknown = out.flags & ~(TEXTFLAG_OUTSIDE_CHARSET | TEXTFLAG_POOL_FULL);
    if (unknown) return problemAt(ExportProblem::UnknownFlags, region, 0, hex(unknown));
    const uint32_t tableSize = loadU32(raw.data() + 4);
    // The size is in bytes, not records, so it must divide evenly into records of 12. Of a 40-byte
    // payload with a table size of 24, the pool is the last 40 - 8 - 24 = 8 bytes, starting at 32.
    if (tableSize % SEARCH_NODE_SIZE != 0 || tableSize > raw.size() - 8) {
        return problemAt(ExportProblem::BadPayloadSize, region, 4,
                         fillIn(translated("the text table size %s is no multiple of 12 or does not fit the payload"),
                                {std::to_string(tableSize)}));
    }
    out.poolSize = raw.size() - 8 - tableSize;
    if (out.poolSize > TextPool::kCapacity) {
        return problemAt(
            ExportProblem::BadPayloadSize, region, 8 + tableSize,
            fillIn(translated("the text pool of %s bytes is larger than 65536"), {std::to_string(out.poolSize)}));
    }
    out.textTable = decodeSearchNodes(raw.data() + 8, tableSize / SEARCH_NODE_SIZE);
    const TableCheck table = checkSearchTable(out.textTable);
    if (table.problem != ExportProblem::None) return tableProblem(table, region, 8, translated("text table"));
    out.stringCount = table.leaves.size();
    // Every text ends with a zero byte; only a text cut where the pool filled up may not.
    if (out.poolSize > 0 && raw.back() != 0 && !(out.flags & TEXTFLAG_POOL_FULL))
        return problemAt(ExportProblem::UnterminatedText, region, raw.size() - 1, {});
    for (const SearchLeaf& leaf : table.leaves) {
        // A text that starts where a full pool ends is what the writer records for texts after
        // an overflow. The pool may end a byte or two short of its capacity there: a character
        // of two or three bytes that did not fit was left out whole.
        const bool afterFullPool = leaf.value == out.poolSize && (out.flags & TEXTFLAG_POOL_FULL);
        if (leaf.value >= out.poolSize && !afterFullPool) {
            return problemAt(ExportProblem::BadTextOffset, region, recordOffset(8, leaf.record) + 4 * static_cast<size_t>(leaf.entry),
                             "string " + std::to_string(leaf.key) + " at " + std::to_string(leaf.value) + " of " +
                                 std::to_string(out.poolSize));
        }
    }
    return {};
}

}  // namespace

// Joins the place and the sentence of problemText; a check without a problem gives an empty
// string, not "no problem".
std::string ExportCheck::message() const {
    if (ok()) return {};
    const char* pattern = region == ExportRegion::File ? translated("byte %s: %s")
                          : region == ExportRegion::FontPayload
                              ? translated("byte %s of the unpacked \"FO\" payload: %s")
                              : translated("byte %s of the unpacked \"TD\" payload: %s");
    return fillIn(pattern, {std::to_string(offset), problemText(problem, detail)});
}

// Walks the table once to prove its links and collect the leaves, then searches for each leaf.
// Callers may use leaves only when problem is None; after a failure the list is empty.
TableCheck checkSearchTable(std::span<const SearchNode> table) {
    TableCheck check;
    if (table.empty()) {
        check.problem = ExportProblem::NoRecords;
        return check;
    }
    // Clears the leaves found so far, so a caller cannot take part of a table for the whole.
    auto fail = [&](ExportProblem problem, size_t record, std::string detail) {
        check.problem = problem;
        check.record = record;
        check.detail = std::move(detail);
        check.leaves.clear();
        return check;
    };

    // One record whose two entries are the same leaf: a table of one key.
    const SearchNode& root = table[0];
    // Handled apart because the walk below would meet the same key twice and report
    // KeysOutOfOrder. Both keys and both entries must agree, and the leaf is listed once, as entry
    // 0.
    if (table.size() == 1 && root.entry[0] == root.entry[1] && root.key[0] == root.key[1] &&
        (root.entry[0] & SEARCH_LEAF_BIT)) {
        check.leaves.push_back({root.key[0], root.entry[0] & ~SEARCH_LEAF_BIT, 0, 0});
        return check;
    }

    // Pre-order walk with an explicit stack: the n-th record visited must be record n, so each
    // link points forward to where its subtree begins and every record is reached exactly once.
    // Items are records to visit or leaves; popping them yields the leaves in key order.
    struct Item {
        bool leaf;
        size_t record;  // the record, or the record holding the leaf
        int entry;      // of a leaf: which entry; of a record: the entry that links to it
        int depth;      // records a search reads to get here
        size_t from;    // the record whose entry links here
    };
    std::vector<Item> stack{{false, 0, 0, 1, 0}};
    size_t visited = 0;
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        if (item.leaf) {
            const SearchNode& node = table[item.record];
            const uint16_t key = node.key[item.entry];
            // Equal keys are refused as well as falling ones, so each key has one leaf.
            if (!check.leaves.empty() && key <= check.leaves.back().key) {
                return fail(ExportProblem::KeysOutOfOrder, item.record,
                            "key " + std::to_string(key) + " after " + std::to_string(check.leaves.back().key));
            }
            check.leaves.push_back({key, node.entry[item.entry] & ~SEARCH_LEAF_BIT, item.record, item.entry});
            continue;
        }
        // If the root's entry 0 leads to a subtree of records 1 and 2, entry 1 must link to record
        // 3; a second link to record 1 would arrive with visited at 3 and fail. As visited grows
        // with each record accepted, shared records and loops end here and the walk stops after at
        // most table.size() records. The fault is put on the linking record, item.from.
        if (item.record != visited) {
            return fail(ExportProblem::BadLink, item.from,
                        fillIn(translated("entry %s links to record %s where record %s follows in pre-order"),
                               {std::to_string(item.entry), std::to_string(item.record), std::to_string(visited)}));
        }
        ++visited;
        // The root counts as 1, so a record at SEARCH_MAX_DEPTH is still allowed. Leaves need no
        // test of their own, as they carry the depth of the record that holds them.
        if (item.depth > SEARCH_MAX_DEPTH) return fail(ExportProblem::TooDeep, item.record, "level " + std::to_string(item.depth));
        const SearchNode& node = table[item.record];
        // Entry 1 is pushed first so that entry 0 is popped first and its whole subtree is
        // finished before entry 1. Turning the loop round would break both the pre-order test and
        // the ascending keys.
        for (int entry = 1; entry >= 0; --entry) {
            const uint32_t value = node.entry[entry];
            if (value & SEARCH_LEAF_BIT) {
                stack.push_back({true, item.record, entry, item.depth, item.record});
                continue;
            }
            // A link is a distance in bytes from its own record; 0 would point back at the record
            // itself. In a table of 5 records, record 2 may link 12 or 24 bytes ahead, to record 3
            // or 4, while 36 gives 3 >= 5 - 2 and is refused.
            if (value == 0 || value % SEARCH_NODE_SIZE != 0 || value / SEARCH_NODE_SIZE >= table.size() - item.record) {
                return fail(ExportProblem::BadLink, item.record,
                            fillIn(translated("entry %s links %s bytes ahead"),
                                   {std::to_string(entry), std::to_string(value)}));
            }
            stack.push_back({false, item.record + value / SEARCH_NODE_SIZE, entry, item.depth + 1, item.record});
        }
    }
    // The records reached are exactly 0 to visited - 1, so visited is the first one no link leads
    // to.
    if (visited != table.size()) {
        return fail(ExportProblem::BadLink, visited, translated("not reached from the root"));
    }
    // The order of leaves is right; the separator keys must also lead the search to each one.
    for (const SearchLeaf& leaf : check.leaves) {
        // Runs last because Find follows the links itself; by now they are known to stay inside
        // the table and within the depth limit. The walk did not look at the keys beside links, so
        // a wrong one shows only here.
        if (SearchTable::Find(table, leaf.key) != static_cast<int32_t>(leaf.value)) {
            return fail(ExportProblem::KeyNotFound, leaf.record, "key " + std::to_string(leaf.key));
        }
    }
    return check;
}

ExportCheck readExport(std::span<const uint8_t> file, ExportContents& out) {
    // Clears what an earlier call left, so that a failed read shows only fields of this file.
    out = ExportContents{};
    out.fileSize = file.size();
    const ExportRegion region = ExportRegion::File;
    // The magic is judged as soon as its 6 bytes exist, before the rest of the header is asked
    // for. A file of 8 bytes thus gives BadMagic if it starts wrongly, and CutShort at byte 8 if
    // it starts right.
    if (file.size() < 6) return problemAt(ExportProblem::CutShort, region, file.size(), translated("the magic"));
    if (std::memcmp(file.data(), kMagic, 6) != 0) return problemAt(ExportProblem::BadMagic, region, 0, {});
    if (file.size() < 10) return problemAt(ExportProblem::CutShort, region, file.size(), translated("the file header"));
    // Both numbers are stored before the format is judged, so a caller can show them for an
    // unknown format too. ver is passed on without a check.
    out.format = loadU16(file.data() + 6);
    out.ver = loadU16(file.data() + 8);
    if (out.format != EXPORT_FORMAT) return problemAt(ExportProblem::BadFormat, region, 6, std::to_string(out.format));

    size_t pos = 10;
    if (ExportCheck c = readChunk(file, pos, "FO", out.font); !c.ok()) return c;
    if (ExportCheck c = readChunk(file, pos, "TD", out.text); !c.ok()) return c;
    // The second chunk must end exactly at the end of the file. This comes before the payload
    // checks, so extra bytes are reported ahead of a fault inside a payload.
    if (pos != file.size()) return problemAt(ExportProblem::TrailingBytes, region, pos, std::to_string(file.size() - pos));
    if (ExportCheck c = checkFont(out.font.raw, out); !c.ok()) return c;
    return checkText(out.text.raw, out);
}

}  // namespace quorvel
