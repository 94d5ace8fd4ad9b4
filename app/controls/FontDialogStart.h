#pragma once
// Where the font dialog starts: the current font when there is one, else the regular style of
// the default family, at the size of the device's 22-row character cell. Typing a family and
// pressing Enter also gives its regular style rather than the first style of the list (which is
// often Oblique or Bold).
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

#include "font/FontChoice.h"

class QFontDialog;

namespace quorvel {

// The regular face among a family's styles: "Regular", "Book", "Normal", "Roman" or "Medium"
// (in this order, case ignored), else the first that is neither bold nor slanted, else the first.
// Empty list: empty.
QString regularStyle(const QStringList& styles);

// The font the dialog shows for a choice (or, empty, for the regular style of `defaultFamily`),
// at the device cell's size.
QFont startFont(const FontChoice& current, const QString& defaultFamily);

// Lives as long as the dialog's exec(): sets the start font and follows family changes. While
// the family is being typed its field is left alone; the regular style is then taken when the
// dialog is accepted without a style chosen.
class FontDialogStart : public QObject {
    Q_OBJECT
public:
    FontDialogStart(QFontDialog& dialog, const FontChoice& current);

    // What the accepted dialog stands for.
    QFont chosenFont() const;

private:
    void fontChanged(const QFont& font);

    QFontDialog& dialog_;
    QString family_;
    QFont last_;
    bool styleChosen_ = true;  // the style shown is the start font's or one the user picked
    bool adjusting_ = false;
};

}  // namespace quorvel
