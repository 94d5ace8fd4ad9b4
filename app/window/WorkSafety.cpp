// The window's side of keeping the translator's work safe: what the boxes hold goes into the
// working file before it is saved and into its journal while it is typed, and the session's
// end saves without asking. The save itself, the lock and the recovery are the working file's.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <new>

#include "app/controls/BlockTreeModel.h"
#include "app/window/CQuorvelDlg.h"
#include "app/document/WorkingFile.h"
#include "app/controls/UserDialogs.h"
#include "app/controls/TextBoxes.h"
#include "files/Messages.h"

namespace quorvel {

namespace {

// The longest time typed text stays only in memory while nothing commits it.
constexpr int kTypedTextDelayMs = 2 * 1000;

}  // namespace

void CQuorvelDlg::connectRecovery() {
    // Each commit journals itself in the working file; typed text follows at the latest this
    // long after a keystroke, even while the typing goes on.
    m_typedTimer = new QTimer(this);
    m_typedTimer->setSingleShot(true);
    m_typedTimer->setInterval(kTypedTextDelayMs);
    connect(m_typedTimer, &QTimer::timeout, this, &CQuorvelDlg::updateRecoveryFile);
    connect(m_editTranslation, &QPlainTextEdit::textChanged, this, [this] {
        if (m_doc->isLoaded() && m_pCurrentDef && !m_typedTimer->isActive()) m_typedTimer->start();
    });
    connect(m_doc, &WorkingFile::recoveryFailed, this, [this](const QString& error) {
        // No box for this: it would come at every commit, and the save on closing is still to come.
        // Said in the status line once, so the translator knows a crash would lose the work.
        std::fprintf(stderr, "quorvel: cannot write the recovery file %s\n", error.toLocal8Bit().constData());
        if (!m_recoveryProblemShown) {
            m_recoveryProblemShown = true;
            showNotice(tr("Unsaved work cannot be kept for recovery (%1): a crash would lose it").arg(error));
        }
    });
}

void CQuorvelDlg::commitBoxes() {
    if (!m_pCurrentDef) return;
    commitEdited(boxesDefinition());
}

StringDef CQuorvelDlg::boxesDefinition() const {
    // What the boxes would commit when they lose the focus.
    StringDef def = *m_pCurrentDef;
    def.name = m_editName->text16();
    def.defaultText = m_editDefaultText->text16();
    def.translation = m_editTranslation->text16();
    def.translated = def.translatedWhen(m_checkTranslated->isChecked());
    def.description = m_editDescription->text16();
    return def;
}

bool CQuorvelDlg::boxesDifferFromDefinition() const {
    return m_pCurrentDef && !(boxesDefinition() == *m_pCurrentDef);
}

bool CQuorvelDlg::updateRecoveryFile() {
    if (!m_doc->isLoaded()) return true;
    m_doc->takeOverFreedLock();
    m_typedTimer->stop();
    if (m_pCurrentDef && boxesDifferFromDefinition()) return m_doc->keepTyped(boxesDefinition());
    return m_doc->journalNow();
}

WorkQuestions& CQuorvelDlg::questionsFor(Asking asking) {
    if (asking == Asking::Nobody) return m_unattended;
    return m_questions;
}

CQuorvelDlg::SaveOutcome CQuorvelDlg::saveWorkingFile(Asking asking) {
    commitBoxes();
    const SaveOutcome outcome = m_doc->save(questionsFor(asking));
    if (outcome == SaveOutcome::Saved) m_bCloseSaveFailed = false;
    return outcome;
}

bool CQuorvelDlg::saveUnattended() {
    if (!m_doc->isLoaded()) return true;
    // The window may not be active: its boxes may get no focus-out event, so they commit here.
    commitBoxes();
    if (saveWorkingFile(Asking::Nobody) == SaveOutcome::Saved) return true;
    // Nobody saw the message of the failed save: the standard error output says where the work is.
    const QByteArray name = QFile::encodeName(m_doc->fileName());
    if (updateRecoveryFile() && m_doc->isModified())
        std::fprintf(stderr, "quorvel: the unsaved work on \"%s\" is kept for recovery; it is offered when that file is next opened\n",
                     name.constData());
    else if (m_doc->isModified())
        std::fprintf(stderr, "quorvel: the unsaved work on \"%s\" could not be kept\n", name.constData());
    return false;
}

void CQuorvelDlg::endSession() {
    if (m_bEndingSession) return;
    // A question or message still open is answered with its default first; the save follows
    // when the command that asked has finished.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        QTimer::singleShot(100, this, &CQuorvelDlg::endSession);
        return;
    }
    m_bEndingSession = true;
    saveUnattended();
    done(QDialog::Rejected);
}

}  // namespace quorvel
