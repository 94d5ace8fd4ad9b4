#pragma once
// The main dialog: the block tree on the left, the editing panel of the selected definition on
// the right, and the commands for files. It owns all state of the running editor: the table,
// the block tree, the working file with its flags and the current definition.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/PanelContext.h"
#include "app/window/DialogQuestions.h"
#include "app/document/WorkingFile.h"
#include "app/controls/BlockTreeView.h"
#include "app/document/DiskChangeGuard.h"
#include "app/document/FileLock.h"
#include "font/FontChoice.h"
#include "font/RenderedFont.h"
#include "model/BlockTree.h"
#include "model/StringDefTable.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeView;

namespace quorvel {

class BlockTreeModel;
class CBitmapRect;
class UserDialogs;
class MemoryAssistant;
class EditorSettings;
enum class FileDialogKind;
class MultiLineBox;
class SingleLineBox;
class TranslatorTools;
class WindowLayout;
class WorkingFile;
struct UserMessage;
enum class LoadCommand;

struct EditorOptions {
    bool developer = false;  // show the developer controls, make default text and description editable
    QStringList memoryFiles;  // reference files of the translation memory for this session (--tm)
    // What is remembered between runs; nullptr: nothing is (the first run's behaviour).
    EditorSettings* settings = nullptr;
};

class CQuorvelDlg : public QDialog, private PanelCommands {
    Q_OBJECT
public:
    using Options = EditorOptions;

    // `hooks` answers the file dialogs and shows the messages; nullptr uses the desktop's.
    explicit CQuorvelDlg(Options options = {}, UserDialogs* hooks = nullptr, QWidget* parent = nullptr);
    ~CQuorvelDlg() override;

    static const char* const kCaption;
    // The special-character list of combo box 1015, in list order.
    static const std::vector<std::u16string>& specialCharacterList();

    // "Open" after its file dialog: makes `path` the working file and loads it.
    void openFile(const QString& path);
    // At start without a file: asks whether to open the file of the last run, if it is still there.
    void offerLastFile();

    // For the end of the session (logout, the termination signals): saves as closing does but
    // asks nothing (a file changed on disk keeps its content and the definitions go beside it;
    // errors go to the standard error output, and the work stays in the recovery file), then
    // ends the dialog.
    void endSession();
    // The session manager's request to save before the session ends: saves as closing does,
    // asking nothing, and stays open. True when the definitions are safe on disk.
    bool saveUnattended();

    // Brings the recovery journal up to date now, with what the boxes hold but have not committed
    // yet; removes it when nothing is unsaved. False when the unsaved work could not be written
    // there.
    bool updateRecoveryFile();

    // State, for the application and for tests.
    const StringDefTable& table() const { return m_doc->table(); }
    const BlockTree& blockTree() const { return m_doc->tree(); }
    // The working file: every change of the definitions goes through it.
    WorkingFile* workingFile() const { return m_doc; }
    BlockTreeModel* treeModel() const { return m_treeModel; }
    QTreeView* treeView() const { return m_ctlTree; }
    const StringDef* currentDef() const override { return m_pCurrentDef; }
    const QString& fileName() const { return m_doc->fileName(); }
    bool isLoaded() const { return m_doc->isLoaded(); }
    bool isReadOnly() const { return m_doc->isReadOnly(); }
    bool isDeveloper() const { return m_options.developer; }
    // What is remembered between runs; nullptr when nothing is (--no-settings).
    EditorSettings* editorSettings() const { return m_options.settings; }
    // Edits that closing the window would save: committed or still in the translation box.
    bool hasUnsavedChanges() const;

    // The device side: the chosen font (empty face name: none), the glyphs of the last successful
    // render (nullptr before the first), which the preview draws with, and whether a render that
    // the export asked for has not happened.
    const FontChoice& chosenFont() const { return m_doc->chosenFont(); }
    const RenderedFont* renderedFont() const { return m_doc->glyphs(); }
    bool isRenderRequested() const { return m_renderRequested; }

    // The additions for translators around the dialog's own controls (find bar, status line,
    // merge report, shortcuts).
    TranslatorTools* tools() const { return m_tools; }
    // The translation memory: suggestions, reference files, filling untranslated strings.
    MemoryAssistant* memoryAssistant() const { return m_memory; }

    // Changes the table as one step outside the editing panel: the translation box is kept
    // first (as leaving it keeps it), and the selected string and the tree marks are shown
    // again afterwards. The close-save writes the result as usual.
    void editTable(const std::function<void(StringDefTable&)>& change) override;

    // Where the controls go as the window grows.
    WindowLayout* windowLayout() const { return m_layout; }

    // Selects an item of the tree as a click would (NONE clears the selection).
    void selectItem(BlockTree::Item item) override;
    BlockTree::Item selectedItem() const override;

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

    // The budget of the selected string or block (developer).
    void OnSetBudget();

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
    // Saves now, as closing would (Ctrl+S); a file that cannot be saved where it is goes to
    // "Save As".
    void OnSave();
    // Saves under another name, which is the working file from then on (Ctrl+Shift+S).
    void OnSaveAs();
    void UpdateTreeHeading();
    void updateWindowTitle();
    void showTitle();

    // Device side: rendering a font, its preview, the export and the firmware sources.
    void ChooseFontAndRender();
    void ExportWithFont();
    void GenerateForSource();
    void RefreshPreview();

signals:

public:
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The panel's commands for the parts around it.
    void commitTranslation() override { OnKillFocusTranslation(); }
    void nextToTranslate() override { OnNextToTranslate(); }
    PanelContext panelContext();
    void createControls();
    void initDialog();
    void moveFocusToTree();
    // Shows a definition in the panel; a translation that is blank is unmarked in the table
    // as it is shown.
    void showDefinitionUnmarkingBlank(const StringDef& def);
    void showBlock();
    void clearAll();
    bool loadWorkingFile(LoadCommand command);  // false: the file could not be opened
    using SaveOutcome = WorkingFile::SaveOutcome;
    enum class Asking { User, Nobody };
    // The working file's save, with what the boxes hold committed first.
    SaveOutcome saveWorkingFile(Asking asking = Asking::User);
    WorkQuestions& questionsFor(Asking asking);
    // Around a replacement of the whole content: the panel lets go of its definition first.
    void onAboutToReplaceContent();
    void onContentReplaced();
    void connectRecovery();
    void commitBoxes();                    // what the boxes hold goes into the current definition
    StringDef boxesDefinition() const;     // the current definition as the boxes would commit it
    bool boxesDifferFromDefinition() const;
    void commitEdited(const StringDef& edited);  // through the document, then shown
    // Renders the glyphs of m_doc->chosenFont() for the table and shows them; the error, if it failed.
    // `TrimFirst` trims the translations first, as "Choose Font" and the export do.
    enum class RenderTrim { TrimFirst, AsTheyAre };
    std::optional<FontError> renderChosenFont(RenderTrim trim);
    bool OnDestroy();
    template <class Move>
    void moveSelected(Move move);
    // The definition of a string item, an empty one inserted into the table when it has none;
    // nullptr for a block.
    const StringDef* definitionOrInsertFor(BlockTree::Item item);
    void showMessage(const UserMessage& message);
    void showMessages(const std::vector<UserMessage>& messages, Asking asking = Asking::User);
    void followChangesInTitle();
    void markSaved();  // the working file now holds the table and the tree
    void followSettings();
    void renderRememberedFont();
    void rememberOnClose();
    QString startFolder(FileDialogKind kind) const;
    void rememberFolder(FileDialogKind kind, const QString& chosenFile);
    QString suggestedExportPath() const;
    void showNotice(const QString& text);  // in the status line

    Options m_options;
    std::unique_ptr<UserDialogs> m_ownHooks;
    UserDialogs* m_hooks = nullptr;
    DialogQuestions m_questions{this, m_hooks};
    UnattendedQuestions m_unattended;

    // Members in the order of their roles: working file and its flags, the data, the current
    // definition.
    bool m_settingsProblemShown = false;  // the note that settings are not remembered, once a session
    bool m_recoveryProblemShown = false;  // the note that unsaved work is not kept, once a session
    bool m_bCloseSaveFailed = false;  // the last save on closing failed: a close that fails again asks
    bool m_bEndingSession = false;
    // The table, the tree (the content of tree 1000), what is unsaved and its journal.
    WorkingFile* m_doc = nullptr;
    PanelSignals* m_panelSignals = nullptr;  // what the panel's handlers did, for the parts
    // Typed text goes to the journal at the latest this long after the keystroke.
    QTimer* m_typedTimer = nullptr;
    const StringDef* m_pCurrentDef = nullptr;
    // The translation box's text as its change handling last saw it: the spelling highlighter's
    // repaints report a change of the box too, which must not check "Translated".
    QString m_translationSeen;
    bool m_renderRequested = false;         // set by the export: render without the font dialog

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

    TranslatorTools* m_tools = nullptr;  // below and beside the controls above
    MemoryAssistant* m_memory = nullptr;   // below the status line
    WindowLayout* m_layout = nullptr;
};

}  // namespace quorvel
