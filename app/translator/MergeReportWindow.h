#pragma once
// The report of the last merge: a window beside the dialog, not modal, that lists the strings
// the merge added, removed, and whose default text changed (old and new text side by side).
// It stays available until the next merge or open; choosing an entry selects its string.
#include <QDialog>
#include <string>
#include <vector>
#include <cstdint>

#include "files/MergeReport.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvel {

class MergeReportWindow : public QDialog {
    Q_OBJECT
public:
    explicit MergeReportWindow(QWidget* parent);

    // Fills the window with a report; previousVer and mergedVer name the two releases, `keptIn`
    // the file that keeps the definitions before the merge when the working file does not.
    // The translations of `settled` strings are no longer offered (brought back or edited since).
    void setReport(const MergeReport& report, uint16_t previousVer, uint16_t mergedVer, const QString& keptIn = {},
                   const std::vector<uint16_t>& settled = {});
    // The translation of this string is no longer offered.
    void withdraw(uint16_t id);
    // Forgets the report and hides the window.
    void discard();
    bool hasReport() const { return hasReport_; }

    QTreeWidget* list() const { return list_; }
    QLabel* summary() const { return summary_; }

    // The column of the entries.
    enum Column { ColumnId, ColumnName, ColumnOld, ColumnNew, ColumnCount };
    // The data role of an entry item that holds its string id (group items have none).
    static constexpr int IdRole = Qt::UserRole + 1;

    // A translation the merge did not carry over: a draft it dropped, or one the merged file's
    // own marked translation replaced.
    struct LostTranslation {
        uint16_t id = 0;
        std::u16string translation;
    };
    const std::vector<LostTranslation>& lost() const { return lost_; }

signals:
    void stringChosen(uint16_t id);
    // The translator asks for these to come back, as drafts (not marked translated).
    void bringBack(const std::vector<LostTranslation>& translations);

private:
    void onCurrentItemChanged(QTreeWidgetItem* current);
    void bringBackSelected();

    QLabel* summary_;
    QPushButton* bringBackOne_;
    QPushButton* bringBackAll_;
    std::vector<LostTranslation> lost_;
    QTreeWidget* list_;
    bool hasReport_ = false;
};

// A text on one line for the list: line breaks shown as ⏎, tabs as a space.
QString oneLine(const std::u16string& text);

}  // namespace quorvel
