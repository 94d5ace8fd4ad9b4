/*
 * Checks how UTF-16 texts become zero-terminated byte strings in a pool of 65,536 bytes. Append
 * returns the offset where a text starts and reports trouble through flags, not through its return
 * value. FillTextPool builds on this: it takes the records of a StringDefTable in id order,
 * chooses and trims their texts, appends them and notes ids and offsets in parallel arrays. Reset
 * comes before the first Append in each test, and again wherever a test needs an empty pool.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/TextPool.h"

using namespace quorvel;
using Bytes = std::vector<uint8_t>;

namespace {

// Copies the pool from the given offset to its end; the offset must not exceed the pool's size.
Bytes poolBytes(const TextPool& pool, size_t from = 0) {
    auto all = pool.bytes();
    return Bytes(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
}

}  // namespace

TEST(DeviceCharset, Members) {
    EXPECT_EQ(DeviceCharset.size(), 112u);
    for (char16_t c = 0x20; c <= 0x7E; ++c) EXPECT_TRUE(inDeviceCharset(c)) << int(c);
    for (char16_t c : DeviceCharset) EXPECT_TRUE(inDeviceCharset(c));
    for (char16_t c : {u'\t', u'\n', u'\r', u'\x07', u'\x08', u'\x7F', u'\u00E9', u'\u00A0', u'\uFFFC', char16_t(0xD83D)}) {
        EXPECT_FALSE(inDeviceCharset(c)) << int(c);
    }
    EXPECT_TRUE(inDeviceCharset(u'\u25A1'));
    EXPECT_TRUE(inDeviceCharset(u'\u266A'));
}

TEST(TextPool, EncodesEachUnitByItself) {
    // The expected bytes include the closing zero. Characters outside the set are stored all the
    // same; the flag merely reports them.
    struct Case {
        std::u16string text;
        Bytes bytes;
        TextFlags flags;
    } cases[] = {
        {u"", {0x00}, 0},
        {u"A", {0x41, 0x00}, 0},
        {u"\u00B0", {0xC2, 0xB0, 0x00}, 0},
        {u"\u266A", {0xE2, 0x99, 0xAA, 0x00}, 0},
        {u"\u00E9", {0xC3, 0xA9, 0x00}, TEXTFLAG_OUTSIDE_CHARSET},
        {u"\t", {0x09, 0x00}, TEXTFLAG_OUTSIDE_CHARSET},
        {u"\n", {0x0A, 0x00}, TEXTFLAG_OUTSIDE_CHARSET},
        {u"\x07", {0x07, 0x00}, TEXTFLAG_OUTSIDE_CHARSET},
        {u"\x08", {0x08, 0x00}, TEXTFLAG_OUTSIDE_CHARSET},
        // A surrogate pair: two three-byte sequences of the halves' own values.
        {u"\U0001F600", {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80, 0x00}, TEXTFLAG_OUTSIDE_CHARSET},
        {u"\u07FF\u0800\uFFFF", {0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF, 0x00}, TEXTFLAG_OUTSIDE_CHARSET},
    };
    for (const Case& c : cases) {
        TextPool pool;
        ASSERT_TRUE(pool.Reset());
        TextFlags flags = 0;
        pool.Append(u"xy", flags);  // the offset is the position before the call
        // "xy" and its zero take 3 bytes. Both letters are in the set, so a flag seen below comes
        // from the case itself.
        EXPECT_EQ(pool.Append(c.text, flags), 3);
        EXPECT_EQ(poolBytes(pool, 3), c.bytes);
        EXPECT_EQ(flags, c.flags);
    }
}

TEST(TextPool, Overflow) {
    TextPool pool;
    ASSERT_TRUE(pool.Reset());
    TextFlags flags = 0;
    // Fill to 65,533: a three-byte unit still fits, its zero does not.
    pool.Append(std::u16string(65532, u'a'), flags);
    ASSERT_EQ(pool.size(), 65533u);
    // The unit fills bytes 65,533 to 65,535, so the text stays in the pool without its closing
    // zero.
    EXPECT_EQ(pool.Append(u"\u266A", flags), 65533);
    EXPECT_EQ(flags, TEXTFLAG_POOL_FULL);
    EXPECT_EQ(pool.size(), 65536u);
    EXPECT_EQ(poolBytes(pool, 65533), (Bytes{0xE2, 0x99, 0xAA}));
    // A full pool takes nothing more, and the offset is still returned.
    flags = 0;
    // Even an empty text needs one byte for its zero. The offset is then one past the last byte
    // and no longer fits 16 bits.
    EXPECT_EQ(pool.Append(u"", flags), 65536);
    EXPECT_EQ(flags, TEXTFLAG_POOL_FULL);

    // At 65,534 the same unit does not fit: nothing is written.
    ASSERT_TRUE(pool.Reset());
    flags = 0;
    pool.Append(std::u16string(65533, u'a'), flags);
    ASSERT_EQ(pool.size(), 65534u);
    // Units written before the one that does not fit remain. No zero follows the 'x', although one
    // byte is still free.
    EXPECT_EQ(pool.Append(u"x\u266A", flags), 65534);  // 'x' fits, the note does not
    EXPECT_EQ(flags, TEXTFLAG_POOL_FULL);
    EXPECT_EQ(pool.size(), 65535u);

    // After an overflow at 65,534 a following one-letter text is stored whole.
    ASSERT_TRUE(pool.Reset());
    flags = 0;
    pool.Append(std::u16string(65533, u'a'), flags);
    pool.Append(u"\u266A", flags);
    // The refused text left nothing behind, not even a zero, so the next text gets the same offset
    // 65,534.
    EXPECT_EQ(pool.size(), 65534u);
    EXPECT_EQ(pool.Append(u"B", flags), 65534);
    EXPECT_EQ(poolBytes(pool, 65534), (Bytes{0x42, 0x00}));

    // Outside the set and not fitting: both flags.
    ASSERT_TRUE(pool.Reset());
    flags = 0;
    // 65,535 letters and a zero fill the pool to its last byte. The next unit is still checked
    // against the set although it cannot be stored.
    pool.Append(std::u16string(65535, u'a'), flags);
    pool.Append(u"\u00E9", flags);
    EXPECT_EQ(flags, TEXTFLAG_POOL_FULL | TEXTFLAG_OUTSIDE_CHARSET);
}

TEST(FillTextPool, ChosenTextsInIdOrder) {
    StringDefTable table;
    // Inserted out of order on purpose: the ids must come out ascending.
    StringDef& later = table.findOrInsert(900);
    later.defaultText = u"Fehler";
    StringDef& first = table.findOrInsert(3);
    first.defaultText = u"OK";
    // As effective text this is trimmed to "Gut". The translation of id 40 is nothing but white
    // space, so its default text is taken although it is marked as translated.
    first.translation = u"  Gut\t";
    first.translated = 15;
    StringDef& blank = table.findOrInsert(40);
    blank.defaultText = u"Blank";
    blank.translation = u" \r\n";
    blank.translated = 1;
    // Longer than a stored text may be: it is cut to 1023 characters, 1024 bytes with the zero.
    table.findOrInsert(41).defaultText = std::u16string(1500, u'z');

    auto joined = [&](std::initializer_list<std::string> texts) {
        Bytes out;
        for (const std::string& t : texts) {
            out.insert(out.end(), t.begin(), t.end());
            out.push_back(0);
        }
        return out;
    };
    for (TextChoice choice : {TextChoice::DefaultText, TextChoice::EffectiveText}) {
        TextPool pool;
        ASSERT_TRUE(pool.Reset());
        TextTables tables;
        TextFlags flags = 0;
        TextFlagCounts counts;
        EXPECT_EQ(FillTextPool(table, choice, pool, tables, flags, &counts), 4u);
        EXPECT_EQ(tables.ids, (std::vector<uint16_t>{3, 40, 41, 900}));
        const std::string head = choice == TextChoice::DefaultText ? "OK" : "Gut";
        const std::string z(1023, 'z');
        EXPECT_EQ(poolBytes(pool), joined({head, "Blank", z, "Fehler"}));
        const auto h = static_cast<int32_t>(head.size() + 1);
        // With "OK", h is 3 and the offsets are 0, 3, 9 and 1033; with "Gut" they are 0, 4, 10 and
        // 1034.
        EXPECT_EQ(tables.offsets, (std::vector<int32_t>{0, h, h + 6, h + 6 + 1024}));
        // Cutting the long text raises no flag.
        EXPECT_EQ(flags, 0u);
        EXPECT_EQ(counts.outsideCharset, 0u);
    }
}

TEST(FillTextPool, CountsTextsPerFlag) {
    StringDefTable table;
    table.findOrInsert(1).defaultText = u"tab\there";
    table.findOrInsert(2).defaultText = u"\u00E9";
    for (uint16_t id = 10; id < 90; ++id) table.findOrInsert(id).defaultText = std::u16string(1000, u'a');
    TextPool pool;
    ASSERT_TRUE(pool.Reset());
    TextTables tables;
    TextFlags flags = 0;
    TextFlagCounts counts;
    FillTextPool(table, TextChoice::DefaultText, pool, tables, flags, &counts);
    EXPECT_EQ(flags, TEXTFLAG_OUTSIDE_CHARSET | TEXTFLAG_POOL_FULL);
    // Counts texts, not characters: the one with the tab and the one with the accented letter.
    EXPECT_EQ(counts.outsideCharset, 2u);
    // The 66th long text finds 459 bytes left and uses them up, so it and the 14 after it are
    // counted.
    EXPECT_EQ(counts.poolFull, 80u - 65u);  // 12 bytes and 65 texts of 1001 bytes fit in 65,536
    EXPECT_EQ(textFlagWords(flags), (std::vector<std::string>{"characters outside the device set", "text pool full"}));
    // Bits without a wording of their own are reported in hex instead of being dropped.
    EXPECT_EQ(textFlagWords(0x10), (std::vector<std::string>{"unknown flags 0x10"}));
}
