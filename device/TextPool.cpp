/*
 * Encodes the device texts into one fixed buffer and records, as flags, which of them hold
 * characters the device lacks or did not fit. FillTextPool walks the table, cuts each text with
 * deviceText and hands it to TextPool::Append, whose returned offset lands in the tables beside
 * the id. The pool must be Reset first, as Append writes through the buffer without checking that
 * it exists. Flags are only ORed in, so the caller's value has to start at zero.
 */
#include "device/TextPool.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace quorvel {

const std::array<char16_t, 112> DeviceCharset = [] {
    std::array<char16_t, 112> set{};
    for (char16_t c = 0x20; c <= 0x7E; ++c) set[c - 0x20] = c;
    const char16_t special[17] = {0x25A1, 0x25B2, 0x25BA, 0x25BC, 0x25C4, 0x00AB, 0x00BB, 0x2194, 0x2195,
                                  0x00A9, 0x00B0, 0x00B1, 0x00B2, 0x00B5, 0x00D7, 0x2248, 0x266A};
    // Slots 0 to 94 hold 0x20 to 0x7E and slots 95 to 111 these 17; inDeviceCharset relies on the
    // same 95.
    std::copy(std::begin(special), std::end(special), set.begin() + 95);
    return set;
}();

bool inDeviceCharset(char16_t c) {
    if (c >= 0x20 && c <= 0x7E) return true;
    return std::find(DeviceCharset.begin() + 95, DeviceCharset.end(), c) != DeviceCharset.end();
}

bool TextPool::Reset() {
    // A later Reset keeps the buffer and only rewinds, so old bytes stay in it beyond the write
    // position.
    if (!buffer_) {
        buffer_.reset(new (std::nothrow) uint8_t[kCapacity]);
        if (!buffer_) return false;
    }
    position_ = 0;
    return true;
}

int32_t TextPool::Append(std::u16string_view text, TextFlags& flags) {
    const auto start = static_cast<int32_t>(position_);
    uint8_t* out = buffer_.get();
    for (char16_t c : text) {
        if (!inDeviceCharset(c)) flags |= TEXTFLAG_OUTSIDE_CHARSET;
        uint8_t bytes[3];
        size_t length;
        if (c < 0x80) {
            bytes[0] = static_cast<uint8_t>(c);
            length = 1;
        } else if (c < 0x800) {
            bytes[0] = static_cast<uint8_t>(0xC0 | (c >> 6));
            bytes[1] = static_cast<uint8_t>(0x80 | (c & 0x3F));
            length = 2;
        } else {
            // Surrogate halves too: each is written as the three bytes of its own value.
            bytes[0] = static_cast<uint8_t>(0xE0 | (c >> 12));
            // U+25BA comes out as 0xE2, 0x96, 0xBA.
            bytes[1] = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
            bytes[2] = static_cast<uint8_t>(0x80 | (c & 0x3F));
            length = 3;
        }
        // position_ stays at or below kCapacity, so the subtraction cannot wrap. At 65534 two
        // bytes are left, and a three-byte unit ends the text here.
        if (length > kCapacity - position_) {
            flags |= TEXTFLAG_POOL_FULL;
            return start;
        }
        std::copy(bytes, bytes + length, out + position_);
        position_ += length;
    }
    if (position_ < kCapacity) {
        out[position_++] = 0;
    } else {
        flags |= TEXTFLAG_POOL_FULL;
    }
    return start;
}

size_t FillTextPool(const StringDefTable& table, TextChoice choice, TextPool& pool, TextTables& tables,
                    TextFlags& flags, TextFlagCounts* counts) {
    tables.ids.clear();
    tables.offsets.clear();
    tables.flags.clear();
    tables.ids.reserve(table.count());
    tables.offsets.reserve(table.count());
    tables.flags.reserve(table.count());
    for (const auto& [id, def] : table) {
        const std::u16string_view text = choice == TextChoice::DefaultText ? std::u16string_view(def.defaultText) : def.effectiveText();
        // Starts at zero for each text, so a flag counts for the text that set it and not for
        // those after it.
        TextFlags own = 0;
        tables.ids.push_back(id);
        tables.offsets.push_back(pool.Append(deviceText(text), own));
        tables.flags.push_back(own);
        flags |= own;
        if (counts) {
            if (own & TEXTFLAG_OUTSIDE_CHARSET) ++counts->outsideCharset;
            if (own & TEXTFLAG_POOL_FULL) ++counts->poolFull;
        }
    }
    return tables.ids.size();
}

std::vector<std::string> textFlagWords(TextFlags flags) {
    std::vector<std::string> words;
    if (flags & TEXTFLAG_OUTSIDE_CHARSET) words.emplace_back("characters outside the device set");
    if (flags & TEXTFLAG_POOL_FULL) words.emplace_back("text pool full");
    const TextFlags unknown = flags & ~(TEXTFLAG_OUTSIDE_CHARSET | TEXTFLAG_POOL_FULL);
    if (unknown) {
        char text[32];
        std::snprintf(text, sizeof text, "unknown flags 0x%X", static_cast<unsigned>(unknown));
        words.emplace_back(text);
    }
    return words;
}

}  // namespace quorvel
