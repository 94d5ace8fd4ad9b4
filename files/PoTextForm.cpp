/*
 * Converts definition texts to their PO form and back by shifting control characters by 0x2400.
 * poForm cuts and repairs a text, and poText then puts in the pictures. poDeviceText undoes only
 * the shift, so what poForm removed does not return.
 */
#include "files/PoTextForm.h"

#include "model/TextCodec.h"

namespace quorvel {

namespace {

constexpr char16_t kFirstPicture = 0x2400;  // U+2400 pictures NUL, U+2401 pictures U+0001, ...

bool isPicturedControl(char16_t c) {
    return c >= 0x01 && c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
}

// U+2408 less 0x2400 is 0x08, so it counts; U+2409, U+240A and U+240D do not, as their controls
// are never pictured.
bool isControlPicture(char16_t c) {
    return c > kFirstPicture && c < kFirstPicture + 0x20 && isPicturedControl(c - kFirstPicture);
}

}  // namespace

std::u16string poForm(std::u16string_view text) {
    // Without a NUL, find gives npos and the whole text is kept; the trip through UTF-8 replaces
    // lone surrogates.
    return fromUtf8(toUtf8(text.substr(0, text.find(u'\0'))));
}

std::u16string poText(std::u16string_view text) {
    std::u16string out = poForm(text);
    for (char16_t& c : out)
        if (isPicturedControl(c)) c = static_cast<char16_t>(kFirstPicture + c);
    return out;
}

std::string poTextUtf8(std::u16string_view text) { return toUtf8(poText(text)); }

std::u16string poDeviceText(std::string_view utf8) {
    std::u16string out = fromUtf8(utf8);
    for (char16_t& c : out)
        if (isControlPicture(c)) c = static_cast<char16_t>(c - kFirstPicture);
    return out;
}

std::u16string poControlCharacters(std::u16string_view text) {
    std::u16string controls;
    for (char16_t c : text) {
        if (isPicturedControl(c)) controls += c;
        else if (isControlPicture(c)) controls += static_cast<char16_t>(c - kFirstPicture);
    }
    return controls;
}

bool poHasControlPicture(std::u16string_view text) {
    for (char16_t c : text)
        if (isControlPicture(c)) return true;
    return false;
}

}  // namespace quorvel
