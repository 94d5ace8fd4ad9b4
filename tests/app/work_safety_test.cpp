// The translator's work is never lost: a save that fails before "Open", a second editor on the
// same file, a change made on disk behind the editor's back, the recovery file after a crash,
// and the termination signals of a session's end, the last two with a real editor process.
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QTemporaryDir>

#include "EditorTestSupport.h"
#include "app/controls/ControlIds.h"
#include "app/document/FileLock.h"
#include "app/document/RecoveryFile.h"
#include "app/shell/TerminationSignals.h"
#include "app/translator/StatusLine.h"
#include "app/translator/TranslatorTools.h"
#include "app/shell/WorkKeptAtExit.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {

std::filesystem::path pathOf(const QString& file) { return QFile::encodeName(file).toStdString(); }

// A definition file, or a recovery file: the state its journal ends with.
StringDefTable tableIn(const QString& file) {
    BlockTree tree;
    StringDefTable table;
    const LoadResult result = recovery::read(pathOf(file), tree, table);
    if (!result.ok()) qWarning("cannot read %s", qPrintable(file));
    return table;
}

std::u16string translationIn(const QString& file, uint16_t id) {
    const StringDefTable table = tableIn(file);
    const StringDef* def = table.find(id);
    return def ? std::u16string(def->translation) : u"<missing>";
}

QString lockFileOf(const QString& file) { return QFile::decodeName(FileLock::lockFileOf(pathOf(file)).c_str()); }
QString recoveryFileOf(const QString& file) { return QFile::decodeName(recovery::fileFor(pathOf(file)).c_str()); }

// Opens the sample, types a translation of BYE and commits it by selecting another string.
void editBye(Editor& e, const QString& file, const QString& text) {
    e.dlg->openFile(file);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, text);
    e.clickItem(e.find({u"Errors", u"ERR"}));
}

// Writes the sample into `file` with one definition changed, as another program would.
template <class Change>
void writeSampleWith(const QString& file, uint16_t id, Change change) {
    BlockTree tree;
    StringDefTable table;
    buildSample(tree, table);
    change(*table.find(id));
    writeFile(file, encodeDefinitions(tree, table));
}

QStringList conflictFilesIn(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*.conflict-*.strdef")}, QDir::Files);
}

// A process id of this host that no longer runs.
qint64 deadProcessId() {
    QProcess p;
    p.start(QStringLiteral("/bin/true"), {});
    p.waitForStarted();
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

void writeLock(const QString& file, const QByteArray& host, qint64 pid) {
    QFile f(lockFileOf(file));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("user=someone\nhost=" + host + "\npid=" + QByteArray::number(pid) + "\nsince=2026-01-02 03:04:05\n");
}

QByteArray thisHost() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

// The editor in a process of its own (this test program started again): opens FILE, types into
// BYE's translation and, with "commit", commits it; says "ready" and waits for its end.
int runChildEditor(int argc, char** argv) {
    QApplication app(argc, argv);
    Editor e;
    const QString file = QString::fromLocal8Bit(argv[2]);
    e.dlg->openFile(file);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("from the child"));
    if (argc > 3 && QByteArray(argv[3]) == "commit") e.clickItem(e.find({u"Errors", u"ERR"}));
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, e.dlg.get(), &CQuorvelDlg::endSession);
    const WorkKeptAtExit keeper(*e.dlg);
    // "lose-display": ends from inside the event loop as the toolkit does when the display goes.
    if (argc > 4 && QByteArray(argv[4]) == "lose-display") QTimer::singleShot(0, [] { std::exit(1); });
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    e.dlg->exec();
    return 0;
}

// Starts the child editor on `file` and waits until it is ready.
bool startChild(QProcess& child, const QString& file, const QString& mode, const QString& end = {}) {
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--child-editor"), file, mode, end});
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    if (!child.waitForStarted(10000)) return false;
    QByteArray out;
    while (!out.contains("ready")) {
        if (!child.waitForReadyRead(30000)) return false;
        out += child.readAllStandardOutput();
    }
    return true;
}

}  // namespace

class WorkSafetyTest : public QObject {
    Q_OBJECT
private slots:
    void failedSaveBeforeOpenAsks();
    void secondEditorIsWarned_data();
    void secondEditorIsWarned();
    void lockIsRemovedOnCloseAndStaleOnesAreTakenOver();
    void changeOnDiskAsks_data();
    void changeOnDiskAsks();
    void changeOnDiskWithoutEditsOrWithSameBytesAsksNothing();
    void aStringMarkedOtherwiseThanOneIsOnlyLookedAt();
    void fileNobodyEditedKeepsItsBytes();
    void recoveryFileFollowsCommitsAndSaves();
    void linkedFileIsLockedAndRecoveredAsTheFileItLeadsTo();
    void recoveryIsOffered_data();
    void recoveryIsOffered();
    void recoveryOutlivesChangesOnDiskAndLaterSaves();
    void closeSaysWhenTheWorkCannotBeKeptForRecovery();
    void editorsOpenAtOnceKeepApartRecoveryFiles();
    void recoveryFolderOthersMayUseIsRefused();
    void aRunningEditorsRecoveryFileIsLeftAlone();
    void readOnlySessionKeepsItsWorkForRecovery();
    void terminationSignalSaves_data();
    void terminationSignalSaves();
    void lostDisplayKeepsTheWork();
    void killedEditorsWorkIsRestored();
};

void WorkSafetyTest::failedSaveBeforeOpenAsks() {
    auto firstDir = std::make_unique<QTemporaryDir>();
    QTemporaryDir secondDir;
    const QString first = firstDir->filePath(QStringLiteral("a.strdef"));
    const QString second = secondDir.filePath(QStringLiteral("b.strdef"));
    writeFile(first, sampleBytes());
    writeFile(second, sampleBytes(0x0200));
    Editor e;
    editBye(e, first, QStringLiteral("unsaved"));
    firstDir.reset();  // the save cannot write any more

    // The default, No: the file stays, with its work.
    e.hooks.fileAnswers = {second};
    e.click(IDC_OPEN);
    QCOMPARE(e.hooks.messages.size(), 1);
    QCOMPARE(e.hooks.questions.size(), 1);
    QVERIFY2(e.hooks.questions[0].contains(first) && e.hooks.questions[0].contains(second),
             qPrintable(e.hooks.questions[0]));
    QCOMPARE(e.dlg->fileName(), first);
    QCOMPARE(e.def(2)->translation, std::u16string(u"unsaved"));

    // Yes opens the other file; the work given up is kept for recovery.
    e.hooks.fileAnswers = {second};
    e.hooks.yesNoAnswers = {true};
    e.click(IDC_OPEN);
    QCOMPARE(e.dlg->fileName(), second);
    QCOMPARE(e.def(2)->translation, std::u16string());
    QVERIFY(QFileInfo::exists(recoveryFileOf(first)));
    QFile::remove(recoveryFileOf(first));
}

void WorkSafetyTest::secondEditorIsWarned_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("read-only (default)") << -1 << true << true;
    QTest::newRow("open anyway") << 1 << true << false;
    QTest::newRow("cancel") << 2 << false << false;
}

void WorkSafetyTest::secondEditorIsWarned() {
    QFETCH(int, answer);
    QFETCH(bool, loaded);
    QFETCH(bool, readOnly);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    Editor first;
    editBye(first, file, QStringLiteral("first's"));
    QVERIFY(QFileInfo::exists(lockFileOf(file)));

    Editor second;
    if (answer >= 0) second.hooks.choiceAnswers = {answer};
    second.dlg->openFile(file);
    QCOMPARE(second.hooks.choiceQuestions.size(), 1);
    const QString question = second.hooks.choiceQuestions[0];
    QVERIFY2(question.contains(file) && question.contains(QString::number(::getpid())) &&
                 question.contains(QString::fromLatin1(thisHost())),
             qPrintable(question));
    QCOMPARE(second.dlg->isLoaded(), loaded);
    QCOMPARE(second.dlg->isReadOnly(), readOnly);

    // The first editor's work reaches the file; a read-only second editor writes nothing over it.
    QVERIFY(first.dlg->close());
    if (loaded) QVERIFY(second.dlg->close());
    QCOMPARE(translationIn(file, 2), std::u16string(u"first's"));
    QVERIFY(!QFileInfo::exists(lockFileOf(file)));
}

void WorkSafetyTest::lockIsRemovedOnCloseAndStaleOnesAreTakenOver() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());

    struct Case {
        const char* name;
        QByteArray host;
        qint64 pid;
        bool asked;
    };
    const Case cases[] = {
        {"dead process of this host", thisHost(), deadProcessId(), false},
        {"live process of this host", thisHost(), qint64(::getppid()), true},
        {"process of another host", QByteArrayLiteral("elsewhere.invalid"), deadProcessId(), true},
    };
    for (const Case& c : cases) {
        writeLock(file, c.host, c.pid);
        Editor e;
        e.hooks.choiceAnswers = {1};  // open anyway
        e.dlg->openFile(file);
        QVERIFY2(e.dlg->isLoaded(), c.name);
        QVERIFY2(e.hooks.choiceQuestions.size() == (c.asked ? 1 : 0), c.name);
        LockHolder holder;
        QVERIFY(readLockHolder(FileLock::lockFileOf(pathOf(file)), holder));
        QCOMPARE(holder.pid, c.asked ? long(c.pid) : long(::getpid()));
        QVERIFY(e.dlg->close());
        // Only a lock of its own is removed on closing.
        QVERIFY2(QFileInfo::exists(lockFileOf(file)) == c.asked, c.name);
        QFile::remove(lockFileOf(file));
    }
}

void WorkSafetyTest::changeOnDiskAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("inFile");
    QTest::addColumn<QString>("inConflictFile");
    QTest::newRow("save beside (default)") << -1 << true << QStringLiteral("theirs") << QStringLiteral("mine");
    QTest::newRow("overwrite") << 0 << true << QStringLiteral("mine") << QString();
    QTest::newRow("cancel") << 2 << false << QStringLiteral("theirs") << QString();
}

void WorkSafetyTest::changeOnDiskAsks() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QString, inFile);
    QFETCH(QString, inConflictFile);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    Editor e;
    editBye(e, file, QStringLiteral("mine"));
    // another program changes the file meanwhile
    writeSampleWith(file, 2, [](StringDef& d) { d.translation = u"theirs"; });
    if (answer >= 0) e.hooks.choiceAnswers = {answer};
    QCOMPARE(e.dlg->close(), closed);
    QCOMPARE(e.hooks.choiceQuestions.size(), 1);
    QVERIFY2(e.hooks.choiceQuestions[0].contains(QStringLiteral("changed on disk")),
             qPrintable(e.hooks.choiceQuestions[0]));
    QCOMPARE(translationIn(file, 2), inFile.toStdU16String());
    const QStringList conflicts = conflictFilesIn(dir.path());
    QCOMPARE(conflicts.size(), inConflictFile.isEmpty() ? 0 : 1);
    if (!conflicts.isEmpty()) {
        QVERIFY(conflicts[0].startsWith(QStringLiteral("a.conflict-")));
        QCOMPARE(translationIn(dir.filePath(conflicts[0]), 2), inConflictFile.toStdU16String());
        QVERIFY(e.hooks.texts().join('\n').contains(conflicts[0]));
    }
    if (answer == 0) QCOMPARE(translationIn(file + QStringLiteral(".bck1"), 2), std::u16string(u"theirs"));
}

void WorkSafetyTest::changeOnDiskWithoutEditsOrWithSameBytesAsksNothing() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    {  // no edit here, another version on disk: it stays as it is
        Editor e;
        e.dlg->openFile(file);
        writeFile(file, sampleBytes(0x0300));
        QVERIFY(e.dlg->close());
        QVERIFY(e.hooks.choiceQuestions.isEmpty());
        QCOMPARE(readFile(file), QByteArray(reinterpret_cast<const char*>(sampleBytes(0x0300).data()),
                                            int(sampleBytes(0x0300).size())));
    }
    {  // the file rewritten with the same bytes (a checkout, a copy): no change
        Editor e;
        editBye(e, file, QStringLiteral("mine"));
        const QByteArray same = readFile(file);
        QFile::remove(file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(same);
        f.close();
        QVERIFY(e.dlg->close());
        QVERIFY(e.hooks.choiceQuestions.isEmpty());
        QCOMPARE(translationIn(file, 2), std::u16string(u"mine"));
    }
    QVERIFY(conflictFilesIn(dir.path()).isEmpty());
}

// A file another tool wrote with a trailer key this one does not know: looked at and closed
// without an edit, it keeps every byte and no backup is made. After an edit it is saved as usual.
void WorkSafetyTest::fileNobodyEditedKeepsItsBytes() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    std::vector<uint8_t> bytes = sampleBytes();
    const std::vector<uint8_t> end = {0xFF, 0xFE, 0xFF, 0x00};  // the empty key that ends the trailer
    QVERIFY(std::equal(end.begin(), end.end(), bytes.end() - 4));
    bytes.resize(bytes.size() - 4);
    for (const int b : {0xFF, 0xFE, 0xFF, 0x04, int{'n'}, 0, int{'o'}, 0, int{'t'}, 0, int{'e'}, 0}) bytes.push_back(static_cast<uint8_t>(b));
    bytes.insert(bytes.end(), end.begin(), end.end());
    writeFile(file, bytes);
    const QByteArray original = readFile(file);
    {
        Editor e;
        e.dlg->openFile(file);
        e.clickItem(e.find({u"Menu", u"BYE"}));
        e.clickItem(e.find({u"Errors", u"ERR"}));
        QVERIFY(e.dlg->close());
    }
    QCOMPARE(readFile(file), original);
    QVERIFY(!QFileInfo::exists(file + QStringLiteral(".bck1")) && !QFileInfo::exists(dir.filePath(QStringLiteral("a.bck1"))));
    {
        Editor e;
        editBye(e, file, QStringLiteral("changed"));
        QVERIFY(e.dlg->close());
    }
    QCOMPARE(translationIn(file, 2), std::u16string(u"changed"));
}

// Files mark translated strings with other values than 1 (15, as the PO import does): looking at
// such a string, its translation box committed on the way, changes nothing, so closing writes
// nothing and no backup is used up.
void WorkSafetyTest::aStringMarkedOtherwiseThanOneIsOnlyLookedAt() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeSampleWith(file, 1, [](StringDef& d) { d.translated = 15; });
    Editor e;
    e.dlg->openFile(file);
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    e.box(IDC_TRANSLATION)->setFocus();
    e.clickItem(e.find({u"Menu", u"BYE"}));  // the translation box commits
    QCOMPARE(e.def(1)->translated, 15);
    QVERIFY(e.dlg->close());
    QVERIFY(!QFileInfo::exists(file + QStringLiteral(".bck1")));
    QCOMPARE(tableIn(file).find(1)->translated, 15);
}

void WorkSafetyTest::recoveryFileFollowsCommitsAndSaves() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    const QString recovered = recoveryFileOf(file);
    QVERIFY(recovered.startsWith(testStateFolder() + QStringLiteral("/quorvel/")));
    Editor e;
    e.dlg->openFile(file);
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    e.clickItem(e.find({u"Menu", u"BYE"}));
    QVERIFY(!QFileInfo::exists(recovered));  // nothing unsaved: no recovery file

    e.type(IDC_TRANSLATION, QStringLiteral("typed"));
    QVERIFY(!QFileInfo::exists(recovered));  // not yet committed; the timer would take it
    e.dlg->updateRecoveryFile();             // what the timer does
    QCOMPARE(translationIn(recovered, 2), std::u16string(u"typed"));

    e.type(IDC_TRANSLATION, QStringLiteral(" more"));
    e.clickItem(e.find({u"Errors", u"ERR"}));  // the commit writes it at once
    QCOMPARE(translationIn(recovered, 2), std::u16string(u"typed more"));
    QCOMPARE(translationIn(file, 2), std::u16string());  // the working file waits for the save

    QVERIFY(e.dlg->close());
    QCOMPARE(translationIn(file, 2), std::u16string(u"typed more"));
    QVERIFY(!QFileInfo::exists(recovered));
}

void WorkSafetyTest::linkedFileIsLockedAndRecoveredAsTheFileItLeadsTo() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    const QString link = dir.filePath(QStringLiteral("link.strdef"));
    writeFile(file, sampleBytes());
    QVERIFY(QFile::link(QStringLiteral("a.strdef"), link));  // relative, as links in a checkout are
    {  // an editor that opened the link and never got to save; a second one opens the file
        Editor crashed;
        editBye(crashed, link, QStringLiteral("recovered"));
        Editor second;
        second.hooks.choiceAnswers = {2};  // cancel
        second.dlg->openFile(file);
        QCOMPARE(second.hooks.choiceQuestions.size(), 1);
        QVERIFY(!second.dlg->isLoaded());
    }
    Editor e;
    e.dlg->openFile(file);
    QCOMPARE(e.hooks.choiceQuestions.size(), 1);  // the recovery, restored by default
    QCOMPARE(e.def(2)->translation, std::u16string(u"recovered"));
    QVERIFY(e.dlg->close());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(translationIn(link, 2), std::u16string(u"recovered"));
}

void WorkSafetyTest::recoveryIsOffered_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("offeredAgain");
    QTest::newRow("restore (default)") << -1 << true << false;
    QTest::newRow("discard") << 1 << false << false;
    QTest::newRow("keep for later") << 2 << false << true;
}

void WorkSafetyTest::recoveryIsOffered() {
    QFETCH(int, answer);
    QFETCH(bool, restored);
    QFETCH(bool, offeredAgain);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    {  // an editor that never got to save (its end is not a close)
        Editor crashed;
        editBye(crashed, file, QStringLiteral("recovered"));
    }
    Editor e;
    if (answer >= 0) e.hooks.choiceAnswers = {answer};
    e.dlg->openFile(file);
    QCOMPARE(e.hooks.choiceQuestions.size(), 1);
    QVERIFY2(e.hooks.choiceQuestions[0].contains(QStringLiteral("1 string(s)")), qPrintable(e.hooks.choiceQuestions[0]));
    QCOMPARE(e.def(2)->translation, restored ? std::u16string(u"recovered") : std::u16string());
    QVERIFY(e.dlg->close());
    QCOMPARE(translationIn(file, 2), restored ? std::u16string(u"recovered") : std::u16string());

    Editor again;
    again.dlg->openFile(file);
    QCOMPARE(again.hooks.choiceQuestions.size(), offeredAgain ? 1 : 0);
    QVERIFY(again.dlg->close());
}

// The work of a killed editor is offered also when another program changed the file after it
// (a PO import, a pull); an editor that saves the file after the work was kept for later leaves
// it where it is.
void WorkSafetyTest::recoveryOutlivesChangesOnDiskAndLaterSaves() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    {
        Editor crashed;
        editBye(crashed, file, QStringLiteral("recovered"));
    }
    writeSampleWith(file, 1, [](StringDef& d) { d.translation = u"other"; });  // another program's

    Editor later;
    later.hooks.choiceAnswers = {2};  // keep for later
    later.dlg->openFile(file);
    QCOMPARE(later.hooks.choiceQuestions.size(), 1);
    QVERIFY2(later.hooks.choiceQuestions[0].contains(QStringLiteral("The file was changed after that")),
             qPrintable(later.hooks.choiceQuestions[0]));
    later.clickItem(later.find({u"Errors", u"ERR"}));
    later.type(IDC_TRANSLATION, QStringLiteral("saved meanwhile"));
    QVERIFY(later.dlg->close());

    Editor e;
    e.dlg->openFile(file);
    QCOMPARE(e.hooks.choiceQuestions.size(), 1);  // restored by default
    QCOMPARE(e.def(2)->translation, std::u16string(u"recovered"));
    QVERIFY(e.dlg->close());
    QCOMPARE(translationIn(file, 2), std::u16string(u"recovered"));
}

// Where neither the file nor the recovery file can be written, closing says that the work would
// be lost, instead of promising to keep it.
void WorkSafetyTest::closeSaysWhenTheWorkCannotBeKeptForRecovery() {
    auto gone = std::make_unique<QTemporaryDir>();
    QTemporaryDir scratch;
    const QString file = gone->filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    Editor e;
    e.dlg->openFile(file);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("unsaved"));
    gone.reset();  // the save cannot write any more
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    const QString blocker = scratch.filePath(QStringLiteral("a-file"));
    writeFile(blocker, std::vector<uint8_t>{1});
    qputenv("XDG_STATE_HOME", QFile::encodeName(blocker));  // no folder can be made there
    e.clickItem(e.find({u"Errors", u"ERR"}));                 // a commit: said in the status line
    QVERIFY2(e.dlg->tools()->statusLine()->noticeText().startsWith(QStringLiteral("Unsaved work cannot be kept for recovery")),
             qPrintable(e.dlg->tools()->statusLine()->noticeText()));
    QVERIFY(!e.dlg->close());                                 // the error; the window stays
    e.hooks.yesNoAnswers = {false};
    QVERIFY(!e.dlg->close());
    qputenv("XDG_STATE_HOME", state);
    QCOMPARE(e.hooks.questions.size(), 1);
    QVERIFY2(e.hooks.questions[0].contains(QStringLiteral("could not be kept for recovery either")),
             qPrintable(e.hooks.questions[0]));
    QCOMPARE(e.def(2)->translation, std::u16string(u"unsaved"));
}

// The recovery files hold the work being translated: a state folder others may write in (HOME
// unset falls back to a folder in /tmp) is neither written nor offered from, and a folder of the
// user's own that others could enter is closed first.
void WorkSafetyTest::recoveryFolderOthersMayUseIsRefused() {
    QTemporaryDir dir, state;
    const std::filesystem::path file = pathOf(dir.filePath(QStringLiteral("a.strdef")));
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    const std::filesystem::path folder = recovery::folder();
    QVERIFY(std::filesystem::create_directories(folder));
    BlockTree tree;
    StringDefTable table;
    table.findOrInsert(1).translation = u"secret";

    ::chmod(folder.c_str(), 0777);  // the user's own: made private again, then used
    QCOMPARE(QString::fromStdString(recovery::write(file, {}, tree, table)), QString());
    struct stat st {};
    QVERIFY(::stat(folder.c_str(), &st) == 0);
    QCOMPARE(st.st_mode & 077, 0u);
    QCOMPARE(recovery::offered(file), recovery::fileFor(file));

    if (::geteuid() == 0) {  // another user's folder: only root can make one here
        QVERIFY(::chown(folder.c_str(), 65534, 65534) == 0);
        QVERIFY(::chmod(folder.c_str(), 0777) == 0);
        QVERIFY(recovery::offered(file).empty());  // the file in it may be anybody's
        QVERIFY(QString::fromStdString(recovery::write(file, {}, tree, table)).contains(QStringLiteral("another user's")));
    }
    qputenv("XDG_STATE_HOME", saved);
}

// A second editor opened anyway keeps its own recovery file: its commits and its save leave the
// first editor's unsaved work alone, which is offered once the first editor was killed.
void WorkSafetyTest::editorsOpenAtOnceKeepApartRecoveryFiles() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    {
        Editor first;
        editBye(first, file, QStringLiteral("first's"));
        QVERIFY(QFileInfo::exists(recoveryFileOf(file)));
        Editor second;
        second.hooks.choiceAnswers = {1};  // open anyway
        second.dlg->openFile(file);
        second.clickItem(second.find({u"Menu", u"HELLO"}));
        second.type(IDC_TRANSLATION, QStringLiteral("second's "));
        second.clickItem(second.find({u"Errors", u"ERR"}));  // commits into its own recovery file
        QCOMPARE(translationIn(recoveryFileOf(file), 2), std::u16string(u"first's"));
        QVERIFY(second.dlg->close());
        QCOMPARE(translationIn(file, 1), std::u16string(u"second's Hallo"));
        QCOMPARE(translationIn(recoveryFileOf(file), 2), std::u16string(u"first's"));
    }  // the first one ends without saving, as if killed
    Editor e;
    e.dlg->openFile(file);
    QCOMPARE(e.hooks.choiceQuestions.size(), 1);  // restored by default
    QCOMPARE(e.def(2)->translation, std::u16string(u"first's"));
    QVERIFY(e.dlg->close());
    QVERIFY(recovery::offered(pathOf(file)).empty());  // nothing left of either editor
}

// An editor opened read-only beside another one keeps its typed work in a recovery file of its
// own (the other editor's stays as it was): left behind when it is killed, gone when discarded.
void WorkSafetyTest::readOnlySessionKeepsItsWorkForRecovery() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    testStateFolder();
    const QString instanceFile = QFile::decodeName(recovery::fileFor(pathOf(file), std::to_string(::getpid())).c_str());
    for (const bool killed : {true, false}) {
        {
            Editor first;
            editBye(first, file, QStringLiteral("first's"));
            Editor second;
            second.hooks.choiceAnswers = {0};  // read-only
            second.dlg->openFile(file);
            second.clickItem(second.find({u"Menu", u"HELLO"}));
            second.type(IDC_TRANSLATION, QStringLiteral("read-only "));
            second.clickItem(second.find({u"Errors", u"ERR"}));  // commits
            QCOMPARE(translationIn(instanceFile, 1), std::u16string(u"read-only Hallo"));
            QCOMPARE(translationIn(recoveryFileOf(file), 2), std::u16string(u"first's"));
            if (!killed) {
                second.hooks.choiceAnswers = {1};  // discard
                QVERIFY(second.dlg->close());
                QVERIFY(!QFileInfo::exists(instanceFile));
            }
            QVERIFY(first.dlg->close());
        }  // the second one, when still open, ends as if killed
        // Kept for the next editor, which offers it once this process is gone (its number is in the name).
        QCOMPARE(translationIn(instanceFile, 1), killed ? std::u16string(u"read-only Hallo") : std::u16string(u"<missing>"));
        ::unlink(instanceFile.toLocal8Bit().constData());
        writeFile(file, sampleBytes());
    }
}

// The first editor closes while a second one, opened anyway, still works: a third one opened then
// neither offers nor removes the second's recovery file; once that editor is gone, it does.
void WorkSafetyTest::aRunningEditorsRecoveryFileIsLeftAlone() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    Editor first;  // sets the folder of the recovery files
    const QString instanceFile = QFile::decodeName(recovery::fileFor(pathOf(file), std::to_string(::getpid())).c_str());
    first.dlg->openFile(file);
    Editor second;
    second.hooks.choiceAnswers = {1};  // open anyway
    editBye(second, file, QStringLiteral("second's"));
    QVERIFY(QFileInfo::exists(instanceFile));
    QVERIFY(first.dlg->close());

    Editor third;
    third.dlg->openFile(file);
    QVERIFY(third.hooks.choiceQuestions.isEmpty());
    QVERIFY(QFileInfo::exists(instanceFile));
    QVERIFY(third.dlg->close());

    // At its next commit the second one takes the freed lock over: the next editor is told.
    second.dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(second.dlg.get()));
    second.clickItem(second.find({u"Menu", u"HELLO"}));
    second.type(IDC_TRANSLATION, QStringLiteral("more "));
    second.clickItem(second.find({u"Errors", u"ERR"}));
    QVERIFY(QFileInfo::exists(lockFileOf(file)));
    Editor fourth;
    fourth.dlg->openFile(file);
    QCOMPARE(fourth.hooks.choiceQuestions.size(), 1);
    QVERIFY(fourth.dlg->isReadOnly());
    QVERIFY(fourth.dlg->close());

    // The same file left by an editor that no longer runs is offered.
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    QVERIFY(gone.waitForFinished(30000));
    const QString leftBehind =
        QFile::decodeName(recovery::fileFor(pathOf(file), std::to_string(gone.processId())).c_str());
    QVERIFY(QFile::copy(instanceFile, leftBehind));
    QCOMPARE(QString::fromStdString(recovery::offered(pathOf(file)).string()), leftBehind);
    QFile::remove(leftBehind);
    QVERIFY(second.dlg->close());
}

void WorkSafetyTest::terminationSignalSaves_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGQUIT") << int(SIGQUIT);
}

void WorkSafetyTest::terminationSignalSaves() {
    QFETCH(int, signalNumber);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    QProcess child;
    QVERIFY(startChild(child, file, QStringLiteral("type")));  // typed, not committed
    QVERIFY(QFileInfo::exists(lockFileOf(file)));
    ::kill(static_cast<pid_t>(child.processId()), signalNumber);
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(translationIn(file, 2), std::u16string(u"from the child"));
    QVERIFY(QFileInfo::exists(file + QStringLiteral(".bck1")));
    QVERIFY(!QFileInfo::exists(lockFileOf(file)));
    QVERIFY(!QFileInfo::exists(recoveryFileOf(file)));
}

// The display goes away while a translation is typed, not committed: the process ends by exit()
// from inside the event loop, and the work is in the recovery file.
void WorkSafetyTest::lostDisplayKeepsTheWork() {
    testStateFolder();  // the child's recovery files go where this process looks
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    QProcess child;
    QVERIFY(startChild(child, file, QStringLiteral("type"), QStringLiteral("lose-display")));
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 1);
    QCOMPARE(translationIn(file, 2), std::u16string());  // not saved: the window could not ask
    QCOMPARE(translationIn(recoveryFileOf(file), 2), std::u16string(u"from the child"));
    QFile::remove(recoveryFileOf(file));
}

void WorkSafetyTest::killedEditorsWorkIsRestored() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.strdef"));
    writeFile(file, sampleBytes());
    QProcess child;
    QVERIFY(startChild(child, file, QStringLiteral("commit")));
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(translationIn(file, 2), std::u16string());  // never saved

    Editor e;  // the lock of the killed editor is stale: taken over without a question
    e.dlg->openFile(file);
    QCOMPARE(e.hooks.choiceQuestions.size(), 1);
    QVERIFY2(e.hooks.choiceQuestions[0].contains(QStringLiteral("unsaved work")), qPrintable(e.hooks.choiceQuestions[0]));
    QCOMPARE(e.def(2)->translation, std::u16string(u"from the child"));
    QVERIFY(e.dlg->close());
    QCOMPARE(translationIn(file, 2), std::u16string(u"from the child"));
    QVERIFY(!QFileInfo::exists(lockFileOf(file)));
}

int main(int argc, char** argv) {
    if (argc >= 3 && QByteArray(argv[1]) == "--child-editor") return runChildEditor(argc, argv);
    QApplication app(argc, argv);
    WorkSafetyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "work_safety_test.moc"
