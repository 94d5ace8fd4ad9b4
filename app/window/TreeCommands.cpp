// The four moves of the selected item (developer commands) and the emptying of tree and table.
#include "app/controls/BlockTreeModel.h"
#include "app/window/CQuorvelDlg.h"
#include "app/controls/UserDialogs.h"
#include "app/quality/BudgetTracker.h"
#include "app/translator/TranslatorTools.h"
#include "app/document/WorkingFile.h"

namespace quorvel {

template <class Move>
void CQuorvelDlg::moveSelected(Move move) {
    const BlockTree::Item item = selectedItem();
    if (item == BlockTree::NONE) return;
    // The move makes a copy at the new place and removes the original; the view keeps every
    // other item where it was, expanded blocks included.
    const BlockTree::Item moved = m_treeModel->restructureWith([&] { return move(m_doc->treeForEditing(), item); });
    if (moved == BlockTree::NONE) return;  // precondition not met: nothing changed
    // Shows the moved item again in the panel, with its own subtree collapsed.
    selectItem(moved);
    m_doc->treeEdited();
    updateWindowTitle();
}

void CQuorvelDlg::moveUp() { moveSelected(quorvel::moveUp); }
void CQuorvelDlg::moveDown() { moveSelected(quorvel::moveDown); }
void CQuorvelDlg::moveOut() { moveSelected(quorvel::moveOut); }
void CQuorvelDlg::moveIntoNext() { moveSelected(quorvel::moveIntoNext); }

void CQuorvelDlg::clearAll() { m_doc->clear(); }

void CQuorvelDlg::OnSetBudget() {
    const BlockTree::Item item = selectedItem();
    if (!m_doc->isLoaded() || item == BlockTree::NONE) return;
    BudgetTracker* budgets = m_tools->budgets();
    const uint32_t data = m_doc->tree().data(item);
    const std::string path = data == 0 ? blockPathOf(m_doc->tree(), item) : std::string();
    const QString what = data == 0 ? tr("block \"%1\"").arg(QString::fromStdString(path))
                                   : tr("string %1").arg(data & 0xFFFF);
    // Starts from what applies now: the block's own, or whatever the string gets.
    TextBudget current;
    if (data != 0) current = budgets->of(static_cast<uint16_t>(data & 0xFFFF)).budget;
    const BudgetAnswer answer = m_hooks->askBudget(this, what, current.width, current.lines);
    if (answer.kind == BudgetAnswer::Kind::Cancelled) return;
    std::optional<TextBudget> budget;
    if (answer.kind == BudgetAnswer::Kind::Set) budget = TextBudget{answer.width, answer.lines};
    const QString error = data == 0 ? budgets->setBlockBudget(path, budget)
                                    : budgets->setStringBudget(static_cast<uint16_t>(data & 0xFFFF), budget);
    if (!error.isEmpty()) m_hooks->message(this, error, tr("ERROR"), QMessageBox::Critical);
}

}  // namespace quorvel
