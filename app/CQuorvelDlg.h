#pragma once
// The main dialog: the block tree on the left, the editing panel of the selected definition on
// the right, and the commands for files. It owns all state of the running editor: the table,
// the block tree, the working file with its flags and the current definition.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BlockTreeView.h"
#include "font/FontChoice.h"
#include "font/RenderedFont.h"
#include "model/BlockTree.h"
#include "model/StringDefTable.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace quorvel {

class BlockTreeModel;
class CBitmapRect;
class DialogHooks;
class MemoryAssistant;
class MultiLineBox;
class SingleLineBox;
class TranslatorExtras;
struct UserMessage;
enum class LoadCommand;

struct EditorOptions {
    bool developer = false;  // show the developer controls, make default text and description editable
    QStringList memoryFiles;  // reference files of the translation memory for this session (--tm)
};

class CQuorvelDlg : public QDialog {
    Q_OBJECT
public:
    using Options = EditorOptions;

    // `hooks` answers the file dialogs and shows the messages; nullptr uses the desktop's.
    explicit CQuorvelDlg(Options options = {}, DialogHooks* hooks = nullptr, QWidget* parent = nullptr);
    ~CQuorvelDlg() override;

    static const char* const kCaption;
    // The special-character list of combo box 1015, in list order.
    static const std::vector<std::u16string>& specialCharacterList();

    // "Open" after its file dialog: makes `path` the working file and loads it.
    void openFile(const QString& path);

    // State, for the application and for tests.
    const StringDefTable& table() const { return m_table; }
    const BlockTree& blockTree() const { return m_tree; }
    BlockTreeModel* treeModel() const { return m_treeModel; }
    QTreeView* treeView() const { return m_ctlTree; }
    const StringDef* currentDef() const { return m_pCurrentDef; }
    const QString& fileName() const { return m_strFileName; }
    bool isLoaded() const { return m_bLoaded; }
    bool isReadOnly() const { return m_bReadOnly; }
    bool isDeveloper() const { return m_options.developer; }

    // The device side: the chosen font (empty face name: none), the glyphs of the last successful
    // render (nullptr before the first), which the preview draws with, and whether a render that
    // the export asked for has not happened.
    const FontChoice& chosenFont() const { return m_chosenFont; }
    const RenderedFont* renderedFont() const { return m_glyphs.get(); }
    bool isRenderRequested() const { return m_renderRequested; }

    // The additions for translators around the dialog's own controls (find bar, status line,
    // merge report, shortcuts).
    TranslatorExtras* extras() const { return m_extras; }
    // The translation memory: suggestions, reference files, filling untranslated strings.
    MemoryAssistant* memoryAssistant() const { return m_memory; }

    // Changes the table as one step outside the editing panel: the translation box is kept
    // first (as leaving it keeps it), and the selected string and the tree marks are shown
    // again afterwards. The close-save writes the result as usual.
    void editTable(const std::function<void(StringDefTable&)>& change);

    // Selects an item of the tree as a click would (NONE clears the selection).
    void selectItem(BlockTree::Item item);
    BlockTree::Item selectedItem() const;

    // Walks the tree from the selected item to the next string item (only untranslated ones
    // when asked); selects it and returns true, or returns false.
    bool FindNextString(bool untranslatedOnly);

public slots:
    // Editing panel.
    void OnSelChangedTree();
    void OnKillFocusName();
    void OnKillFocusDefaultText();
    void OnKillFocusTranslation();
    void OnKillFocusDescription();
    void OnChangeTranslation();
    void OnTranslatedClicked();
    void OnCopyDefault();
    void OnInsertSpecial();
    void OnCopySymbol();
    void OnNextToTranslate();
    void OnNext();
    void OnDefaultButton();
    void OnAbout();

    // Tree moves (developer).
    void moveUp();
    void moveDown();
    void moveOut();
    void moveIntoNext();

    // Files.
    void OnOpen();
    void OnLoad();
    void OnMerge();
    void OnSaveForExternal();
    void UpdateTreeHeading();

    // Device side: rendering a font, its preview, the export and the firmware sources.
    void ChooseFontAndRender();
    void ExportWithFont();
    void GenerateForSource();
    void RefreshPreview();

signals:
    // A render replaced the glyphs (after "Choose Font" and in each export).
    void glyphsRendered();
    // The working file was read ("Open", "Load"), whether or not the reading succeeded.
    void workingFileLoaded();
    // A merge went through; `before` holds the definitions as they were before it.
    void definitionsMerged(const StringDefTable& before);

public:
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void initDialog();
    void moveFocusToTree();
    void showDefinition(StringDef& def);
    void showBlock();
    void clearAll();
    bool loadWorkingFile(LoadCommand command);  // false: the file could not be opened
    bool saveWorkingFile();
    bool OnDestroy();
    template <class Move>
    void moveSelected(Move move);
    StringDef* definitionOf(BlockTree::Item item);
    void showMessage(const UserMessage& message);
    void showMessages(const std::vector<UserMessage>& messages);

    Options m_options;
    std::unique_ptr<DialogHooks> m_ownHooks;
    DialogHooks* m_hooks;

    // Members in the order of their roles: working file and its flags, the data, the current
    // definition.
    QString m_strFileName;
    bool m_bLoaded = false;
    bool m_bReadOnly = false;
    bool m_bCloseSaveFailed = false;  // the save on closing failed once: the next close asks
    StringDefTable m_table;
    BlockTree m_tree;  // the content of tree 1000
    StringDef* m_pCurrentDef = nullptr;
    FontChoice m_chosenFont;
    bool m_renderRequested = false;         // set by the export: render without the font dialog
    std::unique_ptr<RenderedFont> m_glyphs;  // replaced whole by each successful render

    // Controls, bound in the order of the template's binding table.
    BlockTreeView* m_ctlTree = nullptr;  // 1000
    BlockTreeModel* m_treeModel = nullptr;
    MultiLineBox* m_editDefaultText = nullptr;   // 1009
    SingleLineBox* m_editName = nullptr;         // 1008
    QLineEdit* m_editIndex = nullptr;            // 1007
    QPushButton* m_btnCopySymbol = nullptr;      // 1010
    MultiLineBox* m_editDescription = nullptr;   // 1013
    MultiLineBox* m_editTranslation = nullptr;   // 1014
    QComboBox* m_comboSpecial = nullptr;         // 1015
    QLabel* m_staticNamePrefix = nullptr;        // 1021
    QLabel* m_staticCopyright = nullptr;         // 1022
    QPushButton* m_btnMoveUp = nullptr;          // 1017
    QPushButton* m_btnMoveOut = nullptr;         // 1019
    QPushButton* m_btnMoveDown = nullptr;        // 1018
    QPushButton* m_btnMoveIntoNext = nullptr;    // 1020
    QPushButton* m_btnGenerate = nullptr;        // 1011
    QPushButton* m_btnLoad = nullptr;            // 1012
    QCheckBox* m_checkTranslated = nullptr;      // 1024
    QPushButton* m_btnCopyDefault = nullptr;     // 1025
    CBitmapRect* m_preview = nullptr;            // 1034
    QPushButton* m_btnOpen = nullptr;            // 1023
    QPushButton* m_btnMerge = nullptr;           // 1027
    QPushButton* m_btnExport = nullptr;          // 1029
    QPushButton* m_btnChooseFont = nullptr;      // 1032
    QPushButton* m_btnSaveExternal = nullptr;    // 1035
    QLabel* m_staticHeading = nullptr;           // 1036
    QLabel* m_staticUnused = nullptr;            // 1004
    QPushButton* m_btnDefault = nullptr;         // 1006
    QPushButton* m_btnInsert = nullptr;          // 1016
    QPushButton* m_btnNextToTranslate = nullptr; // 1026
    QPushButton* m_btnNext = nullptr;            // 1030

    TranslatorExtras* m_extras = nullptr;  // below and beside the controls above
    MemoryAssistant* m_memory = nullptr;   // below the extras' status line
};

}  // namespace quorvel
