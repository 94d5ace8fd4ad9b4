// "Generate for src." (developer mode) through the real dialog: it saves first, then writes the
// firmware sources into the current directory as the batch tool does, and runs make_texts.bat
// there.
#include <QDir>
#include <QPushButton>

#include "CliTestSupport.h"
#include "DeviceTestSupport.h"
#include "support/FileTestSupport.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {

// The exit code of the batch tool; its output is shown when it fails.
int cliExitCode(const QStringList& arguments) {
    const RunResult r = runCli(arguments);
    if (r.exitCode != 0) qWarning("%s%s", r.out.c_str(), r.err.c_str());
    return r.exitCode;
}

}  // namespace

class DeviceGenerateTest : public QObject {
    Q_OBJECT
private slots:
    void savesThenWritesWhatTheBatchToolWritesAndRunsTheBatch();
    void namesThatCannotStandInTheHeaderAreRefused();
    void withoutAFileNothingHappens();
};

void DeviceGenerateTest::savesThenWritesWhatTheBatchToolWritesAndRunsTheBatch() {
    QTemporaryDir work, reference;
    CurrentDir cd(work.path().toStdString());  // the test body runs there
    writeFile(work.filePath(QStringLiteral("make_texts.bat")),
              {'e', 'c', 'h', 'o', ' ', 'r', 'a', 'n', ' ', '>', ' ', 'r', 'a', 'n', '.', 't', 'x', 't', '\n'});
    Editor e(true);
    QVERIFY(e.control<QPushButton>(IDC_GENERATE)->isVisible());
    const QString file = openSample(e, work);

    // An edited default text reaches both the saved file and texts.bin.
    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.box(IDC_DEFAULT_TEXT)->moveCursor(QTextCursor::End);
    e.type(IDC_DEFAULT_TEXT, QStringLiteral("!"));
    e.click(IDC_GENERATE);
    QVERIFY2(e.hooks.messages.isEmpty(), qPrintable(e.hooks.texts().join('\n')));
    QCOMPARE(e.def(2)->defaultText, std::u16string(u"Bye!"));
    QVERIFY(QFile::exists(work.filePath(QStringLiteral("sample.strdef.bck1"))));
    QCOMPARE(readFile(work.filePath(QStringLiteral("ran.txt"))), QByteArray("ran\n"));

    QCOMPARE(cliExitCode({QStringLiteral("generate"), file, QStringLiteral("-C"), reference.path(), QStringLiteral("--no-build")}), 0);
    for (const char* name : {"fw_textIDs.h", "texts.bin"}) {
        const QByteArray written = readFile(work.filePath(QString::fromLatin1(name)));
        QVERIFY(!written.isEmpty());
        QCOMPARE(written, readFile(reference.filePath(QString::fromLatin1(name))));
    }
    QVERIFY(readFile(work.filePath(QStringLiteral("fw_textIDs.h"))).startsWith("#define S_HELLO 1\r\n"));
}

void DeviceGenerateTest::namesThatCannotStandInTheHeaderAreRefused() {
    QTemporaryDir work;
    CurrentDir cd(work.path().toStdString());  // the test body runs there
    BlockTree tree;
    StringDefTable table;
    buildSample(tree, table);
    table.findOrInsert(4).name = u"ERR-1";
    const QString file = work.filePath(QStringLiteral("bad.strdef"));
    writeFile(file, encodeDefinitions(tree, table));

    Editor e(true);
    e.dlg->openFile(file);
    e.click(IDC_GENERATE);
    QCOMPARE(e.hooks.messages.size(), 1);
    QVERIFY(e.hooks.messages.first().text.contains(QStringLiteral("fw_textIDs.h")));
    QVERIFY(e.hooks.messages.first().text.endsWith(QStringLiteral("ids 4")));
    QCOMPARE(e.hooks.messages.first().caption, QStringLiteral("ERROR"));
    QVERIFY(!QFile::exists(work.filePath(QStringLiteral("fw_textIDs.h"))));
    QVERIFY(!QFile::exists(work.filePath(QStringLiteral("texts.bin"))));
}

void DeviceGenerateTest::withoutAFileNothingHappens() {
    QTemporaryDir work;
    CurrentDir cd(work.path().toStdString());  // the test body runs there
    Editor e(true);
    e.click(IDC_GENERATE);
    QVERIFY(e.hooks.messages.isEmpty());
    QVERIFY(QDir(work.path()).entryList(QDir::Files).isEmpty());
}

QTEST_MAIN(DeviceGenerateTest)
#include "device_generate_test.moc"
