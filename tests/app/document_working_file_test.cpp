// The working file without any window: what counts as unsaved, and what its recovery journal
// holds after every change, as the next start would read it after a kill at that moment.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "app/document/RecoveryFile.h"
#include "app/document/WorkQuestions.h"
#include "app/document/WorkingFile.h"
#include "files/DefinitionFile.h"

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

// Answers the working file's questions from a list (the safe answer when it runs out) and keeps
// every question and message.
struct ScriptedQuestions : WorkQuestions {
    QList<int> answers;
    QStringList questions, messages;
    int askChoice(const QString& text, const QString&, const QStringList&, int safeChoice) override {
        questions.append(text);
        return answers.isEmpty() ? safeChoice : answers.takeFirst();
    }
    void show(const UserMessage& message) override { messages.append(QString::fromStdString(message.text)); }
};

void writeDefinitionFile(const std::filesystem::path& file, std::u16string_view translationOf1 = u"",
                         uint16_t ver = 0x0102) {
    BlockTree tree;
    StringDefTable table;
    fill(tree, table);
    table.find(1)->translation = translationOf1;
    table.find(1)->translated = translationOf1.empty() ? 0 : 1;
    table.ver = ver;
    const std::vector<uint8_t> bytes = encodeDefinitions(tree, table);
    QFile f(QFile::decodeName(file.c_str()));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

std::u16string translationIn(const std::filesystem::path& file, uint16_t id) {
    BlockTree tree;
    StringDefTable table;
    if (!ReadDefinitions(file, tree, table).ok()) return u"<unreadable>";
    const StringDef* def = table.find(id);
    return def ? std::u16string(def->translation) : u"<missing>";
}

}  // namespace

class WorkingFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void unsavedFollowsTheChangesAndTheirUndo();
    void everyChangeIsInTheJournalTheMomentItIsMade();
    void manyStringsAtOnceAndWholeReplacements();
    void aJournalTurnedOffIsNotWritten();
    void aFileThatMayNotBeSavedOverKeepsItsWork();
    void savePolicy_data();
    void savePolicy();
    void aMergeOverUnsavedWorkKeepsItWhereItSays();
    void aKilledSessionIsOfferedAndRestored();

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

    QCOMPARE(doc.progress().translated, size_t(0));
    QCOMPARE(doc.progress().total, size_t(5));
    QVERIFY(doc.commitString(withTranslation(saved, u"Zwei")));
    QVERIFY(doc.isModified());
    QCOMPARE(doc.progress().translated, size_t(1));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<uint16_t>(), uint16_t(2));
    QVERIFY(doc.commitString(withTranslation(saved, u"Zwei!")));
    QCOMPARE(doc.changes().differingStrings(), size_t(1));

    // Typed back to the saved text: saved again, and the journal has nothing left to keep.
    QVERIFY(doc.commitString(saved));
    QVERIFY(!doc.isModified());
    QCOMPARE(modified.size(), 2);
    QVERIFY(!std::filesystem::exists(recovery::fileFor(file_)));

    QCOMPARE(doc.progress().translated, size_t(0));
    // A string item without a definition gets an empty one: a change like any other.
    doc.insertMissingString(9);
    QVERIFY(doc.isModified());
    QCOMPARE(doc.progress().total, size_t(6));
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

void WorkingFileTest::aJournalTurnedOffIsNotWritten() {
    WorkingFile doc;
    open(doc, false);
    doc.commitString(withTranslation(*doc.table().find(1), u"Eins"));
    QVERIFY(doc.isModified());
    QVERIFY(!std::filesystem::exists(recovery::fileFor(file_)));
}

// What a save does with a file that may not be written over and with one another program
// changed, for each answer; nothing edited: nothing written and nothing asked.
void WorkingFileTest::savePolicy_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("changedOnDisk");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer");  // -1: nobody there
    QTest::addColumn<QString>("fileHas");
    QTest::addColumn<bool>("besideWritten");
    QTest::addColumn<int>("outcome");
    using O = WorkingFile::SaveOutcome;
    QTest::newRow("plain") << false << false << true << 0 << "mine" << false << int(O::Saved);
    QTest::newRow("unedited asks nothing") << true << true << false << 0 << "theirs" << false << int(O::Saved);
    QTest::newRow("read-only, beside") << true << false << true << 0 << "" << true << int(O::Saved);
    QTest::newRow("read-only, discard") << true << false << true << 1 << "" << false << int(O::Saved);
    QTest::newRow("read-only, cancel") << true << false << true << 2 << "" << false << int(O::Cancelled);
    QTest::newRow("changed, overwrite") << false << true << true << 0 << "mine" << false << int(O::Saved);
    QTest::newRow("changed, beside") << false << true << true << 1 << "theirs" << true << int(O::Saved);
    QTest::newRow("changed, cancel") << false << true << true << 2 << "theirs" << false << int(O::Cancelled);
    QTest::newRow("changed, nobody there") << false << true << true << -1 << "theirs" << true << int(O::Saved);
}

void WorkingFileTest::savePolicy() {
    QFETCH(bool, readOnly);
    QFETCH(bool, changedOnDisk);
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(QString, fileHas);
    QFETCH(bool, besideWritten);
    QFETCH(int, outcome);
    QTemporaryDir dir;
    const std::filesystem::path file = QFile::encodeName(dir.filePath(QStringLiteral("s.strdef"))).toStdString();
    writeDefinitionFile(file);
    WorkingFile doc;
    doc.setFileName(QFile::decodeName(file.c_str()));
    doc.setOpenReadOnly(readOnly);
    ScriptedQuestions quiet;
    QVERIFY(doc.load(LoadCommand::Open, quiet));
    QCOMPARE(doc.isReadOnly(), readOnly);
    doc.setRecoveryTarget(file, {}, true);
    if (changedOnDisk) writeDefinitionFile(file, u"theirs", 0x0103);
    if (edited) doc.commitString(withTranslation(*doc.table().find(1), u"mine"));

    ScriptedQuestions scripted;
    if (answer >= 0) scripted.answers = {answer};
    UnattendedQuestions nobody;
    WorkQuestions& questions = answer >= 0 ? static_cast<WorkQuestions&>(scripted) : nobody;
    QCOMPARE(int(doc.save(questions)), outcome);
    QCOMPARE(QString::fromStdU16String(translationIn(file, 1)), fileHas);
    QCOMPARE(scripted.questions.size(), edited && (readOnly || changedOnDisk) && answer >= 0 ? 1 : 0);
    bool beside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdString()))
        if (entry.path().filename().native().find(".conflict-") != std::string::npos) {
            beside = true;
            QCOMPARE(QString::fromStdU16String(translationIn(entry.path(), 1)), QStringLiteral("mine"));
        }
    QCOMPARE(beside, besideWritten);
    // Saved somewhere: nothing is left unsaved. Cancelled: all of it still is, and so after a
    // discard until the window lets it go, but no longer in the journal.
    const bool discarded = readOnly && edited && answer == 1;
    QCOMPARE(doc.isModified(), outcome == int(WorkingFile::SaveOutcome::Cancelled) || discarded);
    if (discarded) QVERIFY(!std::filesystem::exists(recovery::fileFor(file)));
    doc.markSaved();
}

// A merge of a release with its own marked translation over a translation typed and not saved:
// the typed one is in the file the merge names, not lost.
void WorkingFileTest::aMergeOverUnsavedWorkKeepsItWhereItSays() {
    QTemporaryDir dir;
    const std::filesystem::path file = QFile::encodeName(dir.filePath(QStringLiteral("m.strdef"))).toStdString();
    const std::filesystem::path newer = QFile::encodeName(dir.filePath(QStringLiteral("newer.strdef"))).toStdString();
    writeDefinitionFile(file);
    writeDefinitionFile(newer, u"from the release", 0x0103);
    WorkingFile doc;
    doc.setFileName(QFile::decodeName(file.c_str()));
    ScriptedQuestions questions;
    QVERIFY(doc.load(LoadCommand::Open, questions));
    doc.setRecoveryTarget(file, {}, true);
    doc.commitString(withTranslation(*doc.table().find(1), u"typed here"));
    QSignalSpy merged(&doc, &WorkingFile::merged);
    QVERIFY(doc.merge(QFile::decodeName(newer.c_str()), questions));
    QCOMPARE(QString::fromStdU16String(std::u16string(doc.table().find(1)->translation)), QStringLiteral("from the release"));
    QCOMPARE(merged.size(), 1);
    const QString keptIn = merged.at(0).at(1).toString();
    QVERIFY(!keptIn.isEmpty());
    QCOMPARE(QString::fromStdU16String(translationIn(QFile::encodeName(keptIn).toStdString(), 1)), QStringLiteral("typed here"));
    // Saved before the merge: the working file holds the state before it, and nothing else is kept.
    doc.rememberSavedState();
    writeDefinitionFile(newer, u"from the release", 0x0104);
    QVERIFY(doc.merge(QFile::decodeName(newer.c_str()), questions));
    QCOMPARE(merged.size(), 2);
    QVERIFY(merged.at(1).at(1).toString().isEmpty());
    doc.markSaved();
}

// A session killed with unsaved work: the next one opening the file is offered it and restores
// it, unsaved, with its journal as the current work.
void WorkingFileTest::aKilledSessionIsOfferedAndRestored() {
    QTemporaryDir dir;
    const std::filesystem::path file = QFile::encodeName(dir.filePath(QStringLiteral("k.strdef"))).toStdString();
    writeDefinitionFile(file);
    {
        auto* killed = new WorkingFile;  // never destroyed cleanly: its journal stays as a kill leaves it
        killed->setFileName(QFile::decodeName(file.c_str()));
        ScriptedQuestions q;
        QVERIFY(killed->load(LoadCommand::Open, q));
        killed->setRecoveryTarget(file, {}, true);
        killed->commitString(withTranslation(*killed->table().find(2), u"Zwei"));
        killed->keepTyped(withTranslation(*killed->table().find(3), u"Drei, getippt", 0));
        killed->forgetRecovery();  // as a process that ends without closing anything
        delete killed;
    }
    WorkingFile doc;
    doc.setFileName(QFile::decodeName(file.c_str()));
    ScriptedQuestions questions;
    QVERIFY(doc.load(LoadCommand::Open, questions));
    doc.setRecoveryTarget(file, {}, true);
    doc.offerRecovery(questions);  // the default: restore
    QCOMPARE(questions.questions.size(), 1);
    QVERIFY2(questions.questions[0].contains(QStringLiteral("2 string(s) differ")), qPrintable(questions.questions[0]));
    QCOMPARE(QString::fromStdU16String(std::u16string(doc.table().find(2)->translation)), QStringLiteral("Zwei"));
    QCOMPARE(QString::fromStdU16String(std::u16string(doc.table().find(3)->translation)), QStringLiteral("Drei, getippt"));
    QVERIFY(doc.isModified());
    QCOMPARE(doc.save(questions), WorkingFile::SaveOutcome::Saved);
    QCOMPARE(QString::fromStdU16String(translationIn(file, 2)), QStringLiteral("Zwei"));
    QVERIFY(!std::filesystem::exists(recovery::fileFor(file)));
}

// A file whose header forbids saving over it: its typed work is journaled and offered after a
// kill like any other, and goes beside the file when saved.
void WorkingFileTest::aFileThatMayNotBeSavedOverKeepsItsWork() {
    QTemporaryDir dir;
    const std::filesystem::path file = QFile::encodeName(dir.filePath(QStringLiteral("ro.strdef"))).toStdString();
    {
        BlockTree tree;
        StringDefTable table;
        fill(tree, table);
        std::vector<uint8_t> bytes = encodeDefinitions(tree, table);
        bytes[bytes.size() - 8] = 1;  // foni
        QFile f(QFile::decodeName(file.c_str()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    ScriptedQuestions questions;
    {
        auto* killed = new WorkingFile;
        killed->setFileName(QFile::decodeName(file.c_str()));
        QVERIFY(killed->load(LoadCommand::Open, questions));
        QVERIFY(killed->isReadOnly());
        killed->setRecoveryTarget(file, {}, true);
        killed->commitString(withTranslation(*killed->table().find(4), u"Vier"));
        killed->forgetRecovery();
        delete killed;
    }
    WorkingFile doc;
    doc.setFileName(QFile::decodeName(file.c_str()));
    QVERIFY(doc.load(LoadCommand::Open, questions));
    doc.setRecoveryTarget(file, {}, true);
    doc.offerRecovery(questions);
    QCOMPARE(QString::fromStdU16String(std::u16string(doc.table().find(4)->translation)), QStringLiteral("Vier"));
    QCOMPARE(doc.save(questions), WorkingFile::SaveOutcome::Saved);  // beside it, by default
    QCOMPARE(QString::fromStdU16String(translationIn(file, 4)), QString());
    bool beside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdString()))
        if (entry.path().filename().native().find(".conflict-") != std::string::npos)
            beside = translationIn(entry.path(), 4) == u"Vier";
    QVERIFY(beside);
    QVERIFY(!std::filesystem::exists(recovery::fileFor(file)));
}

QTEST_GUILESS_MAIN(WorkingFileTest)
#include "document_working_file_test.moc"
