/*
 * Checks the export writer and the export reader against each other and against hand-counted
 * offsets. The writer tests build exports in memory or in a scratch directory and compare bytes,
 * sizes and status codes, including what a refused export leaves behind. The damage tests start
 * from an export the reader accepts, change it and compare the reported problem, region and
 * offset. Damage to the file's own fields is done on finished bytes, whereas a payload is damaged
 * first and then packed by assemble, so that the reader gets as far as the payload checks.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "device/ByteOrder.h"
#include "device/ChunkCompressor.h"
#include "device/ExportFile.h"
#include "device/ExportReader.h"
#include "device/TextData.h"
#include "support/device_payloads.h"
#include "support/FileTestSupport.h"

using namespace quorvel;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;
using quorvel::testing::readBytes;

namespace {

// Two hand-made glyphs: 'A' (2 x 2) at offset 0 and 'B' (1 x 1) at offset 9.
struct HandGlyphs {
    // Bytes 3 and 4 of a record are width and height, and the pixels follow from byte 5, one byte
    // each. 'A' therefore takes 5 + 2 * 2 = 9 bytes, which is why 'B' starts at 9, and 'B' takes 5
    // + 1, giving 15 in all.
    Bytes data = {6, 0, 10, 2, 2, 255, 0, 36, 219, 5, 1, 21, 1, 1, 0};
    std::vector<SearchNode> table = {SearchNode{{SEARCH_LEAF_BIT | 0, SEARCH_LEAF_BIT | 9}, {'A', 'B'}}};
    ExportGlyphs glyphs() const { return {table, data}; }
};

// Three ids give three leaves in two records. Only id 2 has a translation, with a blank on both
// sides, so its effective text differs from the default text and from the stored translation. The
// repeated words in the other two help the text payload to pack smaller.
StringDefTable smallTable() {
    StringDefTable table;
    table.ver = 0x0100;
    table.findOrInsert(1).defaultText = u"OK OK OK OK";
    StringDef& two = table.findOrInsert(2);
    two.defaultText = u"Cancel";
    two.translation = u" Abbrechen ";
    two.translated = 15;
    table.findOrInsert(5).defaultText = u"Fehler Fehler Fehler";
    return table;
}

// An export assembled from raw payloads, packed and checksummed like the writer does, so that
// tests can damage a payload and still pass the chunk checks.
Bytes assemble(const Bytes& font, const Bytes& text, uint16_t ver = 0x0100) {
    // Eight fixed bytes and the two of ver put the first tag at 10. A chunk header is 14 bytes:
    // tag, packed size, checksum and raw size, which for "FO" are at 10, 12, 16 and 20, so the
    // packed data starts at 24. FileLevelDamage counts on these positions.
    Bytes file = {'V', 'D', '5', 't', 'e', 'x', 1, 0};
    putU16(file, ver);
    for (const auto& [tag, raw] : {std::pair<const char*, const Bytes*>{"FO", &font}, {"TD", &text}}) {
        Bytes packed(raw->size());
        const int64_t size = ChunkCompressor::Compress(*raw, packed);
        EXPECT_GT(size, 0) << tag;
        file.push_back(static_cast<uint8_t>(tag[0]));
        file.push_back(static_cast<uint8_t>(tag[1]));
        putU32(file, static_cast<uint32_t>(size));
        // The checksum covers the raw payload and not the packed bytes, so a payload damaged
        // before this call still gets a matching one.
        putU32(file, Adler32(*raw));
        putU32(file, static_cast<uint32_t>(raw->size()));
        file.insert(file.end(), packed.begin(), packed.begin() + std::max<int64_t>(size, 0));
    }
    return file;
}

// Payloads of 150 glyphs and 300 strings, kept raw so that a test can change single bytes before
// packing. The table and the glyphs are initialised before the constructor body runs, which both
// build calls need.
struct Realistic {
    StringDefTable table = quorvel::testing::makeRealisticTable(300, 21);
    quorvel::testing::GlyphSet glyphs = quorvel::testing::makeGlyphSet(150, 22);
    Bytes font, text;
    Realistic() {
        buildFontPayload(ExportGlyphs{glyphs.table, glyphs.data}, font);
        TextData data;
        EXPECT_TRUE(buildTextData(table, TextChoice::EffectiveText, data).ok());
        text = data.bytes;
    }
};

ExportCheck check(const Bytes& file) {
    ExportContents contents;
    return readExport(file, contents);
}

class ExportDir : public ::testing::Test {
protected:
    // Counts direct children only, a subdirectory as one. The tests use it to show that no
    // temporary file stays beside the target.
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }
    quorvel::testing::ScratchDir scratch;
    const fs::path dir = scratch.path();
};

}  // namespace

TEST(ExportFile, LayoutAndRoundTrip) {
    StringDefTable table = smallTable();
    HandGlyphs hand;
    Bytes file;
    ExportSummary summary;
    ASSERT_TRUE(buildExport(table, hand.glyphs(), file, &summary).ok());
    ASSERT_GE(file.size(), 24u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 12), (Bytes{'V', 'D', '5', 't', 'e', 'x', 0x01, 0x00, 0x00, 0x01, 'F', 'O'}));
    EXPECT_EQ(summary.fileSize, file.size());
    EXPECT_EQ(summary.stringCount, 3u);
    EXPECT_EQ(summary.glyphRecords, 1u);
    // 10 bytes of file header and two chunk headers of 14 make 38.
    EXPECT_EQ(file.size(), 38 + summary.font.packedSize + summary.text.packedSize);
    EXPECT_LT(summary.font.packedSize, summary.font.rawSize);
    EXPECT_LT(summary.text.packedSize, summary.text.rawSize);

    ExportContents contents;
    const ExportCheck result = readExport(file, contents);
    ASSERT_TRUE(result.ok()) << result.message();
    EXPECT_EQ(contents.ver, 0x0100);
    EXPECT_EQ(contents.glyphCount, 2u);
    EXPECT_EQ(contents.stringCount, 3u);
    EXPECT_EQ(contents.font.header.rawSize, 8u + 12u + hand.data.size());
    Bytes font;
    buildFontPayload(hand.glyphs(), font);
    EXPECT_EQ(contents.font.raw, font);
    // The effective texts: the trimmed translation of the translated one.
    TextData effective;
    ASSERT_TRUE(buildTextData(table, TextChoice::EffectiveText, effective).ok());
    EXPECT_EQ(contents.text.raw, effective.bytes);
    const std::string pool(contents.text.raw.end() - static_cast<std::ptrdiff_t>(contents.poolSize), contents.text.raw.end());
    // The explicit length keeps the embedded zeros, at which a plain conversion from the literal
    // would stop. With their zeros the three texts take 12 + 10 + 21 = 43 bytes.
    EXPECT_EQ(pool, std::string("OK OK OK OK\0Abbrechen\0Fehler Fehler Fehler\0", 43));
}

// The batch tool packs the texts beside the font's rendering: the same file, the same summary.
TEST(ExportFile, TextsPackedBeforehandGiveTheSameFile) {
    StringDefTable table = smallTable();
    HandGlyphs hand;
    Bytes direct, beforehand;
    ExportSummary directSummary, beforehandSummary;
    ASSERT_TRUE(buildExport(table, hand.glyphs(), direct, &directSummary).ok());
    // A fresh table, so that packTexts starts from the untrimmed translation whatever the first
    // build did with its own table.
    StringDefTable untrimmed = smallTable();
    const PackedTexts texts = packTexts(untrimmed);
    ASSERT_TRUE(texts.chunk.status.ok());
    ASSERT_TRUE(buildExport(untrimmed, hand.glyphs(), beforehand, &beforehandSummary, &texts).ok());
    EXPECT_EQ(beforehand, direct);
    EXPECT_EQ(beforehandSummary.text.packedSize, directSummary.text.packedSize);
    EXPECT_EQ(beforehandSummary.stringCount, directSummary.stringCount);
    EXPECT_EQ(beforehandSummary.fileSize, directSummary.fileSize);

    StringDefTable empty;
    EXPECT_EQ(packTexts(empty).chunk.status.error, DeviceError::NoDefinitions);
}

TEST(ExportFile, TextChunkIsTextsBinWithoutTranslations) {
    StringDefTable table;
    // Id 2 keeps an empty text but still takes a leaf and one zero byte. Hence the raw size below:
    // 8 bytes of header, 2 records of 12 and a pool of 3 + 1 + 7 make 43.
    for (uint16_t id : {1, 2, 5}) table.findOrInsert(id);
    table.find(1)->defaultText = u"OK";
    table.find(5)->defaultText = u"Fehler";
    HandGlyphs hand;
    Bytes file;
    ExportSummary summary;
    ASSERT_TRUE(buildExport(table, hand.glyphs(), file, &summary).ok());
    EXPECT_EQ(summary.text.rawSize, 43u);
    EXPECT_EQ(summary.text.packedSize, 37u);
    ExportContents contents;
    ASSERT_TRUE(readExport(file, contents).ok());
    TextData texts;
    ASSERT_TRUE(buildTextData(table, TextChoice::DefaultText, texts).ok());
    EXPECT_EQ(contents.text.raw, texts.bytes);
}

TEST(ExportFile, Refusals) {
    HandGlyphs hand;
    Bytes file;
    StringDefTable empty;
    DeviceStatus status = buildExport(empty, hand.glyphs(), file);
    EXPECT_EQ(status.message(), "The file holds no string definitions");
    EXPECT_TRUE(file.empty());

    StringDefTable table = smallTable();
    status = buildExport(table, ExportGlyphs{{}, hand.data}, file);
    EXPECT_EQ(status.error, DeviceError::NoGlyphs);

    // Glyph data without repeats does not pack smaller.
    std::mt19937 rng(1);
    // mt19937 gives the same sequence for the same seed everywhere, so the outcome is repeatable.
    // The noise is not built from glyph records, yet the status is ChunkNoGain: the build reports
    // the packing here, not the records.
    Bytes noise(5000);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    status = buildExport(table, ExportGlyphs{hand.table, noise}, file);
    EXPECT_EQ(status.error, DeviceError::ChunkNoGain);
    EXPECT_EQ(status.message(), "The \"FO\" chunk does not pack smaller");
    EXPECT_TRUE(file.empty());
}

TEST_F(ExportDir, WritesWholeFilesOnly) {
    StringDefTable table = smallTable();
    HandGlyphs hand;
    const fs::path target = dir / "out.v5tx";
    ASSERT_TRUE(writeExportFile(target, table, hand.glyphs()).ok());
    Bytes expected;
    ASSERT_TRUE(buildExport(table, hand.glyphs(), expected).ok());
    EXPECT_EQ(readBytes(target), expected);
    EXPECT_EQ(entries(), 1u);

    // An existing file is replaced without a question ...
    table.find(1)->defaultText = u"Changed Changed";
    ASSERT_TRUE(writeExportFile(target, table, hand.glyphs()).ok());
    EXPECT_NE(readBytes(target), expected);
    const Bytes current = readBytes(target);

    // ... but never by a failed export, which leaves nothing behind.
    std::mt19937 rng(2);
    Bytes noise(3000);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    EXPECT_EQ(writeExportFile(target, table, ExportGlyphs{hand.table, noise}).error, DeviceError::ChunkNoGain);
    EXPECT_EQ(readBytes(target), current);
    EXPECT_EQ(entries(), 1u);

    const DeviceStatus missingDir = writeExportFile(dir / "no" / "out.v5tx", table, hand.glyphs());
    EXPECT_EQ(missingDir.error, DeviceError::CannotCreate);
    EXPECT_NE(missingDir.message().find("Can't create file"), std::string::npos);
    EXPECT_NE(missingDir.message().find("No such file or directory"), std::string::npos);

    // A directory in the way is refused before anything is written.
    fs::create_directory(dir / "taken.v5tx");
    // The child makes the directory non-empty, so a plain remove could not clear it out of the
    // way. It does not count below, where the two entries are out.v5tx and the directory itself.
    fs::create_directory(dir / "taken.v5tx" / "inside");
    EXPECT_EQ(writeExportFile(dir / "taken.v5tx", table, hand.glyphs()).error, DeviceError::CannotCreate);
    EXPECT_EQ(entries(), 2u);
}

TEST(ExportReader, AcceptsRealisticAndSingleKeyExports) {
    Realistic r;
    const Bytes file = assemble(r.font, r.text);
    ExportContents contents;
    const ExportCheck result = readExport(file, contents);
    ASSERT_TRUE(result.ok()) << result.message();
    EXPECT_EQ(contents.glyphCount, 150u);
    EXPECT_EQ(contents.stringCount, 300u);

    // One string and one glyph: single records whose entries are both the one leaf.
    StringDefTable one;
    one.findOrInsert(42).defaultText = u"Only only only";
    HandGlyphs hand;
    // Both entries are the leaf at offset 0 with the same key, and they count as one glyph. The
    // bytes of 'B' stay in the data with no leaf pointing at them, which the reader accepts.
    hand.table = {SearchNode{{SEARCH_LEAF_BIT, SEARCH_LEAF_BIT}, {'A', 'A'}}};
    Bytes single;
    ASSERT_TRUE(buildExport(one, hand.glyphs(), single).ok());
    ASSERT_TRUE(readExport(single, contents).ok()) << readExport(single, contents).message();
    EXPECT_EQ(contents.stringCount, 1u);
    EXPECT_EQ(contents.glyphCount, 1u);
}

// Texts after an overflow start where the full pool ends, which is short of its capacity when
// the pool filled at a character of two or three bytes: such an export is read back whole.
TEST(ExportReader, AcceptsTextsAfterAPoolThatFilledAtAWideCharacter) {
    // The pool holds at most 65536 bytes, and a character goes in whole or not at all. In the
    // first case a text takes 3001 bytes with its zero, so 21 texts fill 63021; of the remaining
    // 2515 bytes 838 characters use 2514, and the pool ends at 65535. The lead "A" adds 2 bytes,
    // which leaves room for 837 characters and ends the pool at 65534. An empty lead still adds
    // its zero, while nullptr adds no text.
    const struct {
        char16_t unit;
        const char16_t* lead;  // a first text that shifts the rest (its bytes and zero)
        size_t poolSize;
    } cases[] = {
        {u'\u4E00', nullptr, 65535},
        {u'\u4E00', u"A", 65534},
        {u'\u00E9', u"", 65535},
        {u'\u00E9', nullptr, 65536},
        {u'x', nullptr, 65536},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        StringDefTable table;
        uint16_t id = 1;
        if (c.lead) table.findOrInsert(id++).defaultText = c.lead;
        // Even at one byte per character, 70 texts need 70 * 1001 = 70070 bytes, so the pool
        // overflows in every case.
        for (int i = 0; i < 70; ++i) table.findOrInsert(id++).defaultText = std::u16string(1000, c.unit);
        HandGlyphs hand;
        hand.table = {SearchNode{{SEARCH_LEAF_BIT, SEARCH_LEAF_BIT}, {'A', 'A'}}};
        Bytes file;
        ASSERT_TRUE(buildExport(table, hand.glyphs(), file).ok());
        ExportContents contents;
        const ExportCheck result = readExport(file, contents);
        ASSERT_TRUE(result.ok()) << result.message();
        EXPECT_EQ(contents.poolSize, c.poolSize);
        EXPECT_TRUE(contents.flags & TEXTFLAG_POOL_FULL);
        EXPECT_EQ(contents.stringCount, table.count());
    }
}

TEST(ExportReader, FileLevelDamage) {
    Realistic r;
    const Bytes good = assemble(r.font, r.text);
    ExportContents contents;
    ASSERT_TRUE(readExport(good, contents).ok());
    const size_t fontPacked = contents.font.header.packedSize;
    const size_t td = 24 + fontPacked;  // the "TD" tag

    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        ExportProblem problem;
        size_t offset;
    };
    // Counted from its tag, a chunk has the packed size at 2, the checksum at 6 and the raw size
    // at 10. 0xFFFFFF fills only the low three bytes, so it passes the high-bits check and meets
    // the end-of-file check. Packed data that still decodes, but to other bytes, is reported at
    // the checksum field. A cut is reported at the new file length.
    const std::vector<Case> cases = {
        {"magic", [](Bytes& f) { f[3] = 'T'; }, ExportProblem::BadMagic, 0},
        {"format", [](Bytes& f) { f[6] = 2; }, ExportProblem::BadFormat, 6},
        {"FO tag", [](Bytes& f) { f[11] = 'X'; }, ExportProblem::BadTag, 10},
        {"TD tag", [&](Bytes& f) { f[td] = 'F'; }, ExportProblem::BadTag, td},
        {"packed size high bits", [](Bytes& f) { f[15] = 1; }, ExportProblem::PackedSizeHighBits, 12},
        {"packed size past end", [](Bytes& f) { storeU32(&f[12], 0xFFFFFF); }, ExportProblem::PackedPastEnd, 12},
        {"packed not smaller", [&](Bytes& f) { storeU32(&f[20], static_cast<uint32_t>(fontPacked)); },
         ExportProblem::PackedNotSmaller, 12},
        {"raw size huge", [](Bytes& f) { storeU32(&f[20], 0xFFFFFFF0); }, ExportProblem::RawTooLarge, 20},
        {"raw size longer", [&](Bytes& f) { storeU32(&f[20], static_cast<uint32_t>(r.font.size() + 1)); },
         ExportProblem::BadPackedData, 24 + fontPacked},
        {"checksum", [](Bytes& f) { f[16] ^= 1; }, ExportProblem::BadChecksum, 16},
        {"TD checksum", [&](Bytes& f) { f[td + 6] ^= 0x80; }, ExportProblem::BadChecksum, td + 6},
        {"literal byte", [](Bytes& f) { f[28] ^= 0x40; }, ExportProblem::BadChecksum, 16},
        {"trailing byte", [](Bytes& f) { f.push_back(0); }, ExportProblem::TrailingBytes, good.size()},
        {"cut in header", [](Bytes& f) { f.resize(9); }, ExportProblem::CutShort, 9},
        {"cut in chunk header", [](Bytes& f) { f.resize(20); }, ExportProblem::CutShort, 20},
        {"no TD chunk", [&](Bytes& f) { f.resize(td); }, ExportProblem::CutShort, td},
    };
    for (const Case& c : cases) {
        Bytes file = good;
        c.damage(file);
        const ExportCheck result = check(file);
        EXPECT_EQ(result.problem, c.problem) << c.what << ": " << result.message();
        EXPECT_EQ(result.region, ExportRegion::File) << c.what;
        EXPECT_EQ(result.offset, c.offset) << c.what << ": " << result.message();
    }
    // 28 bytes keep the whole "FO" header and 4 bytes of its packed data, so the reader can name
    // the declared size instead of reporting a cut header.
    EXPECT_EQ(check(Bytes(good.begin(), good.begin() + 28)).message(),
              "byte 12: the packed size " + std::to_string(fontPacked) + " of the \"FO\" chunk reaches past the end of the file");
}

TEST(ExportReader, PayloadDamage) {
    Realistic r;
    // Offsets in the "FO" payload: N at 0, records from 4, L after them, glyph data after L.
    const size_t glyphData = 8 + 12 * r.glyphs.table.size();
    // The 8 bytes in glyphData are N and L, so L itself sits at glyphData - 4. A glyph record has
    // five bytes before its pixels.
    const size_t firstRecordPixels = glyphData + 5;
    struct Case {
        const char* what;
        bool font;
        std::function<void(Bytes&)> damage;
        ExportProblem problem;
        size_t offset;
    };
    // Records start at 4 in the font payload and at 8 in the text payload, so record 6 of the font
    // is at 4 + 12 * 6 = 76. A link counts bytes from its own record: 12 is the next one, 24 skips
    // one and 6 ends inside a record. The separator keys 0x0030, 0x0030 pass the order check and
    // show up only when a leaf's key is searched for; the offset of 0 in that case is not
    // compared.
    const std::vector<Case> cases = {
        {"glyph count", true, [](Bytes& p) { storeU32(&p[0], 0x10000000); }, ExportProblem::BadPayloadSize, 0},
        {"glyph data length", true, [&](Bytes& p) { storeU32(&p[glyphData - 4], 3); }, ExportProblem::BadPayloadSize,
         glyphData - 4},
        {"link out of table", true, [](Bytes& p) { storeU32(&p[4], 12 * 5000); }, ExportProblem::BadLink, 4},
        {"link not to the next record", true, [](Bytes& p) { storeU32(&p[4], 24); }, ExportProblem::BadLink, 4},
        {"leaf keys swapped", true, [](Bytes& p) { std::swap(p[4 + 12 * 6 + 8], p[4 + 12 * 6 + 10]); },
         ExportProblem::KeysOutOfOrder, 4 + 12 * 6},
        {"separator key", true, [](Bytes& p) { storeU32(&p[4 + 8], 0x00300030); }, ExportProblem::KeyNotFound, 0},
        {"glyph offset", true, [&](Bytes& p) { storeU32(&p[4 + 12 * 6], SEARCH_LEAF_BIT | 0x7FFFFF); },
         ExportProblem::BadGlyphOffset, 4 + 12 * 6},
        {"glyph width 0", true, [&](Bytes& p) { p[glyphData + 3] = 0; }, ExportProblem::BadGlyphRecord, glyphData + 3},
        {"glyph height 23", true, [&](Bytes& p) { p[glyphData + 4] = 23; }, ExportProblem::BadGlyphRecord, glyphData + 4},
        {"glyph below the cell", true, [&](Bytes& p) { p[glyphData + 2] = 21; }, ExportProblem::BadGlyphRecord, glyphData + 2},
        {"pixel level", true, [&](Bytes& p) { p[firstRecordPixels] = 100; }, ExportProblem::BadGlyphRecord, firstRecordPixels},
        {"unknown flags", false, [](Bytes& p) { p[2] = 1; }, ExportProblem::UnknownFlags, 0},
        {"table size", false, [](Bytes& p) { storeU32(&p[4], 13); }, ExportProblem::BadPayloadSize, 4},
        {"text offset", false, [](Bytes& p) { storeU32(&p[8 + 12 * 8 + 4], SEARCH_LEAF_BIT | 70000); },
         ExportProblem::BadTextOffset, 8 + 12 * 8 + 4},
        {"text link", false, [](Bytes& p) { storeU32(&p[8], 6); }, ExportProblem::BadLink, 8},
        {"last text without its zero", false, [](Bytes& p) { p.back() = 'A'; }, ExportProblem::UnterminatedText,
         r.text.size() - 1},
        {"last zero cut off", false, [](Bytes& p) { p.pop_back(); }, ExportProblem::UnterminatedText, r.text.size() - 2},
    };
    for (const Case& c : cases) {
        Bytes font = r.font, text = r.text;
        c.damage(c.font ? font : text);
        const ExportCheck result = check(assemble(font, text));
        EXPECT_EQ(result.problem, c.problem) << c.what << ": " << result.message();
        EXPECT_EQ(result.region, c.font ? ExportRegion::FontPayload : ExportRegion::TextPayload) << c.what;
        if (c.problem == ExportProblem::KeyNotFound) {
            // Font records start at 4 and are 12 bytes long, so the offset of any record leaves 4
            // when divided by 12.
            EXPECT_EQ(result.offset % 12, 4u) << c.what;  // the record of the leaf it misses
        } else {
            EXPECT_EQ(result.offset, c.offset) << c.what << ": " << result.message();
        }
    }
}

TEST(ExportReader, CheckSearchTableDepthAndReach) {
    // A chain of 21 records reaches a leaf at level 21, beyond any search.
    std::vector<SearchNode> chain(21);
    // Record r holds a leaf with key 2r and a link whose key, 2r + 2, is the first key of the
    // record it leads to. The link is 12 each time because it counts from the record itself. The
    // last record has no successor and takes a second leaf, so 20 records have 21 leaves.
    for (size_t r = 0; r < chain.size(); ++r) {
        const bool last = r + 1 == chain.size();
        chain[r] = SearchNode{{SEARCH_LEAF_BIT | static_cast<uint32_t>(r), last ? SEARCH_LEAF_BIT | 99u : 12u},
                              {static_cast<uint16_t>(2 * r), static_cast<uint16_t>(last ? 2 * r + 1 : 2 * r + 2)}};
    }
    TableCheck result = checkSearchTable(chain);
    EXPECT_EQ(result.problem, ExportProblem::TooDeep);
    EXPECT_EQ(result.record, 20u);
    // After the cut the last record still links to the one just removed, so its second entry is
    // turned into a leaf. Its key 39 follows 38, the record's first key. Twenty levels pass where
    // 21 did not.
    chain.resize(20);
    chain.back().entry[1] = SEARCH_LEAF_BIT | 99;
    chain.back().key[1] = 39;
    result = checkSearchTable(chain);
    EXPECT_EQ(result.problem, ExportProblem::None) << result.detail;
    EXPECT_EQ(result.leaves.size(), 21u);

    // A record no link reaches.
    std::vector<SearchNode> orphan = {SearchNode{{SEARCH_LEAF_BIT, SEARCH_LEAF_BIT | 1}, {1, 2}}, SearchNode{}};
    EXPECT_EQ(checkSearchTable(orphan).problem, ExportProblem::BadLink);
    EXPECT_EQ(checkSearchTable({}).problem, ExportProblem::NoRecords);
}

TEST(ExportReader, DamageIsRefusedWithoutCrashing) {
    StringDefTable table = quorvel::testing::makeRealisticTable(40, 31);
    const quorvel::testing::GlyphSet glyphs = quorvel::testing::makeGlyphSet(30, 32);
    Bytes good;
    ASSERT_TRUE(buildExport(table, ExportGlyphs{glyphs.table, glyphs.data}, good).ok());
    for (size_t cut = 0; cut < good.size(); ++cut) {
        EXPECT_FALSE(check(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut))).ok()) << cut;
    }
    ExportContents original;
    ASSERT_TRUE(readExport(good, original).ok());
    std::mt19937 rng(33);
    for (int round = 0; round < 3000; ++round) {
        Bytes file = good;
        // Two flips may hit the same bit and cancel out, which gives back the good file; the
        // comparison below allows for that as well.
        const int flips = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < flips; ++i) {
            size_t at = rng() % file.size();
            // Positions 8 and 9 hold ver, right after the eight fixed bytes. Moving the flip to
            // byte 0 turns it into damage to the magic.
            if (at == 8 || at == 9) at = 0;  // every ver is valid
            file[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
        }
        // A flip is refused, unless the stream still decodes to the very same payloads (a match
        // that now copies an equal stretch from elsewhere).
        ExportContents contents;
        if (readExport(file, contents).ok()) {
            EXPECT_EQ(contents.font.raw, original.font.raw) << round;
            EXPECT_EQ(contents.text.raw, original.text.raw) << round;
        }
    }
}
