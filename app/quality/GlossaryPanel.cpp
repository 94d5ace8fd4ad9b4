/*
 * Looks up glossary terms in the selected string's default text, underlines them there, lists them
 * in one line and inserts their translations by shortcut. reload() reads the glossaries into
 * index_ when a file is loaded or a term added, passes the index to the quality state and ends in
 * showTerms(), which also runs whenever a definition is shown. shown_ holds the matches in display
 * order, so the number in the line, the shortcut and insertTerm() mean the same entry.
 */
#include "app/quality/GlossaryPanel.h"
#include "app/document/FilePaths.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QColor>
#include <QTextCursor>
#include <QTextEdit>
#include <set>

#include "app/controls/TextBoxes.h"
#include "app/document/WorkingFile.h"
#include "app/quality/QualityState.h"
#include "files/GlossaryFile.h"
#include "model/Trim.h"
#include "app/controls/MarkColours.h"

namespace quorvel {

namespace {


// Without a selection the whole box counts as the term, so a string that is just one term needs no
// selecting. The result is empty when there is only white space.
QString selectedOrAll(MultiLineBox* box) {
    QString text = box->textCursor().selectedText();
    if (text.isEmpty()) text = box->toPlainText();
    text.replace(QChar(0x2029), QLatin1Char(' '));  // a selection's line breaks
    return text.trimmed();
}

}  // namespace

GlossaryPanel::GlossaryPanel(const PanelContext& context, QualityState& quality)
    : QObject(context.window), ctx_(context), quality_(quality) {
    line_ = new QLabel(context.window);
    line_->setObjectName(QStringLiteral("glossaryTerms"));
    line_->setAccessibleDescription(tr("Terms of the glossary"));  // its text is the name
    line_->setTextFormat(Qt::PlainText);
    line_->setContentsMargins(0, 0, 0, 2);
    // Measured while the label is empty and then fixed, so later texts do not change the height of
    // the line.
    line_->setFixedHeight(line_->sizeHint().height());
    // The label is not shown or hidden here: this property says whether it is wanted, and
    // lineChanged() tells of a change. It has to be set before reload(), which compares against
    // it.
    line_->setProperty("lineWanted", false);
    for (int k = 0; k < kShown; ++k) {
        auto* action = new QAction(tr("Use term %1").arg(k + 1), context.window);
        // The digit keys follow each other in Qt's key codes, so k = 0 gives Ctrl+1 and k = 1
        // gives Ctrl+2. This holds up to Key_9, so kShown must not exceed 9.
        action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + k)));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, k] { insertTerm(k); });
        context.window->addAction(action);
    }
    connect(context.doc, &WorkingFile::fileLoaded, this, &GlossaryPanel::reload);
    connect(context.panelSignals, &PanelSignals::definitionShown, this, &GlossaryPanel::showTerms);
    reload();
}

// A TBX file wins over a CSV file. The CSV name is returned even when no such file exists, which
// gives addSelectionToGlossary() a place for a first term; a caller that reads has to check for
// the file itself.
QString GlossaryPanel::ownGlossaryFile() const {
    if (!ctx_.doc->isLoaded()) return {};
    const QString tbx = ctx_.doc->fileName() + QStringLiteral(".glossary.tbx");
    return QFileInfo::exists(tbx) ? tbx : ctx_.doc->fileName() + QStringLiteral(".glossary.csv");
}

void GlossaryPanel::reload() {
    problems_.clear();
    std::vector<Glossary> glossaries;
    QStringList files;
    // Having no glossary of its own is normal for a file and is passed over silently. The files
    // from the context are not checked here, so their read errors reach problems_.
    if (const QString own = ownGlossaryFile(); !own.isEmpty() && QFileInfo::exists(own)) files.append(own);
    files += ctx_.glossaryFiles;
    // The language of the translations: the spelling language's, else none (a glossary of one
    // target language is taken as it is).
    const std::string language = quality_.language().left(2).toStdString();
    for (const QString& file : files) {
        GlossaryReadResult read = readGlossaryFile(toPath(file), QFileInfo(file).fileName().toStdString(), language);
        // One unreadable glossary is reported and the others are still used.
        if (!read.ok()) {
            problems_.append(QString::fromStdString(read.error));
            continue;
        }
        glossaries.push_back(std::move(read.glossary));
    }
    index_ = TermIndex(std::move(glossaries));
    // The address of index_ is the same after each reload, so this call is what tells the quality
    // state of new terms. An empty index is passed as null.
    quality_.setGlossary(index_.empty() ? nullptr : &index_, ctx_.doc->table());
    // The line shows only where there is a glossary (or a problem with one).
    const bool wanted = !index_.empty() || !problems_.isEmpty();
    if (line_->property("lineWanted").toBool() != wanted) {
        line_->setProperty("lineWanted", wanted);
        emit lineChanged();
    }
    // Needed even if the same string stays selected: shown_ still refers to entries of the index
    // that was just replaced.
    showTerms();
}

void GlossaryPanel::showTerms() {
    shown_.clear();
    const StringDef* def = ctx_.panel->currentDef();
    if (def && !index_.empty()) {
        std::set<std::u16string> seen;
        for (const TermMatch& m : index_.find(def->defaultText)) {
            const GlossaryEntry& e = index_.entry(m.entry);
            // A term is listed once per source text. The marks below have no such check, so a term
            // matched at two places is listed once but underlined twice.
            if (!seen.insert(e.source).second) continue;
            shown_.push_back(m);
        }
    }
    // The terms marked in the default text box, where they stand.
    QList<QTextEdit::ExtraSelection> marks;
    if (def && !index_.empty()) {
        for (const TermMatch& m : index_.find(def->defaultText)) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(ctx_.defaultText->document());
            // Sets the anchor, then drags the position: offset 4 and length 3 select positions 4
            // to 7. The box must already hold this definition's default text, since the offsets
            // count in that.
            mark.cursor.setPosition(static_cast<int>(m.offset));
            mark.cursor.setPosition(static_cast<int>(m.offset + m.length), QTextCursor::KeepAnchor);
            mark.format.setUnderlineStyle(QTextCharFormat::DotLine);
            mark.format.setUnderlineColor(glossaryColour());
            mark.format.setToolTip(tr("glossary"));
            marks.append(mark);
        }
    }
    // Replaces the earlier marks, so an empty list clears them. Extra selections are only drawn
    // and leave the document and its undo history alone.
    ctx_.defaultText->setExtraSelections(marks);
    QStringList parts;
    for (size_t k = 0; k < shown_.size(); ++k) {
        const GlossaryEntry& e = index_.entry(shown_[k].entry);
        QString what = QString::fromStdU16String(e.source) + QStringLiteral(" \u2192 ");
        if (e.doNotTranslate) what += tr("(not translated)");
        else what += e.translations.empty() ? QStringLiteral("?") : QString::fromStdU16String(e.translations.front());
        if (!e.forbidden.empty()) what += tr(", not ") + QString::fromStdU16String(e.forbidden.front());
        // Only the first kShown terms have a shortcut to name. The first part may read "Ctrl+1
        // Sword → Schwert, not Säbel"; an entry without a translation shows "?".
        parts.append(k < static_cast<size_t>(kShown) ? tr("Ctrl+%1  %2").arg(k + 1).arg(what) : what);
    }
    // Glossary problems appear only while no term is listed.
    line_->setText(parts.isEmpty() ? (problems_.isEmpty() ? QString() : tr("Glossary: ") + problems_.join(QStringLiteral("; ")))
                                   : tr("Terms: ") + parts.join(QStringLiteral("   ")));
}

void GlossaryPanel::insertTerm(int k) {
    // The shortcuts exist whatever is shown, so k can lie beyond the terms of this string.
    if (k < 0 || static_cast<size_t>(k) >= shown_.size() || !ctx_.panel->currentDef()) return;
    const GlossaryEntry& e = index_.entry(shown_[static_cast<size_t>(k)].entry);
    // A term that is not to be translated, or has no translation yet, goes in as its source text.
    const std::u16string& text = e.doNotTranslate || e.translations.empty() ? e.source : e.translations.front();
    ctx_.translation->setFocus(Qt::OtherFocusReason);
    // textCursor() returns a copy, so it has to be set back after the insertion. Inserting
    // replaces any selected text.
    QTextCursor cursor = ctx_.translation->textCursor();
    cursor.insertText(QString::fromStdU16String(text));
    ctx_.translation->setTextCursor(cursor);
}

QString GlossaryPanel::addSelectionToGlossary() {
    if (!ctx_.doc->isLoaded() || !ctx_.panel->currentDef()) return tr("no string is selected");
    const QString source = selectedOrAll(ctx_.defaultText);
    const QString target = selectedOrAll(ctx_.translation);
    if (source.isEmpty() || target.isEmpty()) return tr("select the term in the default text and its translation");
    const QString file = ownGlossaryFile();
    // Checked before anything is written. As ownGlossaryFile() prefers TBX, a TBX glossary beside
    // the file rules out adding terms even if a CSV one exists too.
    if (file.endsWith(QStringLiteral(".tbx"))) return tr("terms are added to a CSV glossary; %1 is TBX").arg(file);
    GlossaryEntry entry;
    entry.source = source.toStdU16String();
    entry.translations = {target.toStdU16String()};
    if (const std::string error = addGlossaryEntry(toPath(file), entry); !error.empty()) return QString::fromStdString(error);
    // Reading the files again brings the new term into the line, the marks and the quality state
    // at once.
    reload();
    return {};
}

}  // namespace quorvel
