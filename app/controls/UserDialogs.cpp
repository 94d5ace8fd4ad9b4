#include "app/controls/UserDialogs.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QPushButton>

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

bool DesktopDialogs::askYesNo(QWidget* owner, const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int DesktopDialogs::askChoice(QWidget* owner, const QString& text, const QString& caption,
                                  const QStringList& buttons, int defaultIndex) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, owner);
    QList<QAbstractButton*> added;
    for (const QString& label : buttons) added.append(box.addButton(label, QMessageBox::ActionRole));
    if (defaultIndex >= 0 && defaultIndex < added.size()) {
        box.setDefaultButton(static_cast<QPushButton*>(added[defaultIndex]));
        box.setEscapeButton(added[defaultIndex]);
    }
    box.exec();
    const int chosen = static_cast<int>(added.indexOf(box.clickedButton()));
    return chosen >= 0 ? chosen : defaultIndex;
}

FontChoice DesktopDialogs::chooseFont(QWidget* owner) { return chooseFontFrom(owner, FontChoice{}); }

FontChoice DesktopDialogs::chooseFontFrom(QWidget* owner, const FontChoice& current) {
    // Qt's own dialog: a native one may offer bitmap fonts as well.
    QFontDialog dialog(owner);
    dialog.setOptions(QFontDialog::ScalableFonts | QFontDialog::DontUseNativeDialog);
    FontDialogStart start(dialog, current);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QFont font = start.chosenFont();
    if (font.family().isEmpty()) return {};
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

}  // namespace quorvel
