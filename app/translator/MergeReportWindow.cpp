/*
 * Shows the outcome of a merge as a summary sentence and a tree of entries grouped by kind of
 * change, and offers the translations that were lost. setReport rebuilds all of it from one
 * report: first the list of lost translations, then the summary, then the tree. The window edits
 * no string itself: it emits signals with the chosen id or the translations to bring back, and
 * withdraw takes a string off the offer. Group lines carry no id, which is how the slots tell them
 * from entries.
 */
#include "app/translator/MergeReportWindow.h"

#include <algorithm>
#include <map>

#include <QCoreApplication>
#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "files/TreeHeading.h"

namespace quorvel {

namespace {

QString versionLabel(uint16_t ver) { return QString::fromStdString(versionText(ver)); }

// The context must be the one the callers mark their texts with, or the lookup finds no
// translation. One gives "1 new string", two "2 new strings".
QString count(size_t n, const char* one, const char* many) {
    // The two forms are translated separately, as the languages of the catalogs need no more.
    return QStringLiteral("%1 %2").arg(n).arg(QCoreApplication::translate("quorvel::MergeReportWindow", n == 1 ? one : many));
}

}  // namespace

QString oneLine(const std::u16string& text) {
    QString s = QString::fromStdU16String(text);
    // The pair goes first: "a\r\nb" becomes one sign, where replacing \r and \n singly would give
    // two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\u23CE"));
    s.replace(QLatin1Char('\r'), QChar(0x23CE));
    s.replace(QLatin1Char('\n'), QChar(0x23CE));
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return s;
}

MergeReportWindow::MergeReportWindow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("mergeReport"));
    setWindowTitle(tr("Merge report"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("mergeSummary"));
    summary_->setWordWrap(true);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("mergeList"));
    list_->setColumnCount(ColumnCount);
    list_->setHeaderLabels({tr("ID"), tr("Name"), tr("Old default text"),
                            tr("New default text")});
    list_->setRootIsDecorated(true);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setStretchLastSection(true);
    bringBackOne_ = new QPushButton(tr("&Bring back as draft"), this);
    bringBackAll_ = new QPushButton(tr("Bring back &all as drafts"), this);
    bringBackOne_->setToolTip(tr("The chosen translation that was not carried over goes back into its "
                                             "string, not marked translated"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bringBackOne_);
    buttons->addWidget(bringBackAll_);
    layout->addWidget(summary_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    connect(bringBackOne_, &QPushButton::clicked, this, &MergeReportWindow::bringBackSelected);
    connect(bringBackAll_, &QPushButton::clicked, this, [this] {
        if (!lost_.empty()) emit bringBack(lost_);
    });
    connect(list_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { onCurrentItemChanged(current); });
    resize(780, 400);
}

// Can be called again for the same report with more ids in `settled`. That list must be sorted
// ascending, as it is searched with binary_search.
void MergeReportWindow::setReport(const MergeReport& report, uint16_t previousVer, uint16_t mergedVer,
                                  const QString& keptIn, const std::vector<uint16_t>& settled) {
    lost_.clear();
    // Offered are translations that were dropped or replaced, are not empty, and whose string
    // still exists and is not settled. With `settled` {3, 8}, a dropped draft of 8 is left out and
    // one of 5 is kept.
    for (const MergeReportEntry& e : report.entries)
        if ((e.draftDropped() || e.change == MergeChange::TranslationReplaced) && !e.oldTranslation.empty() &&
            e.change != MergeChange::Removed && !std::binary_search(settled.begin(), settled.end(), e.id))
            lost_.push_back({e.id, e.oldTranslation});
    // Enabled as long as anything is on offer, whichever line is current; bringBackSelected does
    // nothing for a line without a lost translation.
    bringBackOne_->setEnabled(!lost_.empty());
    bringBackAll_->setEnabled(!lost_.empty());
    const QString where = keptIn.isEmpty() ? tr("the file before the merge still holds them")
                                           : tr("kept in \"%1\"").arg(keptIn);
    list_->clear();
    hasReport_ = true;
    const size_t added = report.count(MergeChange::Added);
    const size_t removed = report.count(MergeChange::Removed);
    const size_t changed = report.count(MergeChange::DefaultChanged);
    // Not count(DraftDropped): a draft can also be dropped by an entry filed under another change,
    // such as a changed default text. Such a string is part of both numbers in the summary.
    const size_t dropped = report.draftsDropped();
    const size_t replaced = report.count(MergeChange::TranslationReplaced);
    QString text = tr("Merged version %1 into %2: ").arg(versionLabel(mergedVer), versionLabel(previousVer));
    // What changed, the counts that are not 0 only.
    QStringList parts;
    if (added > 0) parts << count(added, QT_TRANSLATE_NOOP("quorvel::MergeReportWindow", "new string"), QT_TRANSLATE_NOOP("quorvel::MergeReportWindow", "new strings"));
    if (removed > 0) parts << count(removed, QT_TRANSLATE_NOOP("quorvel::MergeReportWindow", "removed"), QT_TRANSLATE_NOOP("quorvel::MergeReportWindow", "removed"));
    if (changed > 0) parts << tr("%1 with a changed default text (now untranslated)").arg(changed);
    if (dropped > 0)
        parts << tr("%1 not marked translated and not carried over (%2)")
                     .arg(count(dropped, QT_TRANSLATE_NOOP("quorvel::MergeReportWindow", "translation"), QT_TRANSLATE_NOOP("quorvel::MergeReportWindow", "translations")), where);
    if (replaced > 0)
        parts << tr("%1 replaced by the merged file's own (%2)")
                     .arg(count(replaced, QT_TRANSLATE_NOOP("quorvel::MergeReportWindow", "translation"), QT_TRANSLATE_NOOP("quorvel::MergeReportWindow", "translations")), where);
    if (parts.isEmpty())
        text += tr("no string is new or removed, and no default text changed.");
    else
        text += parts.join(QStringLiteral(", ")) + tr(". Choose an entry to select its string.");
    summary_->setText(text);

    struct Group {
        MergeChange change;
        QString title;
        QTreeWidgetItem* item = nullptr;
    };
    // The order here is the order of the groups in the list. Each change an entry can have needs
    // its line, as groupOf finds the parent of an entry by it.
    Group groups[] = {
        {MergeChange::DefaultChanged, tr("Default text changed, now untranslated (%1)").arg(changed)},
        {MergeChange::Added, tr("New (%1)").arg(added)},
        {MergeChange::Removed, tr("Removed (%1)").arg(removed)},
        {MergeChange::DraftDropped,
         tr("Translation not marked translated, not carried over (%1)").arg(dropped)},
        {MergeChange::TranslationReplaced,
         tr("Translation replaced by the merged file's own (%1)").arg(replaced)},
    };
    // Items are made apart from the list and handed to it at once: one by one, each would
    // make the view update, which takes seconds for the thousands of a large release.
    QList<QTreeWidgetItem*> topLevel;
    for (Group& g : groups) {
        // A group without entries is skipped and its item stays null. The drafts are tested by
        // `dropped`, because entries of other groups add lines there too: with a single changed
        // default text whose draft was dropped, count(DraftDropped) is 0, but the group is needed.
        if ((g.change == MergeChange::DraftDropped ? dropped : report.count(g.change)) == 0) continue;
        g.item = new QTreeWidgetItem(QStringList{g.title});
        // Enabled but not selectable: a heading, not an entry.
        g.item->setFlags(Qt::ItemIsEnabled);
        QFont bold = g.item->font(0);
        bold.setBold(true);
        g.item->setFont(0, bold);
        topLevel.append(g.item);
    }
    const QBrush dimmed = palette().brush(QPalette::Disabled, QPalette::Text);
    // Gathers the lines of each group for a single addChildren. The map is ordered by pointer,
    // which does no harm: topLevel holds the order of the groups, and each list that of its
    // entries.
    std::map<QTreeWidgetItem*, QList<QTreeWidgetItem*>> children;
    auto groupOf = [&groups](MergeChange change) {
        for (const Group& g : groups)
            if (g.change == change) return g.item;
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    // The cells show the texts on one line, the tooltips keep their line breaks. Callers overwrite
    // the columns that should show a translation instead.
    auto addEntry = [&](QTreeWidgetItem* parent, const MergeReportEntry& e) {
        auto* item = new QTreeWidgetItem;
        children[parent].append(item);
        item->setText(ColumnId, QString::number(e.id));
        item->setData(ColumnId, IdRole, e.id);
        item->setText(ColumnName, QString::fromStdU16String(e.name));
        item->setText(ColumnOld, oneLine(e.oldDefault));
        item->setText(ColumnNew, oneLine(e.newDefault));
        item->setToolTip(ColumnOld, QString::fromStdU16String(e.oldDefault));
        item->setToolTip(ColumnNew, QString::fromStdU16String(e.newDefault));
        return item;
    };
    // An entry gives one line, or two when its draft was dropped under another change. A changed
    // default text with a dropped draft stands under "Default text changed" with both default
    // texts, and again among the dropped translations, where the last column holds the draft.
    for (const MergeReportEntry& e : report.entries) {
        QTreeWidgetItem* item = addEntry(groupOf(e.change), e);
        // The group's title says "now untranslated" for all its entries; this tells which of them
        // had been marked before.
        if (e.change == MergeChange::DefaultChanged && e.wasTranslated)
            item->setToolTip(ColumnName, tr("Was translated before the merge"));
        if (e.change == MergeChange::Removed) {
            // No longer in the tree: nothing to select.
            for (int c = 0; c < ColumnCount; ++c) item->setForeground(c, dimmed);
            item->setToolTip(ColumnId, tr("No longer in the definitions"));
        }
        if (e.draftDropped()) {
            // Listed with the lost translations as well, which the last column then shows.
            QTreeWidgetItem* draft = e.change == MergeChange::DraftDropped
                                         ? item
                                         : addEntry(groupOf(MergeChange::DraftDropped), e);
            // Only the last column is overwritten; the old default text stays beside the draft for
            // comparison.
            draft->setText(ColumnNew, tr("translation: ") + oneLine(e.oldTranslation));
            draft->setToolTip(ColumnNew, tr("Translation not carried over:\n") +
                                             QString::fromStdU16String(e.oldTranslation));
        }
        if (e.change == MergeChange::TranslationReplaced) {
            // The default text is the same: the columns show the translation before and after.
            item->setText(ColumnOld, tr("translation: ") + oneLine(e.oldTranslation));
            item->setText(ColumnNew, tr("now: ") + oneLine(e.newTranslation));
            item->setToolTip(ColumnOld, tr("Translation before the merge:\n") +
                                            QString::fromStdU16String(e.oldTranslation));
            item->setToolTip(ColumnNew, tr("The merged file's translation:\n") +
                                            QString::fromStdU16String(e.newTranslation));
        }
    }
    // The groups are filled while still outside the list and take ownership of their lines;
    // addTopLevelItems then hands the whole trees to the widget.
    for (auto& [group, items] : children) group->addChildren(items);
    list_->addTopLevelItems(topLevel);
    // Has an effect only on items that are already in a tree widget, so it comes after
    // addTopLevelItems.
    for (QTreeWidgetItem* group : topLevel) group->setFirstColumnSpanned(true);
    list_->expandAll();
    // The last column is left out, as it stretches over the rest. A long old default text would
    // take that room, hence the limit on its column.
    for (int c = 0; c < ColumnNew; ++c) list_->resizeColumnToContents(c);
    if (list_->columnWidth(ColumnOld) > 280) list_->setColumnWidth(ColumnOld, 280);
}

// Goes by the id of the current line, so for a string listed in two groups either line will do. A
// heading, or a string with nothing on offer, is passed over.
void MergeReportWindow::bringBackSelected() {
    const QTreeWidgetItem* current = list_->currentItem();
    if (!current) return;
    const QVariant id = current->data(ColumnId, IdRole);
    if (!id.isValid()) return;
    for (const LostTranslation& l : lost_)
        if (l.id == id.toUInt()) {
            // Sends a copy in a vector of its own and leaves the loop at once: a receiver that
            // calls withdraw erases from lost_, which would invalidate the iteration.
            emit bringBack({l});
            return;
        }
}

// Changes the offer only; the string's lines stay in the list as a record of the merge.
void MergeReportWindow::withdraw(uint16_t id) {
    std::erase_if(lost_, [id](const LostTranslation& l) { return l.id == id; });
    bringBackOne_->setEnabled(!lost_.empty());
    bringBackAll_->setEnabled(!lost_.empty());
}

void MergeReportWindow::discard() {
    lost_.clear();
    list_->clear();
    summary_->clear();
    hasReport_ = false;
    hide();
}

// Runs for moves by keyboard as well as by mouse, and with null when no item is current. Entries
// of removed strings carry an id too, so receivers of stringChosen must expect one that is no
// longer in the definitions.
void MergeReportWindow::onCurrentItemChanged(QTreeWidgetItem* current) {
    if (!current) return;
    const QVariant id = current->data(ColumnId, IdRole);
    if (id.isValid()) emit stringChosen(static_cast<uint16_t>(id.toUInt()));
}

}  // namespace quorvel
