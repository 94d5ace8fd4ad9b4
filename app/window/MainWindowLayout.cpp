#include "app/window/MainWindowLayout.h"

#include <QWidget>

#include "app/window/CQuorvelDlg.h"
#include "app/controls/WindowLayout.h"

namespace quorvel {

namespace {

using S = Stretch;

struct ControlStretch {
    const char* objectName;  // the control's ID, or the name of an unnumbered control
    Stretch stretch;
};

// Left column: the tree and the buttons below it. Right of it: the definition group with the
// default text column (A), the middle column of small controls, the translation column (B); below
// them the description (A and B together) and the preview column at the right edge.
const ControlStretch kStretches[] = {
    {"1000", {S::None, S::None, S::Tree, S::AllHeight}},  // tree
    {"1006", {S::AllWidth}},                               // hidden default button
    {"groupDefinition", {S::Tree, S::None, S::Columns, S::TopBoxes}},
    {"labelIndex", {S::Tree}},
    {"1007", {S::Tree}},
    {"1010", {S::Tree}},
    {"1021", {S::TreeA}},
    {"1008", {S::TreeA, S::None, S::ColumnB}},
    {"1022", {S::Tree, S::None, S::Columns}},  // copyright, right-aligned
    {"labelDefaultText", {S::Tree, S::None, S::ColumnA}},
    {"labelStatic", {S::TreeA}},
    {"1009", {S::Tree, S::None, S::ColumnA, S::TopBoxes}},
    {"labelSpecial", {S::TreeA}},
    {"1025", {S::TreeA}},
    {"1015", {S::TreeA}},
    {"1016", {S::TreeA}},
    {"captionTranslation", {S::TreeA, S::None, S::ColumnB}},
    {"1024", {S::TreeA}},
    {"1014", {S::TreeA, S::None, S::ColumnB, S::TopBoxes}},
    {"groupDescription", {S::Tree, S::TopBoxes, S::Columns, S::LowerBox}},
    {"1013", {S::Tree, S::TopBoxes, S::Columns, S::LowerBox}},
    {"1032", {S::AllWidth, S::TopBoxes}},  // Choose Font
    {"1034", {S::AllWidth, S::TopBoxes}},  // preview: keeps its size
    {"1035", {S::AllWidth, S::AllHeight}},
    // The bottom row.
    {"1030", {S::None, S::AllHeight}},
    {"1026", {S::None, S::AllHeight}},
    {"1017", {S::Tree, S::AllHeight}},
    {"1018", {S::Tree, S::AllHeight}},
    {"1019", {S::Tree, S::AllHeight}},
    {"1020", {S::Tree, S::AllHeight}},
    {"1023", {S::Tree, S::AllHeight}},
    {"1027", {S::Tree, S::AllHeight}},
    {"1011", {S::TreeA, S::AllHeight}},
    {"1029", {S::AllWidth, S::AllHeight}},
    {"1012", {S::AllWidth, S::AllHeight}},
};

}  // namespace

WindowLayout* layOutMainWindow(CQuorvelDlg& dlg) {
    auto* layout = new WindowLayout(&dlg);
    for (const ControlStretch& c : kStretches) {
        // Only direct children: the translator's tools have children of their own with any names.
        if (auto* w = dlg.findChild<QWidget*>(QString::fromLatin1(c.objectName), Qt::FindDirectChildrenOnly))
            layout->setStretch(w, c.stretch);
    }
    return layout;
}

}  // namespace quorvel
