#pragma once
// The slow, obviously-right twin of ChunkCompressor: the exhaustive longest-then-nearest search
// at every position, and a bit writer that sets one bit at a time. Tests and the compress bench
// use it as the oracle; it shares no code with the packer it checks. Header-only so that the
// bench can include it as well.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel::testing {

// Packs input into out; returns the packed length, or -3 when the stream would not be shorter
// than the input (out then holds whatever was written).
inline int64_t CompressExhaustive(std::span<const uint8_t> input, std::vector<uint8_t>& out) {
    const size_t n = input.size();
    out.assign(4, 0);
    size_t control = 0;
    int used = 0;

    auto bit = [&](unsigned b) {
        if (used == 32) {
            control = out.size();
            out.insert(out.end(), 4, 0);
            used = 0;
        }
        const int index = 31 - used;  // bit of the little-endian word
        if (b) out[control + index / 8] |= static_cast<uint8_t>(1u << (index % 8));
        ++used;
    };
    auto value = [&](uint32_t v, int width) {
        for (int i = width - 1; i >= 0; --i) bit((v >> i) & 1u);
    };
    auto pair = [&](uint32_t v) {
        int k = 0;
        while ((v >> (k + 1)) != 0) ++k;
        for (int i = k - 1; i >= 0; --i) {
            bit(1);
            bit((v >> i) & 1u);
        }
        if (k < 7) bit(0);
    };

    size_t ip = 0;
    size_t pending = 0;
    auto sendLiterals = [&] {
        if (pending == 0) return;
        bit(0);
        pair(static_cast<uint32_t>(pending));
        for (size_t i = ip - pending; i < ip; ++i) out.push_back(input[i]);
        pending = 0;
    };

    while (ip < n) {
        if (out.size() >= n) break;
        size_t bestLength = 0, bestDistance = 0;
        if (ip + 2 <= n) {
            for (size_t d = 1; d <= ip && d <= 4094; ++d) {
                if (input[ip - d] != input[ip] || input[ip - d + 1] != input[ip + 1]) continue;
                size_t length = 2;
                while (length < 256 && ip + length < n && input[ip - d + length] == input[ip + length]) ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = d;
                }
            }
        }
        if (bestLength >= 3 || (bestLength == 2 && bestDistance <= 1023)) {
            sendLiterals();
            bit(1);
            pair(static_cast<uint32_t>(bestLength - 1));
            int cls, width;
            if (bestDistance < 16) {
                cls = 0, width = 4;
            } else if (bestDistance < 64) {
                cls = 1, width = 6;
            } else if (bestDistance < 256) {
                cls = 2, width = 8;
            } else {
                cls = 3, width = bestLength == 2 ? 10 : 12;
            }
            value(static_cast<uint32_t>(cls), 2);
            value(static_cast<uint32_t>(bestDistance), width);
            ip += bestLength;
        } else {
            ++ip;
            if (++pending == 255) sendLiterals();
        }
    }
    sendLiterals();
    if (out.size() >= n) return -3;
    return static_cast<int64_t>(out.size());
}

}  // namespace quorvel::testing
