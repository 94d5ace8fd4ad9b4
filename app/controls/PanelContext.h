#pragma once
// What the parts around the editing panel (the translator's workflow, the quality checks, the
// translation memory) are given by the window that holds them: the working file, which they
// read and change, the widgets they use, and the few commands of the panel itself. They never
// look a widget up by name nor call into the window's own handlers.
#include <QObject>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "model/BlockTree.h"
#include "model/StringDefTable.h"

class QCheckBox;
class QWidget;

namespace quorvel {

class BlockTreeModel;
class BlockTreeView;
class EditorSettings;
class MultiLineBox;
class WindowLayout;
class WorkingFile;

// The first item of the tree that stands for the string `id` (in pre-order); NONE when none does.
inline BlockTree::Item firstItemOfString(const BlockTree& tree, uint16_t id) {
    for (BlockTree::Item i = tree.firstTopLevel(); i != BlockTree::NONE; i = tree.nextInPreOrder(i))
        if (tree.data(i) != 0 && (tree.data(i) & 0xFFFF) == id) return i;
    return BlockTree::NONE;
}

// The panel's selection and commands, as the window implements them.
class PanelCommands {
public:
    virtual ~PanelCommands() = default;
    // The definition shown in the panel; nullptr when no string is selected.
    virtual const StringDef* currentDef() const = 0;
    virtual BlockTree::Item selectedItem() const = 0;
    // Selects an item of the tree as a click would (NONE clears the selection).
    virtual void selectItem(BlockTree::Item item) = 0;
    // Keeps what the translation box holds, as leaving the box keeps it.
    virtual void commitTranslation() = 0;
    // "Next to be translated", with its message when there is none.
    virtual void nextToTranslate() = 0;
    // Changes the table as one step outside the panel: the translation box is kept first and
    // the selected string is shown again afterwards.
    virtual void editTable(const std::function<void(StringDefTable&)>& change) = 0;
};

// What the panel's own handlers have done, said after they have done it, so the parts never
// depend on the order in which they and the window follow a widget's signals.
class PanelSignals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    // The selection changed and the panel shows its definition (or nothing).
    void definitionShown();
    // The translation box's text changed (typed, pasted, or set by the program), and the
    // "Translated" box follows it.
    void translationEdited();
    // The translation box's text and the "Translated" box went into the definition (a focus
    // leaving the box, the check box clicked).
    void translationCommitted();
    // The default text box's text went into the definition (developer).
    void defaultTextCommitted();
    // Many strings were changed at once outside the panel (replace, fill, bring back): the
    // working file said which with stringChanged.
    void tableEdited();
};

struct PanelContext {
    WorkingFile* doc = nullptr;
    PanelCommands* panel = nullptr;
    PanelSignals* panelSignals = nullptr;
    QWidget* window = nullptr;  // parent of the parts' widgets, and where their actions go
    BlockTreeView* tree = nullptr;
    BlockTreeModel* treeModel = nullptr;
    MultiLineBox* translation = nullptr;
    QCheckBox* translated = nullptr;
    MultiLineBox* defaultText = nullptr;
    WindowLayout* layout = nullptr;
    EditorSettings* settings = nullptr;  // nullptr: nothing is remembered
    QStringList glossaryFiles;           // glossaries of the session (--glossary)

    // Selects the first tree item of the string `id`, as a click would; false when the tree
    // has none (the parts' lists choose strings by id).
    bool selectString(uint16_t id) const;
};

}  // namespace quorvel
