#include "files/PoTextForm.h"

#include "model/TextCodec.h"

namespace quorvel {

namespace {

constexpr char16_t kFirstPicture = 0x2400;  // U+2400 pictures NUL, U+2401 pictures U+0001, ...
constexpr char16_t kDelete = 0x7F;
constexpr char16_t kDeletePicture = 0x2421;
constexpr char16_t kEscapePicture = 0x241B;
constexpr char16_t kFirstC1 = 0x80, kLastC1 = 0x9F;
constexpr char16_t kC1Offset = 0x40;  // ISO 6429: a C1 control is ESC and its code less 0x40

bool isPicturedControl(char16_t c) {
    return (c >= 0x01 && c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == kDelete ||
           (c >= kFirstC1 && c <= kLastC1);
}

bool isControlPicture(char16_t c) {
    return (c > kFirstPicture && c < kFirstPicture + 0x20 && isPicturedControl(c - kFirstPicture)) ||
           c == kDeletePicture;
}

// The control a picture stands for.
char16_t controlOf(char16_t picture) {
    return picture == kDeletePicture ? kDelete : static_cast<char16_t>(picture - kFirstPicture);
}

// Whether text[i] starts "␛" and a character from "@" to "_": the picture of a C1 control.
bool isC1PictureAt(std::u16string_view text, size_t i) {
    return text[i] == kEscapePicture && i + 1 < text.size() && text[i + 1] >= kFirstC1 - kC1Offset &&
           text[i + 1] <= kLastC1 - kC1Offset;
}

// The same with a raw ESC, which stands for the same C1 control: read so, a text read from a PO
// file is written back the same way.
bool isC1FormAt(std::u16string_view text, size_t i) {
    return (text[i] == kEscapePicture || text[i] == 0x1B) && i + 1 < text.size() &&
           text[i + 1] >= kFirstC1 - kC1Offset && text[i + 1] <= kLastC1 - kC1Offset;
}

// Pictures back as control characters; other characters as they are.
std::u16string withControls(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (isC1FormAt(text, i)) {
            out += static_cast<char16_t>(text[i + 1] + kC1Offset);
            ++i;
        } else {
            out += isControlPicture(text[i]) ? controlOf(text[i]) : text[i];
        }
    }
    return out;
}

}  // namespace

std::u16string poForm(std::u16string_view text) {
    // Without a NUL, find gives npos and the whole text is kept; the trip through UTF-8 replaces
    // lone surrogates.
    return fromUtf8(toUtf8(text.substr(0, text.find(u'\0'))));
}

std::u16string poText(std::u16string_view text) {
    const std::u16string form = poForm(text);
    std::u16string out;
    out.reserve(form.size());
    for (char16_t c : form) {
        if (c >= kFirstC1 && c <= kLastC1) {
            out += kEscapePicture;
            out += static_cast<char16_t>(c - kC1Offset);
        } else if (c == kDelete) {
            out += kDeletePicture;
        } else {
            out += isPicturedControl(c) ? static_cast<char16_t>(kFirstPicture + c) : c;
        }
    }
    return out;
}

std::string poTextUtf8(std::u16string_view text) { return toUtf8(poText(text)); }

std::string poMessageUtf8(std::u16string_view text) {
    const std::u16string pictured = poText(text);
    std::u16string out;
    out.reserve(pictured.size());
    for (size_t i = 0; i < pictured.size(); ++i) {
        if (pictured[i] != u'\r') {
            out += pictured[i];
            continue;
        }
        out += u'\n';
        if (i + 1 < pictured.size() && pictured[i + 1] == u'\n') ++i;
    }
    return toUtf8(out);
}

std::u16string poDeviceText(std::string_view utf8) { return withControls(fromUtf8(utf8)); }

std::u16string poControlCharacters(std::u16string_view text) {
    std::u16string controls;
    for (char16_t c : withControls(text))
        if (isPicturedControl(c)) controls += c;
    return controls;
}

bool poHasControlPicture(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (isControlPicture(text[i]) || isC1PictureAt(text, i)) return true;
    return false;
}

}  // namespace quorvel
