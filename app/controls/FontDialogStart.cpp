/*
 * Picks the font a QFontDialog opens with and steers it to a regular style whenever the family
 * changes. fontChanged either sets that style at once or, while a line edit has the focus, leaves
 * it to chosenFont. styleChosen_ carries this decision between the two, so chosenFont is read once
 * the dialog has been accepted.
 */
#include "app/controls/FontDialogStart.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>
#include <utility>

namespace quorvel {

namespace {

constexpr int kDeviceCellRows = 22;  // the preview centres this cell

// At 96 dpi 22 * 72 / 96 = 16.5, rounded to 17 points; at 144 dpi it is 11. No screen, or a dpi of
// zero, counts as 96.
int cellPointSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return std::max(1, qRound(kDeviceCellRows * 72.0 / (dpi > 0 ? dpi : 96.0)));
}

// Matches parts of words, so "Semibold" and "ExtraLight" both drop out: light and condensed faces
// are refused too, not just bold and slanted ones.
bool isPlain(const QString& style) {
    static const char* const marks[] = {"bold", "italic", "oblique", "black", "heavy", "light", "thin",
                                        "condensed", "expanded", "semi", "demi", "extra", "ultra"};
    for (const char* mark : marks)
        if (style.contains(QLatin1String(mark), Qt::CaseInsensitive)) return false;
    return true;
}

QFont regularFont(const QString& family, int pointSize) {
    const QString style = regularStyle(QFontDatabase::styles(family));
    QFont font = QFontDatabase::font(family, style, pointSize > 0 ? pointSize : cellPointSize());
    // QFontDatabase::font falls back to the application's default font when nothing matches; this
    // keeps the family that was asked for.
    font.setFamily(family);
    return font;
}

}  // namespace

QString regularStyle(const QStringList& styles) {
    for (const char* name : {"Regular", "Book", "Normal", "Roman", "Medium"})
        for (const QString& style : styles)
            if (style.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return style;
    for (const QString& style : styles)
        if (isPlain(style)) return style;
    return styles.isEmpty() ? QString() : styles.first();
}

QFont startFont(const FontChoice& current, const QString& defaultFamily) {
    const int size = cellPointSize();
    if (current.empty()) return regularFont(defaultFamily, size);
    QFont font(QString::fromStdString(current.faceName), size);
    font.setWeight(static_cast<QFont::Weight>(current.weight));
    font.setItalic(current.italic);
    if (!current.style.empty()) font.setStyleName(QString::fromStdString(current.style));
    return font;
}

FontDialogStart::FontDialogStart(QFontDialog& dialog, const FontChoice& current)
    : QObject(&dialog), dialog_(dialog) {
    const QFont start = startFont(current, QApplication::font().family());
    family_ = start.family();
    last_ = start;
    dialog.setCurrentFont(start);
    // Connected after setCurrentFont, so the start font does not arrive in fontChanged as a
    // change.
    connect(&dialog, &QFontDialog::currentFontChanged, this, &FontDialogStart::fontChanged);
}

void FontDialogStart::fontChanged(const QFont& font) {
    if (adjusting_) return;
    const QFont previous = std::exchange(last_, font);
    if (font.family() != family_) {
        // Another family: the dialog shows its first style, which is not a choice of the user.
        family_ = font.family();
        styleChosen_ = false;
        if (qobject_cast<QLineEdit*>(QApplication::focusWidget())) return;  // the family is being typed
        // setCurrentFont can emit currentFontChanged again; the flag stops that nested call. last_
        // is then read back from the dialog, so the next comparison starts from what it shows.
        adjusting_ = true;
        dialog_.setCurrentFont(regularFont(family_, font.pointSize()));
        last_ = dialog_.currentFont();
        adjusting_ = false;
        styleChosen_ = true;
        return;
    }
    // A new size alone changes none of these and leaves styleChosen_ as it was.
    if (font.weight() != previous.weight() || font.italic() != previous.italic() ||
        font.styleName() != previous.styleName())
        styleChosen_ = true;
}

QFont FontDialogStart::chosenFont() const {
    const QFont selected = dialog_.selectedFont();
    if (styleChosen_ || selected.family().isEmpty()) return selected;
    return regularFont(selected.family(), selected.pointSize());
}

}  // namespace quorvel
