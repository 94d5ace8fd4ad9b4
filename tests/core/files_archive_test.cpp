// The primitive encodings of definition files: counts and strings in all their forms.
#include <gtest/gtest.h>

#include <memory_resource>
#include <span>
#include <string>

#include "files/ArchiveReader.h"
#include "files/ArchiveWriter.h"
#include "model/StringDef.h"
#include "support/Compare.h"
#include "support/FileTestSupport.h"

namespace quorvel {
namespace {

using testing::Bytes;
using testing::hexBytes;
using testing::sameBytes;

// A value and the one form the writer must choose for it; the reader takes longer forms too.
struct CountCase {
    uint64_t value;
    const char* bytes;
};

// A count takes 2, 6 or 14 bytes. All ones in one width means that the next wider field follows,
// low byte first. So 0xFFFF and 0xFFFFFFFF cannot stand for themselves and move to the next form,
// while 0xFFFE still fits in 2 bytes.
TEST(ArchiveCount, EachFormWritesAndReadsBack) {
    const CountCase cases[] = {
        {0, "00 00"},
        {1, "01 00"},
        {0xFFFE, "FE FF"},
        {0xFFFF, "FF FF FF FF 00 00"},
        {0x12345678, "FF FF 78 56 34 12"},
        {0xFFFFFFFE, "FF FF FE FF FF FF"},
        {0xFFFFFFFF, "FF FF FF FF FF FF FF FF FF FF 00 00 00 00"},
        {0x0102030405060708, "FF FF FF FF FF FF 08 07 06 05 04 03 02 01"},
    };
    for (const auto& c : cases) {
        ArchiveWriter w;
        w.writeCount(c.value);
        EXPECT_TRUE(sameBytes(hexBytes(c.bytes), w.bytes())) << c.value;
        ArchiveReader r(w.bytes());
        EXPECT_EQ(r.readCount("count"), c.value);
        // Shows that the reader consumed the whole form, marks included.
        EXPECT_TRUE(r.atEnd());
    }
}

TEST(ArchiveCount, ReaderAcceptsLongFormsOfSmallValues) {
    // 5 in the 6-byte form and 7 in the 14-byte form, where the writer would use 2 bytes. The
    // second read also proves that the first stopped at the right place.
    Bytes b = hexBytes("FF FF 05 00 00 00  FF FF FF FF FF FF 07 00 00 00 00 00 00 00");
    ArchiveReader r(b);
    EXPECT_EQ(r.readCount("a"), 5u);
    EXPECT_EQ(r.readCount("b"), 7u);
}

struct StringPrefixCase {
    size_t length;
    const char* prefix;
};

// FF FE FF marks UTF-16, then the length follows: one byte up to 254, FF and 16 bits up to 0xFFFD,
// or FF FF FF and 32 bits. Unlike a count, the length 0xFFFE needs the 32-bit form, because FF FE
// FF is already the mark.
TEST(ArchiveString, LengthPrefixForEachLengthClass) {
    const StringPrefixCase cases[] = {
        {0, "FF FE FF 00"},
        {3, "FF FE FF 03"},
        {254, "FF FE FF FE"},
        {255, "FF FE FF FF FF 00"},
        {0xFFFD, "FF FE FF FF FD FF"},
        {0xFFFE, "FF FE FF FF FF FF FE FF 00 00"},
        {0x10000, "FF FE FF FF FF FF 00 00 01 00"},
    };
    for (const auto& c : cases) {
        std::u16string text(c.length, u'x');
        ArchiveWriter w;
        w.writeString(text);
        Bytes prefix = hexBytes(c.prefix);
        // Two bytes for each code unit and nothing after them. This is an ASSERT because first()
        // below needs at least that many bytes.
        ASSERT_EQ(w.size(), prefix.size() + 2 * c.length) << c.length;
        EXPECT_TRUE(sameBytes(prefix, w.bytes().first(prefix.size()))) << c.length;
        ArchiveReader r(w.bytes());
        EXPECT_EQ(r.readString("s"), text) << c.length;
        EXPECT_TRUE(r.atEnd());
    }
}

TEST(ArchiveString, PayloadIsUtf16LittleEndianWithoutTerminator) {
    ArchiveWriter w;
    w.writeString(u"ver");
    EXPECT_TRUE(sameBytes(hexBytes("FF FE FF 03 76 00 65 00 72 00"), w.bytes()));
    ArchiveWriter lone;
    lone.writeString(std::u16string(1, char16_t(0xD800)) + u"\u20AC");  // a lone surrogate survives
    ArchiveReader r(lone.bytes());
    EXPECT_EQ(r.readString("s"), std::u16string(1, char16_t(0xD800)) + u"\u20AC");
}

struct ReadStringCase {
    const char* name;
    const char* bytes;
    std::u16string text;
};

// Without the FF FE FF mark a character is one byte in Windows-1252: 80 gives U+20AC and 9F gives
// U+0178. In "FF 02 00 41 42" the FF moves the length to the next 16 bits, 2, and "AB" follows.
TEST(ArchiveString, ReaderAcceptsSingleByteAndLongPrefixForms) {
    const ReadStringCase cases[] = {
        {"single-byte", "05 48 65 6C 6C 6F", u"Hello"},
        {"single-byte empty", "00", u""},
        {"single-byte, Windows-1252", "04 80 E4 9F 41", u"\u20AC\u00E4\u0178A"},
        {"single-byte, u16 length", "FF 02 00 41 42", u"AB"},
        {"single-byte, u32 length", "FF FF FF 02 00 00 00 41 42", u"AB"},
        {"single-byte, u64 length", "FF FF FF FF FF FF FF 01 00 00 00 00 00 00 00 43", u"C"},
        {"utf-16, u16 length", "FF FE FF FF 01 00 41 00", u"A"},
        {"utf-16, u32 length", "FF FE FF FF FF FF 01 00 00 00 41 00", u"A"},
        {"utf-16, u64 length", "FF FE FF FF FF FF FF FF FF FF 01 00 00 00 00 00 00 00 41 00", u"A"},
    };
    for (const auto& c : cases) {
        Bytes b = hexBytes(c.bytes);
        ArchiveReader r(b);
        EXPECT_EQ(r.readString("s"), c.text) << c.name;
        EXPECT_TRUE(r.atEnd()) << c.name;
    }
}

TEST(ArchiveString, CodeUnitsAtAnyAddressIntoEitherKindOfString) {
    // The same string at an even and at an odd address, read into a new string, into a kept one
    // with room enough and too little, and into a text with memory of its own.
    for (size_t skip : {size_t{0}, size_t{1}}) {
        // Nine code units, "A" to "I": more than a string holds in itself.
        std::string hex = std::string(skip ? "00 " : "") + "FF FE FF 09";
        // Adds 41 00 to 49 00, the letters A to I, low byte first.
        for (int unit = 1; unit <= 9; ++unit) hex += " 4" + std::to_string(unit) + " 00";
        const Bytes b = hexBytes(hex);
        const std::span<const uint8_t> string = std::span<const uint8_t>(b).subspan(skip);
        // The roomy string starts with 50 letters, so the read must also shorten it to 9 and leave
        // none of the old ones.
        std::u16string roomy(50, u'x'), cramped;
        StringDef::Text text{std::pmr::new_delete_resource()};
        for (auto* into : {&roomy, &cramped}) {
            ArchiveReader r(string);
            r.readString(*into, "s");
            EXPECT_EQ(*into, u"ABCDEFGHI") << skip;
        }
        ArchiveReader r(string);
        r.readString(text, "s");
        EXPECT_EQ(text, u"ABCDEFGHI") << skip;
        // The read has to fill the text within its own memory resource, not swap in a string that
        // uses another.
        EXPECT_EQ(text.get_allocator().resource(), std::pmr::new_delete_resource());
    }
}

struct CutCase {
    const char* name;
    const char* bytes;
    uint64_t offset;  // where the refused value starts
};

// The length is compared with the bytes that are left before memory is taken for it. The offset is
// 0 in each case, since the error names the start of the string and not the place where the data
// ran out: "03 41 42" claims three bytes and has two.
TEST(ArchiveString, ClaimsBeyondTheDataAreCutShortBeforeAllocating) {
    const CutCase cases[] = {
        {"2^40 units", "FF FE FF FF FF FF FF FF FF FF 00 00 00 00 00 01 00 00 41 00", 0},
        {"2^63 single bytes", "FF FF FF FF FF FF FF 00 00 00 00 00 00 00 80", 0},
        {"payload one unit short", "FF FE FF 02 41 00 42", 0},
        {"odd byte of a unit missing", "FF FE FF 01 41", 0},
        {"prefix cut in marker", "FF FE", 0},
        {"prefix cut in u32 length", "FF FE FF FF FF FF 01 00", 0},
        {"single-byte short", "03 41 42", 0},
        {"empty data", "", 0},
    };
    for (const auto& c : cases) {
        Bytes b = hexBytes(c.bytes);
        ArchiveReader r(b);
        try {
            r.readString("the name");
            // Without this a read that throws nothing would pass the test unnoticed.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ArchiveCutShort& e) {
            EXPECT_EQ(e.offset, c.offset) << c.name;
            EXPECT_EQ(e.field, "the name") << c.name;
        }
    }
}

TEST(ArchiveReader, FixedSizeReadsCheckTheRest) {
    Bytes b = hexBytes("01 02 03");
    ArchiveReader r(b);
    EXPECT_EQ(r.readU16("a"), 0x0201);
    // One byte is left, too few for 16 bits. Since the position stays at 2, the 8-bit read below
    // still gets the 03.
    EXPECT_THROW(r.readU16("b"), ArchiveCutShort);
    EXPECT_EQ(r.offset(), 2u);  // a failed read consumes nothing
    EXPECT_EQ(r.readU8("c"), 3);
    EXPECT_THROW(r.readU8("d"), ArchiveCutShort);
}

// The second argument is the least size of an item in bytes. After the count 8 bytes remain: 2
// items of 4 fit exactly, 2 of 5 would need 10.
TEST(ArchiveReader, ItemCountMustFitIntoTheRest) {
    Bytes b = hexBytes("02 00 AA AA AA AA AA AA AA AA");
    ArchiveReader fits(b);
    EXPECT_EQ(fits.readItemCount("n", 4), 2u);
    ArchiveReader tooMany(b);
    EXPECT_THROW(tooMany.readItemCount("n", 5), ArchiveCutShort);
    Bytes huge = hexBytes("FF FF FF FF FF FF 00 00 00 00 00 01 00 00");  // 2^40 in the 14-byte form
    ArchiveReader r(huge);
    // The 14 bytes are all taken by the count itself, so nothing is left for its items.
    EXPECT_THROW(r.readItemCount("n", 4), ArchiveCutShort);
}

}  // namespace
}  // namespace quorvel
