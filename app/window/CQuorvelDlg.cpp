// The main dialog's frame: controls at the places of template 102, the start-up state, the
// Enter key, the About box and closing. The editing panel, the tree commands and the file
// commands are in their own files.
#include "app/window/CQuorvelDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeView>
#include <tuple>

#include "app/document/WorkingFile.h"
#include "app/controls/AppIcon.h"
#include "app/translator/Shortcuts.h"
#include "app/controls/BlockTreeModel.h"
#include "app/controls/BlockTreeView.h"
#include "app/window/CAboutDlg.h"
#include "app/device/CBitmapRect.h"
#include "app/controls/ControlIds.h"
#include "app/controls/UserDialogs.h"
#include "app/controls/DialogUnits.h"
#include "app/memory/MemoryAssistant.h"
#include "app/window/AccessibleWindow.h"
#include "app/window/FocusMark.h"
#include "app/window/MainWindowLayout.h"
#include "app/controls/TextBoxes.h"
#include "app/translator/TranslatorTools.h"

namespace quorvel {

using namespace ids;

const char* const CQuorvelDlg::kCaption = QT_TRANSLATE_NOOP("quorvel::CQuorvelDlg", "Vard-5 text definition editor v1.1");

const std::vector<std::u16string>& CQuorvelDlg::specialCharacterList() {
    static const std::vector<std::u16string> list = {
        u"\u0008 (inverted)", u"\u0007 (normal)", u"\u25A1 (wildcard)",
        u"\u25B2", u"\u25BA", u"\u25BC", u"\u25C4", u"\u00AB", u"\u00BB",
        u"<check>",  // stands for U+2194
        u"\u2195", u"\u00A9", u"\u00B0", u"\u00B1", u"\u00B2", u"\u00B5", u"\u00D7", u"\u2248", u"\u266A",
        u"\uFFFC",
    };
    return list;
}

CQuorvelDlg::CQuorvelDlg(Options options, UserDialogs* hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_options(options) {
    if (!hooks) {
        m_ownHooks = std::make_unique<DesktopDialogs>();
        hooks = m_ownHooks.get();
    }
    m_hooks = hooks;
    installAccessibleWindow();  // before the first control, whose interface the toolkit keeps
    m_doc = new WorkingFile(this);
    m_panelSignals = new PanelSignals(this);
    createControls();
    connect(m_doc, &WorkingFile::aboutToReplaceContent, this, &CQuorvelDlg::onAboutToReplaceContent);
    connect(m_doc, &WorkingFile::contentReplaced, this, &CQuorvelDlg::onContentReplaced);
    initDialog();
    connectRecovery();
    followChangesInTitle();
    m_tools = new TranslatorTools(panelContext());
    connect(m_tools, &TranslatorTools::budgetShown, m_preview, &CBitmapRect::setBudgetWidth);
    m_memory = new MemoryAssistant(panelContext(), *m_tools, m_options.memoryFiles);
    followSettings();
}

CQuorvelDlg::~CQuorvelDlg() {
    // The translator's tools first: they follow the controls' signals and read this dialog's state.
    delete m_memory;
    delete m_tools;
    // The controls go after this object has stopped being a CQuorvelDlg; what they signal while
    // they go (a box losing the focus, the selection emptied) must not reach these handlers.
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

PanelContext CQuorvelDlg::panelContext() {
    PanelContext context;
    context.doc = m_doc;
    context.panel = this;
    context.panelSignals = m_panelSignals;
    context.window = this;
    context.tree = m_ctlTree;
    context.treeModel = m_treeModel;
    context.translation = m_editTranslation;
    context.translated = m_checkTranslated;
    context.defaultText = m_editDefaultText;
    context.layout = m_layout;
    context.settings = m_options.settings;
    context.glossaryFiles = m_options.glossaryFiles;
    return context;
}

namespace {

// Places a control at its template rectangle and names it by its ID.
template <class W>
W* placed(W* widget, int id, const DialogUnits& du, int x, int y, int w, int h) {
    if (id) widget->setObjectName(objectNameOf(id));
    widget->setGeometry(du.rect(x, y, w, h));
    return widget;
}

QLabel* makeLabel(QWidget* parent, const QString& text, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(align | Qt::AlignTop);
    return label;
}

}  // namespace

void CQuorvelDlg::createControls() {
    setWindowTitle(tr(kCaption));
    setFont(QFont(QStringLiteral("Arial"), 10));
    const DialogUnits du(font());
    resize(du.size(464, 249));  // the smallest size; the window grows from it

    // Template order, which is also the tab order.
    m_staticUnused = placed(makeLabel(this, QStringLiteral("Static"), Qt::AlignLeft), IDC_UNUSED_STATIC, du, 7, 7, 30, 14);

    m_ctlTree = placed(new BlockTreeView(this), IDC_TREE, du, 7, 18, 144, 207);
    m_treeModel = new BlockTreeModel(m_doc->treeForEditing(), this);
    m_ctlTree->setModel(m_treeModel);
    m_ctlTree->header()->setStretchLastSection(false);
    m_ctlTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    m_staticHeading = placed(makeLabel(this, tr("System strings"), Qt::AlignLeft), IDC_TREE_HEADING, du, 7, 7, 96, 8);
    m_btnDefault = placed(new QPushButton(QStringLiteral("Button2"), this), IDC_DEFAULT_BUTTON, du, 449, 0, 8, 8);
    auto* groupDefinition = placed(new QGroupBox(tr("Definition"), this), 0, du, 155, 7, 302, 104);
    groupDefinition->setObjectName(QStringLiteral("groupDefinition"));
    placed(makeLabel(this, tr("Index"), Qt::AlignRight), 0, du, 162, 19, 19, 11)
        ->setObjectName(QStringLiteral("labelIndex"));

    m_editIndex = placed(new QLineEdit(this), IDC_INDEX, du, 184, 17, 34, 12);
    m_editIndex->setReadOnly(true);
    m_editIndex->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), m_editIndex));

    m_editName = placed(new SingleLineBox(this), IDC_NAME, du, 284, 17, 173, 12);
    placed(makeLabel(this, tr("Default text"), Qt::AlignHCenter), 0, du, 164, 37, 116, 8)
        ->setObjectName(QStringLiteral("labelDefaultText"));
    m_editDefaultText = placed(new MultiLineBox(this), IDC_DEFAULT_TEXT, du, 164, 47, 116, 59);
    m_btnCopySymbol = placed(new QPushButton(tr("Copy"), this), IDC_COPY_SYMBOL, du, 227, 16, 38, 14);
    m_staticNamePrefix = placed(makeLabel(this, QStringLiteral("S_"), Qt::AlignRight), IDC_NAME_PREFIX, du, 266, 18, 10, 10);
    m_btnLoad = placed(new QPushButton(tr("Load"), this), IDC_LOAD, du, 411, 226, 46, 16);
    m_btnGenerate = placed(new QPushButton(tr("Generate for src."), this), IDC_GENERATE, du, 264, 226, 84, 16);
    auto* groupDescription = placed(new QGroupBox(tr("Description"), this), 0, du, 155, 115, 184, 95);
    groupDescription->setObjectName(QStringLiteral("groupDescription"));
    m_editDescription = placed(new MultiLineBox(this), IDC_DESCRIPTION, du, 162, 128, 172, 75);
    m_editTranslation = placed(new MultiLineBox(this), IDC_TRANSLATION, du, 332, 47, 116, 59);

    m_comboSpecial = placed(new QComboBox(this), IDC_SPECIAL_CHARS, du, 284, 79, 44, 12);
    m_comboSpecial->setEditable(false);
    m_comboSpecial->setMaxVisibleItems(20);

    m_btnInsert = placed(new QPushButton(tr("Insert"), this), IDC_INSERT, du, 289, 93, 34, 13);
    auto* captionTranslation = placed(makeLabel(this, tr("Translation"), Qt::AlignHCenter), 0, du, 332, 30, 116, 8);
    auto* captionSpecial = placed(makeLabel(this, tr("Special character"), Qt::AlignHCenter), 0, du, 286, 62, 40, 16);
    captionSpecial->setWordWrap(true);
    captionSpecial->setObjectName(QStringLiteral("labelSpecial"));
    captionTranslation->setObjectName(QStringLiteral("captionTranslation"));
    m_btnMoveUp = placed(new QPushButton(QStringLiteral("^"), this), IDC_MOVE_UP, du, 156, 211, 16, 15);
    m_btnMoveDown = placed(new QPushButton(QStringLiteral("v"), this), IDC_MOVE_DOWN, du, 156, 227, 16, 15);
    m_btnMoveOut = placed(new QPushButton(QStringLiteral("^-"), this), IDC_MOVE_OUT, du, 178, 211, 16, 15);
    m_btnMoveIntoNext = placed(new QPushButton(QStringLiteral("-v"), this), IDC_MOVE_INTO_NEXT, du, 178, 227, 16, 15);
    m_staticCopyright = placed(makeLabel(this, CAboutDlg::tr(CAboutDlg::kCopyrightLine), Qt::AlignRight), IDC_COPYRIGHT, du, 231, 18, 222, 8);
    m_btnOpen = placed(new QPushButton(tr("Open"), this), IDC_OPEN, du, 178, 227, 39, 15);
    m_checkTranslated = placed(new QCheckBox(tr("Translated"), this), IDC_TRANSLATED, du, 358, 37, 57, 8);
    m_btnCopyDefault = placed(new QPushButton(tr("copy \u2192"), this), IDC_COPY_DEFAULT, du, 286, 44, 39, 11);
    m_btnNextToTranslate = placed(new QPushButton(tr("Next to be translated"), this), IDC_NEXT_TO_TRANSLATE, du, 71, 228, 77, 14);
    m_btnMerge = placed(new QPushButton(tr("Merge"), this), IDC_MERGE, du, 236, 227, 45, 15);
    // Tree 1028, the scratch tree of merging, is no widget: files/ keeps it.
    m_btnExport = placed(new QPushButton(tr("Export with font"), this), IDC_EXPORT, du, 365, 227, 65, 15);
    m_btnChooseFont = placed(new QPushButton(tr("Choose Font"), this), IDC_CHOOSE_FONT, du, 373, 122, 57, 13);
    m_preview = placed(new CBitmapRect(this), IDC_PREVIEW, du, 344, 141, 113, 34);
    m_btnSaveExternal = placed(new QPushButton(tr("Save for external"), this), IDC_SAVE_EXTERNAL, du, 393, 200, 64, 15);
    m_btnNext = placed(new QPushButton(tr("Next"), this), IDC_NEXT, du, 9, 228, 43, 14);
    placed(makeLabel(this, QStringLiteral("Static"), Qt::AlignLeft), 0, du, 253, 35, 27, 9)
        ->setObjectName(QStringLiteral("labelStatic"));

    // Hidden by the template itself.
    m_staticUnused->hide();
    m_staticUnused->setEnabled(false);
    m_btnDefault->hide();
    captionTranslation->hide();
    captionTranslation->setEnabled(false);

    // As in a dialog template, an earlier control lies above a later one where they overlap;
    // the group boxes are frames behind everything.
    const QObjectList children = this->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto* w = qobject_cast<QWidget*>(*it)) w->raise();
    groupDescription->lower();
    groupDefinition->lower();
    m_layout = layOutMainWindow(*this);

    // The message map.
    connect(m_ctlTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CQuorvelDlg::OnSelChangedTree);
    connect(m_editName, &SingleLineBox::killFocus, this, &CQuorvelDlg::OnKillFocusName);
    connect(m_btnDefault, &QPushButton::clicked, this, &CQuorvelDlg::OnDefaultButton);
    connect(m_editDefaultText, &MultiLineBox::killFocus, this, &CQuorvelDlg::OnKillFocusDefaultText);
    connect(m_btnCopySymbol, &QPushButton::clicked, this, &CQuorvelDlg::OnCopySymbol);
    connect(m_btnLoad, &QPushButton::clicked, this, &CQuorvelDlg::OnLoad);
    connect(m_editTranslation, &MultiLineBox::killFocus, this, &CQuorvelDlg::OnKillFocusTranslation);
    connect(m_btnInsert, &QPushButton::clicked, this, &CQuorvelDlg::OnInsertSpecial);
    connect(m_editDescription, &MultiLineBox::killFocus, this, &CQuorvelDlg::OnKillFocusDescription);
    connect(m_btnGenerate, &QPushButton::clicked, this, &CQuorvelDlg::GenerateForSource);
    connect(m_btnMoveUp, &QPushButton::clicked, this, &CQuorvelDlg::moveUp);
    connect(m_btnMoveDown, &QPushButton::clicked, this, &CQuorvelDlg::moveDown);
    connect(m_btnMoveOut, &QPushButton::clicked, this, &CQuorvelDlg::moveOut);
    connect(m_btnMoveIntoNext, &QPushButton::clicked, this, &CQuorvelDlg::moveIntoNext);
    connect(m_btnOpen, &QPushButton::clicked, this, &CQuorvelDlg::OnOpen);
    connect(m_editTranslation, &QPlainTextEdit::textChanged, this, &CQuorvelDlg::OnChangeTranslation);
    connect(m_btnCopyDefault, &QPushButton::clicked, this, &CQuorvelDlg::OnCopyDefault);
    connect(m_checkTranslated, &QCheckBox::clicked, this, &CQuorvelDlg::OnTranslatedClicked);
    connect(m_btnNextToTranslate, &QPushButton::clicked, this, &CQuorvelDlg::OnNextToTranslate);
    connect(m_btnMerge, &QPushButton::clicked, this, &CQuorvelDlg::OnMerge);
    connect(m_btnExport, &QPushButton::clicked, this, &CQuorvelDlg::ExportWithFont);
    connect(m_btnChooseFont, &QPushButton::clicked, this, &CQuorvelDlg::ChooseFontAndRender);
    connect(m_btnSaveExternal, &QPushButton::clicked, this, &CQuorvelDlg::OnSaveForExternal);
    connect(m_btnNext, &QPushButton::clicked, this, &CQuorvelDlg::OnNext);

    // There is no system menu to extend here: the About box opens from the window's context
    // menu and with F1.
    auto* about = new QAction(tr("&About Quorvel..."), this);
    about->setObjectName(QStringLiteral("about"));
    about->setShortcut(QKeySequence(Qt::Key_F1));
    about->setShortcutContext(Qt::WindowShortcut);
    connect(about, &QAction::triggered, this, &CQuorvelDlg::OnAbout);
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // The panel's buttons from the keyboard; the focus stays where it was.
    auto keyFor = [this](ShortcutId id, const char* name, auto handler) {
        auto* action = new QAction(tr(name), this);
        action->setShortcuts(keysOf(id));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    keyFor(ShortcutId::CopyDefault, QT_TR_NOOP("Copy the default text"), [this] {
        if (m_pCurrentDef) OnCopyDefault();
    });
    keyFor(ShortcutId::InsertSpecial, QT_TR_NOOP("Insert the special character"), [this] {
        if (m_pCurrentDef) OnInsertSpecial();
    });
    keyFor(ShortcutId::ToggleTranslated, QT_TR_NOOP("Translated"), [this] {
        if (!m_pCurrentDef) return;
        m_checkTranslated->click();
    });
    // Saving without closing: listed in the key list with the others.
    for (const auto& [id, name, slot] : {std::tuple{ShortcutId::Save, QT_TR_NOOP("&Save"), &CQuorvelDlg::OnSave},
                                         std::tuple{ShortcutId::SaveAs, QT_TR_NOOP("Save &As..."), &CQuorvelDlg::OnSaveAs}}) {
        auto* action = new QAction(tr(name), this);
        action->setObjectName(id == ShortcutId::Save ? QStringLiteral("save") : QStringLiteral("saveAs"));
        action->setShortcuts(keysOf(id));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    }
    if (m_options.developer) {
        auto* budget = new QAction(tr("&Budget of the selected item..."), this);
        budget->setObjectName(QStringLiteral("budget"));
        connect(budget, &QAction::triggered, this, &CQuorvelDlg::OnSetBudget);
        addAction(budget);
    }
}

void CQuorvelDlg::initDialog() {
    setWindowIcon(applicationIcon());
    // What a screen reader says of each control: the labels of the template are separate
    // statics, so the boxes name themselves.
    const std::pair<QWidget*, const char*> names[] = {
        {m_ctlTree, QT_TR_NOOP("Blocks and strings")},  {m_editIndex, QT_TR_NOOP("Index")},
        {m_editName, QT_TR_NOOP("Name")},               {m_editDefaultText, QT_TR_NOOP("Default text")},
        {m_editTranslation, QT_TR_NOOP("Translation")}, {m_editDescription, QT_TR_NOOP("Description")},
        {m_comboSpecial, QT_TR_NOOP("Special character")}, {m_preview, QT_TR_NOOP("Preview on the device")},
        {m_checkTranslated, QT_TR_NOOP("Translated")},
    };
    // A caption's soft hyphen (where a translation breaks a long word) is not read out.
    for (const auto& [widget, name] : names) widget->setAccessibleName(tr(name).remove(QChar(0x00AD)));
    if (auto* special = findChild<QLabel*>(QStringLiteral("labelSpecial")))
        special->setAccessibleName(special->text().remove(QChar(0x00AD)));
    // The buttons whose caption is a sign, and what a button does where its caption does not say.
    const std::pair<QWidget*, const char*> signs[] = {
        {m_btnMoveUp, QT_TR_NOOP("Move up")},
        {m_btnMoveDown, QT_TR_NOOP("Move down")},
        {m_btnMoveOut, QT_TR_NOOP("Move out of the block")},
        {m_btnMoveIntoNext, QT_TR_NOOP("Move into the next block")},
        {m_btnCopyDefault, QT_TR_NOOP("Copy the default text")},
    };
    for (const auto& [widget, name] : signs) widget->setAccessibleName(tr(name));
    const std::pair<QWidget*, const char*> descriptions[] = {
        {m_editTranslation, QT_TR_NOOP("Ctrl+Enter keeps it, marks it translated and goes on")},
        {m_btnCopyDefault, QT_TR_NOOP("Puts the default text into the translation box")},
        {m_btnInsert, QT_TR_NOOP("Inserts the special character chosen in the list at the caret")},
        {m_btnNext, QT_TR_NOOP("Selects the next string of the tree")},
        {m_btnNextToTranslate, QT_TR_NOOP("Selects the next string that is not marked translated")},
        {m_btnMerge, QT_TR_NOOP("Merges a newer release of the definitions into this file")},
        {m_btnExport, QT_TR_NOOP("Writes the texts with the chosen font into the file for the device")},
        {m_btnChooseFont, QT_TR_NOOP("The font the device's glyphs are rendered from")},
        {m_btnCopySymbol, QT_TR_NOOP("Copies the string's firmware symbol to the clipboard")},
        {m_ctlTree, QT_TR_NOOP("Blocks hold strings; Tab goes to the translation")},
        {m_preview, QT_TR_NOOP("The selected string as the device shows it")},
    };
    for (const auto& [widget, text] : descriptions) widget->setAccessibleDescription(tr(text));

    // Developer controls: hidden and disabled unless the developer mode shows them. The default
    // text and the description can be read but not edited.
    const bool dev = m_options.developer;
    for (QWidget* w : {static_cast<QWidget*>(m_btnCopySymbol), static_cast<QWidget*>(m_editName),
                       static_cast<QWidget*>(m_staticNamePrefix)}) {
        w->setVisible(dev);
        w->setEnabled(false);  // enabled by the selection of a string item
    }
    m_staticNamePrefix->setEnabled(dev);
    for (QPushButton* b : {m_btnMoveUp, m_btnMoveOut, m_btnMoveDown, m_btnMoveIntoNext, m_btnGenerate,
                           m_btnLoad, m_btnSaveExternal}) {
        b->setVisible(dev);
        b->setEnabled(dev);
    }
    // The default text and the description can be read, scrolled, selected and copied; only
    // the developer edits them. For translators they stay out of the tab order.
    m_editDefaultText->setEnabled(dev);  // until a string is selected
    for (MultiLineBox* box : {m_editDefaultText, m_editDescription}) {
        if (dev) continue;
        box->setReadOnly(true);
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box->setFocusPolicy(Qt::ClickFocus);
    }
    m_editIndex->setEnabled(false);

    m_doc->tableForReading().format = StringDefTable::kInitialFormat;
    m_pCurrentDef = nullptr;

    // Inserted one by one at their positions, so the list keeps this order; nothing chosen.
    const auto& list = specialCharacterList();
    // The first three name what they are in words, shown in the user's language; the character
    // is the first of the entry either way.
    const char* const words[] = {QT_TR_NOOP("(inverted)"), QT_TR_NOOP("(normal)"), QT_TR_NOOP("(wildcard)")};
    for (size_t i = 0; i < list.size(); ++i) {
        QString entry = QString::fromStdU16String(list[i]);
        for (const char* word : words)
            if (entry.endsWith(QLatin1String(word))) entry = entry.left(entry.size() - qstrlen(word)) + tr(word);
        m_comboSpecial->insertItem(static_cast<int>(i), entry);
    }
    m_comboSpecial->setCurrentIndex(-1);

    m_doc->setLoaded(false);
    m_doc->setReadOnly(false);
    m_doc->tableForReading().ver = StringDefTable::kInitialVer;

    m_btnDefault->setDefault(true);
    markFocusIn(this);
    m_ctlTree->setFocus(Qt::OtherFocusReason);
}

void CQuorvelDlg::keyPressEvent(QKeyEvent* event) {
    // Enter that no focused control took (the tree, single-line boxes, the check box, the list)
    // goes to the hidden default button; the dialog never closes on Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Ctrl+Enter on a focused button, which takes the key from the window's shortcut: the
        // one-key workflow still, never the button.
        if (event->modifiers() & Qt::ControlModifier) {
            m_tools->commitAndNext(!(event->modifiers() & Qt::ShiftModifier));
            return;
        }
        m_btnDefault->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CQuorvelDlg::OnDefaultButton() {
    // The name box first, then the tree: the box that had the focus commits its text.
    m_editName->setFocus(Qt::OtherFocusReason);
    m_ctlTree->setFocus(Qt::OtherFocusReason);
}

void CQuorvelDlg::OnAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CQuorvelDlg::moveFocusToTree() { m_ctlTree->setFocus(Qt::OtherFocusReason); }

void CQuorvelDlg::onAboutToReplaceContent() {
    // No box may commit into a definition the replacement removes.
    m_pCurrentDef = nullptr;
    m_treeModel->beginReplacing();
}

void CQuorvelDlg::onContentReplaced() {
    m_treeModel->endReplacing();
    showBlock();  // nothing is selected in the new tree: the panel shows nothing of the old one
    UpdateTreeHeading();
    updateWindowTitle();
}

}  // namespace quorvel
