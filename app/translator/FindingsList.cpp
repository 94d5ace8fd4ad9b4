/*
 * Fills a table with one row per finding and keeps its current row and the editor's string in
 * step, in both directions. A change of the findings only sets a stale mark; the rows are rebuilt
 * by ensureCollected, which showList and step call before they read the model. Rows moved by code
 * run under a guard flag, so that only a row chosen by the user selects a string. Searches in the
 * model rely on the rows being sorted by id.
 */
#include "app/translator/FindingsList.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/controls/QtText.h"
#include "app/document/WorkingFile.h"
#include "app/translator/StringOverview.h"
#include "model/BlockTree.h"

namespace quorvel {

FindingsModel::FindingsModel(WorkingFile& doc, const StringTableModel& strings, QObject* parent)
    : QAbstractTableModel(parent), doc_(doc), strings_(strings) {}

// The table is flat: a valid parent is a cell, which has no rows below it.
int FindingsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FindingsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

// The name is looked up at each call, so a renamed string shows its present name and one gone from
// the table an empty cell; id and finding are those of the last collect.
QVariant FindingsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Row& row = rows_[static_cast<size_t>(index.row())];
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
    case ColumnId: return QString::number(row.id);
    case ColumnName: {
        const StringDef* def = doc_.table().find(row.id);
        return def ? toQString(def->name) : QString();
    }
    case ColumnFinding: return row.finding;
    default: return {};
    }
}

QVariant FindingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // In the order of the Column enum, which indexes it; the texts are only marked here and
    // translated by tr below.
    static const char* const names[] = {QT_TR_NOOP("ID"), QT_TR_NOOP("Name"), QT_TR_NOOP("Finding")};
    return section >= 0 && section < ColumnCount ? tr(names[section]) : QVariant();
}

// The rows keep the order in which the table yields its definitions. It must be ascending by id,
// since firstRowOf and rowAfter use binary searches.
void FindingsModel::collect() {
    beginResetModel();
    rows_.clear();
    for (const auto& [id, def] : doc_.table())
        for (const QString& line : strings_.findingsOf(def)) rows_.push_back({id, line});
    endResetModel();
}

// With rows of the ids 5, 5, 9: id 5 gives row 0, id 9 row 2, and id 7 stops at row 2, whose id
// differs, so -1.
int FindingsModel::firstRowOf(uint16_t id) const {
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), id, [](const Row& r, uint16_t v) { return r.id < v; });
    return it != rows_.end() && it->id == id ? static_cast<int>(it - rows_.begin()) : -1;
}

// Steps by string, not by row, and `id` needs no finding of its own. With rows of the ids 5, 5, 9,
// forwards from 5 gives row 2 and from 9 wraps to row 0; backwards from 9 gives row 0, the first
// line of 5, and from 5 wraps to row 2. Without an id it starts at the first or the last string.
std::optional<int> FindingsModel::rowAfter(std::optional<uint16_t> id, bool backwards) const {
    if (rows_.empty()) return std::nullopt;
    const auto byId = [](const Row& r, uint16_t v) { return r.id < v; };
    if (!backwards) {
        // The first row of a string above the current one, else the first of all.
        auto it = id ? std::upper_bound(rows_.begin(), rows_.end(), *id, [](uint16_t v, const Row& r) { return v < r.id; })
                     : rows_.begin();
        if (it == rows_.end()) it = rows_.begin();
        return static_cast<int>(it - rows_.begin());
    }
    // The first row of the string below the current one, else of the last string.
    auto it = id ? std::lower_bound(rows_.begin(), rows_.end(), *id, byId) : rows_.end();
    const uint16_t target = it == rows_.begin() ? rows_.back().id : std::prev(it)->id;
    return firstRowOf(target);
}

FindingsList::FindingsList(const PanelContext& context, const StringTableModel& strings, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), ctx_(context) {
    setObjectName(QStringLiteral("findingsList"));
    setWindowTitle(tr("Findings"));
    setModal(false);
    model_ = new FindingsModel(*context.doc, strings, this);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("findingsTable"));
    view_->setModel(model_);
    showRowsOfStrings(*view_);
    view_->setAccessibleName(tr("Findings"));
    view_->setAccessibleDescription(tr("Every finding of the file; choosing one selects its string"));
    count_ = new QLabel(this);
    auto* hint = new QLabel(tr("F8: next finding, Shift+F8: previous"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(hint);
    bottom->addStretch(1);
    bottom->addWidget(count_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(bottom);
    // Must follow setModel, which gives the view a new selection model.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { choose(current); });
    // While hidden the list lets selections pass; showList catches up.
    connect(context.panelSignals, &PanelSignals::definitionShown, this, [this] {
        if (isVisible()) followSelection();
    });
    resize(820, 360);
}

void FindingsList::findingsChanged() {
    // Many changes come at once (a replace of thousands of strings): collected once after them.
    if (stale_) return;
    stale_ = true;
    // The second check is for a list closed before the timer fires: the mark then stays set for
    // the next showList or step.
    if (isVisible()) QTimer::singleShot(0, this, [this] {
            if (isVisible()) ensureCollected();
        });
}

void FindingsList::ensureCollected() {
    if (!stale_) return;
    stale_ = false;
    following_ = true;  // a reset moves the current row, which must not move the editor
    model_->collect();
    following_ = false;
    count_->setText(tr("%1 finding(s)").arg(model_->rowCount()));
    // The reset left the view without a current row; this puts it back on the editor's string.
    followSelection();
}

void FindingsList::showList() {
    show();
    raise();
    activateWindow();
    ensureCollected();
    // Needed when nothing was stale: ensureCollected then returned at once, yet the editor may
    // have moved while the list was hidden.
    followSelection();
}

bool FindingsList::step(bool backwards) {
    ensureCollected();
    const StringDef* current = ctx_.panel->currentDef();
    const std::optional<int> row =
        model_->rowAfter(current ? std::optional<uint16_t>(current->id) : std::nullopt, backwards);
    if (!row) return false;
    return ctx_.selectString(model_->idAt(*row));
}

void FindingsList::choose(const QModelIndex& index) {
    if (following_ || !index.isValid()) return;
    ctx_.selectString(model_->idAt(index.row()));
}

// A string without a finding leaves the current row where it is.
void FindingsList::followSelection() {
    const StringDef* current = ctx_.panel->currentDef();
    if (!current) return;
    const int row = model_->firstRowOf(current->id);
    if (row < 0) return;
    // Already on a line of that string: stay there (a string can have several findings).
    const QModelIndex at = view_->currentIndex();
    if (at.isValid() && model_->idAt(at.row()) == current->id) return;
    // setCurrentIndex reports the new row at once, and choose would select the string again.
    following_ = true;
    const QModelIndex index = model_->index(row, 0);
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
    following_ = false;
}

}  // namespace quorvel
