/*
 * Pairs a text's measurement with the budget that applies to it and puts the outcome into words.
 * The comparing itself is done by BudgetUse's methods, so the status text and the table check
 * judge by the same rules.
 */
#include "quality/BudgetCheck.h"

#include "io/Translation.h"

namespace quorvel {

BudgetUse checkBudget(const RenderedFont& font, std::u16string_view text, const AppliedBudget& applied) {
    return {measureText(font, text), applied};
}

std::string budgetStatusText(const BudgetUse& use) {
    const std::string room = std::to_string(use.applied.budget.width) + " px";
    // A text exactly as wide as its budget is not too wide: it has 0 px left. At 132 px against
    // 120, over() is 12.
    std::string text = use.tooWide()
                           ? fillIn(translated("%s px too wide for its %s"), {std::to_string(use.over()), room})
                           : fillIn(translated("%s px left of its %s"), {std::to_string(use.left()), room});
    if (use.tooManyLines()) {
        const int more = use.lines() - use.applied.budget.lines;
        text += fillIn(translated(", %s lines, %s more than its %s"),
                       {std::to_string(use.lines()), std::to_string(more), std::to_string(use.applied.budget.lines)});
    }
    return text;
}

std::vector<BudgetFinding> checkTableBudgets(const StringDefTable& table, const BudgetLookup& lookup,
                                             const RenderedFont& font) {
    std::vector<BudgetFinding> findings;
    for (const auto& [id, def] : table) {
        // Either too much width or too many lines makes a finding.
        BudgetUse use = checkBudget(font, def.effectiveText(), lookup.of(id));
        if (!use.fits()) findings.push_back({id, std::move(use)});
    }
    return findings;
}

}  // namespace quorvel
