#pragma once
// The font the user chose and where it lives on this machine.
#include <string>
#include <string_view>
#include <variant>

#include "font/FontStatus.h"

namespace quorvel {

// The chosen font: what the editor's font dialog gives and the batch tool's --font names.
struct FontChoice {
    // A family name ("DejaVu Sans"), a full face name ("DejaVu Sans Bold"), or the path of a
    // .ttf/.otf file. Empty: no font chosen.
    std::string faceName;
    int weight = 400;     // OpenType's scale, as Qt's: 1 to 1000; 400 regular, 700 bold
    bool italic = false;
    int height = 0;       // the editor's text height between renders; rendering always uses 88
    int width = 100;      // percent of the normal width: 75 condensed, 87 semi-condensed, 125 expanded
    // A style the family names one of its faces by ("Condensed Bold"); empty: the face is chosen
    // by weight, slant and width alone.
    std::string style{};

    bool empty() const { return faceName.empty(); }
    // True when faceName is a file rather than a name: it holds a '/' or ends in .ttf/.otf/.ttc.
    bool namesFile() const;
};

// Reads the batch tool's form: a font file, or a family with fontconfig's properties after
// colons, read as fc-match reads them: "DejaVu Sans", "DejaVu Sans:bold", "DejaVu Serif:bold:italic",
// "DejaVu Sans:style=Condensed Bold", "DejaVu Sans:condensed", "Inter:weight=210" (fontconfig's
// scale: 80 regular, 200 bold, 210 black). Only what chooses a face is taken: family, style,
// weight, slant and width. Anything else (a size, a list of families, an unknown word) is not
// a font choice; the answer is then why, for the command line's error.
std::variant<FontChoice, std::string> parseFontChoice(std::string_view text);

// One face of one font file.
struct FontFace {
    std::string file;      // UTF-8 path
    int faceIndex = 0;     // the face inside a collection
    std::string family;    // as the font names itself, for reports
    std::string style;
};

// Finds the TrueType/OpenType face for a choice with fontconfig. A name must match the family or
// the full name of an installed outline font; of its faces, the one fontconfig ranks first for
// the style, weight, slant and width is taken (the nearest weight, as fc-match; variable fonts by
// their named instances). What that face cannot give is FaceNotFound saying what and naming the
// family's styles: a style it does not have, an italic of a family without one, a weight bolder
// (or lighter) than regular, or a width narrower (or wider) than normal, when the family has none. There is never a fallback to another family: no match is FontNotFound naming the font,
// a match that is not TrueType/OpenType is NotOutlineFont. A file is taken as it is (its content
// is checked when it is opened for rendering), but a missing file is FontNotFound and a folder,
// device, FIFO or socket is NotAFontFile. A name no installed font has that names something in
// the file system is taken as a file.
std::variant<FontFace, FontError> resolveFont(const FontChoice& choice);

}  // namespace quorvel
