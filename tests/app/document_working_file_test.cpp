// The working file without any window: what counts as unsaved, and what its recovery journal
// holds after every change, as the next start would read it after a kill at that moment.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "app/document/RecoveryFile.h"
#include "app/document/WorkingFile.h"

using namespace quorvel;

namespace {

void fill(BlockTree& tree, StringDefTable& table) {
    const BlockTree::Item block = tree.insertLast(BlockTree::NONE, u"Menu", 0);
    for (uint16_t id = 1; id <= 5; ++id) {
        StringDef& d = table.findOrInsert(id);
        d.name = u"S" + d.idText();
        d.defaultText = u"Text " + d.idText();
        tree.insertLast(block, d.name, id);
    }
}

StringDef withTranslation(const StringDef& def, std::u16string_view text, int32_t translated = 1) {
    StringDef edited = def;
    edited.translation = text;
    edited.translated = translated;
    return edited;
}

// The state the journal of `file` gives back, as the next start restores it.
bool journaled(const std::filesystem::path& file, StringDefTable& table) {
    BlockTree tree;
    return recovery::read(recovery::fileFor(file), tree, table).ok();
}

}  // namespace

class WorkingFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void unsavedFollowsTheChangesAndTheirUndo();
    void everyChangeIsInTheJournalTheMomentItIsMade();
    void manyStringsAtOnceAndWholeReplacements();
    void aFileThatMayNotBeSavedOverKeepsNoJournal();

private:
    QTemporaryDir state_;
    QTemporaryDir dir_;
    std::filesystem::path file_;
    void open(WorkingFile& doc, bool recovery = true);
};

void WorkingFileTest::initTestCase() {
    qputenv("XDG_STATE_HOME", QFile::encodeName(state_.path()));
    file_ = std::filesystem::path(QFile::encodeName(dir_.filePath(QStringLiteral("w.strdef"))).toStdString());
}

void WorkingFileTest::open(WorkingFile& doc, bool recovery) {
    BlockTree tree;
    StringDefTable table;
    fill(tree, table);
    doc.setRecoveryTarget(file_, {}, recovery);
    doc.replaceContent(tree, table, WorkingFile::Replacement::Read);
}

void WorkingFileTest::unsavedFollowsTheChangesAndTheirUndo() {
    WorkingFile doc;
    open(doc);
    QSignalSpy modified(&doc, &WorkingFile::modifiedChanged);
    QSignalSpy changed(&doc, &WorkingFile::stringChanged);
    QVERIFY(!doc.isModified());
    const StringDef saved = *doc.table().find(2);

    QVERIFY(!doc.commitString(saved));  // the same text: no change, nothing said
    QVERIFY(!doc.isModified());
    QCOMPARE(changed.size(), 0);

    QVERIFY(doc.commitString(withTranslation(saved, u"Zwei")));
    QVERIFY(doc.isModified());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<uint16_t>(), uint16_t(2));
    QVERIFY(doc.commitString(withTranslation(saved, u"Zwei!")));
    QCOMPARE(doc.changes().differingStrings(), size_t(1));

    // Typed back to the saved text: saved again, and the journal has nothing left to keep.
    QVERIFY(doc.commitString(saved));
    QVERIFY(!doc.isModified());
    QCOMPARE(modified.size(), 2);
    QVERIFY(!std::filesystem::exists(recovery::fileFor(file_)));

    // A string item without a definition gets an empty one: a change like any other.
    doc.insertMissingString(9);
    QVERIFY(doc.isModified());
    doc.markSaved();
    QVERIFY(!doc.isModified());
}

void WorkingFileTest::everyChangeIsInTheJournalTheMomentItIsMade() {
    WorkingFile doc;
    open(doc);
    for (uint16_t id = 1; id <= 5; ++id) {
        doc.commitString(withTranslation(*doc.table().find(id), u"T" + std::u16string(1, char16_t(u'0' + id))));
        // A kill now: the next start finds exactly this state.
        StringDefTable table;
        QVERIFY(journaled(file_, table));
        QVERIFY(table == doc.table());
    }
    // Text typed and not committed: kept on top of the commits, and dropped from the journal's
    // meaning once the same text is committed.
    const StringDef typed = withTranslation(*doc.table().find(3), u"typed, not yet left", 0);
    QVERIFY(doc.keepTyped(typed));
    StringDefTable withTyped;
    QVERIFY(journaled(file_, withTyped));
    QCOMPARE(QString::fromStdU16String(std::u16string(withTyped.find(3)->translation)),
             QStringLiteral("typed, not yet left"));
    QVERIFY(doc.table().find(3)->translation == std::u16string(u"T3"));  // not committed by keeping it
    doc.commitString(typed);
    StringDefTable afterCommit;
    QVERIFY(journaled(file_, afterCommit));
    QVERIFY(afterCommit == doc.table());

    // The save removes the journal; the next change starts a new one from the saved state.
    doc.markSaved();
    QVERIFY(!std::filesystem::exists(recovery::fileFor(file_)));
    doc.commitString(withTranslation(*doc.table().find(1), u"after the save"));
    StringDefTable again;
    QVERIFY(journaled(file_, again));
    QVERIFY(again == doc.table());
    doc.markSaved();
}

void WorkingFileTest::manyStringsAtOnceAndWholeReplacements() {
    WorkingFile doc;
    open(doc);
    QSignalSpy changed(&doc, &WorkingFile::stringChanged);
    const std::vector<uint16_t> ids = doc.editStrings([](StringDefTable& table) {
        table.find(2)->translation = u"filled";
        table.find(4)->translation = u"filled";
    });
    QCOMPARE(ids, (std::vector<uint16_t>{2, 4}));
    QCOMPARE(changed.size(), 2);
    StringDefTable table;
    QVERIFY(journaled(file_, table));
    QVERIFY(table == doc.table());

    // A merge or a restore: unsaved as a whole, and in the journal at once.
    BlockTree tree;
    StringDefTable merged;
    fill(tree, merged);
    merged.find(5)->translation = u"merged";
    merged.ver = 0x0200;
    doc.replaceContent(tree, merged, WorkingFile::Replacement::Unsaved);
    QVERIFY(doc.isModified());
    StringDefTable after;
    QVERIFY(journaled(file_, after));
    QCOMPARE(after.ver, uint16_t(0x0200));
    QVERIFY(after == doc.table());
    doc.markSaved();
}

void WorkingFileTest::aFileThatMayNotBeSavedOverKeepsNoJournal() {
    WorkingFile doc;
    open(doc, false);
    doc.commitString(withTranslation(*doc.table().find(1), u"Eins"));
    QVERIFY(doc.isModified());
    QVERIFY(!std::filesystem::exists(recovery::fileFor(file_)));
}

QTEST_GUILESS_MAIN(WorkingFileTest)
#include "document_working_file_test.moc"
