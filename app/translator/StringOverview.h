#pragma once
// Every string of the working file at once: a table of id, name, default text, translation,
// state, findings and width against the budget, sortable, filtered by state and by finding,
// whose selection is the editor's. Kept up to date as strings are committed.
#include <QAbstractTableModel>
#include <QDialog>
#include <QSortFilterProxyModel>
#include <vector>

#include "app/controls/PanelContext.h"

class QComboBox;
class QLabel;
class QTableView;

namespace quorvel {

class BudgetTracker;
class QualityState;

class StringTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnId, ColumnName, ColumnDefault, ColumnTranslation, ColumnState, ColumnFindings, ColumnWidth,
                  ColumnCount };
    // The value a column sorts and filters by (the id as a number, the state as its rank).
    static constexpr int SortRole = Qt::UserRole + 1;
    enum class State { Untranslated, Draft, Translated };

    StringTableModel(WorkingFile& doc, const QualityState& quality, const BudgetTracker& budgets, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    uint16_t idAt(int row) const { return ids_[static_cast<size_t>(row)]; }
    const StringDef* definitionAt(int row) const;
    int rowOf(uint16_t id) const;  // -1: not in the table
    static State stateOf(const StringDef& def);
    bool hasFinding(uint16_t id) const;
    // The findings of every string may have changed (a recheck, a render, budgets).
    void findingsChanged();
    // Every finding of a string in whole, one line each: device problems, the budget, checks.
    QStringList findingsOf(const StringDef& def) const;

private:
    void reset();

    WorkingFile& doc_;
    const QualityState& quality_;
    const BudgetTracker& budgets_;
    std::vector<uint16_t> ids_;  // ascending, as the table keeps them
};

// Filters the table by state and by finding.
class StringFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    enum class Show { All, Untranslated, Drafts, Translated, WithFindings };
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void show(Show show);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    // The texts compared as they are stored, without making a display text of each.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    Show show_ = Show::All;
};

// A table whose rows are strings: chosen one whole row at a time, one line each, no row numbers.
void showRowsOfStrings(QTableView& view);

class StringOverview : public QDialog {
    Q_OBJECT
public:
    StringOverview(const PanelContext& context, const QualityState& quality, const BudgetTracker& budgets,
                   QWidget* parent);

    StringTableModel* model() const { return model_; }
    StringFilter* filter() const { return filter_; }
    QTableView* view() const { return view_; }
    QComboBox* shown() const { return shown_; }
    // The editor's selection in the table, when it shows the selected string.
    void followSelection();
    void findingsChanged();

private:
    void choose(const QModelIndex& proxyIndex);  // the row's string selected in the editor
    void updateCount();

    PanelContext ctx_;
    StringTableModel* model_;
    StringFilter* filter_;
    QTableView* view_;
    QComboBox* shown_;
    QLabel* count_;
    bool following_ = false;
};

}  // namespace quorvel
