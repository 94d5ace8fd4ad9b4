#pragma once
// The conflicts a three-way merge left in the working file (its "FILE.strdef.conflicts", written
// by `quorvel-cli merge3` and git's merge driver): each one with the base version and both
// sides', the one the file holds marked. The translator resolves them one by one, keeping the
// file's version or using the other; what is resolved leaves the conflict file, which goes with
// the last one.
#include <QDialog>
#include <QString>
#include <vector>

#include "app/controls/PanelContext.h"
#include "files/Merge3.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvel {

class ConflictsWindow : public QDialog {
    Q_OBJECT
public:
    ConflictsWindow(const PanelContext& context, QWidget* parent);

    // Reads the conflict file of the working file now open; true when it holds conflicts. A
    // conflict file that cannot be read is said in `problem`.
    bool load(QString& problem);
    size_t count() const { return conflicts_.size(); }
    QTreeWidget* list() const { return list_; }

    // The selected conflict: the file keeps the version it holds, or takes the other one.
    // Empty when done, else why not.
    QString keepSelected();
    QString useOtherOfSelected();

    enum Column { ColumnWhat, ColumnBase, ColumnOurs, ColumnTheirs, ColumnCount };

private:
    void fill();
    int selectedIndex() const;
    QString resolve(int index);  // takes it off the list and out of the conflict file
    void onCurrentChanged(QTreeWidgetItem* current);

    PanelContext ctx_;
    QString file_;  // the conflict file
    std::vector<MergeConflict> conflicts_;
    QLabel* summary_;
    QTreeWidget* list_;
    QPushButton* keep_;
    QPushButton* useOther_;
};

}  // namespace quorvel
