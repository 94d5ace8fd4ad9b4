/*
 * Builds a fresh concordance from the working file's table and the translation memory for each
 * search, and lists the hits with the matched words marked. The signal sent before the memory is
 * read lets its owner finish work on it first, so it must be connected directly. Hits that come
 * from the memory's own copy of the working file are dropped, as the table supplies them already.
 */
#include "app/memory/ConcordanceWindow.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/document/WorkingFile.h"
#include "app/translator/MergeReportWindow.h"
#include "tm/Concordance.h"

namespace quorvel {

namespace {

constexpr size_t kShownHits = 500;

// The source with the places of the phrase between angle quotes, as a screen reader reads it too.
QString marked(const std::u16string& source, const std::vector<WordSpan>& places) {
    // The places must be in ascending order without overlap, otherwise w.offset - at wraps around.
    // For "open the door" with a place at offset 9 of length 4, the pieces are "open the ", then
    // "door" between the quotes, and at ends at 13, leaving an empty tail.
    QString out;
    size_t at = 0;
    for (const WordSpan& w : places) {
        out += oneLine(source.substr(at, w.offset - at)) + QStringLiteral("\u00BB") +
               oneLine(source.substr(w.offset, w.length)) + QStringLiteral("\u00AB");
        at = w.offset + w.length;
    }
    return out + oneLine(source.substr(at));
}

}  // namespace

// The memory is held by reference and must outlive the window; its content may be replaced between
// searches, since no entry is kept from one to the next.
ConcordanceWindow::ConcordanceWindow(const PanelContext& context, const TranslationMemory& memory, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), ctx_(context), memory_(memory) {
    setObjectName(QStringLiteral("concordance"));
    setWindowTitle(tr("Concordance"));
    phrase_ = new QLineEdit(this);
    phrase_->setAccessibleName(tr("Words to look for"));
    phrase_->setPlaceholderText(tr("words of a default text"));
    results_ = new QTreeWidget(this);
    results_->setObjectName(QStringLiteral("concordanceResults"));
    results_->setHeaderLabels({tr("From"), tr("ID"), tr("Default text"),
                               tr("Translation")});
    results_->setRootIsDecorated(false);
    // Lets the view skip measuring each row, which fits because the texts are put on one line.
    results_->setUniformRowHeights(true);
    results_->header()->setStretchLastSection(true);
    summary_ = new QLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(phrase_);
    layout->addWidget(results_, 1);
    layout->addWidget(summary_);
    // Searches on Enter only, as each search builds the whole concordance anew.
    connect(phrase_, &QLineEdit::returnPressed, this, &ConcordanceWindow::search);
    resize(820, 380);
}

void ConcordanceWindow::search() {
    results_->clear();
    // Must come before addMemory: an indexing thread may still be working on the memory, and the
    // slot waits for it.
    emit aboutToReadMemory();
    // Made for each search: the file's strings as they are now, and the memory's entries.
    Concordance concordance;
    const std::string own = QFileInfo(ctx_.doc->fileName()).fileName().toStdString();
    concordance.addTable(concordance.addOrigin(own.empty() ? tr("this file").toStdString() : own), ctx_.doc->table());
    concordance.addMemory(memory_);
    const std::vector<ConcordanceHit> hits = concordance.search(phrase_->text().toStdU16String(), kShownHits + 1);
    // The memory holds the file's own marked strings too: shown once, from the file.
    const std::string ownInMemory = ctx_.doc->fileName().toStdString();
    size_t shown = 0;
    for (size_t k = 0; k < hits.size() && shown < kShownHits; ++k) {
        const ConcordanceEntry& e = concordance.entry(hits[k].entry);
        // For /x/a.strdef the table's hits carry the origin a.strdef and stay, while the memory's
        // carry the full path and are skipped without using up the limit.
        if (concordance.originName(e.origin) == ownInMemory) continue;
        ++shown;
        // The tree owns the item from here on, and the next clear() deletes it.
        auto* item = new QTreeWidgetItem(results_);
        item->setText(ColumnFrom, QString::fromStdString(concordance.originName(e.origin)));
        item->setText(ColumnId, e.id ? QString::number(*e.id) : QString());
        item->setText(ColumnSource, marked(e.source, hits[k].places));
        // The note appears only where there is a translation not marked as translated; an empty
        // one gets none.
        item->setText(ColumnTranslation, oneLine(e.translation) + (e.translated || e.translation.empty()
                                                                        ? QString()
                                                                        : tr("  (not marked)")));
    }
    summary_->setText(shown >= kShownHits ? tr("More than %1 strings hold it; the first are shown.").arg(kShownHits)
                                          : tr("%1 string(s) hold it.").arg(shown));
    show();
    // show() does nothing for a window already open, so raise() brings it to the front.
    raise();
}

}  // namespace quorvel
