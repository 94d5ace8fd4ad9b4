#include "app/DialogHooks.h"

#include <QFileDialog>

namespace quorvel {

QString DesktopDialogHooks::getOpenFileName(QWidget* owner, const QString& filter) {
    // The chosen file must exist; the dialog has no read-only box. An empty result is a cancel.
    return QFileDialog::getOpenFileName(owner, QString(), QString(), filter);
}

void DesktopDialogHooks::message(QWidget* owner, const QString& text, const QString& caption,
                                 QMessageBox::Icon icon) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

bool DesktopDialogHooks::askYesNo(QWidget* owner, const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    // Enter and Escape both end in No here, so only a deliberate Yes gives true.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace quorvel
