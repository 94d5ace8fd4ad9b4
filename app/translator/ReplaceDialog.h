#pragma once
// Find and replace in the translations of the whole file: whole words, case, regular
// expressions; every change shown before it is made, made as one step, and taken back as one.
// The strings keep their marks unless the translator asks to unmark what changed.
#include <QDialog>
#include <QRegularExpression>
#include <QString>
#include <optional>
#include <vector>

#include "app/controls/PanelContext.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace quorvel {

struct ReplaceOptions {
    bool wholeWords = false;
    bool matchCase = false;
    bool regularExpression = false;
};

struct Replacement {
    uint16_t id = 0;
    std::u16string before, after;
};

// What replacing `find` by `replacement` would change in the table's translations; nothing when
// the pattern is not valid (`error` says why). `replacement` may name groups (\1) with regular
// expressions.
std::vector<Replacement> findReplacements(const StringDefTable& table, const QString& find, const QString& replacement,
                                          const ReplaceOptions& options, QString& error);

class ReplaceDialog : public QDialog {
    Q_OBJECT
public:
    ReplaceDialog(const PanelContext& context, QWidget* parent);

    QLineEdit* findField() const { return find_; }
    QLineEdit* replaceField() const { return replace_; }
    QCheckBox* wholeWords() const { return wholeWords_; }
    QCheckBox* matchCase() const { return matchCase_; }
    QCheckBox* regularExpression() const { return regex_; }
    QCheckBox* unmark() const { return unmark_; }
    QTreeWidget* preview() const { return preview_; }

    // Shows what would change; makes the changes as one step; takes the last one back.
    void showPreview();
    void replaceAll();
    void undoLast();

private:
    PanelContext ctx_;
    QLineEdit* find_;
    QLineEdit* replace_;
    QCheckBox* wholeWords_;
    QCheckBox* matchCase_;
    QCheckBox* regex_;
    QCheckBox* unmark_;
    QTreeWidget* preview_;
    QLabel* summary_;
    QPushButton* apply_;
    QPushButton* undo_;
    std::vector<Replacement> pending_;
    // The last replacement: each string's text and flag before it, and after it.
    struct Done {
        uint16_t id = 0;
        std::u16string before, after;
        int32_t translatedBefore = 0, translatedAfter = 0;
    };
    std::vector<Done> last_;
};

}  // namespace quorvel
