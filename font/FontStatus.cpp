/*
 * Builds the message for a FontError from a sentence picked by status, the subject put into it and
 * the detail after a colon.
 */
#include "font/FontStatus.h"

#include "io/Translation.h"

namespace quorvel {

// Cases that return at once leave out subject and detail; those that break go on to the detail
// below.
std::string fontErrorMessage(const FontError& error) {
    std::string text;
    switch (error.status) {
    case FontStatus::Ok: return {};
    case FontStatus::NoFontChosen:
        return translated("Choose a font first for rendering!");
    case FontStatus::FontNotFound:
        text = fillIn(translated("No font found named \"%s\""), {error.subject});
        break;
    case FontStatus::FaceNotFound:
        text = fillIn(translated("The font \"%s\" has no such face"), {error.subject});
        break;
    case FontStatus::NotOutlineFont:
        text = fillIn(translated("\"%s\" is not a TrueType or OpenType font"), {error.subject});
        break;
    case FontStatus::NotAFontFile:
        text = fillIn(translated("\"%s\" is not a font file"), {error.subject});
        break;
    case FontStatus::CannotOpen:
        text = fillIn(translated("Can't open font \"%s\""), {error.subject});
        break;
    case FontStatus::TooManyCharacters:
        return translated("Too many characters, max. is 4096");
    case FontStatus::OutOfMemory:
        return translated("Out of memory");
    }
    // FontNotFound for "x.ttf" with detail "no such file" reads, untranslated: No font found named
    // "x.ttf": no such file. Without a detail no colon is added.
    if (!error.detail.empty()) text += ": " + error.detail;
    return text;
}

}  // namespace quorvel
