#pragma once
// Helpers for the editor's tests: a recording stand-in for the modal dialogs, small definition
// files, and the user's actions on the real dialog (click, type, select).
#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <vector>

#include "app/controls/BlockTreeModel.h"
#include "app/window/CQuorvelDlg.h"
#include "app/controls/UserDialogs.h"
#include "files/DefinitionFile.h"
#include "model/BlockTree.h"
#include "model/StringDefTable.h"

namespace quorvel::testing {

struct RecordedMessage {
    QString text;
    QString caption;
    QMessageBox::Icon icon;
};

// Answers the file and font dialogs from queues (an empty queue cancels) and records every
// message.
class RecordingHooks : public UserDialogs {
public:
    QStringList fileAnswers;
    QStringList saveAnswers;
    QList<FontChoice> fontAnswers;
    QList<bool> yesNoAnswers;  // an empty queue answers No
    QList<int> choiceAnswers;  // an empty queue takes the default button
    QList<BudgetAnswer> budgetAnswers;  // an empty queue cancels
    QStringList budgetQuestions;
    QStringList choiceQuestions;
    QList<RecordedMessage> messages;
    QStringList questions;
    int fileDialogs = 0;
    int saveDialogs = 0;
    int fontDialogs = 0;

    QString getOpenFileName(QWidget*, const QString& filter) override {
        ++fileDialogs;
        lastFilter = filter;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    void message(QWidget*, const QString& text, const QString& caption, QMessageBox::Icon icon) override {
        messages.append({text, caption, icon});
    }
    BudgetAnswer askBudget(QWidget*, const QString& what, int, int) override {
        budgetQuestions.append(what);
        return budgetAnswers.isEmpty() ? BudgetAnswer{} : budgetAnswers.takeFirst();
    }
    bool askYesNo(QWidget*, const QString& text, const QString&) override {
        questions.append(text);
        return yesNoAnswers.isEmpty() ? false : yesNoAnswers.takeFirst();
    }
    int askChoice(QWidget*, const QString& text, const QString&, const QStringList&, int defaultIndex) override {
        choiceQuestions.append(text);
        return choiceAnswers.isEmpty() ? defaultIndex : choiceAnswers.takeFirst();
    }
    FontChoice chooseFont(QWidget*) override {
        ++fontDialogs;
        return fontAnswers.isEmpty() ? FontChoice{} : fontAnswers.takeFirst();
    }
    QString getSaveFileName(QWidget*, const QString& filter, const QString& defaultSuffix) override {
        ++saveDialogs;
        lastSaveFilter = filter;
        lastSaveSuffix = defaultSuffix;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }

    // Where the editor asked the dialogs to start.
    QString getOpenFileNameIn(QWidget* owner, const QString& filter, const QString& folder) override {
        lastOpenFolder = folder;
        return getOpenFileName(owner, filter);
    }
    QString getSaveFileNameFor(QWidget* owner, const QString& filter, const QString& defaultSuffix,
                               const QString& suggestedPath) override {
        lastSaveSuggestion = suggestedPath;
        return getSaveFileName(owner, filter, defaultSuffix);
    }
    FontChoice chooseFontFrom(QWidget* owner, const FontChoice& current) override {
        lastFontStart = current;
        return chooseFont(owner);
    }
    QString lastOpenFolder;
    QString lastSaveSuggestion;
    FontChoice lastFontStart;

    QStringList texts() const {
        QStringList out;
        for (const auto& m : messages) out.append(m.text);
        return out;
    }
    QString lastFilter;
    QString lastSaveFilter;
    QString lastSaveSuffix;
};

// A small file: two top-level blocks, a nested block, strings translated and not.
//   Menu{HELLO:1 BYE:2 Sub{DEEP:3}} Errors{ERR:4}
struct SampleItems {
    BlockTree::Item menu, hello, bye, sub, deep, errors, err;
};

inline SampleItems buildSample(BlockTree& tree, StringDefTable& table) {
    SampleItems s{};
    s.menu = tree.insertLast(BlockTree::NONE, u"Menu", 0);
    s.hello = tree.insertLast(s.menu, u"HELLO", 1);
    s.bye = tree.insertLast(s.menu, u"BYE", 2);
    s.sub = tree.insertLast(s.menu, u"Sub", 0);
    s.deep = tree.insertLast(s.sub, u"DEEP", 3);
    s.errors = tree.insertLast(BlockTree::NONE, u"Errors", 0);
    s.err = tree.insertLast(s.errors, u"ERR", 4);
    auto def = [&](uint16_t id, const char16_t* name, const char16_t* text, const char16_t* translation,
                   int32_t translated, const char16_t* description) {
        StringDef& d = table.findOrInsert(id);
        d.name = name;
        d.defaultText = text;
        d.translation = translation;
        d.translated = translated;
        d.description = description;
    };
    def(1, u"HELLO", u"Hello", u"Hallo", 1, u"greeting");
    def(2, u"BYE", u"Bye", u"", 0, u"");
    def(3, u"DEEP", u"Deep\r\ninside", u" \t\r\n", 1, u"two lines");
    def(4, u"ERR", u"Error", u"Fehler", 1, u"");
    table.ver = 0x0102;
    return s;
}

inline std::vector<uint8_t> sampleBytes(uint16_t ver = 0x0102) {
    BlockTree tree;
    StringDefTable table;
    buildSample(tree, table);
    table.ver = ver;
    return encodeDefinitions(tree, table);
}

inline void writeFile(const QString& path, const std::vector<uint8_t>& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The editor's recovery files go to a state folder of the test run, never the user's. Child
// processes that a test starts inherit the folder.
inline QString testStateFolder() {
    static const QString folder = [] {
        if (qEnvironmentVariableIsSet("QUORVEL_TEST_STATE_HOME")) return qEnvironmentVariable("XDG_STATE_HOME");
        static QTemporaryDir dir;
        qputenv("XDG_STATE_HOME", QFile::encodeName(dir.path()));
        qputenv("QUORVEL_TEST_STATE_HOME", "1");
        return dir.path();
    }();
    return folder;
}

// The dialog with its recording hooks, shown and active so the focus moves as for a user.
struct Editor {
    RecordingHooks hooks;
    std::unique_ptr<CQuorvelDlg> dlg;

    // Without settings (options.settings null), as the editor started with --no-settings.
    explicit Editor(bool developer = false) : Editor(optionsFor(developer)) {}
    explicit Editor(CQuorvelDlg::Options options) {
        testStateFolder();
        dlg = std::make_unique<CQuorvelDlg>(options, &hooks);
        dlg->show();
        dlg->activateWindow();
        if (!QTest::qWaitForWindowActive(dlg.get())) qWarning("the editor window did not become active");
    }

    static CQuorvelDlg::Options optionsFor(bool developer) {
        CQuorvelDlg::Options options;
        options.developer = developer;
        return options;
    }

    // Remembering between runs in these settings (a file in a temporary folder).
    static CQuorvelDlg::Options withSettings(EditorSettings& settings) {
        CQuorvelDlg::Options options;
        options.settings = &settings;
        return options;
    }

    template <class W = QWidget>
    W* control(int id) const {
        return dlg->findChild<W*>(QString::number(id));
    }
    QPlainTextEdit* box(int id) const { return control<QPlainTextEdit>(id); }
    QString boxText(int id) const { return box(id)->toPlainText(); }
    QLineEdit* line(int id) const { return control<QLineEdit>(id); }

    void click(int id) const { QTest::mouseClick(control<QAbstractButton>(id), Qt::LeftButton); }

    // Clicks into a box and types; the text is committed when the box loses the focus.
    void type(int id, const QString& text) const {
        QWidget* w = control(id);
        w->setFocus(Qt::MouseFocusReason);
        typeText(w, text);
    }

    // Key presses for each character; QTest::keyClicks knows ASCII only.
    static void typeText(QWidget* w, const QString& text) {
        for (QChar c : text) {
            if (c.unicode() < 0x80) QTest::keyClick(w, c.toLatin1());
            else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Clicks the item in the tree (its blocks are opened first, as a user would).
    void clickItem(BlockTree::Item item) const {
        QTreeView* tree = dlg->treeView();
        const QModelIndex index = dlg->treeModel()->indexOf(item);
        for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) tree->expand(p);
        tree->scrollTo(index);
        const QRect rect = tree->visualRect(index);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    // The item whose label path is given, e.g. {u"Menu", u"Sub", u"DEEP"}.
    BlockTree::Item find(std::initializer_list<std::u16string_view> labels) const {
        const BlockTree& tree = dlg->blockTree();
        BlockTree::Item parent = BlockTree::NONE;
        for (auto label : labels) {
            BlockTree::Item found = BlockTree::NONE;
            for (size_t i = 0; i < tree.childCount(parent); ++i)
                if (tree.label(tree.childAt(parent, i)) == label) found = tree.childAt(parent, i);
            if (found == BlockTree::NONE) return BlockTree::NONE;
            parent = found;
        }
        return parent;
    }

    const StringDef* def(uint16_t id) const { return dlg->table().find(id); }
};

// Tree and table written to NAME in dir and opened in the editor; the file's path.
inline QString openInEditor(Editor& e, const QTemporaryDir& dir, const BlockTree& tree, StringDefTable table,
                            const QString& name = QStringLiteral("t.strdef")) {
    const QString file = dir.filePath(name);
    writeFile(file, encodeDefinitions(tree, table));
    e.dlg->openFile(file);
    return file;
}

// The sample (Menu{HELLO:1 BYE:2 Sub{DEEP:3}} Errors{ERR:4}) written to NAME in dir and opened.
inline QString openSample(Editor& e, const QTemporaryDir& dir, const QString& name = QStringLiteral("sample.strdef")) {
    const QString file = dir.filePath(name);
    writeFile(file, sampleBytes());
    e.dlg->openFile(file);
    return file;
}

}  // namespace quorvel::testing
