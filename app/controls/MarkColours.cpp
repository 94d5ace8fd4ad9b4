/*
 * Chooses between two fixed colours for each kind of mark, reading the application palette on
 * every call, so a changed desktop theme counts from the next call on.
 */
#include "app/controls/MarkColours.h"

#include <QGuiApplication>

namespace quorvel {

namespace {

QColor forPalette(QColor light, QColor dark) { return isDarkPalette(QGuiApplication::palette()) ? dark : light; }

}  // namespace

bool isDarkPalette(const QPalette& palette) {
    // Only the order of the two counts: white text (255) on black (0) is dark, equal lightness is
    // light.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QColor problemColour() { return forPalette(QColor(0xA0, 0x10, 0x10), QColor(0xFF, 0x80, 0x80)); }
QColor findingColour() { return forPalette(QColor(0x8A, 0x6A, 0x00), QColor(0xF0, 0xC8, 0x50)); }
QColor glossaryColour() { return forPalette(QColor(0x20, 0x60, 0xC0), QColor(0x70, 0xB0, 0xFF)); }
QColor spellingColour() { return forPalette(QColor(0xD0, 0x20, 0x20), QColor(0xFF, 0x60, 0x60)); }

}  // namespace quorvel
