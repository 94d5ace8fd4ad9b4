/*
 * Asks the user through modal Qt dialogs: each call blocks until its dialog closes and returns
 * plain values, so no widget outlives the call. The shorter forms of the file and font dialogs
 * forward to the ones that take a starting point, with an empty hint. Cancelling gives an empty
 * string, an empty FontChoice or a Cancelled budget, while the message-box questions fall back to
 * No or to the default index.
 */
#include "app/controls/UserDialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "app/controls/FontDialogStart.h"

namespace quorvel {

QString DesktopDialogs::getOpenFileName(QWidget* owner, const QString& filter) {
    return getOpenFileNameIn(owner, filter, QString());
}

QString DesktopDialogs::getOpenFileNameIn(QWidget* owner, const QString& filter, const QString& folder) {
    // The chosen file must exist; the dialog has no read-only box. An empty result is a cancel.
    return QFileDialog::getOpenFileName(owner, QString(), folder, filter);
}

void DesktopDialogs::message(QWidget* owner, const QString& text, const QString& caption,
                                 QMessageBox::Icon icon) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

static bool askYesNoWithDefault(QWidget* owner, const QString& text, const QString& caption,
                                QMessageBox::StandardButton defaultButton) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setDefaultButton(defaultButton);
    // Escape or closing the box means No whichever button is the default, so an offer with Yes
    // preset is still declined by dismissing it.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool DesktopDialogs::askYesNo(QWidget* owner, const QString& text, const QString& caption) {
    return askYesNoWithDefault(owner, text, caption, QMessageBox::No);
}

bool DesktopDialogs::askYesNoDefaultYes(QWidget* owner, const QString& text, const QString& caption) {
    return askYesNoWithDefault(owner, text, caption, QMessageBox::Yes);
}

int DesktopDialogs::askChoice(QWidget* owner, const QString& text, const QString& caption,
                                  const QStringList& buttons, int defaultIndex) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, owner);
    // Kept in the order of `buttons`, so the position of the clicked button is the answer. With
    // three labels and defaultIndex 1, both Enter on the preset button and Escape return 1.
    QList<QAbstractButton*> added;
    for (const QString& label : buttons) added.append(box.addButton(label, QMessageBox::ActionRole));
    if (defaultIndex >= 0 && defaultIndex < added.size()) {
        // The cast holds because addButton with a label returns a QPushButton; the list uses the
        // base type that clickedButton returns.
        box.setDefaultButton(static_cast<QPushButton*>(added[defaultIndex]));
        box.setEscapeButton(added[defaultIndex]);
    }
    box.exec();
    const int chosen = static_cast<int>(added.indexOf(box.clickedButton()));
    // No match gives -1 from indexOf; the caller's defaultIndex then goes back unchanged, even
    // when it lies outside the list.
    return chosen >= 0 ? chosen : defaultIndex;
}

FontChoice DesktopDialogs::chooseFont(QWidget* owner) { return chooseFontFrom(owner, FontChoice{}); }

FontChoice DesktopDialogs::chooseFontFrom(QWidget* owner, const FontChoice& current) {
    // Qt's own dialog: a native one may offer bitmap fonts as well.
    QFontDialog dialog(owner);
    dialog.setOptions(QFontDialog::ScalableFonts | QFontDialog::DontUseNativeDialog);
    // Must be declared after the dialog: it is the dialog's QObject child but lives on the stack,
    // so it has to be destroyed first and so leave the dialog's children before they are deleted.
    FontDialogStart start(dialog, current);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QFont font = start.chosenFont();
    if (font.family().isEmpty()) return {};
    // The point size is not carried over; it only served the dialog's display.
    FontChoice choice;
    choice.faceName = font.family().toStdString();
    choice.weight = font.weight();
    choice.italic = font.italic();
    // The face itself: weight and slant alone cannot tell "Condensed Bold" from "Bold".
    choice.style = font.styleName().toStdString();
    return choice;
}

QString DesktopDialogs::getSaveFileName(QWidget* owner, const QString& filter, const QString& defaultSuffix) {
    return getSaveFileNameFor(owner, filter, defaultSuffix, QString());
}

QString DesktopDialogs::getSaveFileNameFor(QWidget* owner, const QString& filter, const QString& defaultSuffix,
                                               const QString& suggestedPath) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!suggestedPath.isEmpty()) dialog.selectFile(suggestedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

BudgetAnswer DesktopDialogs::askBudget(QWidget* owner, const QString& what, int width, int lines) {
    QDialog dialog(owner);
    dialog.setWindowTitle(QCoreApplication::translate("quorvel::UserDialogs", "Budget"));
    // The form belongs to the dialog and the widgets in its rows become the dialog's children, so
    // they all go with it on return.
    auto* form = new QFormLayout(&dialog);
    form->addRow(new QLabel(QCoreApplication::translate("quorvel::UserDialogs", "The room %1 has on the device:").arg(what)));
    auto* widthBox = new QSpinBox(&dialog);
    // The range comes before the value: a new QSpinBox stops at 99, so a width of 240 set first
    // would be cut to 99. Figures outside the range are clamped, a width of 0 to 1 and 5000 to
    // 4096.
    widthBox->setRange(1, 4096);
    widthBox->setSuffix(QStringLiteral(" px"));
    widthBox->setValue(width);
    auto* linesBox = new QSpinBox(&dialog);
    linesBox->setRange(1, 64);
    linesBox->setValue(lines);
    form->addRow(QCoreApplication::translate("quorvel::UserDialogs", "&Width:"), widthBox);
    form->addRow(QCoreApplication::translate("quorvel::UserDialogs", "&Lines:"), linesBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* remove = buttons->addButton(QCoreApplication::translate("quorvel::UserDialogs", "&Remove"), QDialogButtonBox::DestructiveRole);
    form->addRow(buttons);
    BudgetAnswer answer;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A button of the destructive role triggers neither accepted nor rejected, so it closes the
    // dialog itself. It ends as Accepted too, and `answer.kind` tells it from OK; the captured
    // locals outlive exec().
    QObject::connect(remove, &QPushButton::clicked, &dialog, [&] {
        answer.kind = BudgetAnswer::Kind::Remove;
        dialog.done(QDialog::Accepted);
    });
    if (dialog.exec() != QDialog::Accepted) return {};
    // Tested before the spin boxes are read: a removal returns with width and lines at 0, whatever
    // the boxes show.
    if (answer.kind == BudgetAnswer::Kind::Remove) return answer;
    return {BudgetAnswer::Kind::Set, widthBox->value(), linesBox->value()};
}

}  // namespace quorvel
