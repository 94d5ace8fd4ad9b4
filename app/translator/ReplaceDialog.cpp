/*
 * Replaces a text in the translations in two steps, and can take the last replacement back. A
 * preview computes the new texts without touching the table and keeps them as pending; Replace all
 * writes just those and records text and flag before and after; undo restores from that record.
 * Both writing steps compare each string with what was recorded and skip the ones edited in
 * between.
 */
#include "app/translator/ReplaceDialog.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/document/WorkingFile.h"
#include "app/translator/MergeReportWindow.h"

namespace quorvel {

// Leaves the table as it is and returns the changes in its order. An empty search text gives no
// changes and no error; an invalid expression gives none and sets `error`.
std::vector<Replacement> findReplacements(const StringDefTable& table, const QString& find, const QString& replacement,
                                          const ReplaceOptions& options, QString& error) {
    error.clear();
    if (find.isEmpty()) return {};
    // Escaped, a plain "a.b" finds only these three characters, not "axb".
    QString pattern = options.regularExpression ? find : QRegularExpression::escape(find);
    // The group holds alternatives together: for "cat|dog", \bcat|dog\b would also match in
    // "category" and "hotdog".
    if (options.wholeWords) pattern = QStringLiteral("\\b(?:") + pattern + QStringLiteral(")\\b");
    // Makes \b and \w treat letters beyond ASCII as part of a word; otherwise the whole word "ber"
    // would be found in "über".
    QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
    if (!options.matchCase) flags |= QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression expression(pattern, flags);
    if (!expression.isValid()) {
        error = QCoreApplication::translate("quorvel::ReplaceDialog", "not a valid expression: %1").arg(expression.errorString());
        return {};
    }
    std::vector<Replacement> changes;
    for (const auto& [id, def] : table) {
        const QString before = QString::fromStdU16String(std::u16string(def.translation));
        if (before.isEmpty() || !expression.match(before).hasMatch()) continue;
        QString after;
        if (options.regularExpression) {
            after = before;
            after.replace(expression, replacement);  // \1 names a group
        } else {
            // A plain replacement text is taken as it is.
            qsizetype at = 0;
            // Copies the stretch before each match, then the replacement. For "a-b-c" with "-"
            // replaced by "+", `after` grows to "a+" and "a+b+" while `at` goes from 0 to 2 and 4;
            // the rest, "c", is added after the loop. A replacement such as "\1" thus stays
            // literal.
            for (auto it = expression.globalMatch(before); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                after += before.mid(at, m.capturedStart() - at) + replacement;
                at = m.capturedEnd();
            }
            after += before.mid(at);
        }
        // A match can leave the text as it was: "ok" to "OK" without matching case also finds
        // "OK". Such strings are neither listed nor counted.
        if (after != before) changes.push_back({id, before.toStdU16String(), after.toStdU16String()});
    }
    return changes;
}

ReplaceDialog::ReplaceDialog(const PanelContext& context, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), ctx_(context) {
    setObjectName(QStringLiteral("replaceDialog"));
    setWindowTitle(tr("Replace in translations"));
    find_ = new QLineEdit(this);
    replace_ = new QLineEdit(this);
    find_->setAccessibleName(tr("Find"));
    replace_->setAccessibleName(tr("Replace with"));
    wholeWords_ = new QCheckBox(tr("&Whole words"), this);
    matchCase_ = new QCheckBox(tr("Match &case"), this);
    regex_ = new QCheckBox(tr("Regular e&xpression"), this);
    unmark_ = new QCheckBox(tr("&Unmark the changed strings (for review)"), this);
    preview_ = new QTreeWidget(this);
    preview_->setObjectName(QStringLiteral("replacePreview"));
    preview_->setHeaderLabels({tr("ID"), tr("Now"), tr("After")});
    preview_->setRootIsDecorated(false);
    preview_->setUniformRowHeights(true);
    preview_->header()->setStretchLastSection(true);
    summary_ = new QLabel(this);
    auto* previewButton = new QPushButton(tr("&Preview"), this);
    apply_ = new QPushButton(tr("&Replace all"), this);
    undo_ = new QPushButton(tr("U&ndo the replacement"), this);
    apply_->setEnabled(false);
    undo_->setEnabled(false);
    auto* form = new QFormLayout;
    form->addRow(tr("&Find:"), find_);
    form->addRow(tr("Replace &with:"), replace_);
    auto* options = new QHBoxLayout;
    for (QCheckBox* box : {wholeWords_, matchCase_, regex_}) options->addWidget(box);
    options->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(unmark_);
    buttons->addStretch(1);
    for (QPushButton* b : {previewButton, apply_, undo_}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(options);
    layout->addWidget(preview_, 1);
    layout->addWidget(summary_);
    layout->addLayout(buttons);
    connect(previewButton, &QPushButton::clicked, this, &ReplaceDialog::showPreview);
    connect(find_, &QLineEdit::returnPressed, this, &ReplaceDialog::showPreview);
    connect(apply_, &QPushButton::clicked, this, &ReplaceDialog::replaceAll);
    connect(undo_, &QPushButton::clicked, this, &ReplaceDialog::undoLast);
    // What is shown is what Replace all does: any change of the question needs a new preview.
    for (QLineEdit* field : {find_, replace_})
        connect(field, &QLineEdit::textChanged, this, [this] { apply_->setEnabled(false); });
    // The box for unmarking is not among these: it does not alter the texts, and replaceAll reads
    // it when it runs.
    for (QCheckBox* box : {wholeWords_, matchCase_, regex_})
        connect(box, &QCheckBox::toggled, this, [this] { apply_->setEnabled(false); });
    resize(760, 420);
}

void ReplaceDialog::showPreview() {
    QString error;
    // Each preview replaces the pending changes, also with none after an error, which keeps
    // Replace all disabled. The options are passed by position.
    pending_ = findReplacements(ctx_.doc->table(), find_->text(), replace_->text(),
                                {wholeWords_->isChecked(), matchCase_->isChecked(), regex_->isChecked()}, error);
    preview_->clear();
    for (const Replacement& r : pending_) {
        auto* item = new QTreeWidgetItem(preview_);
        item->setText(0, QString::number(r.id));
        item->setText(1, oneLine(r.before));
        item->setText(2, oneLine(r.after));
    }
    summary_->setText(!error.isEmpty() ? error
                                       : tr("%1 translation(s) would change.").arg(pending_.size()));
    apply_->setEnabled(!pending_.empty());
}

// Works from the stored preview and does not search again, so what was listed is what is written.
// All strings are changed within one editTable call.
void ReplaceDialog::replaceAll() {
    if (pending_.empty()) return;
    const bool unmark = unmark_->isChecked();
    std::vector<Done> done;
    ctx_.panel->editTable([&](StringDefTable& table) {
        for (const Replacement& r : pending_) {
            StringDef* def = table.find(r.id);
            // Changed since the preview: left alone.
            if (!def || std::u16string_view(def->translation) != r.before) continue;
            // Read before the edit, as undo has to restore the flag as well as the text.
            const int32_t flag = def->translated;
            def->translation = r.after;
            if (unmark) def->translated = 0;
            done.push_back({r.id, r.before, r.after, flag, def->translated});
        }
    });
    // Replaces the record of the replacement before, so undo reaches back one step. If all strings
    // were skipped, the record is empty and undo is disabled.
    last_ = std::move(done);
    summary_->setText(tr("%1 translation(s) replaced.").arg(last_.size()));
    pending_.clear();
    preview_->clear();
    apply_->setEnabled(false);
    undo_->setEnabled(!last_.empty());
}

// Text and flag must both be as the replacement left them. A string marked translated since has
// the same text but another flag, and keeps both.
void ReplaceDialog::undoLast() {
    if (last_.empty()) return;
    size_t undone = 0;
    ctx_.panel->editTable([&](StringDefTable& table) {
        for (const Done& d : last_) {
            StringDef* def = table.find(d.id);
            // Edited again since: that edit stays.
            if (!def || std::u16string_view(def->translation) != d.after || def->translated != d.translatedAfter) continue;
            def->translation = d.before;
            def->translated = d.translatedBefore;
            ++undone;
        }
    });
    summary_->setText(tr("%1 replacement(s) taken back.").arg(undone));
    // Dropped as a whole: strings skipped above cannot be taken back by a second undo.
    last_.clear();
    undo_->setEnabled(false);
}

}  // namespace quorvel
