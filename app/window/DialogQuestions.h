#pragma once
// The working file's questions and messages as the main dialog asks and shows them: modal boxes
// through its UserDialogs, owned by the dialog.
#include <QMessageBox>

#include "app/controls/UserDialogs.h"
#include "app/document/WorkQuestions.h"

namespace quorvel {

class DialogQuestions : public WorkQuestions {
public:
    DialogQuestions(QWidget* owner, UserDialogs*& dialogs) : owner_(owner), dialogs_(dialogs) {}
    int askChoice(const QString& text, const QString& caption, const QStringList& choices, int safeChoice) override {
        return dialogs_->askChoice(owner_, text, caption, choices, safeChoice);
    }
    void show(const UserMessage& message) override {
        dialogs_->message(owner_, QString::fromStdString(message.text), QString::fromStdString(message.caption),
                          iconOf(message.icon));
    }
    static QMessageBox::Icon iconOf(MessageIcon icon) {
        switch (icon) {
        case MessageIcon::Error: return QMessageBox::Critical;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Information: return QMessageBox::Information;
        }
        return QMessageBox::NoIcon;
    }

private:
    QWidget* owner_;
    UserDialogs*& dialogs_;  // the dialog's, which it sets after this is made
};

}  // namespace quorvel
