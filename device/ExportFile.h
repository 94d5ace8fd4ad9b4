#pragma once
// The text-and-font export file (*.v5tx): the rendered font and the device texts, each packed and
// checksummed. The layout is drawn at the top of ExportFile.cpp; ExportReader.h reads it back.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "device/DeviceStatus.h"
#include "device/SearchTable.h"
#include "device/TextPool.h"
#include "model/StringDefTable.h"

namespace quorvel {

// The rendered font as the export takes it: the glyph table's records (glyphTableCount of them,
// key = UTF-16 code unit, value = record offset in glyphData) and the glyph records' bytes.
struct ExportGlyphs {
    std::span<const SearchNode> glyphTable;
    std::span<const uint8_t> glyphData;
};

// The 12-byte header in front of each chunk's packed bytes.
struct ChunkHeader {
    uint32_t packedSize = 0;  // stored AND 0xFFFFFF
    uint32_t checksum = 0;    // Adler32 of the raw payload
    uint32_t rawSize = 0;
};

constexpr size_t CHUNK_HEADER_SIZE = 12;
constexpr uint16_t EXPORT_FORMAT = 1;
constexpr uint32_t CHUNK_MAX_PACKED_SIZE = 0xFFFFFF;

struct ExportSummary {
    uint16_t ver = 0;
    size_t glyphRecords = 0;   // records of the glyph table
    size_t stringCount = 0;
    TextFlags flags = 0;
    TextFlagCounts counts;
    ChunkHeader font;
    ChunkHeader text;
    size_t fileSize = 0;
};

// The raw "FO" payload: N, the N glyph table records, L, the L bytes of glyph data.
void buildFontPayload(const ExportGlyphs& glyphs, std::vector<uint8_t>& out);

// A payload packed for its chunk, with the chunk's header, or the reason it cannot be one.
struct PackedChunk {
    DeviceStatus status;
    ChunkHeader header;
    std::vector<uint8_t> packed;  // the first header.packedSize bytes are the packed payload
};

// The "TD" chunk of a table's export, with what its text data tells of the texts.
struct PackedTexts {
    PackedChunk chunk;  // status NoDefinitions or OutOfMemory too
    size_t stringCount = 0;
    TextFlags flags = 0;
    TextFlagCounts counts;
};

// Builds and packs the text chunk from the table's effective texts. It needs no font and only
// reads the table, so it may be made on another thread while the glyphs are collected and
// rendered from the same table. Never throws.
PackedTexts packTexts(const StringDefTable& table);

// The whole export file in memory, from the table's effective texts and the glyphs; `texts`,
// when given, is packTexts(table) made beforehand. Fails with NoDefinitions, NoGlyphs,
// OutOfMemory, ChunkNoGain or ChunkTooLarge; out is then empty.
DeviceStatus buildExport(StringDefTable& table, const ExportGlyphs& glyphs, std::vector<uint8_t>& out,
                         ExportSummary* summary = nullptr, const PackedTexts* texts = nullptr);

// Builds the export and writes it to a temporary file beside target, which replaces target only
// when every byte was written and flushed. On any failure no partial file remains and an existing
// target is untouched; the status names the cause.
DeviceStatus writeExportFile(const std::filesystem::path& target, StringDefTable& table,
                             const ExportGlyphs& glyphs, ExportSummary* summary = nullptr,
                             const PackedTexts* texts = nullptr);

}  // namespace quorvel
