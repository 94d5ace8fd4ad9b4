// "Open", "Load", "Merge", "Save for external", the heading and the save on closing, driven
// through the real dialog with the file dialogs answered by the recording hooks.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include "EditorTestSupport.h"
#include "app/controls/ControlIds.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {

// The dialog's own message when an open fails. The comparisons are exact, so it stays distinct
// from the lower-case "can't load file", which a cut file shows just before it.
const QString kCantLoad = QStringLiteral("Can't load file");

QString heading(const Editor& e) { return e.control<QLabel>(IDC_TREE_HEADING)->text(); }

// Bytes of the sample with another foni; it is the i32 in front of the trailer's end mark.
std::vector<uint8_t> withFoni(std::vector<uint8_t> bytes, uint8_t foni) {
    // The last eight bytes are the four of foni and the four of the end mark, so size - 8 is
    // foni's first byte: in 100 bytes, index 92. Only that byte is replaced. The vector must hold
    // at least eight bytes, or the unsigned subtraction wraps round. It is taken by value, so the
    // caller's bytes stay as they were.
    bytes[bytes.size() - 8] = foni;
    return bytes;
}

// Hidden files are listed too, because the lock's name starts with a dot and would otherwise be
// missed on Unix. The order by name lets a test compare the whole list at once.
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Opens through the button and the file dialog.
void openByButton(Editor& e, const QString& path) {
    // The answer has to be queued before the click, because the file dialog is answered while the
    // click is still running. With no answer queued the dialog counts as cancelled.
    e.hooks.fileAnswers.append(path);
    e.click(IDC_OPEN);
}

// The state of an editor with no file, expected both before the first open and after a file that
// could not be read. A failed check returns from this helper only: the test is marked as failed,
// but its caller runs on.
void expectEmpty(const Editor& e) {
    QVERIFY(e.dlg->blockTree().empty());
    QCOMPARE(e.dlg->treeModel()->rowCount(), 0);
    QCOMPARE(e.dlg->table().count(), size_t(0));
    // An empty table has version 1.00 of its own, yet the heading shows no version until a file is
    // loaded.
    QCOMPARE(e.dlg->table().ver, 0x0100);
    QCOMPARE(heading(e), QStringLiteral("System strings"));
    QVERIFY(!e.dlg->isLoaded());
}

}  // namespace

// QtTest runs each private slot as a test of its own. The temporary folder is declared before the
// editors that use it, so they are destroyed first and the folder is removed after them. Most
// tests save by closing the dialog and then read the files back from the disk, which checks what
// was written and not just what the editor holds.
class FileCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void openShowsTheFileAndItsVersion();
    void cancelledFileDialogsChangeNothing();
    void readOnlyFileWarnsAndIsNeverWritten();
    void otherMagicShowsOnlyCantLoad();
    void cutFileShowsBothMessages();
    void missingFileKeepsTheWorkingFile();
    void closingAfterAnEditMakesABackup();
    void closingWithoutAnEditWritesNothing();
    void openWhileLoadedSavesFirst();
    void failedSaveOnClosingKeepsTheWindowOpen();
    void mergeRefusals();
    void mergeTakesTheNewerFile();
    void loadAsksBeforeGivingUpEdits();
    void saveForExternal();
};

void FileCommandsTest::openShowsTheFileAndItsVersion() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    // The high byte is the number before the point and the low byte gives two hexadecimal digits
    // after it, so 0x010A has to appear as "1.0a" and not as "1.10".
    writeFile(file, sampleBytes(0x010A));
    Editor e;
    openByButton(e, file);
    QCOMPARE(e.hooks.fileDialogs, 1);
    QCOMPARE(e.hooks.lastFilter, QStringLiteral("String definition files (*.strdef)"));
    QVERIFY(e.hooks.messages.isEmpty());
    QVERIFY(e.dlg->isLoaded());
    QVERIFY(!e.dlg->isReadOnly());
    QCOMPARE(e.dlg->fileName(), file);
    QCOMPARE(heading(e), QStringLiteral("System strings (ver. 1.0a)"));
    // The rows counted are the top blocks only, Menu and Errors; the four strings lie below them.
    QCOMPARE(e.dlg->treeModel()->rowCount(), 2);
    QCOMPARE(e.dlg->table().count(), size_t(4));
}

void FileCommandsTest::cancelledFileDialogsChangeNothing() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    Editor e;
    e.click(IDC_MERGE);  // nothing loaded: no file dialog either
    QCOMPARE(e.hooks.fileDialogs, 0);
    e.click(IDC_OPEN);
    QCOMPARE(e.hooks.fileDialogs, 1);
    expectEmpty(e);
    e.dlg->openFile(file);
    // With a file loaded both buttons ask for a path, which takes the count from 1 to 3. Neither
    // may save or unload anything when cancelled: there is no backup in the folder afterwards and
    // all four strings are still in the table.
    e.click(IDC_OPEN);
    e.click(IDC_MERGE);
    QCOMPARE(e.hooks.fileDialogs, 3);
    QVERIFY(e.hooks.messages.isEmpty());
    QVERIFY(e.dlg->isLoaded());
    QCOMPARE(e.dlg->table().count(), size_t(4));
    // Beside the file only the lock of the open editor.
    QCOMPARE(filesIn(dir.path()), (QStringList{QStringLiteral(".~a.strdef#"), QStringLiteral("a.strdef")}));
}

void FileCommandsTest::readOnlyFileWarnsAndIsNeverWritten() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ro.strdef"));
    // A foni other than 0 in the file makes the editor treat it as read-only. The permissions of
    // the file on the disk are not touched.
    const auto bytes = withFoni(sampleBytes(), 1);
    writeFile(file, bytes);
    Editor e;
    openByButton(e, file);
    QCOMPARE(e.hooks.messages.size(), 1);
    QCOMPARE(e.hooks.messages[0].text, QStringLiteral("You won't be able to save the changes on this file"));
    QCOMPARE(e.hooks.messages[0].caption, QStringLiteral("WARNING"));
    QCOMPARE(e.hooks.messages[0].icon, QMessageBox::Warning);
    QVERIFY(e.dlg->isLoaded());
    QVERIFY(e.dlg->isReadOnly());
    // The file holds 1, but the table in memory has 0: after loading, the state is told by
    // isReadOnly().
    QCOMPARE(e.dlg->table().foni, 0);
    QCOMPARE(e.dlg->treeModel()->rowCount(), 2);

    // Work typed into it is not dropped unasked: discarded here, saved beside it by default.
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("edited"));
    e.hooks.choiceAnswers = {1};  // discard
    QVERIFY(e.dlg->close());
    QCOMPARE(e.hooks.choiceQuestions.size(), 1);
    QVERIFY2(e.hooks.choiceQuestions[0].contains(QStringLiteral("is open read-only")), qPrintable(e.hooks.choiceQuestions[0]));
    // The file must be the same byte for byte. Reading the strings back would not show a file
    // written again with equal content.
    QCOMPARE(readFile(file), QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("ro.strdef")});

    // The same edit once more, with no choice queued, so the question gets its default answer. The
    // text then goes to a new file beside the read-only one, and the close succeeds.
    Editor again;
    again.dlg->openFile(file);
    again.clickItem(again.find({u"Menu", u"BYE"}));
    again.type(IDC_TRANSLATION, QStringLiteral("kept"));
    QVERIFY(again.dlg->close());
    QCOMPARE(readFile(file), QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
    const QStringList files = filesIn(dir.path());
    QCOMPARE(files.size(), 2);
    // The rest of the new file's name is not known beforehand, so it is picked as the one of the
    // two that is not ro.strdef.
    const QString beside = dir.filePath(files[0] == QStringLiteral("ro.strdef") ? files[1] : files[0]);
    QVERIFY2(beside.contains(QStringLiteral("ro.conflict-")), qPrintable(beside));
    BlockTree tree;
    StringDefTable table;
    QVERIFY(ReadDefinitions(QFile::encodeName(beside).toStdString(), tree, table).ok());
    QCOMPARE(table.find(2)->translation, std::u16string(u"kept"));
}

void FileCommandsTest::otherMagicShowsOnlyCantLoad() {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.strdef"));
    const QString bad = dir.filePath(QStringLiteral("bad.strdef"));
    writeFile(good, sampleBytes());
    auto bytes = sampleBytes();
    bytes[4] = 'X';  // "VD5strdef" becomes "XD5strdef"
    writeFile(bad, bytes);
    Editor e;
    // A good file is loaded first, so that the empty editor checked below is the result of the
    // failed open and not just its initial state.
    e.dlg->openFile(good);
    openByButton(e, bad);
    QCOMPARE(e.hooks.messages.size(), 1);
    QCOMPARE(e.hooks.messages[0].text, kCantLoad);
    QCOMPARE(e.hooks.messages[0].caption, QStringLiteral("ERROR"));
    QCOMPARE(e.hooks.messages[0].icon, QMessageBox::Critical);
    expectEmpty(e);
    QVERIFY(e.dlg->close());  // nothing loaded: nothing written
    QCOMPARE(filesIn(dir.path()), (QStringList{QStringLiteral("bad.strdef"), QStringLiteral("good.strdef")}));
}

void FileCommandsTest::cutFileShowsBothMessages() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cut.strdef"));
    auto bytes = sampleBytes();
    // The start of the file is left whole, so the reader gets past the magic and fails on the way.
    // That gives two messages, the reader's and then the dialog's, where a wrong magic gives only
    // the dialog's.
    bytes.resize(bytes.size() - 40);  // inside the last record
    writeFile(file, bytes);
    Editor e;
    openByButton(e, file);
    QCOMPARE(e.hooks.texts(), (QStringList{QStringLiteral("can't load file"), kCantLoad}));
    for (const auto& m : e.hooks.messages) {
        QCOMPARE(m.caption, QStringLiteral("ERROR"));
        QCOMPARE(m.icon, QMessageBox::Critical);
    }
    expectEmpty(e);
}

// A path that cannot be opened differs from a file with bad content: the bad one empties the
// editor, while this one must leave everything in place.
void FileCommandsTest::missingFileKeepsTheWorkingFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    Editor e;
    e.dlg->openFile(file);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    openByButton(e, dir.filePath(QStringLiteral("gone.strdef")));
    QCOMPARE(e.hooks.messages.size(), 1);
    QVERIFY(e.hooks.messages[0].text.contains(QStringLiteral("gone.strdef")));
    QCOMPARE(e.hooks.messages[0].caption, QStringLiteral("ERROR"));
    // Nothing was opened: the loaded file stays the working file, with its tree and selection.
    QVERIFY(e.dlg->isLoaded());
    QCOMPARE(e.dlg->fileName(), file);
    QCOMPARE(e.dlg->table().count(), size_t(4));
    // The selection is checked in both the tree and the table, because the edit boxes work on
    // currentDef() and it has to stay the entry of the selected item.
    QCOMPARE(e.dlg->selectedItem(), e.find({u"Menu", u"BYE"}));
    QCOMPARE(e.dlg->currentDef(), e.def(2));
}

void FileCommandsTest::closingAfterAnEditMakesABackup() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    const auto original = sampleBytes();
    writeFile(file, original);
    Editor e;
    openByButton(e, file);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("Tschau"));  // committed by the closing itself
    QVERIFY(e.dlg->close());
    QVERIFY(e.hooks.messages.isEmpty());
    QCOMPARE(filesIn(dir.path()), (QStringList{QStringLiteral("a.strdef"), QStringLiteral("a.strdef.bck1")}));
    // The backup holds the bytes from before the edit, so it is the earlier file itself and not a
    // second copy of the new one.
    QCOMPARE(readFile(file + QStringLiteral(".bck1")),
             QByteArray(reinterpret_cast<const char*>(original.data()), int(original.size())));

    BlockTree tree;
    StringDefTable table;
    const QByteArray saved = readFile(file);
    QVERIFY(readDefinitionsFromBytes({reinterpret_cast<const uint8_t*>(saved.data()), size_t(saved.size())}, tree,
                                     table).ok());
    QCOMPARE(table.find(2)->translation, std::u16string(u"Tschau"));
    // Nobody checked the box here: typing a translation marks the string as translated, and the
    // save keeps that mark. The version is not raised by a save.
    QCOMPARE(table.find(2)->translated, 1);
    QCOMPARE(table.ver, 0x0102);
}

void FileCommandsTest::closingWithoutAnEditWritesNothing() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    Editor e;
    e.dlg->openFile(file);
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    e.box(IDC_TRANSLATION)->setFocus();  // visiting a box is no edit
    e.clickItem(e.find({u"Errors", u"ERR"}));
    // Two signs of a save are checked: a changed time, and a .bck1 file in the list, which would
    // show a write even where the times are too coarse to differ.
    const QDateTime before = QFileInfo(file).lastModified();
    QVERIFY(e.dlg->close());
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("a.strdef")});
    QCOMPARE(QFileInfo(file).lastModified(), before);
}

void FileCommandsTest::openWhileLoadedSavesFirst() {
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.strdef"));
    const QString second = dir.filePath(QStringLiteral("second.strdef"));
    writeFile(first, sampleBytes());
    // The second file has the same ids and texts but version 2.00, so the heading tells which of
    // the two is loaded.
    writeFile(second, sampleBytes(0x0200));
    Editor e;
    e.dlg->openFile(first);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("kept"));
    // The text is still only in the box at this point. The open has to commit it to the first
    // file's table and save that file before the second one replaces the table, or "kept" would be
    // lost.
    openByButton(e, second);
    QVERIFY(e.hooks.messages.isEmpty());
    QCOMPARE(e.dlg->fileName(), second);
    QCOMPARE(heading(e), QStringLiteral("System strings (ver. 2.00)"));
    QCOMPARE(e.def(2)->translation, std::u16string());  // the second file's
    QVERIFY(QFileInfo::exists(first + QStringLiteral(".bck1")));
    BlockTree tree;
    StringDefTable table;
    QVERIFY(ReadDefinitions(QFile::encodeName(first).toStdString(), tree, table).ok());
    QCOMPARE(table.find(2)->translation, std::u16string(u"kept"));
}

void FileCommandsTest::failedSaveOnClosingKeepsTheWindowOpen() {
    QString folder;
    {
        QTemporaryDir dir;
        // The temporary folder serves only to get a unique path. It outlives its object, because
        // the test itself removes the folder and makes it again while an editor has a file open
        // there.
        dir.setAutoRemove(false);
        folder = dir.path();
    }
    const QString file = folder + QStringLiteral("/a.strdef");
    writeFile(file, sampleBytes());
    Editor e;
    e.dlg->openFile(file);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("unsaved"));
    QVERIFY(QDir(folder).removeRecursively());  // the folder is gone: the save cannot write

    // The first failure shows the error and refuses to close, without a question. The text has
    // been committed to the table by then, so a later attempt can still save it.
    QVERIFY(!e.dlg->close());
    QVERIFY(e.dlg->isVisible());
    QCOMPARE(e.hooks.messages.size(), 1);
    QCOMPARE(e.hooks.messages[0].caption, QStringLiteral("ERROR"));
    QCOMPARE(e.hooks.messages[0].icon, QMessageBox::Critical);
    QVERIFY2(e.hooks.messages[0].text.startsWith(QStringLiteral("Cannot write \"%1\": ").arg(file)),
             qPrintable(e.hooks.messages[0].text));  // the user's file, not a temporary one
    QVERIFY(e.hooks.questions.isEmpty());
    QCOMPARE(e.def(2)->translation, std::u16string(u"unsaved"));

    // Closing again tries the save first; only its failure asks, and No keeps the window.
    e.hooks.yesNoAnswers = {false};
    QVERIFY(!e.dlg->close());
    // The second close tried to save again, which added the second message, and only then asked.
    // Without that new attempt a disk that is back would never be noticed.
    QCOMPARE(e.hooks.messages.size(), 2);
    QCOMPARE(e.hooks.questions.size(), 1);
    QVERIFY(e.dlg->isVisible());

    // The folder is back: the next close saves without a question.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(e.dlg->close());
    // The counts are unchanged since the refused close, so this one neither failed nor asked. A
    // save that works needs no confirmation even after earlier failures.
    QCOMPARE(e.hooks.questions.size(), 1);
    QCOMPARE(e.hooks.messages.size(), 2);
    QVERIFY(!e.dlg->isVisible());
    BlockTree tree;
    StringDefTable table;
    QVERIFY(ReadDefinitions(QFile::encodeName(file).toStdString(), tree, table).ok());
    QCOMPARE(table.find(2)->translation, std::u16string(u"unsaved"));

    // Yes to the question closes without saving.
    Editor second;
    second.dlg->openFile(file);
    second.clickItem(second.find({u"Menu", u"BYE"}));
    second.type(IDC_TRANSLATION, QStringLiteral("given up"));
    QVERIFY(QDir(folder).removeRecursively());
    // A new editor starts over: its first failed close only reports, and the question comes with
    // the second. That is why the Yes is queued after this line.
    QVERIFY(!second.dlg->close());
    second.hooks.yesNoAnswers = {true};
    QVERIFY(second.dlg->close());
    QCOMPARE(second.hooks.questions.size(), 1);
    QVERIFY(!second.dlg->isVisible());
}

// Three reasons to refuse a merge: the same file, an older version, and a file that cannot be
// read. All go through one loop, because the rule is the same for each: the working file stays as
// it was, down to the selection.
void FileCommandsTest::mergeRefusals() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    const QString older = dir.filePath(QStringLiteral("older.strdef"));
    const QString bad = dir.filePath(QStringLiteral("bad.strdef"));
    writeFile(file, sampleBytes(0x0102));
    writeFile(older, sampleBytes(0x0101));
    auto badBytes = sampleBytes();
    badBytes.resize(30);
    writeFile(bad, badBytes);
    Editor e;
    e.dlg->openFile(file);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    const QString before = heading(e);

    struct Case {
        QString chosen;
        QStringList texts;
        QString caption;
        QMessageBox::Icon icon;
    };
    // The versions are compared as numbers, 0x0101 against 0x0102, and shown as 1.01 and 1.02. The
    // unreadable file gives two texts, the reader's first, and the caption and icon checked are
    // those of the last.
    const Case cases[] = {
        {file, {QStringLiteral("It's no use merging with the same file that is already loaded")},
         QStringLiteral("Notification"), QMessageBox::Information},
        {older, {QStringLiteral("The file to be merged (1.01) with is older than the existing (1.02)")},
         QStringLiteral("Notification"), QMessageBox::Information},
        {bad, {QStringLiteral("can't load file"), QStringLiteral("Can't load file for merging")}, QStringLiteral("ERROR"),
         QMessageBox::Critical},
    };
    for (const Case& c : cases) {
        // Cleared each time, so that texts() holds the messages of this case alone.
        e.hooks.messages.clear();
        e.hooks.fileAnswers = {c.chosen};
        e.click(IDC_MERGE);
        QCOMPARE(e.hooks.texts(), c.texts);
        QCOMPARE(e.hooks.messages.last().caption, c.caption);
        QCOMPARE(e.hooks.messages.last().icon, c.icon);
        // Tree, table, heading and selection stay as they were.
        QCOMPARE(heading(e), before);
        QCOMPARE(e.dlg->table().ver, 0x0102);
        QCOMPARE(e.dlg->selectedItem(), e.find({u"Menu", u"BYE"}));
        QCOMPARE(e.dlg->currentDef(), e.def(2));
    }
}

void FileCommandsTest::mergeTakesTheNewerFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    const QString newer = dir.filePath(QStringLiteral("newer.strdef"));
    writeFile(file, sampleBytes(0x0102));
    {
        // The newer release: HELLO keeps its default text but comes untranslated, ERR has a new
        // default text, NEW is new, and BYE moved into a block of its own.
        BlockTree tree;
        StringDefTable table;
        // Built from the same sample as the working file, so equal ids mean equal strings in both.
        // The merge can then be followed by id, wherever a string sits in the tree.
        SampleItems s = buildSample(tree, table);
        // This takes BYE out of the tree only. Its table entry, id 2, stays and is used again by
        // the item inserted under Farewell.
        tree.remove(s.bye);
        BlockTree::Item farewell = tree.insertLast(BlockTree::NONE, u"Farewell", 0);
        tree.insertLast(farewell, u"BYE", 2);
        tree.insertLast(farewell, u"NEW", 5);
        table.find(1)->translation = u"Servus";
        table.find(1)->translated = 0;
        table.find(4)->defaultText = u"Failure";
        table.findOrInsert(5).defaultText = u"New";
        table.ver = 0x0103;
        writeFile(newer, encodeDefinitions(tree, table));
    }
    Editor e;
    e.dlg->openFile(file);
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    e.hooks.fileAnswers = {newer};
    e.click(IDC_MERGE);
    QVERIFY(e.hooks.messages.isEmpty());
    QCOMPARE(heading(e), QStringLiteral("System strings (ver. 1.03)"));
    QCOMPARE(e.dlg->table().ver, 0x0103);
    // A merge that succeeds replaces the tree and clears the selection, unlike a refused one.
    QVERIFY(!e.dlg->currentDef());
    QCOMPARE(e.dlg->treeModel()->rowCount(), 3);
    QVERIFY(e.find({u"Farewell", u"NEW"}) != BlockTree::NONE);
    // Servus from the newer file does not win: the default text of HELLO is unchanged, so the
    // working file's own translation and its mark are kept. ERR has a new default text, so its
    // mark is taken away and a translator has to look at it again.
    QCOMPARE(e.def(1)->translation, std::u16string(u"Hallo"));  // the earlier translation
    QCOMPARE(e.def(1)->translated, 1);
    QCOMPARE(e.def(4)->translated, 0);  // its default text changed
    QCOMPARE(e.def(5)->translated, 0);
    QCOMPARE(e.dlg->fileName(), file);  // the merge goes to the working file at the next save

    e.clickItem(e.find({u"Farewell", u"NEW"}));
    QCOMPARE(e.line(IDC_INDEX)->text(), QStringLiteral("5"));
    // Nothing was typed, yet this close has to save: the merge counts as a change. The file then
    // has version 1.03 and five strings, the four of the sample and NEW.
    QVERIFY(e.dlg->close());
    BlockTree tree;
    StringDefTable table;
    QVERIFY(ReadDefinitions(QFile::encodeName(file).toStdString(), tree, table).ok());
    QCOMPARE(table.ver, 0x0103);
    QCOMPARE(table.count(), size_t(5));
}

void FileCommandsTest::loadAsksBeforeGivingUpEdits() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    Editor e(/*developer=*/true);
    e.dlg->openFile(file);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("gone"));
    // Asked first; the default, No, keeps the edits.
    e.click(IDC_LOAD);
    QCOMPARE(e.hooks.questions.size(), 1);
    QVERIFY2(e.hooks.questions[0].contains(QStringLiteral("give up the changes")), qPrintable(e.hooks.questions[0]));
    // The text typed has reached the table although the load was refused, so answering No costs
    // nothing.
    QCOMPARE(e.def(2)->translation, std::u16string(u"gone"));
    e.hooks.yesNoAnswers = {true};
    e.click(IDC_LOAD);
    QVERIFY(e.hooks.messages.isEmpty());
    QVERIFY(e.dlg->isLoaded());
    QVERIFY(!e.dlg->currentDef());
    // Read from the disk again, where BYE was never translated; the edit is gone and was not saved
    // on the way.
    QCOMPARE(e.def(2)->translation, std::u16string());
    // Nothing changed since: loaded again without a question.
    e.click(IDC_LOAD);
    // Still two questions, the No and the Yes. The load itself left the editor without changes, so
    // the third click had nothing to ask about.
    QCOMPARE(e.hooks.questions.size(), 2);
}

void FileCommandsTest::saveForExternal() {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The external file is written under a fixed name in the current folder, so the test moves
    // into its own folder to find it there and leave nothing elsewhere.
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString language = dir.filePath(QStringLiteral("vd5_txtdefs_LANG.strdef"));
    {
        // Before any file: the empty tree and table.
        Editor e(/*developer=*/true);
        e.click(IDC_SAVE_EXTERNAL);
        QVERIFY(e.hooks.messages.isEmpty());
        BlockTree emptyTree;
        StringDefTable emptyTable;
        const auto expected = encodeDefinitions(emptyTree, emptyTable);
        QCOMPARE(readFile(language), QByteArray(reinterpret_cast<const char*>(expected.data()), int(expected.size())));
    }
    // Removed between the parts, so that the file found later can only come from the click made
    // there.
    QVERIFY(QFile::remove(language));
    const QString file = dir.filePath(QStringLiteral("work.strdef"));
    const auto original = sampleBytes();
    writeFile(file, original);
    {
        Editor e(/*developer=*/true);
        e.dlg->openFile(file);
        e.clickItem(e.find({u"Menu", u"BYE"}));
        e.type(IDC_TRANSLATION, QStringLiteral("extern"));
        e.click(IDC_SAVE_EXTERNAL);
        QVERIFY(e.hooks.messages.isEmpty());
        BlockTree tree;
        StringDefTable table;
        QVERIFY(ReadDefinitions("vd5_txtdefs_LANG.strdef", tree, table).ok());
        QCOMPARE(table.find(2)->translation, std::u16string(u"extern"));
        // The external save takes the text from the box but leaves the working file alone, and it
        // makes no backup of either file. Nor does it count as the save of the working file: the
        // edit is still pending, and the close below writes it.
        QCOMPARE(readFile(file), QByteArray(reinterpret_cast<const char*>(original.data()), int(original.size())));
        QVERIFY(!QFileInfo::exists(file + QStringLiteral(".bck1")));
        QVERIFY(!QFileInfo::exists(language + QStringLiteral(".bck1")));
        // The closing save still writes the working file.
        QVERIFY(e.dlg->close());
        QVERIFY(QFileInfo::exists(file + QStringLiteral(".bck1")));
    }
    QVERIFY(QFile::remove(language));
    // The working file was saved by the close above, so it is written anew from the original
    // bytes, this time marked read-only.
    writeFile(file, withFoni(original, 1));
    {
        Editor e(/*developer=*/true);
        e.dlg->openFile(file);
        e.click(IDC_SAVE_EXTERNAL);  // read-only: nothing is written
        QVERIFY(!QFileInfo::exists(language));
    }
    // Moved back before the temporary folder is removed at the end of the function; some systems
    // refuse to remove the current folder of a process.
    QDir::setCurrent(previous);
}

// Creates the QApplication that the widgets need, then runs the tests in the order in which they
// are declared.
QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
