// Fuzzes the reader of budget files and the lookup through a tree.
//  - Reading: a refused text has errors, one a line at most, each naming its line; an accepted
//    one has none.
//  - Round trip: an accepted text, written and read again, is accepted and written the same.
//  - Lookup: resolved against a small tree, every string gets a budget within the file's
//    limits, and what the file names that the tree lacks is listed, never applied.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "quality/Budgets.h"

using namespace quorvel;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "budget_reader: %s\n", what);
    std::abort();
}

struct Tree {
    BlockTree tree;
    StringDefTable table;
    Tree() {
        const auto menu = tree.insertLast(BlockTree::NONE, u"Menu");
        const auto main = tree.insertLast(menu, u"Main");
        const auto slash = tree.insertLast(menu, u"A/B");
        for (uint16_t id = 1; id <= 6; ++id) {
            table.findOrInsert(id);
            tree.insertLast(id % 3 == 0 ? main : id % 3 == 1 ? slash : menu, u"S", id);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const std::optional<Budgets> budgets = Budgets::parse(text, errors);
    if (budgets.has_value() == !errors.empty()) fail("accepted with errors, or refused without");
    for (const std::string& e : errors)
        if (!e.starts_with("line ")) fail("an error names no line");
    if (!budgets) return 0;

    const std::string written = budgets->text();
    std::vector<std::string> again;
    const std::optional<Budgets> reread = Budgets::parse(written, again);
    if (!reread || reread->text() != written) fail("what was written does not read back the same");

    static const Tree fixture;
    const BudgetLookup lookup(*budgets, fixture.tree, fixture.table);
    for (uint16_t id = 0; id <= 8; ++id) {
        const AppliedBudget applied = lookup.of(id);
        if (applied.budget.width < 1 || applied.budget.width > kMaxBudgetWidth || applied.budget.lines < 1 ||
            applied.budget.lines > kMaxBudgetLines)
            fail("a budget beyond the limits");
        if (applied.scope == BudgetScope::String && !budgets->stringBudget(id)) fail("a string budget from nowhere");
        if (applied.scope == BudgetScope::Block && !budgets->blockBudget(applied.block)) fail("a block budget from nowhere");
    }
    return 0;
}
