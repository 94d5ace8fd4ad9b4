// "Choose Font" failures and "Export with font", driven through the real dialog with the font
// and save dialogs answered by the recording hooks. The editor's export must be the batch tool's
// byte for byte.
#include <QDir>
#include <QFileInfo>

#include "CliTestSupport.h"
#include "DeviceTestSupport.h"
#include "app/translator/StatusLine.h"
#include "app/translator/TranslatorTools.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {

// Both texts are compared whole with what the editor shows, so a change of wording there has to be
// made here too.
const QString kChooseFirst = QStringLiteral("Choose a font first for rendering!");
const QString kTooMany = QStringLiteral("Too many characters, max. is 4096");

// Hidden files are listed as well, so a lock or a leftover temporary file counts. Sorting by name
// lets the result be compared with a fixed list. Subfolders are not listed.
QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

// Expects exactly one recorded message, so a test that calls it twice must clear hooks.messages in
// between. A failed QCOMPARE leaves only this helper; the calling test runs on, already marked as
// failed.
void expectMessage(const Editor& e, const QString& text, QMessageBox::Icon icon) {
    QCOMPARE(e.hooks.messages.size(), 1);
    QCOMPARE(e.hooks.messages.first().text, text);
    QCOMPARE(e.hooks.messages.first().caption, QStringLiteral("ERROR"));
    QCOMPARE(e.hooks.messages.first().icon, icon);
}

// A file whose texts hold `extra` distinct code units beyond printable ASCII and the 16 device
// characters, so the glyph set has 111 + extra code units.
std::vector<uint8_t> fileWithDistinctCharacters(int extra) {
    BlockTree tree;
    StringDefTable table;
    buildSample(tree, table);  // its texts are ASCII
    std::u16string many;
    // Consecutive code points from U+4E00 stay distinct and below the surrogates for the count
    // used here (3987 ends at U+5D92), so each adds exactly one code unit.
    for (int i = 0; i < extra; ++i) many += static_cast<char16_t>(0x4E00 + i);
    // String 2 is BYE, which has no translation, so the preview of that item has to draw these
    // characters. The letters of the replaced "Bye" are printable ASCII and counted anyway.
    table.findOrInsert(2).defaultText = many;
    return encodeDefinitions(tree, table);
}

}  // namespace

class DeviceExportTest : public QObject {
    Q_OBJECT
private slots:
    void exportEqualsTheBatchToolsAndVerifies();
    void exportRendersTheTextsAsTheyAreNow();
    void existingFileIsReplacedWithoutAQuestion();
    void cancelledSaveDialogWritesNothing();
    void fileThatCannotBeCreated();
    void exportWithoutAFileDoesNothing();
    void cancelledFontDialogKeepsTheGlyphsAndExportWarns();
    void tooManyCharactersKeepsTheEditorAndItsGlyphs();
    void aGlyphTheFontLacksIsWarnedOfAsTheBatchToolDoes();
};

void DeviceExportTest::exportEqualsTheBatchToolsAndVerifies() {
    // Declared before the editor so that it is destroyed after it: the folder must outlive the
    // dialog that has a file open in it.
    QTemporaryDir dir;
    Editor e;
    const QString file = openSample(e, dir);
    chooseFont(e);
    const QString out = dir.filePath(QStringLiteral("editor.v5tx"));
    e.hooks.saveAnswers.append(out);
    e.click(IDC_EXPORT);

    QVERIFY2(e.hooks.messages.isEmpty(), qPrintable(e.hooks.texts().join('\n')));
    QCOMPARE(e.hooks.saveDialogs, 1);
    QCOMPARE(e.hooks.lastSaveFilter, QStringLiteral("Vard-5 text definition files (*.v5tx)"));
    QCOMPARE(e.hooks.lastSaveSuffix, QStringLiteral("v5tx"));
    // A successful export leaves no render pending; after a failed one the request stays set, as
    // tooManyCharactersKeepsTheEditorAndItsGlyphs checks.
    QVERIFY(!e.dlg->isRenderRequested());

    const QString cliOut = dir.filePath(QStringLiteral("cli.v5tx"));
    // The batch tool reads the file from disk while the editor exports what it holds. The two
    // agree because nothing was edited since opening, and only as long as chooseFont picks this
    // same font.
    const RunResult exported = runCli({QStringLiteral("export"), file, cliOut, QStringLiteral("--font"), QStringLiteral("DejaVu Sans")});
    QVERIFY2(exported.exitCode == 0, (exported.out + exported.err).c_str());
    const QByteArray editorBytes = readFile(out);
    // readFile gives an empty array for a file it can't open, so without this check two missing
    // exports would compare equal.
    QVERIFY(editorBytes.startsWith("VD5tex"));
    QCOMPARE(editorBytes, readFile(cliOut));

    const RunResult verified = runCli({QStringLiteral("verify"), out});
    QVERIFY2(verified.exitCode == 0, (verified.out + verified.err).c_str());
    // Nothing but the export is left beside it (and the lock of the editor that has it open).
    QCOMPARE(filesIn(dir.path()), QStringList({QStringLiteral(".~sample.strdef#"), QStringLiteral("cli.v5tx"),
                                               QStringLiteral("editor.v5tx"), QStringLiteral("sample.strdef")}));
}

void DeviceExportTest::exportRendersTheTextsAsTheyAreNow() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    chooseFont(e);
    const RenderedFont* first = e.dlg->renderedFont();
    // An advance of 0 marks a character that was not rendered. The check after the export asks the
    // dialog for its font again instead of using this pointer, since the export renders anew.
    QCOMPARE(first->glyph(u'\u03A9').advance, uint8_t(0));  // no text held it

    e.clickItem(e.find({u"Menu", u"BYE"}));
    e.type(IDC_TRANSLATION, QStringLiteral("\u03A9"));
    e.hooks.saveAnswers.append(dir.filePath(QStringLiteral("out.v5tx")));
    e.click(IDC_EXPORT);  // takes the focus: the translation is committed first
    QVERIFY(e.hooks.messages.isEmpty());
    QVERIFY(e.dlg->renderedFont()->glyph(u'\u03A9').advance > 0);
    // The preview draws with the new glyphs.
    QCOMPARE(picture(e), drawn(e, u"\u03A9"));
    // Guards the comparison above, which would also hold if both pictures were blank.
    QVERIFY(!allBlack(picture(e)));
}

void DeviceExportTest::existingFileIsReplacedWithoutAQuestion() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    chooseFont(e);
    const QString out = dir.filePath(QStringLiteral("out.v5tx"));
    // Three bytes that can't be taken for an export: the "VD5tex" start below shows that the old
    // content is gone.
    writeFile(out, {'o', 'l', 'd'});
    e.hooks.saveAnswers.append(out);
    e.click(IDC_EXPORT);
    QVERIFY(e.hooks.messages.isEmpty());
    // The recording save dialog never asks about overwriting, so a question here could only come
    // from the editor itself.
    QVERIFY(e.hooks.questions.isEmpty());
    QVERIFY(readFile(out).startsWith("VD5tex"));
}

void DeviceExportTest::cancelledSaveDialogWritesNothing() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    chooseFont(e);
    // Taken after opening, so the sample and the editor's lock file are already in the list.
    const QStringList before = filesIn(dir.path());
    e.click(IDC_EXPORT);  // no answer: cancelled
    QCOMPARE(e.hooks.saveDialogs, 1);
    QVERIFY(e.hooks.messages.isEmpty());
    QCOMPARE(filesIn(dir.path()), before);
}

void DeviceExportTest::fileThatCannotBeCreated() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    chooseFont(e);
    const QStringList before = filesIn(dir.path());
    // The folder "missing" is never made, so the path is accepted by the dialog but the file can't
    // be created.
    e.hooks.saveAnswers.append(dir.filePath(QStringLiteral("missing/out.v5tx")));
    e.click(IDC_EXPORT);
    expectMessage(e, QStringLiteral("Can't create file"), QMessageBox::Critical);
    QCOMPARE(filesIn(dir.path()), before);
}

void DeviceExportTest::exportWithoutAFileDoesNothing() {
    Editor e;
    e.click(IDC_EXPORT);
    // No font was chosen either, yet the "choose a font" warning must not appear: having no file
    // ends the export before the font is looked at.
    QVERIFY(e.hooks.messages.isEmpty());
    QCOMPARE(e.hooks.fontDialogs, 0);
    QCOMPARE(e.hooks.saveDialogs, 0);
}

void DeviceExportTest::cancelledFontDialogKeepsTheGlyphsAndExportWarns() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    e.clickItem(e.find({u"Errors", u"ERR"}));
    chooseFont(e);
    // Kept as a pointer: the comparisons below ask for the same object, not merely for equal
    // glyphs.
    const RenderedFont* glyphs = e.dlg->renderedFont();
    const QFont translationFont = e.box(IDC_TRANSLATION)->font();
    const std::vector<uint32_t> shown = picture(e);

    e.click(IDC_CHOOSE_FONT);  // no answer: cancelled
    QCOMPARE(e.hooks.fontDialogs, 2);
    // Cancelling clears the choice but not the glyphs. The preview goes on drawing with them,
    // while the export goes by the choice and so refuses below.
    QVERIFY(e.dlg->chosenFont().empty());
    QCOMPARE(e.dlg->renderedFont(), glyphs);
    QCOMPARE(e.box(IDC_TRANSLATION)->font(), translationFont);
    QCOMPARE(picture(e), shown);
    QVERIFY(e.hooks.messages.isEmpty());

    e.click(IDC_EXPORT);
    expectMessage(e, kChooseFirst, QMessageBox::Warning);
    QCOMPARE(e.hooks.saveDialogs, 0);
    QCOMPARE(e.dlg->renderedFont(), glyphs);
}

void DeviceExportTest::tooManyCharactersKeepsTheEditorAndItsGlyphs() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    chooseFont(e);
    const RenderedFont* glyphs = e.dlg->renderedFont();

    // 111 + 3987 = 4098 distinct code units need 4097 table records.
    const QString big = dir.filePath(QStringLiteral("big.strdef"));
    // One record more than the 4096 allowed, so this tests the limit itself; 3986 characters would
    // need exactly 4096.
    writeFile(big, fileWithDistinctCharacters(3987));
    e.dlg->openFile(big);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    const std::vector<uint32_t> shown = picture(e);
    chooseFont(e);
    expectMessage(e, kTooMany, QMessageBox::Critical);
    QVERIFY(e.dlg->isVisible());
    // The failure must not end the dialog: it stays visible and no result is set.
    QCOMPARE(e.dlg->result(), 0);
    QCOMPARE(e.dlg->renderedFont(), glyphs);
    QCOMPARE(picture(e), shown);

    // The export renders again, fails the same way and writes nothing.
    e.hooks.messages.clear();
    e.click(IDC_EXPORT);
    expectMessage(e, kTooMany, QMessageBox::Critical);
    QVERIFY(e.dlg->isRenderRequested());
    // Rendering comes before the question for a file name, so a failed render never opens the save
    // dialog.
    QCOMPARE(e.hooks.saveDialogs, 0);
    QCOMPARE(e.dlg->renderedFont(), glyphs);
    QVERIFY(e.dlg->isVisible());
}

// A text with a character the font has no glyph for: written, with the batch tool's warning in
// the status line.
void DeviceExportTest::aGlyphTheFontLacksIsWarnedOfAsTheBatchToolDoes() {
    QTemporaryDir dir;
    Editor e;
    const QString file = openSample(e, dir);
    chooseFont(e);
    e.clickItem(e.find({u"Menu", u"BYE"}));
    // A private use character, for which the chosen font has no glyph. The click on the export
    // button commits it by taking the focus.
    e.type(IDC_TRANSLATION, QStringLiteral("\uE001"));
    const QString out = dir.filePath(QStringLiteral("out.v5tx"));
    e.hooks.saveAnswers.append(out);
    e.click(IDC_EXPORT);
    QVERIFY2(e.hooks.messages.isEmpty(), qPrintable(e.hooks.texts().join('\n')));
    const QString warning = QStringLiteral("the font has no glyph for 1 code unit(s), drawn as its missing-glyph box: U+E001");
    const QString notice = e.dlg->tools()->statusLine()->noticeText();
    // Only the start and the end are compared; what stands between "Wrote " and the warning is
    // left open.
    QVERIFY2(notice.startsWith(QStringLiteral("Wrote ")) && notice.endsWith(QStringLiteral("; warning: ") + warning),
             qPrintable(notice));
    // The same words from the batch tool, on the same texts.
    e.dlg->close();
    // Run after closing because the batch tool reads the file: its warning can name U+E001 only if
    // the typed translation has been saved there. No answers are queued, so a question on closing
    // gets the hooks' default, No or the default button.
    const RunResult exported = runCli({QStringLiteral("export"), file, dir.filePath(QStringLiteral("cli.v5tx")),
                                       QStringLiteral("--font"), QStringLiteral("DejaVu Sans")});
    // A missing glyph is a warning and not an error: the exit code stays 0 and the text goes to
    // the error stream.
    QVERIFY2(exported.exitCode == 0, exported.err.c_str());
    QVERIFY2(QString::fromStdString(exported.err).contains(warning), exported.err.c_str());
}

QTEST_MAIN(DeviceExportTest)
#include "device_export_test.moc"
