/*
 * Lists the strings of the working file in a table that can be sorted and filtered, and keeps it
 * in step with the editor. The model holds just the ids and looks a definition up when a cell is
 * asked for, so an edit needs a signal but no copying. The filter sits between model and view, so
 * a row number of the view has to be mapped before the model can use it. The dialog links both
 * ways: a row chosen selects the string in the editor, and a string shown there becomes the
 * current row.
 */
#include "app/translator/StringOverview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/document/WorkingFile.h"
#include "app/quality/BudgetTracker.h"
#include "app/quality/QualityState.h"
#include "app/translator/MergeReportWindow.h"
#include "font/StringChecks.h"
#include "model/Trim.h"

namespace quorvel {

StringTableModel::StringTableModel(WorkingFile& doc, const QualityState& quality, const BudgetTracker& budgets,
                                   QObject* parent)
    : QAbstractTableModel(parent), doc_(doc), quality_(quality), budgets_(budgets) {
    // Replacing the content is one model reset split over two signals: the first begins it, the
    // second reads the new ids and ends it. They have to come in pairs, and views must not read
    // the model in between.
    connect(&doc, &WorkingFile::aboutToReplaceContent, this, [this] { beginResetModel(); });
    connect(&doc, &WorkingFile::contentReplaced, this, [this] {
        ids_.clear();
        for (const auto& [id, def] : doc_.table()) ids_.push_back(id);
        endResetModel();
    });
    connect(&doc, &WorkingFile::stringChanged, this, [this](uint16_t id) {
        const int row = rowOf(id);
        if (row >= 0) {
            // All columns are reported, since a new text can also change the state, the findings
            // and the width.
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
        } else {
            reset();  // a string inserted
        }
    });
    reset();
}

void StringTableModel::reset() {
    beginResetModel();
    ids_.clear();
    for (const auto& [id, def] : doc_.table()) ids_.push_back(id);
    endResetModel();
}

// A table has no rows below a cell, so a valid parent gives 0, as Qt expects of a flat model.
int StringTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

int StringTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

// A binary search, so ids_ has to be ascending, in the order the table is walked. With ids 3, 7
// and 12, id 7 gives row 1; id 8 lands on 12, which is not equal, and gives -1.
int StringTableModel::rowOf(uint16_t id) const {
    const auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
    return it != ids_.end() && *it == id ? static_cast<int>(it - ids_.begin()) : -1;
}

// The flag goes before the text: a blank translation marked as translated still counts as
// Translated.
StringTableModel::State StringTableModel::stateOf(const StringDef& def) {
    if (def.translated != 0) return State::Translated;
    return isBlank(def.translation) ? State::Untranslated : State::Draft;
}

// Collects the device problems, then the budget, then the quality findings. Nothing is stored:
// cell, tooltip and each comparison while sorting by this column work the lines out again, so a
// slow check added here is felt in the whole table.
QStringList StringTableModel::findingsOf(const StringDef& def) const {
    QStringList lines;
    for (const std::string& p : problemTexts(checkString(def, doc_.glyphs()))) lines.append(QString::fromStdString(p));
    // isOver decides whether there is a budget line and check supplies its figures; without a
    // result from check the line is left out.
    if (budgets_.isOver(def.id))
        if (const std::optional<BudgetUse> use = budgets_.check(def.id, def.effectiveText()))
            lines.append(tr("budget: ") + QString::fromStdString(budgetStatusText(*use)));
    if (const StringQuality* q = quality_.findingsOf(def.id))
        for (const QualityFinding& f : q->findings) lines.append(QString::fromStdString(findingLine(f)));
    return lines;
}

// Answers without building the texts. The string is checked against the glyphs only when neither
// the budget nor the quality state has said yes.
bool StringTableModel::hasFinding(uint16_t id) const {
    const StringDef* def = doc_.table().find(id);
    if (!def) return false;
    return budgets_.isOver(id) || quality_.findingsOf(id) || checkString(*def, doc_.glyphs()).hasProblem();
}

void StringTableModel::findingsChanged() {
    // An empty table has no last row, and the range below would start and end at invalid indexes.
    if (ids_.empty()) return;
    emit dataChanged(index(0, ColumnFindings), index(rowCount() - 1, ColumnWidth));
}

// Serves three roles: the text of the cell, the tooltip, and SortRole, which gives a number where
// the shown text would sort wrongly. A row whose definition is gone gives empty cells.
QVariant StringTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const StringDef* def = doc_.table().find(idAt(index.row()));
    if (!def) return {};
    if (role != Qt::DisplayRole && role != SortRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
    case ColumnId: return role == SortRole ? QVariant(static_cast<int>(def->id)) : QVariant(QString::number(def->id));
    case ColumnName: return QString::fromStdU16String(std::u16string(def->name));
    // The tooltip has the text as it is stored; the cell, one line high, has what oneLine makes of
    // it.
    case ColumnDefault:
        return role == Qt::ToolTipRole ? QString::fromStdU16String(std::u16string(def->defaultText)) : oneLine(std::u16string(def->defaultText));
    case ColumnTranslation:
        return role == Qt::ToolTipRole ? QString::fromStdU16String(std::u16string(def->translation)) : oneLine(std::u16string(def->translation));
    case ColumnState: {
        const State state = stateOf(*def);
        if (role == SortRole) return static_cast<int>(state);
        return state == State::Translated ? tr("translated")
               : state == State::Draft    ? tr("draft")
                                          : tr("untranslated");
    }
    case ColumnFindings: {
        const QStringList lines = findingsOf(*def);
        // Sorts by the number of findings, so in ascending order the strings without any come
        // first.
        if (role == SortRole) return lines.size();
        return role == Qt::ToolTipRole ? lines.join(QLatin1Char('\n')) : lines.join(QStringLiteral(" \u00B7 "));
    }
    case ColumnWidth: {
        const std::optional<BudgetUse> use = budgets_.check(def->id, def->effectiveText());
        if (!use) return role == SortRole ? QVariant(0) : QVariant(QString());
        // Sorts by what left() gives, not by the text, which shows both figures as in "132 / 120
        // px". A string without a budget sorts as 0.
        if (role == SortRole) return static_cast<qlonglong>(use->left());
        return QStringLiteral("%1 / %2 px").arg(use->width()).arg(use->applied.budget.width);
    }
    default: return {};
    }
}

QVariant StringTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // The names stand in the order of the columns. They are just marked here and translated at
    // each call, so the static array is not tied to one language.
    static const char* const names[] = {QT_TR_NOOP("ID"), QT_TR_NOOP("Name"), QT_TR_NOOP("Default text"), QT_TR_NOOP("Translation"),
                                        QT_TR_NOOP("State"), QT_TR_NOOP("Findings"), QT_TR_NOOP("Width")};
    return section >= 0 && section < ColumnCount ? tr(names[section]) : QVariant();
}

const StringDef* StringTableModel::definitionAt(int row) const { return doc_.table().find(idAt(row)); }

bool StringFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    auto* model = static_cast<const StringTableModel*>(sourceModel());
    const StringDef* a = model->definitionAt(left.row());
    const StringDef* b = model->definitionAt(right.row());
    if (!a || !b) return a < b;
    auto text = [](const StringDef* d, int column) -> std::u16string_view {
        switch (column) {
        case StringTableModel::ColumnName: return d->name;
        case StringTableModel::ColumnDefault: return d->defaultText;
        default: return d->translation;
        }
    };
    // The three text columns are compared in the definitions themselves, without a QString from
    // data for each comparison. The order is that of UTF-16 code units, so "Z" comes before "a";
    // equal texts go by id, which keeps the order definite.
    switch (left.column()) {
    case StringTableModel::ColumnName:
    case StringTableModel::ColumnDefault:
    case StringTableModel::ColumnTranslation: {
        const std::u16string_view x = text(a, left.column()), y = text(b, left.column());
        return x != y ? x < y : a->id < b->id;
    }
    case StringTableModel::ColumnId: return a->id < b->id;
    // State, findings and width are compared by the values of the proxy's sort role, set in the
    // dialog's constructor.
    default: return QSortFilterProxyModel::lessThan(left, right);
    }
}

void StringFilter::show(Show show) {
    show_ = show;
    invalidateFilter();
}

bool StringFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (show_ == Show::All) return true;
    auto* model = static_cast<const StringTableModel*>(sourceModel());
    const uint16_t id = model->idAt(sourceRow);
    if (show_ == Show::WithFindings) return model->hasFinding(id);
    // The state is fetched as a number and turned back into the enum, since the text of the cell
    // is translated and could not be compared.
    const QVariant state = model->data(model->index(sourceRow, StringTableModel::ColumnState), StringTableModel::SortRole);
    const auto s = static_cast<StringTableModel::State>(state.toInt());
    switch (show_) {
    case Show::Untranslated: return s == StringTableModel::State::Untranslated;
    case Show::Drafts: return s == StringTableModel::State::Draft;
    case Show::Translated: return s == StringTableModel::State::Translated;
    default: return true;
    }
}

void showRowsOfStrings(QTableView& view) {
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.verticalHeader()->hide();
    // One line of text and 6 pixels; the header sets the height of the rows even while hidden.
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
    view.horizontalHeader()->setStretchLastSection(true);
    view.setWordWrap(false);
}

StringOverview::StringOverview(const PanelContext& context, const QualityState& quality, const BudgetTracker& budgets,
                               QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), ctx_(context) {
    setObjectName(QStringLiteral("stringOverview"));
    setWindowTitle(tr("All strings"));
    setModal(false);
    model_ = new StringTableModel(*context.doc, quality, budgets, this);
    filter_ = new StringFilter(this);
    filter_->setSourceModel(model_);
    // With the default role the base class would compare the shown texts, and "90 / 120 px" would
    // come after "132 / 120 px".
    filter_->setSortRole(StringTableModel::SortRole);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("stringTable"));
    view_->setModel(filter_);
    view_->setSortingEnabled(true);
    view_->sortByColumn(StringTableModel::ColumnId, Qt::AscendingOrder);
    showRowsOfStrings(*view_);
    view_->setAccessibleName(tr("All strings"));
    shown_ = new QComboBox(this);
    shown_->setAccessibleName(tr("Show"));
    // The items have to stand in the order of StringFilter::Show, as their index is cast to it
    // below.
    shown_->addItems({tr("All strings"), tr("Untranslated"), tr("Drafts (not marked)"),
                      tr("Translated"), tr("With a finding")});
    count_ = new QLabel(this);
    auto* label = new QLabel(tr("&Show:"), this);
    label->setBuddy(shown_);
    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(shown_);
    top->addStretch(1);
    top->addWidget(count_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(view_, 1);
    connect(shown_, &QComboBox::currentIndexChanged, this, [this](int k) {
        filter_->show(static_cast<StringFilter::Show>(k));
        updateCount();
    });
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { choose(current); });
    connect(context.panelSignals, &PanelSignals::definitionShown, this, [this] {
        if (isVisible()) followSelection();
    });
    // An edit can make a row pass or fail the filter without a new choice in the box, so the count
    // also follows the filter's own signals.
    connect(filter_, &QAbstractItemModel::modelReset, this, &StringOverview::updateCount);
    connect(filter_, &QAbstractItemModel::rowsInserted, this, &StringOverview::updateCount);
    connect(filter_, &QAbstractItemModel::rowsRemoved, this, &StringOverview::updateCount);
    updateCount();
    resize(900, 500);
}

void StringOverview::updateCount() {
    count_->setText(tr("%1 of %2 strings").arg(filter_->rowCount()).arg(model_->rowCount()));
}

void StringOverview::findingsChanged() {
    model_->findingsChanged();
    // Of the choices, this one alone depends on findings; the others go by state and keep their
    // rows.
    if (shown_->currentIndex() == static_cast<int>(StringFilter::Show::WithFindings)) filter_->invalidate();
    updateCount();
}

// The row is one of the filtered and sorted list: with only drafts shown, row 0 may be row 40 of
// the model, so it is mapped back before the id is read.
void StringOverview::choose(const QModelIndex& proxyIndex) {
    if (following_ || !proxyIndex.isValid()) return;
    ctx_.selectString(model_->idAt(filter_->mapToSource(proxyIndex).row()));
}

void StringOverview::followSelection() {
    const StringDef* current = ctx_.panel->currentDef();
    if (!current) return;
    const int row = model_->rowOf(current->id);
    if (row < 0) return;
    const QModelIndex proxy = filter_->mapFromSource(model_->index(row, 0));
    // A string the filter leaves out has no row to go to, and the view stays as it is.
    if (!proxy.isValid()) return;
    // setCurrentIndex emits currentRowChanged before it returns, and that calls choose. The flag
    // makes choose do nothing, else the editor would be told to select the string it has just
    // shown.
    following_ = true;
    view_->selectionModel()->setCurrentIndex(proxy, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(proxy);
    following_ = false;
}

}  // namespace quorvel
