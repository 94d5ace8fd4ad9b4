/*
 * Builds font fixtures for tests and reads them back. makeFont lays glyph records end to end and
 * notes where each starts; recordBytes and lineWidthsFromRecords rely on that layout and use the
 * codes and offsets, not the glyph table. writeDefinitionFile stores a table's definitions under a
 * single block.
 */
#include "support/font_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "files/DefinitionFile.h"

namespace quorvel::testing {

void writeFontWithDamagedGlyphs(const std::filesystem::path& file) {
    Bytes font = readBytes(kDejaVuSans);
    // The table directory: 12 bytes of header, then 16 bytes per table (tag, sum, offset, length).
    const size_t tables = static_cast<size_t>(font[4]) << 8 | font[5];
    for (size_t i = 0; i < tables; ++i) {
        const uint8_t* entry = font.data() + 12 + 16 * i;
        if (std::string_view(reinterpret_cast<const char*>(entry), 4) != "glyf") continue;
        // The offset is big-endian: bytes 00 01 02 03 give 66051. The fill below covers 60000
        // bytes from there, so the font must hold that many after the offset.
        const size_t offset = static_cast<size_t>(entry[8]) << 24 | entry[9] << 16 | entry[10] << 8 | entry[11];
        std::fill_n(font.begin() + static_cast<std::ptrdiff_t>(offset), 60000, uint8_t{0xFF});
    }
    writeBytes(file, font);
}

FontFace dejaVuSans() { return FontFace{kDejaVuSans, 0, "DejaVu Sans", "Book"}; }

std::string toHex(const uint8_t* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

// A record ends where the next begins, the last one at the end of the data: offsets 0 and 7 in 12
// bytes give lengths 7 and 5. An index past the offsets throws from at().
std::vector<uint8_t> recordBytes(const RenderedFont& font, size_t i) {
    const size_t begin = static_cast<size_t>(font.glyphOffsets.at(i));
    const size_t end = i + 1 < font.codes.size() ? static_cast<size_t>(font.glyphOffsets[i + 1]) : font.glyphData.size();
    return {font.glyphData.begin() + begin, font.glyphData.begin() + end};
}

RenderedFont makeFont(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& glyphs) {
    RenderedFont font;
    for (const auto& [code, record] : glyphs) {
        font.codes.push_back(code);
        // Taken before the record is appended, so it is the record's start.
        font.glyphOffsets.push_back(static_cast<int32_t>(font.glyphData.size()));
        font.glyphData.insert(font.glyphData.end(), record.begin(), record.end());
    }
    auto tree = SearchTree::Build(font.codes, font.glyphOffsets);
    // Without a tree the test is marked as failed, but the font is still returned, its glyph table
    // not filled in.
    EXPECT_TRUE(tree.has_value());
    if (tree) font.glyphTable = SearchTable::Flatten(*tree);
    return font;
}

// The codes must be in ascending order for the binary search. Only CR LF breaks a line: if A has
// an advance of 9, "A\r\nA" gives {9, 9}, and an empty text gives {0}.
std::vector<int64_t> lineWidthsFromRecords(const RenderedFont& font, std::u16string_view text) {
    std::vector<int64_t> widths(1, 0);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            widths.push_back(0);
            ++i;
            continue;
        }
        const auto at = std::lower_bound(font.codes.begin(), font.codes.end(), static_cast<uint16_t>(text[i]));
        // A character the font lacks adds no width.
        if (at == font.codes.end() || *at != text[i]) continue;
        // The first byte of a record is its advance.
        widths.back() += font.glyphData[font.glyphOffsets[at - font.codes.begin()]];
    }
    return widths;
}

void writeDefinitionFile(const std::filesystem::path& file, StringDefTable& table) {
    BlockTree tree;
    const BlockTree::Item block = tree.insertLast(BlockTree::NONE, u"Strings");
    for (auto& [id, def] : table) tree.insertLast(block, def.name, id);
    const std::vector<uint8_t> bytes = encodeDefinitions(tree, table);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A fatal assertion returns from this function only; the caller runs on.
    ASSERT_TRUE(out.good()) << file;
}

}  // namespace quorvel::testing
