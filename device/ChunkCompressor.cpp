// The chunk packer: LZ77 with a 4094-byte window; flag and code bits travel in 32-bit control
// words between the literal bytes.
//
// Stream:   [control word][literal bytes ...][control word][literal bytes ...] ...
//   A control word is a u32, little-endian, its bits used from bit 31 down to bit 0. The first
//   one is bytes 0-3; when its 32 bits are used and another bit is due, the next one begins at
//   the current end of the stream, after every literal byte written so far. Unused bits stay 0.
//
// Tokens:
//   literal run   0, pair(count 1..255)                      then count raw bytes in the stream
//   match         1, pair(length-1 1..255), class (2 bits), distance (W bits), high bit first
//
//   class  W (length >= 3)  W (length 2)        the smallest class whose W holds the distance
//     0        4               4
//     1        6               6
//     2        8               8
//     3       12              10                distance 1..4094; length 2 only up to 1023
//
//   pair(v), v = 1..255, k = floor(log2 v): for each of the k bits below the leading 1, high
//   first, a 1 and the bit; then a closing 0 when k < 7.   1 = 0,  2 = 100,  5 = 10110.
//
// There is no header and no end mark: the reader stops after the raw size given by the chunk
// header. The packer takes at each position the longest match, the nearest among equally long
// ones; a match of 2 bytes farther than 1023 back is sent as literals.
#include "device/ChunkCompressor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

namespace quorvel {

namespace {

// Pair code of every value 1..255 as (bits, length), the first bit sent being the highest.
struct PairCode {
    uint16_t bits = 0;
    uint8_t length = 0;
};

constexpr std::array<PairCode, 256> makePairCodes() {
    std::array<PairCode, 256> codes{};
    for (unsigned v = 1; v < 256; ++v) {
        unsigned k = 0;
        while ((v >> (k + 1)) != 0) ++k;
        unsigned bits = 0, length = 0;
        for (unsigned i = k; i-- > 0;) {
            bits = (bits << 2) | 2u | ((v >> i) & 1u);
            length += 2;
        }
        if (k < 7) {
            bits <<= 1;
            length += 1;
        }
        codes[v] = PairCode{static_cast<uint16_t>(bits), static_cast<uint8_t>(length)};
    }
    return codes;
}

constexpr std::array<PairCode, 256> kPairCodes = makePairCodes();

// Writes the stream into a buffer; any write that would make the stream reach the limit (the
// input length) fails, and every later write fails too.
class StreamWriter {
public:
    StreamWriter(uint8_t* out, size_t limit) : out_(out), limit_(limit) {
        if (limit_ > 4) {
            op_ = 4;
        } else {
            failed_ = true;
        }
    }

    bool failed() const { return failed_; }

    // Sends the low count bits of value (count <= 32), the highest first.
    void bits(uint32_t value, unsigned count) {
        while (count > 0 && !failed_) {
            if (used_ == 32 && !newControlWord()) return;
            const unsigned take = std::min(count, 32u - used_);
            const uint32_t part = (value >> (count - take)) & ((take == 32) ? ~0u : ((1u << take) - 1));
            word_ |= part << (32 - used_ - take);
            used_ += take;
            count -= take;
        }
    }

    void bytes(const uint8_t* data, size_t count) {
        if (failed_) return;
        if (count >= limit_ - op_) {
            failed_ = true;
            return;
        }
        std::memcpy(out_ + op_, data, count);
        op_ += count;
    }

    // Stores the last control word; the stream length, or nothing after a failure.
    int64_t finish() {
        if (failed_) return COMPRESS_NO_GAIN;
        storeWord();
        return static_cast<int64_t>(op_);
    }

private:
    bool newControlWord() {
        if (4 >= limit_ - op_) {
            failed_ = true;
            return false;
        }
        storeWord();
        control_ = op_;
        op_ += 4;
        word_ = 0;
        used_ = 0;
        return true;
    }

    void storeWord() {
        for (int i = 0; i < 4; ++i) out_[control_ + i] = static_cast<uint8_t>(word_ >> (8 * i));
    }

    uint8_t* out_;
    size_t limit_;
    size_t op_ = 0;
    size_t control_ = 0;
    uint32_t word_ = 0;
    unsigned used_ = 0;
    bool failed_ = false;
};

void sendLiterals(StreamWriter& stream, const uint8_t* first, size_t count) {
    if (count == 0) return;
    const PairCode code = kPairCodes[count];
    stream.bits(code.bits, 1 + code.length);  // the flag 0 leads
    stream.bytes(first, count);
}

void sendMatch(StreamWriter& stream, size_t length, size_t distance) {
    const PairCode code = kPairCodes[length - 1];
    unsigned cls, width;
    if (distance < 16) {
        cls = 0, width = 4;
    } else if (distance < 64) {
        cls = 1, width = 6;
    } else if (distance < 256) {
        cls = 2, width = 8;
    } else {
        cls = 3, width = length == 2 ? 10 : 12;
    }
    uint32_t token = 1;
    token = (token << code.length) | code.bits;
    token = (token << 2) | cls;
    token = (token << width) | static_cast<uint32_t>(distance);
    stream.bits(token, 1 + code.length + 2 + width);
}

// Finds the longest match, nearest among equals, exactly as a search of every distance would.
//
// Every earlier position is kept in three chains, newest first: of the positions whose next 2,
// 4 or 8 bytes have the same hash. The search visits candidates in order of distance and keeps
// only strictly longer ones, as the exhaustive search does. It starts with the nearest position
// that shares the first two bytes. Once the best match has length L at distance D, a farther
// candidate can only win if it agrees with the first L + 1 bytes, in particular with any key that
// lies inside them: the widest one that ends at offset L, where the best match failed, or for 8
// bytes the one that recurs least often in the window. So the walk goes on through the chain of
// that key at its offset k, from the entry for distance D + 1 on: it passes over candidates that
// cannot win and meets the others in the same order. Chain entries exist only before ip, so the
// candidates at distances D + 1 to k, whose key would start at or after ip, are tried one by one
// first. Hash collisions only add candidates, which the comparison turns away.
class MatchFinder {
public:
    explicit MatchFinder(std::span<const uint8_t> input) : in_(input.data()), n_(input.size()) {
        for (size_t level = 0; level < kLevels; ++level) {
            chains_[level].head.assign(kBuckets, kNone);
            chains_[level].prev.assign(kRingMask + 1, kNone);
        }
    }

    // The longest match at ip (nearest among equals); length 0 when none. Positions must be
    // asked for in ascending order.
    void find(size_t ip, size_t& bestLength, size_t& bestDistance) {
        insertUpTo(ip);
        bestLength = 0;
        bestDistance = 0;
        if (ip + 2 > n_) return;
        const size_t maxLength = std::min(COMPRESS_MAX_MATCH, n_ - ip);
        const size_t oldest = ip > COMPRESS_WINDOW ? ip - COMPRESS_WINDOW : 0;
        const uint8_t* here = in_ + ip;

        int32_t first = chains_[0].head[keyAt(0, ip)];
        while (first >= 0 && static_cast<size_t>(first) >= oldest &&
               (in_[first] != here[0] || in_[first + 1] != here[1])) {
            first = chains_[0].prev[static_cast<size_t>(first) & kRingMask];
        }
        if (first < 0 || static_cast<size_t>(first) < oldest) return;
        size_t best = static_cast<size_t>(first);
        size_t length = matchLength(best, ip, maxLength);

        while (length < maxLength) {
            // The widest key that fits into the first length + 1 bytes; at the widest level the
            // one that recurs least often in the window, else the one ending at offset length.
            size_t level = kLevels - 1;
            while (kWidths[level] > length + 1) --level;
            size_t k = length + 1 - kWidths[level];
            size_t anchorKey = keyAt(level, ip + k);
            if (level == kLevels - 1) {
                const size_t distance = ip - best;
                size_t bestCost = counts_[anchorKey] + (k > distance ? k - distance : 0);
                for (size_t offset = 0; offset < k && bestCost > 1; ++offset) {
                    const size_t candidateKey = key<kLevels - 1>(ip + offset);
                    const size_t cost = counts_[candidateKey] + (offset > distance ? offset - distance : 0);
                    if (cost < bestCost) {
                        bestCost = cost;
                        k = offset;
                        anchorKey = candidateKey;
                    }
                }
            }
            bool longer = false;
            // Nearer than the chain reaches: distances from the best one's + 1 up to k.
            for (size_t d = ip - best + 1; d <= std::min(k, ip) && !longer; ++d) {
                const size_t candidate = ip - d;
                if (in_[candidate + length] != here[length] || in_[candidate] != here[0]) continue;
                const size_t candidateLength = matchLength(candidate, ip, maxLength);
                if (candidateLength > length) {
                    length = candidateLength;
                    best = candidate;
                    longer = true;
                }
            }
            if (longer) continue;
            // Chain entries q stand for the candidates q - k; visit those farther than best.
            const Chain& chain = chains_[level];
            const size_t farthest = oldest + k;
            const size_t below = best + k;
            int32_t q = chain.head[anchorKey];
            while (q >= 0 && static_cast<size_t>(q) >= below) q = chain.prev[static_cast<size_t>(q) & kRingMask];
            for (; q >= 0 && static_cast<size_t>(q) >= farthest; q = chain.prev[static_cast<size_t>(q) & kRingMask]) {
                const size_t candidate = static_cast<size_t>(q) - k;
                if (in_[candidate + length] != here[length] || in_[candidate] != here[0]) continue;
                const size_t candidateLength = matchLength(candidate, ip, maxLength);
                if (candidateLength > length) {
                    length = candidateLength;
                    best = candidate;
                    longer = true;
                    break;
                }
            }
            if (!longer) break;
        }
        bestLength = length;
        bestDistance = ip - best;
    }

private:
    static constexpr int32_t kNone = -1;
    static constexpr size_t kRingMask = 4095;  // the ring outlasts the window of 4094
    static_assert(kRingMask + 1 > COMPRESS_WINDOW);
    static constexpr size_t kLevels = 3;
    static constexpr size_t kWidths[kLevels] = {2, 4, 8};
    // Small tables stay in the cache; the window holds only 4094 positions anyway.
    static constexpr size_t kBuckets = 4096;

    static constexpr unsigned kShift = 64 - std::countr_zero(kBuckets);

    struct Chain {
        std::vector<int32_t> head;
        std::vector<int32_t> prev;
    };

    // The chain key of the level's bytes at p: a multiplicative hash of the 2, 4 or 8 bytes.
    template <size_t Level>
    size_t key(size_t p) const {
        constexpr size_t width = kWidths[Level];
        uint64_t v = 0;
        if constexpr (width == 2) {
            uint16_t w;
            std::memcpy(&w, in_ + p, 2);
            v = w;
        } else if constexpr (width == 4) {
            uint32_t w;
            std::memcpy(&w, in_ + p, 4);
            v = w;
        } else {
            static_assert(width == 8);
            std::memcpy(&v, in_ + p, 8);
        }
        return static_cast<size_t>((v * 0x9E3779B97F4A7C15ull) >> kShift);
    }

    size_t keyAt(size_t level, size_t p) const {
        return level == 0 ? key<0>(p) : level == 1 ? key<1>(p) : key<2>(p);
    }

    template <size_t Level>
    void insert(size_t p) {
        Chain& chain = chains_[Level];
        const size_t k = key<Level>(p);
        chain.prev[p & kRingMask] = chain.head[k];
        chain.head[k] = static_cast<int32_t>(p);
        if constexpr (Level == kLevels - 1) {
            // How often each key of the widest level occurs among the last 4096 positions.
            ++counts_[k];
            if (p > kRingMask) --counts_[key<Level>(p - kRingMask - 1)];
        }
    }

    void insertUpTo(size_t end) {
        // Positions with 8 bytes after them go into every chain; the last few into fewer.
        const size_t all = n_ >= kWidths[2] ? std::min(end, n_ - kWidths[2] + 1) : 0;
        for (; inserted_ < all; ++inserted_) {
            insert<0>(inserted_);
            insert<1>(inserted_);
            insert<2>(inserted_);
        }
        for (; inserted_ < end; ++inserted_) {
            if (inserted_ + kWidths[0] <= n_) insert<0>(inserted_);
            if (inserted_ + kWidths[1] <= n_) insert<1>(inserted_);
        }
    }

    // How many bytes agree between the two positions, up to limit.
    size_t matchLength(size_t there, size_t here, size_t limit) const {
        size_t length = 0;
        while (std::endian::native == std::endian::little && length + 8 <= limit) {
            uint64_t a, b;
            std::memcpy(&a, in_ + there + length, 8);
            std::memcpy(&b, in_ + here + length, 8);
            if (a != b) return length + static_cast<size_t>(std::countr_zero(a ^ b) / 8);
            length += 8;
        }
        while (length < limit && in_[there + length] == in_[here + length]) ++length;
        return length;
    }

    const uint8_t* in_;
    size_t n_;
    Chain chains_[kLevels];
    std::vector<uint16_t> counts_ = std::vector<uint16_t>(kBuckets);
    size_t inserted_ = 0;
};

}  // namespace

int64_t ChunkCompressor::Compress(std::span<const uint8_t> input, std::span<uint8_t> output) {
    const size_t n = input.size();
    if (n <= 4) return COMPRESS_NO_GAIN;
    if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return COMPRESS_TOO_LARGE;
    if (output.size() < n - 1) return COMPRESS_OUTPUT_TOO_SMALL;

    StreamWriter stream(output.data(), n);
    MatchFinder finder(input);
    const uint8_t* in = input.data();
    size_t ip = 0;
    size_t pending = 0;
    while (ip < n && !stream.failed()) {
        size_t length = 0, distance = 0;
        finder.find(ip, length, distance);
        if (length >= 3 || (length == 2 && distance <= COMPRESS_NEAR_DISTANCE)) {
            sendLiterals(stream, in + ip - pending, pending);
            pending = 0;
            sendMatch(stream, length, distance);
            ip += length;
        } else {
            ++ip;
            if (++pending == COMPRESS_MAX_LITERALS) {
                sendLiterals(stream, in + ip - pending, pending);
                pending = 0;
            }
        }
    }
    sendLiterals(stream, in + ip - pending, pending);
    return stream.finish();
}

uint32_t Adler32(std::span<const uint8_t> bytes) {
    constexpr uint32_t kBase = 65521;
    constexpr size_t kBlock = 5552;  // the most bytes before s2 could overflow 32 bits
    uint32_t s1 = 1, s2 = 0;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = std::min(bytes.size(), at + kBlock);
        for (; at < end; ++at) {
            s1 += bytes[at];
            s2 += s1;
        }
        s1 %= kBase;
        s2 %= kBase;
    }
    return (s2 << 16) | s1;
}

}  // namespace quorvel
