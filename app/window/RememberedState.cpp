// What the editor keeps in the user's settings between runs, and what it does with it: the
// window's geometry, the chosen font (rendered again when a file opens), the folders of the file
// dialogs, the last file and the find bar's text. Without settings none of this happens.
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "app/window/CQuorvelDlg.h"
#include "app/controls/UserDialogs.h"
#include "app/settings/EditorSettings.h"
#include "app/translator/FindBar.h"
#include "app/translator/StatusLine.h"
#include "app/translator/TranslatorTools.h"

namespace quorvel {

void CQuorvelDlg::followSettings() {
    EditorSettings* settings = m_options.settings;
    if (!settings) return;
    const QByteArray geometry = settings->windowGeometry();
    if (!geometry.isEmpty()) restoreGeometry(geometry);
    m_tools->findBar()->field()->setText(settings->findText());

    connect(m_doc, &WorkingFile::glyphsRendered, this, [this, settings] {
        if (!m_doc->chosenFont().empty()) settings->setFont(m_doc->chosenFont());
    });
    connect(m_doc, &WorkingFile::fileLoaded, this, [this, settings] {
        if (!m_doc->isLoaded()) return;
        settings->setLastFile(m_doc->fileName());
        renderRememberedFont();
        // Said once a session, without a dialog: the work itself is not at stake.
        settings->sync();
        if (const QString problem = settings->problem(); !problem.isEmpty() && !m_settingsProblemShown) {
            m_settingsProblemShown = true;
            showNotice(problem);
            std::fprintf(stderr, "quorvel: %s\n", qPrintable(problem));
        }
    });
}

void CQuorvelDlg::renderRememberedFont() {
    // The font of this session, else the one of the last: the preview works at once.
    const FontChoice font = m_doc->chosenFont().empty() ? m_options.settings->font() : m_doc->chosenFont();
    if (font.empty()) return;
    m_doc->chosenFont() = font;
    if (const std::optional<FontError> error = renderChosenFont(RenderTrim::AsTheyAre)) {
        // Reported without a dialog: the file opened fine, only the font is gone.
        m_doc->chosenFont() = FontChoice{};
        showNotice(tr("The font \"%1\" could not be used: %2")
                       .arg(QString::fromStdString(font.faceName), QString::fromStdString(fontErrorMessage(*error))));
        return;
    }
}

void CQuorvelDlg::rememberOnClose() {
    EditorSettings* settings = m_options.settings;
    if (!settings) return;
    settings->setWindowGeometry(saveGeometry());
    settings->setFindText(m_tools->findBar()->field()->text());
    settings->sync();
}

void CQuorvelDlg::offerLastFile() {
    if (!m_options.settings || m_doc->isLoaded()) return;
    const QString last = m_options.settings->lastFile();
    if (last.isEmpty() || !QFileInfo(last).isFile()) return;
    if (m_hooks->askYesNoDefaultYes(this, tr("Open the file you worked on last?\n%1").arg(last),
                          tr(kCaption)))
        openFile(last);
}

QString CQuorvelDlg::startFolder(FileDialogKind kind) const {
    return m_options.settings ? m_options.settings->folder(kind) : QString();
}

void CQuorvelDlg::rememberFolder(FileDialogKind kind, const QString& chosenFile) {
    if (m_options.settings) m_options.settings->setFolderOf(kind, chosenFile);
}

QString CQuorvelDlg::suggestedExportPath() const {
    // The working file's name with the export's suffix, in the last export folder or beside it.
    const QFileInfo working(m_doc->fileName());
    QString folder = startFolder(FileDialogKind::Export);
    if (folder.isEmpty()) folder = working.absolutePath();
    return QDir(folder).filePath(working.completeBaseName() + QStringLiteral(".v5tx"));
}

void CQuorvelDlg::showNotice(const QString& text) {
    if (m_tools) m_tools->statusLine()->showNotice(text);
}

}  // namespace quorvel
