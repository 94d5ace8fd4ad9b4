/*
 * Turns a font error into one line of text: the status picks the sentence, the subject is quoted
 * in it, and any detail follows a colon.
 */
#include "font/FontStatus.h"

namespace quorvel {

std::string fontErrorMessage(const FontError& error) {
    std::string text;
    switch (error.status) {
    case FontStatus::Ok: return {};
    case FontStatus::NoFontChosen: return "Choose a font first for rendering!";
    case FontStatus::FontNotFound: text = "No font found named \"" + error.subject + "\""; break;
    case FontStatus::FaceNotFound: text = "The font \"" + error.subject + "\" has no such face"; break;
    case FontStatus::NotOutlineFont:
        text = "\"" + error.subject + "\" is not a TrueType or OpenType font";
        break;
    case FontStatus::NotAFontFile: text = "\"" + error.subject + "\" is not a font file"; break;
    case FontStatus::CannotOpen: text = "Can't open font \"" + error.subject + "\""; break;
    // Returns at once, so subject and detail are left out.
    case FontStatus::TooManyCharacters: return "Too many characters, max. is 4096";
    case FontStatus::OutOfMemory: return "Out of memory";
    }
    // CannotOpen with "a.ttf" and "Permission denied" gives: Can't open font "a.ttf": Permission
    // denied.
    if (!error.detail.empty()) text += ": " + error.detail;
    return text;
}

}  // namespace quorvel
