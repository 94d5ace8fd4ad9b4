#pragma once
// A text measured against its budget: the check the editor runs on every keystroke, the batch
// tool's check and sheet run on every string. One measurement (font/TextMeasure) for all.
//
// For live checking, the editor builds a BudgetLookup when it loads the file, the budget file
// or the tree changes, takes lookup.of(id) when a string is selected, and then calls
// checkBudget(font, typedText, applied) on each keystroke; budgetStatusText gives the status
// line's words.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "font/RenderedFont.h"
#include "font/TextMeasure.h"
#include "model/StringDefTable.h"
#include "quality/Budgets.h"

namespace quorvel {

struct BudgetUse {
    TextMeasure measure;
    AppliedBudget applied;

    int64_t width() const { return measure.width; }
    int lines() const { return measure.lines; }
    // Pixels left of the budget's width: negative when the widest line is too wide.
    int64_t left() const { return applied.budget.width - measure.width; }
    int64_t over() const { return left() < 0 ? -left() : 0; }
    bool tooWide() const { return left() < 0; }
    bool tooManyLines() const { return measure.lines > applied.budget.lines; }
    bool fits() const { return !tooWide() && !tooManyLines(); }
};

// The stable id of this check in reports ("budget").
inline constexpr std::string_view kBudgetCheckId = "budget";

// Measures the text as the preview draws it and compares it with the budget. Allocates nothing
// beyond the applied budget's copy.
BudgetUse checkBudget(const RenderedFont& font, std::u16string_view text, const AppliedBudget& applied);

// The status line's words: "12 px left of its 120 px", "0 px left of its 120 px",
// "12 px too wide for its 120 px"; with too many lines also "3 lines, 1 more than its 2".
std::string budgetStatusText(const BudgetUse& use);

struct BudgetFinding {
    uint16_t id = 0;
    BudgetUse use;
};

// Every string whose effective text is over its budget, ascending id.
std::vector<BudgetFinding> checkTableBudgets(const StringDefTable& table, const BudgetLookup& lookup,
                                             const RenderedFont& font);

}  // namespace quorvel
