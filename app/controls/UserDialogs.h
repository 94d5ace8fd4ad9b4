#pragma once
// The modal dialogs the main dialog opens: the file dialogs and the message boxes. The dialog
// calls them through this interface instead of the QFileDialog and QMessageBox statics, so
// tests can answer them and record every message.
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "font/FontChoice.h"

class QWidget;

namespace quorvel {

// The answer to the question for a budget: set these figures, remove the budget, or cancel.
struct BudgetAnswer {
    enum class Kind { Cancelled, Set, Remove } kind = Kind::Cancelled;
    int width = 0;  // device pixels
    int lines = 0;
};

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // The budget of `what` (a string or a block), starting from the figures given. Not answered
    // here: cancelled.
    virtual BudgetAnswer askBudget(QWidget*, const QString& /*what*/, int /*width*/, int /*lines*/) { return {}; }

    // Full path of an existing file chosen by the user; empty when cancelled. `filter` is a
    // QFileDialog name filter such as "String definition files (*.strdef)".
    virtual QString getOpenFileName(QWidget* owner, const QString& filter) = 0;

    // A message box with the single button OK.
    virtual void message(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon) = 0;

    // A question with the buttons Yes and No; true for Yes.
    virtual bool askYesNo(QWidget* owner, const QString& text, const QString& caption) = 0;
    // The same question with Yes as the button Enter presses, for an offer the user usually takes.
    virtual bool askYesNoDefaultYes(QWidget* owner, const QString& text, const QString& caption) {
        return askYesNo(owner, text, caption);
    }

    // A question with a button for each of `buttons`, in that order; returns the index of the
    // chosen one. `defaultIndex` is the button Enter presses and the answer when the box is
    // closed without a choice. Not answered here: the default.
    virtual int askChoice(QWidget*, const QString& /*text*/, const QString& /*caption*/,
                          const QStringList& /*buttons*/, int defaultIndex) {
        return defaultIndex;
    }

    // The font dialog, offering scalable fonts only: the chosen family, weight and italic, or an
    // empty choice when cancelled. Not answered here: cancelled.
    virtual FontChoice chooseFont(QWidget*) { return {}; }

    // Full path of a file to write, in an existing folder; empty when cancelled. An existing file
    // is chosen without a question whether to replace it. `defaultSuffix` ("v5tx") is added to a
    // name typed without one. Not answered here: cancelled.
    virtual QString getSaveFileName(QWidget*, const QString& /*filter*/, const QString& /*defaultSuffix*/) {
        return {};
    }

    // The same dialogs, told where to start. The editor calls these; by default they ignore
    // the extra hint and ask the plain forms above.
    // The open dialog starting in `folder` (empty: the current directory).
    virtual QString getOpenFileNameIn(QWidget* owner, const QString& filter, const QString& /*folder*/) {
        return getOpenFileName(owner, filter);
    }
    // The save dialog with `suggestedPath` (folder and name) filled in.
    virtual QString getSaveFileNameFor(QWidget* owner, const QString& filter, const QString& defaultSuffix,
                                       const QString& /*suggestedPath*/) {
        return getSaveFileName(owner, filter, defaultSuffix);
    }
    // The font dialog with `current` preselected (empty: the regular style of the default family).
    virtual FontChoice chooseFontFrom(QWidget* owner, const FontChoice& /*current*/) { return chooseFont(owner); }
};

// The real dialogs of the desktop.
class DesktopDialogs : public UserDialogs {
public:
    BudgetAnswer askBudget(QWidget* owner, const QString& what, int width, int lines) override;
    QString getOpenFileName(QWidget* owner, const QString& filter) override;
    void message(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon) override;
    bool askYesNo(QWidget* owner, const QString& text, const QString& caption) override;
    bool askYesNoDefaultYes(QWidget* owner, const QString& text, const QString& caption) override;
    int askChoice(QWidget* owner, const QString& text, const QString& caption, const QStringList& buttons,
                  int defaultIndex) override;
    FontChoice chooseFont(QWidget* owner) override;
    QString getSaveFileName(QWidget* owner, const QString& filter, const QString& defaultSuffix) override;
    QString getOpenFileNameIn(QWidget* owner, const QString& filter, const QString& folder) override;
    QString getSaveFileNameFor(QWidget* owner, const QString& filter, const QString& defaultSuffix,
                               const QString& suggestedPath) override;
    FontChoice chooseFontFrom(QWidget* owner, const FontChoice& current) override;
};

}  // namespace quorvel
