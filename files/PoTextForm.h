#pragma once
// How the texts of definitions look in PO files.
//
// PO texts end at a NUL character and are UTF-8: a text is cut at its first U+0000 and a lone
// surrogate becomes U+FFFD.
//
// Control characters other than tab, line feed and carriage return (the device's U+0008, which
// starts inverted text, and U+0007, which ends it, among them) are written as their Unicode
// control pictures, U+2401 to U+241F: U+0008 as "␈", U+0007 as "␇"; DEL (U+007F) as "␡"
// (U+2421). The C1 controls U+0080 to U+009F have no pictures of their own: each is written as
// ISO 6429 writes it in seven bits, ESC and its code less 0x40, with the picture of ESC: U+009B
// as "␛[", U+0085 as "␛E". gettext would write them
// as the escapes "\b" and "\a", which translate-toolkit (and every tool built on it) reads as a
// backslash and a letter, and XML, hence XLIFF, cannot hold them at all. A control picture is an
// ordinary character that every tool keeps, and it shows translators where the marks are.
// Reading takes both the pictures and raw control characters (a raw ESC before "@" to "_" too,
// as the C1 control it stands for).
//
// gettext's tools warn about a carriage return in a message: poMessageUtf8 writes every line
// break as a line feed alone, and the import makes them the device's CR LF again.
#include <string>
#include <string_view>

namespace quorvel {

// A text cut at its first NUL, with lone surrogates replaced: what a PO file can carry.
std::u16string poForm(std::u16string_view text);

// A text as the PO file shows it: poForm with control characters as control pictures.
std::u16string poText(std::u16string_view text);
std::string poTextUtf8(std::u16string_view text);
// poText in UTF-8 with each line break (CR LF, CR or LF alone) as one LF: the text of a message.
std::string poMessageUtf8(std::u16string_view text);

// A PO text back as a definition's text: control pictures become control characters.
std::u16string poDeviceText(std::string_view utf8);

// The control characters of a text that PO files show as pictures, in order; pictures count
// as the characters they stand for.
std::u16string poControlCharacters(std::u16string_view text);

// Whether a text holds a control picture itself (also "␛" before "@" to "_"), which a PO file
// would give back as the control character.
bool poHasControlPicture(std::u16string_view text);

}  // namespace quorvel
