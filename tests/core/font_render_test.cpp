// Rendering DejaVu Sans into glyph records and the glyph table.
#include <gtest/gtest.h>
#include <zlib.h>


#include <algorithm>
#include <fstream>
#include <numeric>
#include <tuple>
#include <filesystem>

#include "font/FreeTypeErrors.h"
#include "font/GlyphRasterizer.h"
#include "font/GlyphSet.h"
#include "font/RenderedFont.h"
#include "support/font_fixtures.h"

namespace quorvel {
namespace {

using testing::dejaVuSans;

RenderedFont render(std::span<const uint16_t> codes, const FontFace& face = dejaVuSans()) {
    auto result = renderGlyphs(face, codes);
    if (auto* error = std::get_if<FontError>(&result)) ADD_FAILURE() << fontErrorMessage(*error);
    return std::holds_alternative<RenderedFont>(result) ? std::get<RenderedFont>(std::move(result)) : RenderedFont{};
}

RenderedFont renderDefaultSet() {
    StringDefTable table;
    return render(collectGlyphSet(table));
}

size_t indexOf(const RenderedFont& font, uint16_t code) {
    return static_cast<size_t>(std::find(font.codes.begin(), font.codes.end(), code) - font.codes.begin());
}

TEST(FontRender, CellOfDejaVuSansIs76PixelsPerEmWithTheBaselineAt70) {
    auto opened = GlyphRasterizer::open(dejaVuSans());
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<GlyphRasterizer>>(opened));
    auto& rasterizer = *std::get<std::unique_ptr<GlyphRasterizer>>(opened);
    EXPECT_EQ(rasterizer.pixelsPerEm(), 76);
    EXPECT_EQ(rasterizer.baseline(), 70);
}

TEST(FontRender, DefaultSetGives111RecordsBackToBackAnd110TableRecords) {
    const RenderedFont font = renderDefaultSet();
    ASSERT_EQ(font.codes.size(), 111u);
    EXPECT_EQ(font.glyphTableCount(), 110);
    EXPECT_TRUE(font.missing.empty());
    size_t offset = 0;
    for (size_t i = 0; i < font.codes.size(); ++i) {
        ASSERT_EQ(static_cast<size_t>(font.glyphOffsets[i]), offset);
        EXPECT_EQ(SearchTable::Find(font.glyphTable, font.codes[i]), font.glyphOffsets[i]);
        auto record = readGlyphRecord(font.glyphData, offset);
        ASSERT_TRUE(record);
        EXPECT_GE(record->width, 1);
        EXPECT_LE(record->width, 50);
        EXPECT_GE(record->height, 1);
        EXPECT_LE(record->yOffset + record->height, 22);
        offset += GLYPH_RECORD_HEADER + record->width * record->height;
    }
    EXPECT_EQ(offset, font.glyphDataLength());
    EXPECT_LT(SearchTable::Find(font.glyphTable, 0x1F), 0);
    EXPECT_EQ(font.glyph(0x1F).advance, 0);  // EMPTY_GLYPH
}

TEST(FontRender, SpaceIsABlankRecordWithItsOwnAdvance) {
    const uint16_t codes[] = {0x20, 'A'};
    const RenderedFont font = render(codes);
    // A = 0: t = 0, so the blank pixel sits at x offset 49; the space advances 6 pixels
    EXPECT_EQ(testing::recordBytes(font, 0), (std::vector<uint8_t>{6, 49, 21, 1, 1, 0}));
}

TEST(FontRender, BearingsAndOffsets) {
    const uint16_t codes[] = {'_', 'a', 'j'};
    const RenderedFont font = render(codes);
    EXPECT_LT(font.glyph('j').xOffset, 0);   // negative left bearing
    EXPECT_GT(font.glyph('a').yOffset, 0);   // ink only below the cell's top
    EXPECT_EQ(font.glyph('_').yOffset + font.glyph('_').height, 22);
}

TEST(FontRender, InkOffTheSurfaceOrOutsideTheCellIsCut) {
    const uint16_t codes[] = {0x0305, 0x0316, 0x01D7};
    const RenderedFont font = render(codes);
    // combining overline: A = -39 puts ink left of surface column 0; what remains starts at
    // device column -4 (surface columns 0 to 3)
    EXPECT_EQ(font.glyph(0x0305).xOffset, -4);
    // combining grave below: its ink lies left of the surface and below the cell: blank
    EXPECT_EQ(testing::recordBytes(font, indexOf(font, 0x0316)), (std::vector<uint8_t>{0, 41, 21, 1, 1, 0}));
    // U with diaeresis and acute reaches above the cell: cut at its top row
    EXPECT_EQ(font.glyph(0x01D7).yOffset, 0);
}

TEST(FontRender, GoldenRecordsOfDejaVuSans) {
    const uint16_t codes[] = {'A', 'j', 0x0305};
    const RenderedFont font = render(codes);
    const char* expected[] = {
        "0d00030d0f000000000000242400000000000000000000b6ffff00000000000000000000ffffff4900000000000000006dff49ffdb"
        "0000000000000000ffff00b6ff2400000000000049ff920049ff92000000000000b6ff240000ffff000000000000ffdb00000092ff"
        "49000000006dff6d00000024ffb600000000dbff926d6d6d6dffff00000024ffffffffffffffffff6d000092ff49000000000000ff"
        "db0000ffff00000000000000b6ff2449ff920000000000000049ff92496d2400000000000000006d6d",
        "05ff030513000024ff6d000024ff6d00000024000000000000000024ff6d000024ff6d000024ff6d000024ff6d000024ff6d000024"
        "ff6d000024ff6d000024ff6d000024ff6d000024ff6d000049ff6d000049ff6d0000b6ff496dffffb600246d490000",
        "00fc030502b6b6b6b6246d6d6d6d00",
    };
    for (size_t i = 0; i < 3; ++i) {
        const std::vector<uint8_t> bytes = testing::recordBytes(font, i);
        EXPECT_EQ(testing::toHex(bytes.data(), bytes.size()), expected[i]) << "U+" << std::hex << codes[i];
    }
    // and the whole default set, so that any change of the rendering shows
    const RenderedFont all = renderDefaultSet();
    EXPECT_EQ(all.glyphDataLength(), 14916u);
    EXPECT_EQ(crc32(0, all.glyphData.data(), static_cast<uInt>(all.glyphData.size())), 0xb6d94ab2u);
}

TEST(FontRender, SameInputGivesTheSameBytes) {
    const RenderedFont a = renderDefaultSet();
    const RenderedFont b = renderDefaultSet();
    EXPECT_EQ(a.glyphData, b.glyphData);
    EXPECT_EQ(a.glyphTable, b.glyphTable);
    // order and duplicates of the input do not matter
    std::vector<uint16_t> shuffled(a.codes.rbegin(), a.codes.rend());
    shuffled.push_back('A');
    EXPECT_EQ(render(shuffled).glyphData, a.glyphData);
}

// A large set is drawn by two threads; the result must be the records of each code unit drawn
// alone, back to back in order, with the same missing list.
TEST(FontRender, LargeSetEqualsItsPiecesDrawnOneByOne) {
    std::vector<uint16_t> codes(3000);
    std::iota(codes.begin(), codes.end(), uint16_t{0x20});
    codes.push_back(0xE000);  // lacking, in the upper half
    codes.push_back(0x7F);    // duplicate
    const RenderedFont whole = render(codes);
    ASSERT_EQ(whole.codes.size(), 3001u);

    std::vector<uint8_t> data;
    std::vector<uint16_t> missing;
    for (size_t first = 0; first < whole.codes.size(); first += 100) {  // pieces below the parallel size
        const size_t count = std::min<size_t>(100, whole.codes.size() - first);
        const RenderedFont piece = render(std::span<const uint16_t>(whole.codes).subspan(first, count));
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(whole.glyphOffsets[first + i], static_cast<int32_t>(data.size() + piece.glyphOffsets[i]));
        data.insert(data.end(), piece.glyphData.begin(), piece.glyphData.end());
        missing.insert(missing.end(), piece.missing.begin(), piece.missing.end());
    }
    EXPECT_EQ(whole.glyphData, data);
    EXPECT_EQ(whole.missing, missing);
    EXPECT_NE(std::find(whole.missing.begin(), whole.missing.end(), 0xE000), whole.missing.end());
    EXPECT_EQ(SearchTable::Find(whole.glyphTable, 0xE000), whole.glyphOffsets.back());
}

TEST(FontRender, CodeUnitsTheFontLacksAreReportedAndDrawnAsNotdef) {
    const uint16_t codes[] = {'A', 0xE000, 0xD800};
    const RenderedFont font = render(codes);
    EXPECT_EQ(font.missing, (std::vector<uint16_t>{0xD800, 0xE000}));
    EXPECT_GT(font.glyph(0xE000).width, 1);  // the .notdef box has ink
    EXPECT_GT(font.glyph(0xE000).advance, 0);
}

// A glyph the font maps but FreeType cannot load is damaged, not missing.
TEST(FontRender, GlyphsTheFontMapsButCannotLoadAreReportedAsDamaged) {
    testing::ScratchDir dir;
    const std::string file = (dir / "damaged-glyphs.ttf").string();
    testing::writeFontWithDamagedGlyphs(file);
    const uint16_t codes[] = {'A', 'l', 0xE000};
    auto result = renderGlyphs(FontFace{file, 0, {}, {}}, codes);
    ASSERT_TRUE(std::holds_alternative<RenderedFont>(result));
    const RenderedFont& font = std::get<RenderedFont>(result);
    EXPECT_EQ(font.missing, std::vector<uint16_t>{0xE000});
    EXPECT_EQ(font.damaged, (std::vector<uint16_t>{'A', 'l'}));
}

TEST(FontRender, TableHolds4097CodeUnitsButNot4098) {
    std::vector<uint16_t> codes(4097);
    std::iota(codes.begin(), codes.end(), uint16_t{0x20});
    const RenderedFont font = render(codes);
    EXPECT_EQ(font.glyphTableCount(), 4096);
    EXPECT_EQ(SearchTable::Find(font.glyphTable, codes.back()), font.glyphOffsets.back());

    codes.push_back(codes.back() + 1);
    auto result = renderGlyphs(dejaVuSans(), codes);
    ASSERT_TRUE(std::holds_alternative<FontError>(result));
    EXPECT_EQ(std::get<FontError>(result).status, FontStatus::TooManyCharacters);
    EXPECT_EQ(fontErrorMessage(std::get<FontError>(result)), "Too many characters, max. is 4096");
}

TEST(FontRender, DirectCoverageEqualsFreeTypeBitmaps) {
    // The rasterizer feeds coverage spans straight into the grid; FreeType's own bitmaps must give
    // the very same samples for every glyph of several faces.
    // every code unit below U+3000 of the test font, a sample of the rest and of the other faces
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSansMono.ttf"}) {
        const uint32_t step = std::string(file) == "DejaVuSans.ttf" ? 1 : 5;
        const FontFace face{std::string(testing::kDejaVuDir) + file, 0, {}, {}};
        auto direct = std::get<std::unique_ptr<GlyphRasterizer>>(GlyphRasterizer::open(face));
        auto bitmap = std::get<std::unique_ptr<GlyphRasterizer>>(GlyphRasterizer::open(face));
        bitmap->setBitmapPath(true);
        SampleGrid a, b;
        int differences = 0;
        for (uint32_t code = 0x20; code < 0x10000; code += (code < 0x3000 ? step : 97)) {
            GlyphMetrics ma = direct->render(static_cast<char16_t>(code), a);
            GlyphMetrics mb = bitmap->render(static_cast<char16_t>(code), b);
            if (a.sums != b.sums || ma.abcA != mb.abcA || ma.abcB != mb.abcB || ma.abcC != mb.abcC) {
                if (++differences <= 3) ADD_FAILURE() << file << " differs at U+" << std::hex << code;
            }
        }
        EXPECT_EQ(differences, 0) << file;
    }
}

TEST(FontRender, GlyphsFreeTypeCannotMakeABitmapOfAreDrawnFromTheSpans) {
    // Damaged fonts found by fuzzing, where the bitmap path must draw what the spans draw:
    //  - a .notdef outline reaching 43,536 pixels up, for which FreeType would refuse a bitmap;
    //  - a "g" with a nearly flat edge 1,200 pixels long, on which FreeType's rasteriser gives up.
    const std::pair<const char*, char16_t> cases[] = {{"notdef_taller_than_bitmaps_reach", u'A'},
                                                      {"g_with_a_long_flat_edge", u'g'}};
    for (const auto& [file, code] : cases) {
        const auto font = testing::readBytes(std::string(QUORVEL_SOURCE_DIR) + "/fuzz/corpus/font_render/" + file);
        auto direct = std::get<std::unique_ptr<GlyphRasterizer>>(GlyphRasterizer::openBytes(font, file));
        auto bitmap = std::get<std::unique_ptr<GlyphRasterizer>>(GlyphRasterizer::openBytes(font, file));
        bitmap->setBitmapPath(true);
        SampleGrid a, b;
        direct->render(code, a);
        bitmap->render(code, b);
        EXPECT_EQ(a.sums, b.sums) << file;
        EXPECT_TRUE(std::any_of(b.sums.begin(), b.sums.end(), [](uint16_t sum) { return sum != 0; })) << file;
    }
}

TEST(FontRender, FilesThatAreNoOutlineFontsAreRefused) {
    const std::string notAFont = std::string(QUORVEL_SOURCE_DIR) + "/CMakeLists.txt";
    auto result = renderGlyphs(FontFace{notAFont, 0, {}, {}}, std::vector<uint16_t>{'A'});
    ASSERT_TRUE(std::holds_alternative<FontError>(result));
    EXPECT_EQ(std::get<FontError>(result).status, FontStatus::NotOutlineFont);

    // A font of bitmaps (here the smallest BDF font) is named for what it is.
    testing::ScratchDir bitmaps;
    const std::string bdf = (bitmaps / "tiny.bdf").string();
    const std::string bdfText =
        "STARTFONT 2.1\nFONT tiny\nSIZE 8 75 75\nFONTBOUNDINGBOX 1 1 0 0\nCHARS 1\nSTARTCHAR A\nENCODING 65\n"
        "SWIDTH 500 0\nDWIDTH 1 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n";
    testing::writeBytes(bdf, std::vector<uint8_t>(bdfText.begin(), bdfText.end()));
    auto bitmapFont = renderGlyphs(FontFace{bdf, 0, {}, {}}, std::vector<uint16_t>{'A'});
    ASSERT_TRUE(std::holds_alternative<FontError>(bitmapFont));
    EXPECT_EQ(fontErrorMessage(std::get<FontError>(bitmapFont)),
              "\"" + bdf + "\" is not a TrueType or OpenType font: it is a BDF font that holds bitmaps only, no outlines to scale");

    // Files that end before a font's tables: said so, not in FreeType's words for a stream.
    testing::ScratchDir dir;
    const std::vector<uint8_t> font = testing::readBytes(testing::kDejaVuSans);
    // One byte short: FreeType would open it and quietly drop the last table (hinting).
    for (const size_t kept : {size_t{0}, size_t{12}, font.size() - 1}) {
        const std::string cut = (dir / ("cut" + std::to_string(kept) + ".ttf")).string();
        testing::writeBytes(cut, std::vector<uint8_t>(font.begin(), font.begin() + static_cast<std::ptrdiff_t>(kept)));
        auto refused = renderGlyphs(FontFace{cut, 0, {}, {}}, std::vector<uint16_t>{'A'});
        ASSERT_TRUE(std::holds_alternative<FontError>(refused)) << kept;
        EXPECT_EQ(fontErrorMessage(std::get<FontError>(refused)),
                  "\"" + cut + "\" is not a TrueType or OpenType font: the file is cut short");
    }
}

// The file is read in blocks through a cache of its own: every glyph of the font must come out as
// from the same bytes in memory, and a file cut short after it was opened must give damaged or
// missing glyphs, never a crash.
TEST(FontRender, FontFileReadInBlocksDrawsAsTheBytesInMemory) {
    const std::vector<uint8_t> font = testing::readBytes(testing::kDejaVuSans);
    ASSERT_GT(font.size(), 10u * 64 * 1024);  // glyphs lie in many blocks
    auto fromFile = GlyphRasterizer::open(dejaVuSans());
    auto fromMemory = GlyphRasterizer::openBytes(font, "memory");
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<GlyphRasterizer>>(fromFile));
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<GlyphRasterizer>>(fromMemory));
    auto& file = *std::get<std::unique_ptr<GlyphRasterizer>>(fromFile);
    auto& memory = *std::get<std::unique_ptr<GlyphRasterizer>>(fromMemory);
    SampleGrid a, b;
    int drawn = 0;
    for (uint32_t code = 0x20; code < 0x10000; code += 7) {  // from the end of the file back to its start
        const auto unit = static_cast<char16_t>(0x10000 - code);
        const GlyphMetrics m = file.render(unit, a), n = memory.render(unit, b);
        ASSERT_EQ(std::tie(m.abcA, m.abcB, m.abcC, m.covered, m.damaged), std::tie(n.abcA, n.abcB, n.abcC, n.covered, n.damaged))
            << std::hex << code;
        ASSERT_EQ(a.sums, b.sums) << std::hex << code;
        drawn += m.covered;
    }
    EXPECT_GT(drawn, 500);

    testing::ScratchDir dir;
    const std::string cut = (dir / "cut.ttf").string();
    testing::writeBytes(cut, font);
    auto opened = GlyphRasterizer::open(FontFace{cut, 0, {}, {}});
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<GlyphRasterizer>>(opened));
    auto& shrunk = *std::get<std::unique_ptr<GlyphRasterizer>>(opened);
    std::filesystem::resize_file(cut, font.size() / 3);
    int damaged = 0;
    for (uint32_t code = 0x20; code < 0x3000; code += 3) damaged += shrunk.render(static_cast<char16_t>(code), a).damaged;
    EXPECT_GT(damaged, 0);
}

TEST(FontRender, FreeTypeErrorsAreShownInWords) {
    EXPECT_EQ(freetypeErrorText(0x02), "unknown file format");
    EXPECT_EQ(freetypeErrorText(0x93), "horizontal metrics (hmtx) table missing");
    EXPECT_EQ(freetypeErrorText(0xFF), "FreeType error 255");  // not in FreeType's list

    // A font whose horizontal metrics are gone from its table directory: FreeType error 147,
    // reported in words for the file it could not use.
    testing::ScratchDir dir;
    std::vector<uint8_t> font = testing::readBytes(testing::kDejaVuSans);
    const auto tag = std::search(font.begin(), font.begin() + 512, std::begin("hmtx"), std::end("hmtx") - 1);
    ASSERT_NE(tag, font.begin() + 512);
    tag[3] = 'X';
    const std::string damaged = (dir / "damaged.ttf").string();
    {
        std::ofstream out(damaged, std::ios::binary);
        out.write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
    }
    auto result = renderGlyphs(FontFace{damaged, 0, {}, {}}, std::vector<uint16_t>{'A'});
    ASSERT_TRUE(std::holds_alternative<FontError>(result));
    EXPECT_EQ(fontErrorMessage(std::get<FontError>(result)),
              "Can't open font \"" + damaged + "\": horizontal metrics (hmtx) table missing");
}

}  // namespace
}  // namespace quorvel
