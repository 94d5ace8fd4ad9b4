// Writer of the text-and-font export file (*.v5tx). All numbers little-endian, no padding:
//
//   offset 0       6   magic "VD5tex"
//   offset 6       u16 format, always 1
//   offset 8       u16 ver of the definition table
//   offset 10      2   chunk tag "FO"
//   offset 12      12  ChunkHeader of the font chunk
//   offset 24      F   the packed font payload, F = its packedSize
//   offset 24 + F  2   chunk tag "TD"
//   offset 26 + F  12  ChunkHeader of the text chunk
//   offset 38 + F  D   the packed text payload; the file ends here
//
// ChunkHeader:  u32 packedSize (AND 0xFFFFFF), u32 checksum (Adler32 of the raw payload),
//               u32 rawSize. The packed bytes are the raw payload packed by ChunkCompressor.
//
// Raw "FO" payload:  u32 N, N glyph table records (12 bytes each, key = code unit, value =
//                    record offset in the glyph data), u32 L, L bytes of glyph data.
// Raw "TD" payload:  the text data of TextData.cpp (the bytes of texts.bin) from the
//                    effective texts.
#include "device/ExportFile.h"

#include <new>
#include <string>

#include "device/ByteOrder.h"
#include "device/ChunkCompressor.h"
#include "device/TextData.h"
#include "io/SecondThread.h"

namespace quorvel {

namespace {

constexpr char kMagic[6] = {'V', 'D', '5', 't', 'e', 'x'};

void packChunk(const char tag[2], const std::vector<uint8_t>& raw, PackedChunk& chunk) {
    const std::string name(tag, 2);
    if (raw.size() > UINT32_MAX) {
        chunk.status = {DeviceError::ChunkTooLarge, name, {}};
        return;
    }
    chunk.packed.resize(raw.size() + CHUNK_HEADER_SIZE);
    const int64_t packedSize = ChunkCompressor::Compress(raw, chunk.packed);
    if (packedSize == COMPRESS_TOO_LARGE) {
        chunk.status = {DeviceError::ChunkTooLarge, name, {}};
    } else if (packedSize < 0) {
        chunk.status = {DeviceError::ChunkNoGain, name, {}};
    } else if (packedSize > CHUNK_MAX_PACKED_SIZE) {
        // The header keeps 24 bits of the packed size; a larger chunk could not be read back.
        chunk.status = {DeviceError::ChunkTooLarge, name, {}};
    } else {
        chunk.header.packedSize = static_cast<uint32_t>(packedSize);
        chunk.header.checksum = Adler32(raw);
        chunk.header.rawSize = static_cast<uint32_t>(raw.size());
    }
}

// packChunk that reports running out of memory as its status, for use on another thread.
void packChunkNoThrow(const char tag[2], const std::vector<uint8_t>& raw, PackedChunk& chunk) {
    try {
        packChunk(tag, raw, chunk);
    } catch (const std::bad_alloc&) {
        chunk.status = {DeviceError::OutOfMemory, {}, {}};
    }
}

void appendChunk(const char tag[2], const PackedChunk& chunk, std::vector<uint8_t>& file) {
    file.push_back(static_cast<uint8_t>(tag[0]));
    file.push_back(static_cast<uint8_t>(tag[1]));
    putU32(file, chunk.header.packedSize & CHUNK_MAX_PACKED_SIZE);
    putU32(file, chunk.header.checksum);
    putU32(file, chunk.header.rawSize);
    file.insert(file.end(), chunk.packed.begin(), chunk.packed.begin() + chunk.header.packedSize);
}

}  // namespace

void buildFontPayload(const ExportGlyphs& glyphs, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(8 + SEARCH_NODE_SIZE * glyphs.glyphTable.size() + glyphs.glyphData.size());
    putU32(out, static_cast<uint32_t>(glyphs.glyphTable.size()));
    encodeSearchNodes(glyphs.glyphTable, out);
    putU32(out, static_cast<uint32_t>(glyphs.glyphData.size()));
    out.insert(out.end(), glyphs.glyphData.begin(), glyphs.glyphData.end());
}

PackedTexts packTexts(const StringDefTable& table) {
    PackedTexts result;
    try {
        TextData text;
        result.chunk.status = buildTextData(table, TextChoice::EffectiveText, text);
        if (!result.chunk.status.ok()) return result;
        packChunk("TD", text.bytes, result.chunk);
        result.stringCount = text.stringCount;
        result.flags = text.flags;
        result.counts = text.counts;
    } catch (const std::bad_alloc&) {
        result.chunk = {};
        result.chunk.status = {DeviceError::OutOfMemory, {}, {}};
    }
    return result;
}

DeviceStatus buildExport(StringDefTable& table, const ExportGlyphs& glyphs, std::vector<uint8_t>& out,
                         ExportSummary* summary, const PackedTexts* texts) {
    out.clear();
    if (table.empty()) return {DeviceError::NoDefinitions, {}, {}};
    if (glyphs.glyphTable.empty()) return {DeviceError::NoGlyphs, {}, {}};
    if (glyphs.glyphData.size() > UINT32_MAX || glyphs.glyphTable.size() > UINT32_MAX / SEARCH_NODE_SIZE) {
        return {DeviceError::ChunkTooLarge, "FO", {}};
    }
    ExportSummary result;
    result.ver = table.ver;
    result.glyphRecords = glyphs.glyphTable.size();
    try {
        out.insert(out.end(), kMagic, kMagic + 6);
        putU16(out, EXPORT_FORMAT);
        putU16(out, table.ver);

        // Without texts made beforehand, the font chunk packs on a second core while the texts
        // are built and packed here. The errors count in the order of the file, the font's first.
        std::vector<uint8_t> fontRaw;
        buildFontPayload(glyphs, fontRaw);
        PackedChunk font;
        PackedTexts madeHere;
        if (texts) {
            packChunk("FO", fontRaw, font);
        } else {
            SecondThread fontPacker([&] { packChunkNoThrow("FO", fontRaw, font); });
            madeHere = packTexts(table);
            texts = &madeHere;
        }
        const DeviceStatus* statuses[] = {&font.status, &texts->chunk.status};
        for (const DeviceStatus* status : statuses) {
            if (!status->ok()) {
                out.clear();
                return *status;
            }
        }
        result.font = font.header;
        result.text = texts->chunk.header;
        appendChunk("FO", font, out);
        appendChunk("TD", texts->chunk, out);
        result.stringCount = texts->stringCount;
        result.flags = texts->flags;
        result.counts = texts->counts;
    } catch (const std::bad_alloc&) {
        out.clear();
        return {DeviceError::OutOfMemory, {}, {}};
    }
    result.fileSize = out.size();
    if (summary) *summary = result;
    return {};
}

DeviceStatus writeExportFile(const std::filesystem::path& target, StringDefTable& table,
                             const ExportGlyphs& glyphs, ExportSummary* summary, const PackedTexts* texts) {
    std::vector<uint8_t> bytes;
    DeviceStatus status = buildExport(table, glyphs, bytes, summary, texts);
    if (!status.ok()) return status;

    return fromWriteResult(writeFileDurably(target, bytes));
}

}  // namespace quorvel
