// What the editor remembers between runs, with a settings file in a temporary folder: font,
// folders, window, last file and find text; the font rendered again when a file opens; a font no
// longer installed; the export's suggestion and report; where the font dialog starts.
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

#include "DeviceTestSupport.h"
#include "app/shell/CQuorvelApp.h"
#include "app/controls/ControlIds.h"
#include "app/settings/EditorSettings.h"
#include "app/translator/FindBar.h"
#include "app/controls/FontDialogStart.h"
#include "app/translator/StatusLine.h"
#include "app/translator/TranslatorTools.h"
#include "files/DefinitionFile.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

class EditorSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void rememberedBetweenRuns();
    void aFontNoLongerInstalledIsReportedInTheStatusLine();
    void theRememberedFontChangesNothingInTheFile();
    void settingsThatCannotBeKeptAreSaid();
    void exportSuggestsTheWorkingFileAndSaysWhatItWrote();
    void fontDialogStartsFromTheCurrentFont();
    void theStyleOfTheChosenFaceIsRenderedAndRemembered();
    void regularStyleOfAFamily_data();
    void regularStyleOfAFamily();
    void noSettingsOnTheCommandLine();
};

void EditorSettingsTest::rememberedBetweenRuns() {
    QTemporaryDir dir;
    const QString settingsFile = dir.filePath(QStringLiteral("config/quorvel.conf"));
    QString file;
    QSize size;
    {
        EditorSettings settings(settingsFile);
        Editor e(Editor::withSettings(settings));
        file = dir.filePath(QStringLiteral("sample.strdef"));
        writeFile(file, sampleBytes());
        e.hooks.fileAnswers.append(file);
        e.click(IDC_OPEN);
        QVERIFY(e.dlg->isLoaded());
        chooseFont(e);
        QTest::keyClick(e.dlg->treeView(), Qt::Key_F, Qt::ControlModifier);
        e.dlg->tools()->findBar()->field()->setText(QStringLiteral("Fehl"));
        e.dlg->resize(e.dlg->width() + 120, e.dlg->height() + 80);
        size = e.dlg->size();
        e.dlg->close();
        QVERIFY(!e.dlg->isVisible());
    }
    {
        const EditorSettings settings(settingsFile);
        QCOMPARE(settings.font().faceName, std::string("DejaVu Sans"));
        QCOMPARE(settings.lastFile(), file);
        QCOMPARE(settings.folder(FileDialogKind::Definitions), QFileInfo(file).absolutePath());
        QCOMPARE(settings.findText(), QStringLiteral("Fehl"));
    }

    // The next run: the window as it was, the last file offered, the font rendered at once.
    EditorSettings settings(settingsFile);
    Editor e(Editor::withSettings(settings));
    QCOMPARE(e.dlg->size(), size);
    QCOMPARE(e.dlg->tools()->findBar()->field()->text(), QStringLiteral("Fehl"));
    e.hooks.yesNoAnswers.append(true);
    e.dlg->offerLastFile();
    QCOMPARE(e.hooks.questions.size(), 1);
    QVERIFY(e.hooks.questions.first().contains(file));
    QVERIFY(e.dlg->isLoaded());
    QCOMPARE(e.dlg->fileName(), file);
    QCOMPARE(e.dlg->size(), size);  // the status line takes its room from the restored window
    QVERIFY(e.dlg->renderedFont());
    QCOMPARE(e.hooks.fontDialogs, 0);
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    QVERIFY(!allBlack(picture(e)));
    // The file dialog starts in the folder of the last file chosen.
    e.hooks.fileAnswers.append(QString());
    e.click(IDC_OPEN);
    QCOMPARE(e.hooks.lastOpenFolder, QFileInfo(file).absolutePath());
    QVERIFY(e.hooks.messages.isEmpty());

    // Started clean, the same editor asks nothing and renders nothing.
    Editor clean;
    clean.dlg->offerLastFile();
    QVERIFY(clean.hooks.questions.isEmpty());
    QVERIFY(!clean.dlg->isLoaded());
}

void EditorSettingsTest::aFontNoLongerInstalledIsReportedInTheStatusLine() {
    QTemporaryDir dir;
    EditorSettings settings(dir.filePath(QStringLiteral("quorvel.conf")));
    FontChoice gone;
    gone.faceName = "Quorvel No Such Font";
    settings.setFont(gone);
    Editor e(Editor::withSettings(settings));
    openSample(e, dir);
    QVERIFY(e.dlg->isLoaded());
    QVERIFY(e.hooks.messages.isEmpty());  // no dialog
    QVERIFY(!e.dlg->renderedFont());
    QVERIFY(e.dlg->chosenFont().empty());
    QVERIFY(e.dlg->tools()->statusLine()->noticeText().contains(QStringLiteral("Quorvel No Such Font")));
    // Once another font is chosen and works, the note is out of date.
    chooseFont(e);
    QVERIFY(e.dlg->renderedFont());
    QCOMPARE(e.dlg->tools()->statusLine()->noticeText(), QString());
}

// The font of the last session is rendered when a file opens, for the texts as they are: a file
// whose translations end in spaces, opened and closed untouched, keeps its bytes and gets no
// backup (the trim belongs to "Choose Font" and the export, which the translator starts).
void EditorSettingsTest::theRememberedFontChangesNothingInTheFile() {
    QTemporaryDir dir;
    EditorSettings settings(dir.filePath(QStringLiteral("quorvel.conf")));
    settings.setFont(dejaVuSans());
    const QString file = dir.filePath(QStringLiteral("spaces.strdef"));
    {
        BlockTree tree;
        StringDefTable table;
        buildSample(tree, table);
        table.findOrInsert(1).translation = u"Hallo  ";
        table.findOrInsert(1).translated = 1;
        writeFile(file, encodeDefinitions(tree, table));
    }
    const QByteArray before = readFile(file);
    {
        Editor e(Editor::withSettings(settings));
        e.dlg->openFile(file);
        QVERIFY(e.dlg->renderedFont());  // rendered from the settings
        e.clickItem(e.find({u"Menu", u"HELLO"}));
        QVERIFY(!e.dlg->hasUnsavedChanges());
        QVERIFY(e.dlg->close());
    }
    QCOMPARE(readFile(file), before);
    QVERIFY(!QFileInfo::exists(file + QStringLiteral(".bck1")));
}

// Settings that cannot be written (the config folder is a file) are said once in the status line.
void EditorSettingsTest::settingsThatCannotBeKeptAreSaid() {
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("config")), {'x'});
    EditorSettings settings(dir.filePath(QStringLiteral("config/quorvel/quorvel.conf")));
    Editor e(Editor::withSettings(settings));
    openSample(e, dir);
    QVERIFY(e.dlg->isLoaded());
    QVERIFY(e.hooks.messages.isEmpty());  // no dialog
    QVERIFY2(e.dlg->tools()->statusLine()->noticeText().startsWith(QStringLiteral("Settings cannot be kept in ")),
             qPrintable(e.dlg->tools()->statusLine()->noticeText()));
}

void EditorSettingsTest::exportSuggestsTheWorkingFileAndSaysWhatItWrote() {
    QTemporaryDir dir;
    EditorSettings settings(dir.filePath(QStringLiteral("quorvel.conf")));
    Editor e(Editor::withSettings(settings));
    const QString file = openSample(e, dir);
    chooseFont(e);
    const QString beside = dir.filePath(QStringLiteral("sample.v5tx"));
    e.hooks.saveAnswers.append(dir.filePath(QStringLiteral("out/first.v5tx")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
    e.click(IDC_EXPORT);
    QCOMPARE(e.hooks.lastSaveSuggestion, beside);
    const QString written = dir.filePath(QStringLiteral("out/first.v5tx"));
    QVERIFY(QFileInfo(written).size() > 0);
    QCOMPARE(e.dlg->tools()->statusLine()->noticeText(),
             QStringLiteral("Wrote %1 (%2 bytes)").arg(written).arg(QFileInfo(written).size()));
    // The next export suggests the folder of the last one.
    e.click(IDC_EXPORT);
    QCOMPARE(e.hooks.lastSaveSuggestion, dir.filePath(QStringLiteral("out/sample.v5tx")));
    QVERIFY(e.hooks.messages.isEmpty());
    Q_UNUSED(file);
}

void EditorSettingsTest::fontDialogStartsFromTheCurrentFont() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    chooseFont(e);
    QVERIFY(e.hooks.lastFontStart.empty());  // nothing chosen yet
    FontChoice bold = dejaVuSans();
    bold.weight = 700;
    chooseFont(e, bold);
    QCOMPARE(e.hooks.lastFontStart.faceName, std::string("DejaVu Sans"));
    // Without a font: the regular style of the family at the device cell's size.
    const QFont start = startFont(FontChoice{}, QStringLiteral("DejaVu Sans"));
    QCOMPARE(start.family(), QStringLiteral("DejaVu Sans"));
    QVERIFY(!start.italic());
    QCOMPARE(start.weight(), QFont::Normal);
    QVERIFY(start.pointSize() >= 15 && start.pointSize() <= 17);
    const QFont current = startFont(bold, QStringLiteral("DejaVu Sans"));
    QCOMPARE(current.weight(), QFont::Bold);
}

// Weight and slant alone cannot tell "Condensed Bold" from "Bold": the dialog's style is kept,
// rendered, remembered, and where a font chosen before styles were kept has none, it still reads.
void EditorSettingsTest::theStyleOfTheChosenFaceIsRenderedAndRemembered() {
    QTemporaryDir dir;
    const QString settingsFile = dir.filePath(QStringLiteral("quorvel.conf"));
    FontChoice condensedBold = dejaVuSans();
    condensedBold.weight = 700;
    condensedBold.style = "Condensed Bold";
    {
        EditorSettings settings(settingsFile);
        Editor e(Editor::withSettings(settings));
        openSample(e, dir);
        chooseFont(e, condensedBold);
        QVERIFY(e.dlg->renderedFont());
        QCOMPARE(e.dlg->renderedFont()->face.file, std::string("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"));
        QCOMPARE(startFont(e.dlg->chosenFont(), QString()).styleName(), QStringLiteral("Condensed Bold"));
        e.dlg->close();
    }
    {
        EditorSettings settings(settingsFile);
        QCOMPARE(settings.font().style, std::string("Condensed Bold"));
        QCOMPARE(settings.font().weight, 700);
    }
    {
        QSettings older(settingsFile, QSettings::IniFormat);
        older.remove(QStringLiteral("font/style"));
    }
    EditorSettings settings(settingsFile);
    QCOMPARE(settings.font().faceName, std::string("DejaVu Sans"));
    QCOMPARE(settings.font().weight, 700);
    QVERIFY(settings.font().style.empty());
}

void EditorSettingsTest::regularStyleOfAFamily_data() {
    QTest::addColumn<QStringList>("styles");
    QTest::addColumn<QString>("regular");
    QTest::newRow("oblique first") << QStringList{"Oblique", "Bold", "Book", "Bold Oblique"} << "Book";
    QTest::newRow("regular") << QStringList{"Bold", "Italic", "Regular"} << "Regular";
    QTest::newRow("case") << QStringList{"Italic", "normal"} << "normal";
    QTest::newRow("none named") << QStringList{"Bold", "Light", "Semibold Italic", "Text"} << "Text";
    QTest::newRow("only slanted") << QStringList{"Italic", "Bold Italic"} << "Italic";
    QTest::newRow("empty") << QStringList{} << QString();
}

void EditorSettingsTest::regularStyleOfAFamily() {
    QFETCH(QStringList, styles);
    QFETCH(QString, regular);
    QCOMPARE(regularStyle(styles), regular);
}

void EditorSettingsTest::noSettingsOnTheCommandLine() {
    QVERIFY(CQuorvelApp::parse({"quorvel", "--no-settings"}).noSettings);
    QVERIFY(!CQuorvelApp::parse({"quorvel", "x.strdef"}).noSettings);
    QVERIFY(CQuorvelApp::parse({"quorvel", "--help"}).usage.contains(QStringLiteral("--no-settings")));
}

QTEST_MAIN(EditorSettingsTest)
#include "editor_settings_test.moc"
