// Fuzzes the chunk packer and its unpacker.
//  - Packing: the result is checked against a plain model of the packer written here (every
//    earlier position with the same two bytes, within the window, longest then nearest), which
//    always packs the whole input: a packed result must be its bytes exactly, and
//    COMPRESS_NO_GAIN must come exactly when the whole stream is not shorter than the input.
//    Unpacking a packed result gives the input back byte for byte, ending at the packed length.
//  - Unpacking: the input bytes are also unpacked as a hostile stream with a raw size taken from
//    the data; that must end in a clean error or in exactly the raw size.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "device/ChunkCompressor.h"
#include "device/ChunkUnpacker.h"

using namespace quorvel;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "packer: %s\n", what);
    std::abort();
}

// The packed stream of the whole input, however long it gets.
std::vector<uint8_t> modelPack(std::span<const uint8_t> in) {
    const size_t n = in.size();
    std::vector<uint8_t> out(4, 0);
    size_t control = 0;
    unsigned used = 0;
    auto bit = [&](unsigned b) {
        if (used == 32) {
            control = out.size();
            out.insert(out.end(), 4, 0);
            used = 0;
        }
        const unsigned index = 31 - used++;
        if (b) out[control + index / 8] |= static_cast<uint8_t>(1u << (index % 8));
    };
    auto value = [&](uint32_t v, unsigned width) {
        while (width-- > 0) bit((v >> width) & 1u);
    };
    auto pair = [&](uint32_t v) {
        unsigned k = 0;
        while ((v >> (k + 1)) != 0) ++k;
        for (unsigned i = k; i-- > 0;) {
            bit(1);
            bit((v >> i) & 1u);
        }
        if (k < 7) bit(0);
    };

    // Earlier positions chained by their two bytes, nearest first: head[pair] is the latest
    // indexed position starting with that pair, previous[p] the one before p.
    static std::vector<int32_t> head(65536, -1);
    std::vector<int32_t> previous(n, -1);
    auto key = [&](size_t p) { return in[p] << 8 | in[p + 1]; };
    size_t indexed = 0;  // positions below this are chained
    size_t ip = 0, pending = 0;
    auto sendLiterals = [&] {
        if (pending == 0) return;
        bit(0);
        pair(static_cast<uint32_t>(pending));
        out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(ip - pending), in.begin() + static_cast<std::ptrdiff_t>(ip));
        pending = 0;
    };
    while (ip < n) {
        for (; indexed < ip && indexed + 1 < n; ++indexed) {
            previous[indexed] = head[key(indexed)];
            head[key(indexed)] = static_cast<int32_t>(indexed);
        }
        size_t bestLength = 0, bestDistance = 0;
        if (ip + 2 <= n) {
            const size_t longest = std::min<size_t>(256, n - ip);
            for (int32_t c = head[key(ip)]; c >= 0 && ip - static_cast<size_t>(c) <= 4094; c = previous[c]) {
                const size_t at = static_cast<size_t>(c);
                size_t length = 2;
                while (length < longest && in[at + length] == in[ip + length]) ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = ip - at;
                    if (length == longest) break;  // nothing farther can be strictly longer
                }
            }
        }
        if (bestLength >= 3 || (bestLength == 2 && bestDistance <= 1023)) {
            sendLiterals();
            bit(1);
            pair(static_cast<uint32_t>(bestLength - 1));
            const unsigned cls = bestDistance < 16 ? 0 : bestDistance < 64 ? 1 : bestDistance < 256 ? 2 : 3;
            static constexpr std::array<unsigned, 4> kWidth = {4, 6, 8, 12};
            value(cls, 2);
            value(static_cast<uint32_t>(bestDistance), cls == 3 && bestLength == 2 ? 10 : kWidth[cls]);
            ip += bestLength;
        } else {
            ++ip;
            if (++pending == 255) sendLiterals();
        }
    }
    sendLiterals();
    for (size_t p = 0; p < indexed; ++p) head[key(p)] = -1;
    return out;
}

void checkPacking(std::span<const uint8_t> input) {
    // One spare byte past the input length shows a write beyond the promised limit.
    std::vector<uint8_t> packed(input.size() + 1, 0xA5);
    const int64_t result = ChunkCompressor::Compress(input, std::span<uint8_t>(packed).first(input.size()));
    if (packed[input.size()] != 0xA5) fail("wrote past the output");
    const std::vector<uint8_t> model = modelPack(input);
    if (model.size() >= input.size()) {
        if (result != COMPRESS_NO_GAIN) fail("a stream that does not pack smaller was not reported as no gain");
        return;
    }
    if (result == COMPRESS_NO_GAIN) fail("no gain reported where the stream packs smaller");
    if (result < 1 || static_cast<size_t>(result) != model.size()) fail("wrong packed length");
    if (std::memcmp(packed.data(), model.data(), model.size()) != 0) fail("packed bytes differ from the model's");

    std::vector<uint8_t> unpacked;
    const UnpackResult r = unpack(std::span<const uint8_t>(packed.data(), static_cast<size_t>(result)), input.size(), unpacked);
    if (!r.ok()) fail(unpackErrorText(r.error));
    if (unpacked.size() != input.size() || !std::equal(unpacked.begin(), unpacked.end(), input.begin()))
        fail("unpacking does not give the input back");
}

void checkHostileUnpack(std::span<const uint8_t> data) {
    if (data.size() < 3) return;
    // Up to 128 KiB: room for every kind of match and run, without spending each run on
    // writing megabytes (the 24-bit limits themselves are covered by the unit tests).
    const size_t rawSize = static_cast<size_t>(data[0] | data[1] << 8 | (data[2] & 1) << 16);
    std::vector<uint8_t> out;
    const UnpackResult r = unpack(data.subspan(3), rawSize, out);
    if (r.ok() && out.size() != rawSize) fail("an accepted stream gave another size than the raw size");
    if (!r.ok() && r.offset > data.size() - 3) fail("an error points beyond the stream");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    checkPacking(input);
    checkHostileUnpack(input);
    return 0;
}
