#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "device/ChunkCompressor.h"
#include "device/ChunkUnpacker.h"
#include "device/ExportFile.h"
#include "device/TextData.h"
#include "font/RenderedFont.h"
#include "support/device_payloads.h"
#include "support/font_fixtures.h"
#include "support/device_reference_compressor.h"

using namespace quorvel;
using Bytes = std::vector<uint8_t>;

namespace {

// Packs with the fast packer into a buffer with a guard zone, checks that nothing beyond
// length - 1 bytes was touched, and returns the result and the packed bytes.
int64_t pack(const Bytes& input, Bytes& packed) {
    Bytes out(input.size() + 12, 0xEE);
    const int64_t result = ChunkCompressor::Compress(input, out);
    const size_t allowed = input.empty() ? 0 : input.size() - 1;
    for (size_t i = allowed; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << "byte " << i << " written";
    packed.assign(out.begin(), out.begin() + std::max<int64_t>(result, 0));
    return result;
}

// Fast and exhaustive packers agree, and a successful result unpacks to the input, ending
// exactly at the packed length.
void expectSameAsReference(const Bytes& input, const std::string& what) {
    Bytes fast, slow;
    const int64_t fastResult = pack(input, fast);
    const int64_t slowResult = quorvel::testing::CompressExhaustive(input, slow);
    ASSERT_EQ(fastResult, slowResult) << what;
    if (fastResult < 0) return;
    slow.resize(static_cast<size_t>(slowResult));
    ASSERT_EQ(fast, slow) << what;
    Bytes unpacked;
    UnpackResult result = unpack(fast, input.size(), unpacked);
    ASSERT_TRUE(result.ok()) << what << ": " << unpackErrorText(result.error);
    ASSERT_EQ(unpacked, input) << what;
}

struct Token {
    bool match;
    size_t length;    // literal count or match length
    size_t distance;  // matches only
    unsigned width;   // distance bits, matches only
    bool operator==(const Token&) const = default;
};

// The token sequence of a packed stream, read independently of the unpacker.
std::vector<Token> tokensOf(const Bytes& packed, size_t rawSize) {
    std::vector<Token> tokens;
    size_t pos = 0, produced = 0;
    uint32_t word = 0;
    int used = 32;
    auto bit = [&]() -> unsigned {
        if (used == 32) {
            word = packed[pos] | packed[pos + 1] << 8 | packed[pos + 2] << 16 | uint32_t(packed[pos + 3]) << 24;
            pos += 4;
            used = 0;
        }
        return (word >> (31 - used++)) & 1u;
    };
    auto pair = [&] {
        size_t v = 1;
        for (int i = 0; i < 7 && bit(); ++i) v = 2 * v + bit();
        return v;
    };
    while (produced < rawSize) {
        if (!bit()) {
            const size_t count = pair();
            tokens.push_back({false, count, 0, 0});
            pos += count;
            produced += count;
        } else {
            const size_t length = pair() + 1;
            const unsigned cls = bit() * 2 + bit();
            const unsigned widths[4] = {4, 6, 8, 12};
            const unsigned width = cls == 3 && length == 2 ? 10 : widths[cls];
            size_t distance = 0;
            for (unsigned i = 0; i < width; ++i) distance = 2 * distance + bit();
            tokens.push_back({true, length, distance, width});
            produced += length;
        }
    }
    EXPECT_EQ(pos, packed.size());
    return tokens;
}

// Bytes whose adjacent pairs are all different, and different from every pair in used.
Bytes withoutRepeats(size_t n, std::mt19937& rng, std::set<unsigned>& used) {
    Bytes out;
    while (out.size() < n) {
        const auto b = static_cast<uint8_t>(rng());
        if (!out.empty()) {
            const unsigned pairKey = out.back() << 8 | b;
            if (used.count(pairKey)) continue;
            used.insert(pairKey);
        }
        out.push_back(b);
    }
    return out;
}

// filler A, then the planted bytes, then filler B of size gap - planted, the planted bytes again,
// then filler C: the only repeats are the planted ones, the second copy lies gap bytes after the first.
Bytes plantedRepeat(const Bytes& planted, size_t gap, uint32_t seed) {
    std::mt19937 rng(seed);
    std::set<unsigned> used;
    for (size_t i = 0; i + 1 < planted.size(); ++i) used.insert(planted[i] << 8 | planted[i + 1]);
    Bytes input;
    for (;;) {
        std::set<unsigned> attempt = used;
        Bytes a = withoutRepeats(10, rng, attempt), b = withoutRepeats(gap - planted.size(), rng, attempt),
              c = withoutRepeats(10, rng, attempt);
        input = a;
        input.insert(input.end(), planted.begin(), planted.end());
        input.insert(input.end(), b.begin(), b.end());
        input.insert(input.end(), planted.begin(), planted.end());
        input.insert(input.end(), c.begin(), c.end());
        // Junctions must not form pairs seen elsewhere either.
        std::multiset<unsigned> pairs;
        for (size_t i = 0; i + 1 < input.size(); ++i) pairs.insert(input[i] << 8 | input[i + 1]);
        bool clean = true;
        for (unsigned p : pairs) {
            const bool plantedPair = used.count(p) > 0;
            if (pairs.count(p) > (plantedPair ? 2u : 1u)) clean = false;
        }
        if (clean) return input;
    }
}

}  // namespace

TEST(ChunkCompressor, WorkedExamples) {
    Bytes packed;
    ASSERT_EQ(pack(Bytes(32, 0x61), packed), 5);
    EXPECT_EQ(packed, (Bytes{0x00, 0x40, 0xC0, 0x3F, 0x61}));
    EXPECT_EQ(tokensOf(packed, 32), (std::vector<Token>{{false, 1, 0, 0}, {true, 31, 1, 4}}));

    std::string abc;
    for (int i = 0; i < 8; ++i) abc += "abc";
    ASSERT_EQ(pack(Bytes(abc.begin(), abc.end()), packed), 7);
    EXPECT_EQ(packed, (Bytes{0x00, 0x30, 0xD0, 0x6D, 0x61, 0x62, 0x63}));
    EXPECT_EQ(tokensOf(packed, 24), (std::vector<Token>{{false, 3, 0, 0}, {true, 21, 3, 4}}));
}

TEST(ChunkCompressor, NoGain) {
    Bytes packed;
    for (size_t n = 0; n <= 4; ++n) EXPECT_EQ(pack(Bytes(n, 0), packed), COMPRESS_NO_GAIN) << n;
    Bytes counting(200);
    for (size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(pack(counting, packed), COMPRESS_NO_GAIN);
    EXPECT_EQ(quorvel::testing::CompressExhaustive(counting, packed), COMPRESS_NO_GAIN);
    // The smallest gain: five equal bytes.
    EXPECT_EQ(pack(Bytes(5, 7), packed), COMPRESS_NO_GAIN);
    EXPECT_GT(pack(Bytes(8, 7), packed), 0);
}

TEST(ChunkCompressor, OutputBufferOfLengthMinusOneSuffices) {
    Bytes input(1000, 'x');
    Bytes exact(input.size() - 1), small(input.size() - 2);
    EXPECT_GT(ChunkCompressor::Compress(input, exact), 0);
    EXPECT_EQ(ChunkCompressor::Compress(input, small), COMPRESS_OUTPUT_TOO_SMALL);
}

TEST(ChunkCompressor, DistanceLimits) {
    struct Case {
        Bytes planted;
        size_t gap;
        bool isMatch;
        unsigned width;
    } cases[] = {
        {{'Q', 'R'}, 802, true, 10},       // two bytes, 802 back: class 3 with 10 bits
        {{'Q', 'R'}, 1023, true, 10},
        {{'Q', 'R'}, 1024, false, 0},      // two bytes farther than 1023: literals
        {{'Q', 'R'}, 1082, false, 0},
        {{'Q', 'R', 'S'}, 4094, true, 12},  // three bytes, 4094 back: class 3 with 12 bits
        {{'Q', 'R', 'S'}, 4095, false, 0},  // beyond the window
        {{'Q', 'R', 'S'}, 255, true, 8},
        {{'Q', 'R', 'S'}, 256, true, 12},
    };
    for (const Case& c : cases) {
        const Bytes input = plantedRepeat(c.planted, c.gap, static_cast<uint32_t>(c.gap));
        const std::string what = std::to_string(c.planted.size()) + " bytes " + std::to_string(c.gap) + " back";
        // Without repeats the stream cannot gain, so look at what the packer would send: pad with
        // a long run that packs well, and read the tokens.
        Bytes padded = input;
        padded.insert(padded.end(), 600, 0);
        Bytes packed;
        ASSERT_GT(pack(padded, packed), 0) << what;
        expectSameAsReference(padded, what);
        size_t matches = 0;
        for (const Token& t : tokensOf(packed, padded.size())) {
            if (!t.match || t.distance == 1) continue;  // the zero run matches at distance 1
            ++matches;
            EXPECT_EQ(t.length, c.planted.size()) << what;
            EXPECT_EQ(t.distance, c.gap) << what;
            EXPECT_EQ(t.width, c.width) << what;
        }
        EXPECT_EQ(matches, c.isMatch ? 1u : 0u) << what;
    }
}

TEST(ChunkCompressor, LongLiteralStretchesSplitAt255) {
    std::mt19937 rng(5);
    std::set<unsigned> used;
    Bytes input = withoutRepeats(600, rng, used);
    input.insert(input.end(), 2000, 0xAA);
    Bytes packed;
    ASSERT_GT(pack(input, packed), 0);
    auto tokens = tokensOf(packed, input.size());
    ASSERT_GE(tokens.size(), 4u);
    EXPECT_EQ(tokens[0], (Token{false, 255, 0, 0}));
    EXPECT_EQ(tokens[1], (Token{false, 255, 0, 0}));
    EXPECT_EQ(tokens[2], (Token{false, 91, 0, 0}));  // 90 bytes and the first 0xAA
    expectSameAsReference(input, "literal stretch");
}

TEST(ChunkCompressor, LongestMatchesAndLateControlWord) {
    Bytes input(600);
    for (size_t i = 0; i < input.size(); ++i) input[i] = i % 2 ? 0x79 : 0x78;
    Bytes packed;
    ASSERT_GT(pack(input, packed), 0);
    EXPECT_EQ(tokensOf(packed, input.size()),
              (std::vector<Token>{{false, 2, 0, 0}, {true, 256, 2, 4}, {true, 256, 2, 4}, {true, 86, 2, 4}}));
    // 4 + 21 bits fit the first control word; the second match needs a new one, which begins
    // after the two literal bytes.
    EXPECT_EQ(packed[4], 0x78);
    EXPECT_EQ(packed[5], 0x79);
    EXPECT_EQ(packed.size(), 10u + 4u);
    expectSameAsReference(input, "alternating");
}

TEST(ChunkCompressor, Adler32) {
    EXPECT_EQ(Adler32({}), 1u);
    const std::string wiki = "Wikipedia";
    EXPECT_EQ(Adler32(Bytes(wiki.begin(), wiki.end())), 0x11E60398u);
    std::mt19937 rng(9);
    for (size_t n : {1u, 5551u, 5552u, 5553u, 100000u}) {
        Bytes data(n);
        for (auto& b : data) b = static_cast<uint8_t>(rng() | 0x80);  // large bytes stress the sums
        EXPECT_EQ(Adler32(data), adler32(1, data.data(), static_cast<uInt>(n))) << n;
    }
    Bytes ones(1 << 20, 0xFF);
    EXPECT_EQ(Adler32(ones), adler32(1, ones.data(), static_cast<uInt>(ones.size())));
}

TEST(ChunkCompressor, DifferentialRandomAndRepetitive) {
    std::mt19937 rng(2024);
    for (int round = 0; round < 260; ++round) {
        const size_t n = rng() % (round < 200 ? 300 : 9000);
        const unsigned alphabet = 1 + rng() % (round % 3 == 0 ? 256 : 6);
        Bytes input(n);
        for (auto& b : input) b = static_cast<uint8_t>(rng() % alphabet);
        // Some rounds copy earlier stretches, near and far, to make long matches.
        if (round % 2 && n > 100) {
            for (int copies = 0; copies < 20; ++copies) {
                const size_t len = 1 + rng() % 300, from = rng() % n, to = rng() % n;
                for (size_t i = 0; i < len && from + i < n && to + i < n; ++i) input[to + i] = input[from + i];
            }
        }
        expectSameAsReference(input, "round " + std::to_string(round));
    }
}

TEST(ChunkCompressor, DifferentialStructured) {
    // Records with counting fields, as in the search tables: many short matches, few long ones,
    // longer than the window so that the chains wrap around.
    Bytes records;
    for (uint32_t i = 0; records.size() < 30000; ++i) {
        const uint32_t fields[3] = {0x80000000u | (i * 7 % 1000), i % 3 ? 12u : 0x80010000u, (i << 16) | (i + 1)};
        for (uint32_t f : fields) {
            for (int b = 0; b < 4; ++b) records.push_back(static_cast<uint8_t>(f >> (8 * b)));
        }
    }
    expectSameAsReference(records, "records");

    // Few distinct bytes with stretches copied at distances around the window and length limits.
    std::mt19937 rng(77);
    for (int round = 0; round < 12; ++round) {
        Bytes input(12000);
        for (auto& b : input) b = static_cast<uint8_t>(rng() % 3 == 0 ? rng() % 4 : 0);
        for (int copies = 0; copies < 200; ++copies) {
            const size_t distance = 4090 + rng() % 8 - (copies % 2 ? 3000 : 0), len = 1 + rng() % 300;
            const size_t to = distance + rng() % (input.size() - distance);
            for (size_t i = 0; i < len && to + i < input.size(); ++i) input[to + i] = input[to + i - distance];
        }
        expectSameAsReference(input, "sparse round " + std::to_string(round));
    }
}

TEST(ChunkCompressor, DifferentialPeriodsRunsAndTies) {
    std::mt19937 rng(31);
    // Periodic inputs, whole and with a few bytes changed: every earlier period is an equally long
    // candidate, so the nearest must win; periods around the pair distance limit and the window.
    for (size_t period : {1u, 2u, 3u, 255u, 256u, 257u, 1023u, 1024u, 1025u, 4093u, 4094u, 4095u, 4096u}) {
        for (bool changed : {false, true}) {
            Bytes input(std::max<size_t>(3 * period + 600, 6000));
            for (size_t i = 0; i < input.size(); ++i) {
                input[i] = i < period ? static_cast<uint8_t>(rng() % 3 ? 0x00 : 0xFF) : input[i - period];
            }
            if (changed) {
                for (size_t i = rng() % 50; i < input.size(); i += 1 + rng() % 400) input[i] = static_cast<uint8_t>(rng());
            }
            expectSameAsReference(input, "period " + std::to_string(period) + (changed ? " changed" : ""));
        }
    }

    // Runs of one byte of every length up to beyond the longest match, between single other bytes:
    // the best match of a run lies inside the run before it, at a distance shorter than its length.
    Bytes runs;
    for (size_t length = 1; length <= 300; length += 1 + length / 16) {
        runs.insert(runs.end(), length, 0x00);
        runs.push_back(length % 3 ? 0xFF : 0x24);
    }
    expectSameAsReference(runs, "runs");

    // Ties: one word planted many times, each followed by a few bytes of two letters, so that
    // several earlier copies agree to the same length at different distances; fillers of bytes
    // that occur nowhere else keep the copies apart, some with a pair at their start.
    for (size_t gapLimit : {3u, 40u, 300u}) {
        const Bytes word = {0x6D, 0xFF, 0x24, 0x00};
        Bytes input;
        for (int copy = 0; copy < 400; ++copy) {
            input.insert(input.end(), word.begin(), word.end());
            for (int i = 0; i < 5; ++i) input.push_back(rng() % 2 ? 0xB6 : 0xDB);
            const size_t gap = rng() % gapLimit;
            for (size_t i = 0; i < gap; ++i) input.push_back(static_cast<uint8_t>(0x80 + rng() % 16));
        }
        expectSameAsReference(input, "ties, gaps up to " + std::to_string(gapLimit));
    }
}

TEST(ChunkCompressor, DifferentialRealisticPayloads) {
    StringDefTable table = quorvel::testing::makeRealisticTable(1500, 3);
    TextData text;
    ASSERT_TRUE(buildTextData(table, TextChoice::EffectiveText, text).ok());
    expectSameAsReference(text.bytes, "text payload");

    const quorvel::testing::GlyphSet glyphs = quorvel::testing::makeGlyphSet(300, 4);
    Bytes font;
    buildFontPayload(ExportGlyphs{glyphs.table, glyphs.data}, font);
    expectSameAsReference(font, "made-up font payload");

    // Glyphs rendered from DejaVu Sans, as the export writes them.
    std::vector<uint16_t> codes;
    for (uint16_t c = 0x20; c < 0x180; ++c) codes.push_back(c);
    auto rendered = renderGlyphs(quorvel::testing::dejaVuSans(), codes);
    const RenderedFont* real = std::get_if<RenderedFont>(&rendered);
    ASSERT_NE(real, nullptr);
    buildFontPayload(ExportGlyphs{real->glyphTable, real->glyphData}, font);
    expectSameAsReference(font, "DejaVu Sans font payload");
}

TEST(ChunkUnpacker, RefusesDamagedStreams) {
    StringDefTable table = quorvel::testing::makeRealisticTable(60, 8);
    TextData text;
    ASSERT_TRUE(buildTextData(table, TextChoice::DefaultText, text).ok());
    Bytes packed, out;
    ASSERT_GT(pack(text.bytes, packed), 0);
    const size_t raw = text.bytes.size();

    // Every shortened stream fails; none reads outside its bytes (checked under the sanitizers).
    for (size_t cut = 0; cut < packed.size(); ++cut) {
        Bytes shorter(packed.begin(), packed.begin() + cut);
        EXPECT_FALSE(unpack(shorter, raw, out).ok()) << cut;
    }
    Bytes longer = packed;
    longer.push_back(0);
    EXPECT_EQ(unpack(longer, raw, out).error, UnpackError::TrailingBytes);
    EXPECT_EQ(unpack(packed, raw + 1, out).error, UnpackError::CutShort);
    const UnpackError shorterRaw = unpack(packed, raw - 1, out).error;
    EXPECT_TRUE(shorterRaw == UnpackError::Overrun || shorterRaw == UnpackError::TrailingBytes);
    EXPECT_EQ(unpack(packed, size_t{1} << 40, out).error, UnpackError::TooLarge);
    EXPECT_TRUE(out.capacity() < (size_t{1} << 30));

    // Bits no token uses stay 0: 32 x 'a' uses 18 bits of its one control word.
    const Bytes runOfA = {0x00, 0x40, 0xC0, 0x3F, 0x61};
    ASSERT_TRUE(unpack(runOfA, 32, out).ok());
    EXPECT_EQ(out, Bytes(32, 0x61));
    const Bytes strayBit = {0x01, 0x40, 0xC0, 0x3F, 0x61};
    EXPECT_EQ(unpack(strayBit, 32, out).error, UnpackError::UnusedBitsSet);

    // A first token that is a match has nothing to copy from.
    const Bytes matchFirst = {0x00, 0x00, 0x00, 0x80 | 0x20, 0, 0, 0, 0};
    EXPECT_EQ(unpack(matchFirst, 4, out).error, UnpackError::BadDistance);
    // Literal run of 3 "abc", then a match of 2 at distance 0.
    // Bits: 0 110 | 1 0 00 0000 -> 0110 1000 0000 0...
    const Bytes zeroDistance = {0x00, 0x00, 0x00, 0x68, 'a', 'b', 'c'};
    EXPECT_EQ(unpack(zeroDistance, 5, out).error, UnpackError::BadDistance);

    // Flipping a bit of the stream never crashes or overruns the raw size.
    for (size_t i = 0; i < packed.size(); i += 3) {
        for (int b = i % 2; b < 8; b += 2) {
            Bytes damaged = packed;
            damaged[i] ^= static_cast<uint8_t>(1 << b);
            const UnpackResult result = unpack(damaged, raw, out);
            if (result.ok()) {
                EXPECT_EQ(out.size(), raw);
            }
        }
    }
}
