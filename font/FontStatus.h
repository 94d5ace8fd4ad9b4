#pragma once
// The outcomes of choosing, opening and rendering a font, with their texts in one place.
#include <string>

namespace quorvel {

enum class FontStatus {
    Ok,
    NoFontChosen,       // the choice has an empty face name
    FontNotFound,       // no installed font has this name, or the named file does not exist
    FaceNotFound,       // the family exists but has no face as asked (detail says what and its styles)
    NotOutlineFont,     // the font exists but is not a TrueType/OpenType outline font
    NotAFontFile,       // the named file is a folder, device, FIFO or socket (detail says which)
    CannotOpen,         // the font file could not be opened or read
    TooManyCharacters,  // the glyph table would need more than 4096 nodes
    OutOfMemory,        // the glyph data could not grow
};

struct FontError {
    FontStatus status = FontStatus::Ok;
    std::string subject;  // what the failure is about: a font name or a file (UTF-8)
    std::string detail;   // the library's own explanation, when there is one

    bool ok() const { return status == FontStatus::Ok; }
};

// The text a front end shows for an error, e.g. "Too many characters, max. is 4096".
std::string fontErrorMessage(const FontError& error);

}  // namespace quorvel
