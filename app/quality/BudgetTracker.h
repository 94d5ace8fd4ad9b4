#pragma once
// The pixel budgets of the working file's strings in the editor: the budget file beside it,
// which budget applies to each string, and which strings are over theirs with the rendered
// glyphs, kept up to date as strings are committed. The measurement is the batch tool's
// (quality/BudgetCheck), so the editor and `quorvel-cli check` always agree.
#include <QObject>
#include <QString>
#include <optional>
#include <set>
#include <vector>

#include "quality/BudgetCheck.h"
#include "quality/Budgets.h"

namespace quorvel {

class WorkingFile;

class BudgetTracker : public QObject {
    Q_OBJECT
public:
    explicit BudgetTracker(WorkingFile& doc, QObject* parent = nullptr);

    // The budget of a string: its own, its block's, the file's, else the preview field.
    AppliedBudget of(uint16_t id) const { return lookup_.of(id); }
    // A text measured against the budget of string `id`; nothing before glyphs are rendered.
    std::optional<BudgetUse> check(uint16_t id, std::u16string_view text) const;
    // Whether the string's stored text is over its budget (known once glyphs are rendered).
    bool isOver(uint16_t id) const { return over_.contains(id); }
    // The problems of the budget file: lines it could not read, budgets of unknown strings.
    QStringList problems() const;

    // Sets (nullopt: removes) the budget of a string, or of a block (its path), in the file
    // beside the working file; empty when done, else the error.
    QString setStringBudget(uint16_t id, std::optional<TextBudget> budget);
    QString setBlockBudget(const std::string& path, std::optional<TextBudget> budget);

signals:
    // Which strings are over their budgets, or which budgets apply, changed.
    void changed();

private:
    void reload();       // the budget file and the lookup, then every string
    void checkAll();
    void checkOne(uint16_t id);
    QString change(const std::function<bool(Budgets&)>& edit);

    WorkingFile& doc_;
    BudgetsFile file_;
    BudgetLookup lookup_;
    std::set<uint16_t> over_;
};

}  // namespace quorvel
