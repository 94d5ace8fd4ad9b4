#pragma once
// Every finding of the working file in one list, as a compiler lists its errors: the string's id
// and name and the finding's whole text, in the order of the ids. Choosing a line selects its
// string; F8 and Shift+F8 step to the next and previous string with a finding from wherever the
// editor stands, whether the list is shown or not.
#include <QAbstractTableModel>
#include <QDialog>
#include <optional>
#include <vector>

#include "app/controls/PanelContext.h"

class QLabel;
class QTableView;

namespace quorvel {

class StringTableModel;

class FindingsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnId, ColumnName, ColumnFinding, ColumnCount };
    FindingsModel(WorkingFile& doc, const StringTableModel& strings, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Collects the findings again (after a recheck, a render, a change of budgets).
    void collect();
    uint16_t idAt(int row) const { return rows_[static_cast<size_t>(row)].id; }
    // The first row of the first string after (or before) `id` with a finding, going round.
    std::optional<int> rowAfter(std::optional<uint16_t> id, bool backwards) const;
    int firstRowOf(uint16_t id) const;  // -1: no finding

private:
    struct Row {
        uint16_t id;
        QString finding;
    };
    WorkingFile& doc_;
    const StringTableModel& strings_;
    std::vector<Row> rows_;  // by id, then in the order the checks report
};

class FindingsList : public QDialog {
    Q_OBJECT
public:
    FindingsList(const PanelContext& context, const StringTableModel& strings, QWidget* parent);

    FindingsModel* model() const { return model_; }
    QTableView* view() const { return view_; }

    // The findings changed: collected again now when shown, else when next needed.
    void findingsChanged();
    // Selects the next (or previous) string with a finding; false when there is none.
    bool step(bool backwards);
    void showList();

private:
    void ensureCollected();
    void choose(const QModelIndex& index);
    void followSelection();

    PanelContext ctx_;
    FindingsModel* model_;
    QTableView* view_;
    QLabel* count_;
    bool stale_ = true;
    bool following_ = false;
};

}  // namespace quorvel
