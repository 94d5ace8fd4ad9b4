// Fuzzes the export file reader that `quorvel-cli verify` uses.
//
// The first byte chooses what the rest is:
//  - even: a whole export file, read as it is;
//  - odd: the two raw chunk payloads ("FO" and "TD", split where the next two bytes say), which
//    are packed and checksummed into a well-formed file first, so that the fuzzer reaches the
//    checks of the payloads behind the checksums. The reader may refuse such a file only for
//    what lies in a payload.
// Whatever is accepted must hold together: chunk sizes and checksums agree with the unpacked
// payloads, and every leaf of both search tables is found by a search.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "device/ByteOrder.h"
#include "device/ChunkCompressor.h"
#include "device/ExportReader.h"

using namespace quorvel;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "export_reader: %s\n", what);
    std::abort();
}

// Appends tag, header and packed payload; false when the payload does not pack smaller.
bool appendChunk(const char* tag, std::span<const uint8_t> raw, std::vector<uint8_t>& file) {
    std::vector<uint8_t> packed(raw.size() + CHUNK_HEADER_SIZE);
    const int64_t size = ChunkCompressor::Compress(raw, packed);
    if (size < 0) return false;
    file.push_back(static_cast<uint8_t>(tag[0]));
    file.push_back(static_cast<uint8_t>(tag[1]));
    putU32(file, static_cast<uint32_t>(size));
    putU32(file, Adler32(raw));
    putU32(file, static_cast<uint32_t>(raw.size()));
    file.insert(file.end(), packed.begin(), packed.begin() + size);
    return true;
}

void checkAccepted(const ExportContents& c, size_t fileSize) {
    if (c.fileSize != fileSize) fail("file size differs");
    for (const ExportChunk* chunk : {&c.font, &c.text}) {
        if (chunk->raw.size() != chunk->header.rawSize) fail("raw size differs from the payload");
        if (Adler32(chunk->raw) != chunk->header.checksum) fail("checksum differs from the payload");
        if (chunk->header.packedSize >= chunk->header.rawSize) fail("a chunk that does not pack smaller was accepted");
    }
    for (const auto* table : {&c.glyphTable, &c.textTable}) {
        const TableCheck check = checkSearchTable(*table);
        if (check.problem != ExportProblem::None) fail("an accepted search table does not pass its own check");
        for (const SearchLeaf& leaf : check.leaves)
            if (SearchTable::Find(*table, leaf.key) != static_cast<int32_t>(leaf.value)) fail("a leaf is not found");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<uint8_t> file;
    bool wellFormed = false;
    if ((data[0] & 1) != 0 && size >= 3) {
        const std::span<const uint8_t> payloads(data + 3, size - 3);
        const size_t split = std::min<size_t>(data[1] | data[2] << 8, payloads.size());
        file = {'V', 'D', '5', 't', 'e', 'x', 1, 0, 0x03, 0x01};
        wellFormed = appendChunk("FO", payloads.first(split), file) && appendChunk("TD", payloads.subspan(split), file);
    }
    if (!wellFormed) file.assign(data + 1, data + size);

    ExportContents contents;
    const ExportCheck check = readExport(file, contents);
    if (check.ok()) {
        checkAccepted(contents, file.size());
        return 0;
    }
    if (check.message().empty()) fail("a refusal without a message");
    if (check.region == ExportRegion::File && check.offset > file.size()) fail("a refusal points beyond the file");
    if (wellFormed && check.region == ExportRegion::File) fail("a well-formed file was refused for its framing");
    return 0;
}
