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
    int weight = 400;     // 100 to 900; 400 regular, 700 bold
    bool italic = false;
    int height = 0;       // the editor's text height between renders; rendering always uses 88

    bool empty() const { return faceName.empty(); }
    // True when faceName is a file rather than a name: it holds a '/' or ends in .ttf/.otf/.ttc.
    bool namesFile() const;
};

// Reads the batch tool's form: a font file, or a family with optional styles after a colon,
// e.g. "DejaVu Sans", "DejaVu Sans:bold", "DejaVu Serif:bold:italic", "Liberation Sans:weight=600".
FontChoice parseFontChoice(std::string_view text);

// One face of one font file.
struct FontFace {
    std::string file;      // UTF-8 path
    int faceIndex = 0;     // the face inside a collection
    std::string family;    // as the font names itself, for reports
    std::string style;
};

// Finds the TrueType/OpenType face for a choice with fontconfig. A name must match the family or
// the full name of an installed outline font; the nearest weight and slant of that family are
// taken. There is never a fallback to another family: no match is FontNotFound naming the font,
// a match that is not TrueType/OpenType is NotOutlineFont. A file is taken as it is (its content
// is checked when it is opened for rendering), but a missing file is FontNotFound and a folder,
// device, FIFO or socket is NotAFontFile. A name no installed font has that names something in
// the file system is taken as a file.
std::variant<FontFace, FontError> resolveFont(const FontChoice& choice);

}  // namespace quorvel
