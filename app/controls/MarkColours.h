#pragma once
// The colours that mark problems and findings in the window's texts: the light palette's own,
// and lighter ones where the palette is dark (a dark or high-contrast desktop), so that they
// stay readable on its background. The device preview keeps the device's colours.
#include <QColor>
#include <QPalette>

namespace quorvel {

// Whether the palette shows light text on a dark window.
bool isDarkPalette(const QPalette& palette);

QColor problemColour();    // a device problem: the text does not fit, the font lacks a glyph
QColor findingColour();    // a quality finding
QColor glossaryColour();   // the underline of a glossary term
QColor spellingColour();   // the underline of a word the speller does not know

}  // namespace quorvel
