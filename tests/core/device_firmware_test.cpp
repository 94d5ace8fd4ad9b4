/*
 * Pins the texts.bin layout and the macro header to one worked example, then runs the generator in
 * a scratch directory and looks at what it leaves there. The definitions are checked first, then
 * both files are written as a pair, and only then may the batch file run; a failure at one stage
 * has to hold back the later ones. The tests show this with old files whose contents must stand
 * and a batch whose ran.txt must not appear. The batch scripts are shell lines, so a POSIX shell
 * is needed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "device/ChunkCompressor.h"
#include "device/FirmwareSources.h"
#include "device/TextData.h"
#include "support/FileTestSupport.h"

using namespace quorvel;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;
using quorvel::testing::readBytes;
using quorvel::testing::readText;
using quorvel::testing::writeText;

namespace {

// The three definitions of the worked example: ids 1, 2, 5, names A, B, C, texts OK, "", Fehler.
StringDefTable exampleTable() {
    // The definitions go in as 5, 1, 2, while the header and texts.bin are expected in the order
    // 1, 2, 5: the output must not depend on the order of insertion.
    StringDefTable table;
    const struct {
        uint16_t id;
        const char16_t* name;
        const char16_t* text;
    } defs[] = {{5, u"C", u"Fehler"}, {1, u"A", u"OK"}, {2, u"B", u""}};
    for (const auto& d : defs) {
        StringDef& def = table.findOrInsert(d.id);
        def.name = d.name;
        def.defaultText = d.text;
    }
    return table;
}

// Numbers are stored low byte first, and the top bit of an entry marks a leaf, whose other bits
// are the text's offset in the pool. "OK" with its zero takes 3 bytes, so the empty text of id 2
// is at 3 and "Fehler" at 4. The link leads 12 bytes on and carries key 2, the lowest key beneath
// it. In all 8 + 24 + 11 = 43 bytes.
const Bytes kExampleTextsBin = {
    0x00, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00, 0x00,                          // flags, T = 24
    0x00, 0x00, 0x00, 0x80, 0x0C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00,  // leaf 1, link
    0x03, 0x00, 0x00, 0x80, 0x04, 0x00, 0x00, 0x80, 0x02, 0x00, 0x05, 0x00,  // leaves 2 and 5
    0x4F, 0x4B, 0x00, 0x00, 0x46, 0x65, 0x68, 0x6C, 0x65, 0x72, 0x00,        // OK, "", Fehler
};

class FirmwareDir : public ::testing::Test {
protected:
    quorvel::testing::ScratchDir scratch;
    const fs::path dir = scratch.path();
};

}  // namespace

TEST(TextData, WorkedExample) {
    StringDefTable table = exampleTable();
    TextData text;
    ASSERT_TRUE(buildTextData(table, TextChoice::DefaultText, text).ok());
    EXPECT_EQ(text.bytes, kExampleTextsBin);
    EXPECT_EQ(text.stringCount, 3u);
    EXPECT_EQ(buildTextIdsHeader(table), "#define S_A 1\r\n#define S_B 2\r\n#define S_C 5\r\n");

    // As a "TD" payload it packs into 37 bytes.
    Bytes packed(text.bytes.size() + 12);
    EXPECT_EQ(ChunkCompressor::Compress(text.bytes, packed), 37);
}

TEST(TextData, OneAndNoDefinitions) {
    StringDefTable one;
    one.findOrInsert(300).defaultText = u"Hi";
    TextData text;
    ASSERT_TRUE(buildTextData(one, TextChoice::DefaultText, text).ok());
    // One record whose two entries are both the leaf of id 300 (0x012C).
    EXPECT_EQ(text.bytes, (Bytes{0, 0, 0, 0, 12, 0, 0, 0, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80,
                                 0x2C, 0x01, 0x2C, 0x01, 'H', 'i', 0}));

    StringDefTable none;
    const DeviceStatus status = buildTextData(none, TextChoice::DefaultText, text);
    EXPECT_EQ(status.error, DeviceError::NoDefinitions);
    EXPECT_EQ(status.message(), "The file holds no string definitions");
    // text still held the result of the build above, so this shows that a refused build clears it.
    EXPECT_TRUE(text.bytes.empty());
}

TEST_F(FirmwareDir, WritesBothFilesAndRewritesThem) {
    StringDefTable table = exampleTable();
    table.find(1)->translation = u"Gut";
    table.find(1)->translated = 15;  // translations never reach texts.bin
    FirmwareResult result = generateFirmwareSources(table, dir, false);
    ASSERT_TRUE(result.written()) << result.status.message();
    EXPECT_TRUE(result.fileErrors.empty());
    EXPECT_EQ(result.stringCount, 3u);
    EXPECT_FALSE(result.batch.found);
    EXPECT_EQ(readText(dir / "fw_textIDs.h"), "#define S_A 1\r\n#define S_B 2\r\n#define S_C 5\r\n");
    EXPECT_EQ(readBytes(dir / "texts.bin"), kExampleTextsBin);

    // A second run starts both files afresh.
    StringDefTable smaller;
    smaller.findOrInsert(7).defaultText = u"tab\there";  // empty name: "S_"
    result = generateFirmwareSources(smaller, dir, false);
    ASSERT_TRUE(result.written());
    EXPECT_EQ(readText(dir / "fw_textIDs.h"), "#define S_ 7\r\n");
    EXPECT_EQ(result.flags, TEXTFLAG_OUTSIDE_CHARSET);
    EXPECT_EQ(result.counts.outsideCharset, 1u);
    const Bytes bin = readBytes(dir / "texts.bin");
    // The header takes 8 bytes and the single record 12. The text is 8 characters, the tab being
    // one of them, and its zero makes 9.
    ASSERT_EQ(bin.size(), 8u + 12u + 9u);
    EXPECT_EQ(bin[0], 0x01);  // bit 0 of the first word
}

TEST_F(FirmwareDir, RefusalsWriteNothing) {
    writeText(dir / "fw_textIDs.h", "old header");
    writeText(dir / "texts.bin", "old texts");
    writeText(dir / "make_texts.bat", "echo ran > ran.txt\n");

    StringDefTable empty;
    // The last argument asks for the batch, so the missing ran.txt below shows that the refusals
    // stopped it.
    FirmwareResult result = generateFirmwareSources(empty, dir, true);
    EXPECT_EQ(result.status.error, DeviceError::NoDefinitions);
    EXPECT_EQ(result.status.message(), "The file holds no string definitions");

    // Names that would break the header or inject lines into it.
    StringDefTable bad = exampleTable();
    bad.findOrInsert(9).name = u"X 1\r\n#include \"evil.h\"";
    bad.findOrInsert(12).name = u"Gr\u00FC\u00DFe";
    // The low byte of U+0100 is 0, so a check made after narrowing to 8 bits would no longer see
    // this character.
    bad.findOrInsert(13).name = u"\u0100";
    bad.findOrInsert(14).name = u"ok_Name_2";
    result = generateFirmwareSources(bad, dir, true);
    EXPECT_EQ(result.status.error, DeviceError::BadNames);
    EXPECT_EQ(result.status.subject, "9, 12, 13");
    EXPECT_NE(result.status.message().find("ids 9, 12, 13"), std::string::npos);

    EXPECT_EQ(readText(dir / "fw_textIDs.h"), "old header");
    EXPECT_EQ(readText(dir / "texts.bin"), "old texts");
    EXPECT_FALSE(fs::exists(dir / "ran.txt"));

    // 30 more bad names make 33. The list stops after 20 ids, the three from before and 100 to
    // 116, and counts the remaining 13.
    for (uint16_t id = 100; id < 130; ++id) bad.findOrInsert(id).name = u"-";
    result = generateFirmwareSources(bad, dir, false);
    EXPECT_EQ(result.status.subject, "9, 12, 13, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, "
                                     "114, 115, 116 and 13 more");
}

// Two definitions with one name would define S_<name> twice; the compiler only warns.
TEST_F(FirmwareDir, RefusesNamesThatStandTwice) {
    writeText(dir / "fw_textIDs.h", "old header");
    StringDefTable table = exampleTable();  // A (1), B (2), C (5)
    table.findOrInsert(100).name = u"MENU_TITLE";
    table.findOrInsert(101).name = u"MENU_TITLE";
    table.findOrInsert(7).name = u"A";
    table.findOrInsert(8).name = u"a";  // macro names are case-sensitive: no clash
    // Groups come in the order of their lowest id, with the ids rising inside each group.
    EXPECT_EQ(findDuplicateNames(table), (std::vector<std::vector<uint16_t>>{{1, 7}, {100, 101}}));

    FirmwareResult result = generateFirmwareSources(table, dir, false);
    EXPECT_EQ(result.status.error, DeviceError::DuplicateNames);
    EXPECT_EQ(result.status.subject, "S_A (ids 1, 7); S_MENU_TITLE (ids 100, 101)");
    EXPECT_NE(result.status.message().find("more than once in fw_textIDs.h: S_A (ids 1, 7)"), std::string::npos);
    EXPECT_EQ(readText(dir / "fw_textIDs.h"), "old header");
    EXPECT_FALSE(fs::exists(dir / "texts.bin"));

    // Empty names make the macro "S_" each: the same clash.
    for (uint16_t id = 200; id < 215; ++id) table.findOrInsert(id).name = u"";
    table.find(7)->name = u"G";
    // The 15 pairs from 300 to 329 are named Na to No: for id 314, (314 - 300) / 2 = 7 gives 'h'.
    // Together with S_MENU_TITLE and S_ that makes 17 groups. The message names ten of them, the
    // last being S_Nh, and counts the other seven.
    for (uint16_t id = 300; id < 330; id += 2) {
        table.findOrInsert(id).name = u"N" + std::u16string(1, static_cast<char16_t>(u'a' + (id - 300) / 2));
        table.findOrInsert(id + 1).name = table.find(id)->name;
    }
    result = generateFirmwareSources(table, dir, false);
    EXPECT_EQ(result.status.subject.rfind("S_MENU_TITLE (ids 100, 101); S_ (ids 200, 201, ", 0), 0u) << result.status.subject;
    EXPECT_NE(result.status.subject.find("; S_Nh (ids 314, 315) and 7 more"), std::string::npos) << result.status.subject;
}

TEST_F(FirmwareDir, ReportsFilesItCannotWrite) {
    // A directory where a file should go cannot be replaced; then neither file is written.
    fs::create_directory(dir / "fw_textIDs.h");
    writeText(dir / "make_texts.bat", "echo ran > ran.txt\n");
    StringDefTable table = exampleTable();
    FirmwareResult result = generateFirmwareSources(table, dir, true);
    EXPECT_FALSE(result.written());
    // texts.bin is held back but gets no error of its own, since only the header's path is
    // blocked.
    ASSERT_EQ(result.fileErrors.size(), 1u);
    EXPECT_EQ(result.fileErrors[0].error, DeviceError::CannotCreate);
    EXPECT_NE(result.status.message().find("fw_textIDs.h"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "texts.bin"));  // all or nothing: the other file waits too
    EXPECT_FALSE(result.batch.found);                          // no build from a missing header
    EXPECT_FALSE(fs::exists(dir / "ran.txt"));

    result = generateFirmwareSources(table, dir / "missing", true);
    ASSERT_EQ(result.fileErrors.size(), 2u);
    EXPECT_EQ(result.fileErrors[0].error, DeviceError::CannotCreate);
    EXPECT_EQ(result.fileErrors[1].error, DeviceError::CannotCreate);
    EXPECT_NE(result.fileErrors[1].message().find("texts.bin"), std::string::npos);
}

TEST_F(FirmwareDir, RunsTheBatchInTheDirectoryAndReturnsItsStatus) {
    StringDefTable table = exampleTable();
    FirmwareResult result = generateFirmwareSources(table, dir, true);
    EXPECT_TRUE(result.written());
    EXPECT_FALSE(result.batch.found);  // none there: nothing is run, and that is no error

    // The script sees the files written before it, in its own directory.
    writeText(dir / "make_texts.bat", "test -f fw_textIDs.h && test -f texts.bin && pwd > ran.txt\nexit 3\n");
    // The commands are joined by &&, so ran.txt is written only if both files were there when the
    // script ran.
    result = generateFirmwareSources(table, dir, true);
    EXPECT_TRUE(result.batch.found);
    EXPECT_TRUE(result.batch.started);
    EXPECT_EQ(result.batch.exitStatus, 3);
    // The output of pwd ends in a newline, which would count as part of the name, so it is cut
    // off. Both sides are made canonical because a temporary directory may be reached through a
    // symbolic link.
    EXPECT_EQ(fs::canonical(readText(dir / "ran.txt").substr(0, readText(dir / "ran.txt").size() - 1)),
              fs::canonical(dir));

    fs::remove(dir / "ran.txt");
    // With false the batch is not run and found stays false, although the file is there.
    result = generateFirmwareSources(table, dir, false);
    EXPECT_FALSE(result.batch.found);
    EXPECT_FALSE(fs::exists(dir / "ran.txt"));

    // A directory of that name is no batch file.
    fs::remove(dir / "make_texts.bat");
    fs::create_directory(dir / "make_texts.bat");
    // Called directly, without generating anything. A plain existence test would take the
    // directory for the batch file.
    EXPECT_FALSE(runMakeTexts(dir).found);
}
