/*
 * Builds the framed records of a journal and replays such bytes into a tree and a table.
 * stateRecord and stringRecord leave kFrame bytes of room before the payload, which framed then
 * fills with length and checksum. replay checks the magic, then takes one record at a time and
 * stops at the first that does not hold, reporting how far the bytes were good.
 */
#include "files/RecoveryJournal.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "files/ArchiveReader.h"
#include "files/ArchiveWriter.h"
#include "files/DefinitionSections.h"

namespace quorvel::journal {

namespace {

constexpr char kMagic[8] = {'Q', 'V', 'J', 'R', 'N', 'L', '0', '1'};
constexpr size_t kFrame = 8;  // length and checksum

uint32_t crcOf(std::span<const uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt at a time.
    for (size_t at = 0; at < bytes.size();) {
        // Pieces of 1 GiB fit zlib's 32-bit count; the running crc carries over, so the result
        // equals that of a single pass.
        const size_t n = std::min<size_t>(bytes.size() - at, 1u << 30);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(n));
        at += n;
    }
    return static_cast<uint32_t>(crc);
}

// Least significant byte first whatever the machine's own order: 2C 01 00 00 reads as 300. putU32
// is its inverse, and p needs no alignment.
uint32_t u32At(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Frames a payload that was written after kFrame bytes of room.
std::vector<uint8_t> framed(std::vector<uint8_t> bytes) {
    // The length and the checksum cover the payload alone, kind byte included, not the eight bytes
    // of the frame itself.
    const std::span<const uint8_t> payload(bytes.data() + kFrame, bytes.size() - kFrame);
    putU32(bytes.data(), static_cast<uint32_t>(payload.size()));
    putU32(bytes.data() + 4, crcOf(payload));
    return bytes;
}

}  // namespace

std::vector<uint8_t> magic() { return std::vector<uint8_t>(kMagic, kMagic + sizeof kMagic); }

bool startsAsJournal(std::span<const uint8_t> bytes) {
    return bytes.size() >= sizeof kMagic && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0;
}

std::vector<uint8_t> stateRecord(const BlockTree& tree, const StringDefTable& table) {
    std::vector<uint8_t> file = encodeDefinitions(tree, table);
    std::vector<uint8_t> bytes(kFrame + 1 + file.size());
    bytes[kFrame] = static_cast<uint8_t>(RecordKind::State);
    std::memcpy(bytes.data() + kFrame + 1, file.data(), file.size());
    return framed(std::move(bytes));
}

std::vector<uint8_t> stringRecord(const StringDef& def, RecordKind kind) {
    ArchiveWriter out(kFrame + 64);
    // Placeholder bytes for the frame; framed overwrites them once the payload's size is known.
    for (size_t i = 0; i < kFrame; ++i) out.writeU8(0);
    out.writeU8(static_cast<uint8_t>(kind));
    Serialize(out, def);
    return framed(out.take());
}

Replay replay(std::span<const uint8_t> bytes, BlockTree& tree, StringDefTable& table) {
    Replay result;
    result.load.status = LOAD_BAD_MAGIC;
    result.load.cause = LoadCause::NotDefinitionFile;
    if (!startsAsJournal(bytes)) return result;
    size_t at = sizeof kMagic;
    bool haveState = false;
    // From here goodBytes moves only after a record is applied in full. With the 8-byte magic and
    // one record of 20 payload bytes it ends at 8 + 8 + 20 = 36; five stray bytes after that are
    // too short for a frame and set tornTail.
    result.goodBytes = at;
    while (at < bytes.size()) {
        if (bytes.size() - at < kFrame) break;
        const uint32_t length = u32At(bytes.data() + at);
        // A payload needs at least its kind byte, so zero is refused before payload[0] is read.
        // The check above guarantees kFrame bytes remain, so the subtraction cannot wrap, whereas
        // adding a damaged length to at might.
        if (length == 0 || length > bytes.size() - at - kFrame) break;
        const std::span<const uint8_t> payload(bytes.data() + at + kFrame, length);
        if (crcOf(payload) != u32At(bytes.data() + at + 4)) break;
        const auto kind = static_cast<RecordKind>(payload[0]);
        const std::span<const uint8_t> body = payload.subspan(1);
        if (kind == RecordKind::State) {
            result.load = readDefinitionsFromBytes(body, tree, table);
            haveState = result.load.ok();
            if (!haveState) break;
        } else if (kind == RecordKind::String || kind == RecordKind::Typed) {
            // A single definition only makes sense on top of a loaded state.
            if (!haveState) break;
            try {
                ArchiveReader in(body);
                StringDef def = readRecord(in);
                // Looked up only after readRecord has returned, so a record that is cut short adds
                // no entry to the table. A definition already there under this id is overwritten,
                // hence the last record for an id wins.
                StringDef& into = table.findOrInsert(def.id);
                into = def;
            } catch (const ArchiveCutShort&) {
                break;  // checksummed but not a record: written by something else
            }
        } else {
            break;
        }
        at += kFrame + length;
        result.goodBytes = at;
        ++result.records;
    }
    result.tornTail = result.goodBytes < bytes.size();
    if (!haveState && result.load.ok()) result.load.status = LOAD_BAD_MAGIC;
    return result;
}

}  // namespace quorvel::journal
