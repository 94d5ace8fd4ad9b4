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
        const uint64_t clean = value & ((uint64_t{1} << count) - 1);
        const unsigned room = 32 - used_;
        if (count <= room) {
            word_ |= static_cast<uint32_t>(clean << (room - count));
            used_ += count;
            return;
        }
        // The high bits fill this control word, the rest open the next one.
        const unsigned rest = count - room;
        word_ |= static_cast<uint32_t>(clean >> rest);
        used_ = 32;
        if (failed_ || !newControlWord()) return;
        word_ = static_cast<uint32_t>(clean << (32 - rest));
        used_ = rest;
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
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out_ + control_, &word_, 4);
        } else {
            for (int i = 0; i < 4; ++i) out_[control_ + i] = static_cast<uint8_t>(word_ >> (8 * i));
        }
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
// Two tables cover the window. The newest position of every pair of bytes (exact, 65,536
// entries) gives the nearest candidate that shares the first two bytes, which is where the
// search starts. A hash chain of three-byte keys, newest first, holds every earlier position,
// with a count of how often each key occurs among the last 4,096 positions.
//
// The search keeps only strictly longer candidates, in order of distance, as the exhaustive
// search does. When the best match has length L at distance D, a farther candidate can win only
// if it agrees with the first L + 1 bytes, so with every three-byte key inside them. The walk
// goes on through the chain of one such key at its offset k, entry q standing for the candidate
// q - k: either the key that ends at offset L, where the best match failed (the walk passes over
// the entries nearer than D), or a key inside the best match at an offset below D, whose chain
// continues right after the best match's own entry. The rarest of them by the counts is taken.
// Hash collisions only add candidates, which the comparison turns away; a key counted nowhere in
// the window ends the search at once.
//
// The chain of the key at offset L lacks the candidates at distances d up to L - 2, whose key
// starts at or after ip; none of them can win. Such a candidate's match would overlap the bytes
// from ip - d to ip + L with period d, and the best match gives the bytes from ip - D to
// ip + L - 1 period D; as D + L >= D + d - gcd(D, d), those bytes have period gcd(D, d) (Fine and
// Wilf), so the byte at ip + L would equal the one at ip + L - D, where the best match failed.
class MatchFinder {
public:
    explicit MatchFinder(std::span<const uint8_t> input) : in_(input.data()), n_(input.size()) {}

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

        // Nearest first: no pair in the window, no match of any length.
        const int32_t first = pairHead_[pair(ip)];
        if (first < 0 || static_cast<size_t>(first) < oldest) return;
        size_t best = static_cast<size_t>(first);
        size_t length = matchLength(best, ip, maxLength);

        if (length == 2 && maxLength > 2) {
            // The nearest three-byte match lies beyond the nearest pair; in the chain of the first
            // three bytes, entries nearer than that pair are hash collisions.
            for (int32_t q = head_[key(ip)]; q >= 0 && static_cast<size_t>(q) >= oldest; q = prev_[ring(q)]) {
                const size_t candidate = static_cast<size_t>(q);
                if (candidate < best && in_[candidate + 2] == here[2] && in_[candidate] == here[0] &&
                    in_[candidate + 1] == here[1]) {
                    best = candidate;
                    length = matchLength(best, ip, maxLength);
                    break;
                }
            }
        }

        while (length >= 3 && length < maxLength) {
            const size_t distance = ip - best;
            const size_t edge = length - 2;  // the key whose last byte is at offset length
            const size_t edgeKey = key(ip + edge);
            const size_t edgeCost = counts_[edgeKey];
            if (edgeCost == 0) break;
            size_t k = edge;
            size_t cost = edgeCost;
            // Keys inside the best match at offsets below its distance: the best match's own
            // position + k is in their chains.
            const size_t inside = std::min(length - 3, distance - 1);
            for (size_t offset = 0; offset <= inside && cost > 1; ++offset) {
                const size_t offsetCost = counts_[keys_[ring(best + offset)]];
                if (offsetCost < cost) {
                    cost = offsetCost;
                    k = offset;
                }
            }

            bool longer = false;
            int32_t q;
            if (k == edge) {
                q = head_[edgeKey];
                while (q >= 0 && static_cast<size_t>(q) >= best + k) q = prev_[ring(q)];
            } else {
                q = prev_[ring(best + k)];
            }
            // Chain entries q stand for the candidates q - k; the first longer one is the nearest.
            for (; q >= 0 && static_cast<size_t>(q) >= oldest + k && !longer; q = prev_[ring(q)]) {
                longer = tryCandidate(static_cast<size_t>(q) - k, ip, maxLength, best, length);
            }
            if (!longer) break;
        }
        bestLength = length;
        bestDistance = ip - best;
    }

private:
    static constexpr int32_t kNone = -1;
    static constexpr size_t kRing = 4096;  // outlasts the window of 4094
    static_assert(kRing > COMPRESS_WINDOW);
    static constexpr unsigned kKeyBits = 14;
    static constexpr size_t kBuckets = size_t{1} << kKeyBits;

    static size_t ring(size_t p) { return p & (kRing - 1); }
    static size_t ring(int32_t p) { return static_cast<size_t>(p) & (kRing - 1); }

    size_t pair(size_t p) const { return static_cast<size_t>(in_[p]) | static_cast<size_t>(in_[p + 1]) << 8; }

    // The chain key of the three bytes in the low bits: a multiplicative hash.
    static size_t hash(uint32_t bytes) {
        return static_cast<size_t>(((bytes << 8) * 2654435761u) >> (32 - kKeyBits));
    }

    // The bytes at p from the lowest bits up: four of them, or three near the end of the input
    // (only the low three take part in the key).
    uint32_t bytesAt(size_t p) const {
        if (std::endian::native == std::endian::little && p + 4 <= n_) {
            uint32_t bytes;
            std::memcpy(&bytes, in_ + p, 4);
            return bytes;
        }
        return static_cast<uint32_t>(pair(p)) | static_cast<uint32_t>(in_[p + 2]) << 16;
    }

    size_t key(size_t p) const { return hash(bytesAt(p)); }

    // The candidate wins when it agrees with more than the best length; then it becomes the best.
    // The best length is 3 or more and ends before the input does, so the first four bytes and the
    // one after the best length are compared at once (a single branch) before the rest.
    bool tryCandidate(size_t candidate, size_t ip, size_t maxLength, size_t& best, size_t& length) const {
        uint32_t a, b;
        std::memcpy(&a, in_ + candidate, 4);
        std::memcpy(&b, in_ + ip, 4);
        if (((a ^ b) | static_cast<uint32_t>(in_[candidate + length] ^ in_[ip + length])) != 0) return false;
        const size_t candidateLength = matchLength(candidate, ip, maxLength);
        if (candidateLength <= length) return false;
        length = candidateLength;
        best = candidate;
        return true;
    }

    // bytes holds the bytes at p from the lowest bits up.
    void insert(size_t p, uint32_t bytes) {
        pairHead_[bytes & 0xFFFF] = static_cast<int32_t>(p);
        const size_t k = hash(bytes);
        uint16_t& slot = keys_[ring(p)];
        --counts_[slot];  // the position 4,096 back leaves the count (at first a spare slot)
        slot = static_cast<uint16_t>(k);
        ++counts_[k];
        prev_[ring(p)] = head_[k];
        head_[k] = static_cast<int32_t>(p);
    }

    void insertUpTo(size_t end) {
        // Positions with three bytes after them go into the chain, the last one only into the
        // pair table. Most calls only meet positions with four bytes after them, read at once.
        size_t p = inserted_;
        const size_t wide = std::min(end, wideEnd_);
        for (; p < wide; ++p) {
            uint32_t bytes;
            std::memcpy(&bytes, in_ + p, 4);
            insert(p, bytes);
        }
        if (p < end) {
            const size_t keyed = n_ >= 3 ? std::min(end, n_ - 2) : 0;
            for (; p < keyed; ++p) insert(p, bytesAt(p));
            for (; p < end; ++p) {
                if (p + 2 <= n_) pairHead_[pair(p)] = static_cast<int32_t>(p);
            }
        }
        inserted_ = p;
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
    std::vector<int32_t> pairHead_ = std::vector<int32_t>(65536, kNone);
    std::vector<int32_t> head_ = std::vector<int32_t>(kBuckets, kNone);
    std::vector<int32_t> prev_ = std::vector<int32_t>(kRing, kNone);
    std::vector<uint16_t> keys_ = std::vector<uint16_t>(kRing, static_cast<uint16_t>(kBuckets));
    std::vector<uint16_t> counts_ = std::vector<uint16_t>(kBuckets + 1);  // + the spare slot
    size_t inserted_ = 0;
    // Below this position four bytes can be read at once as the key's bytes.
    const size_t wideEnd_ = std::endian::native == std::endian::little && n_ >= 4 ? n_ - 3 : 0;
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
