// Find and replace in the translations: what the options match, the preview before the change,
// one step for all of it, marks kept unless asked, and the step taken back.
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "EditorTestSupport.h"
#include "app/quality/QualityPanel.h"
#include "app/translator/ReplaceDialog.h"
#include "app/translator/TranslatorTools.h"

using namespace quorvel;
using namespace quorvel::testing;

// Tests the search behind find and replace first without any window, then through the dialog of a
// running editor. The table-driven part puts one text in a StringDefTable, calls findReplacements
// with one set of options and compares the proposed text. The dialog part is a single sequence
// over string 1 of the sample file, where each step starts from what the one before left: preview,
// replace, undo, then the same with other settings. Declaring ReplaceOptions as a metatype lets a
// data row carry it to QFETCH.
Q_DECLARE_METATYPE(quorvel::ReplaceOptions)

class ReplaceTranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void findsWhatTheOptionsSay_data();
    void findsWhatTheOptionsSay();
    void previewedReplacedAndTakenBack();
};

void ReplaceTranslationsTest::findsWhatTheOptionsSay_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("with");
    QTest::addColumn<ReplaceOptions>("options");
    // A row therefore cannot expect a replacement that leaves an empty text.
    QTest::addColumn<QString>("after");  // empty: no change
    QTest::newRow("plain, any case") << "Datei speichern" << "datei" << "Akte" << ReplaceOptions{} << "Akte speichern";
    // The flags are, in order, whole words, matching case and regular expression.
    QTest::newRow("case kept apart") << "Datei speichern" << "datei" << "Akte" << ReplaceOptions{false, true, false} << "";
    QTest::newRow("inside a word") << "Dateiname" << "Datei" << "Akte" << ReplaceOptions{} << "Aktename";
    QTest::newRow("whole words only") << "Dateiname" << "Datei" << "Akte" << ReplaceOptions{true, false, false} << "";
    // The group captures "12", so the replacement K\1 gives "K12".
    QTest::newRow("regular expression") << "Kanal 12" << "Kanal (\\d+)" << "K\\1" << ReplaceOptions{false, false, true} << "K12";
    // Without the expression flag the dot matches only itself and \1 is inserted as typed; as a
    // pattern, the dot would match all three characters.
    QTest::newRow("plain text is no pattern") << "a.b" << "." << "\\1" << ReplaceOptions{} << "a\\1b";
    QTest::newRow("line breaks kept") << "Zeile\r\nzwei" << "zwei" << "drei" << ReplaceOptions{} << "Zeile\r\ndrei";
}

void ReplaceTranslationsTest::findsWhatTheOptionsSay() {
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, with);
    QFETCH(ReplaceOptions, options);
    QFETCH(QString, after);
    StringDefTable table;
    // With a single string in the table, a match yields exactly one Replacement, whose after field
    // holds the whole new text.
    table.findOrInsert(7).translation = text.toStdU16String();
    QString error;
    const std::vector<Replacement> r = findReplacements(table, find, with, options, error);
    QCOMPARE(error, QString());
    if (after.isEmpty()) {
        QVERIFY(r.empty());
    } else {
        QCOMPARE(r.size(), size_t(1));
        QCOMPARE(QString::fromStdU16String(r[0].after), after);
    }
    // An unclosed group cannot compile, so the message must arrive through error, which was empty
    // until here.
    findReplacements(table, QStringLiteral("("), {}, {false, false, true}, error);
    QVERIFY(error.startsWith(QStringLiteral("not a valid expression")));
}

void ReplaceTranslationsTest::previewedReplacedAndTakenBack() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    const std::u16string hello(e.def(1)->translation);
    const int32_t helloMark = e.def(1)->translated;
    QVERIFY(!hello.empty());
    ReplaceDialog* d = e.dlg->tools()->replace();
    e.dlg->tools()->showReplace();
    // Searching for the text's own first character guarantees a match in string 1; the check for a
    // non-empty text above makes that possible.
    const QString first = QString::fromStdU16String(hello.substr(0, 1));
    d->findField()->setText(first);
    d->replaceField()->setText(QStringLiteral("#"));
    d->showPreview();
    QVERIFY(d->preview()->topLevelItemCount() >= 1);
    QVERIFY(std::u16string(e.def(1)->translation) == hello);  // nothing changed by the preview
    d->replaceAll();
    QVERIFY(std::u16string(e.def(1)->translation) != hello);
    QCOMPARE(e.def(1)->translated, helloMark);  // the marks stay
    QVERIFY(e.dlg->hasUnsavedChanges());
    d->undoLast();
    QCOMPARE(std::u16string(e.def(1)->translation), hello);
    QCOMPARE(e.def(1)->translated, helloMark);
    QVERIFY(!e.dlg->hasUnsavedChanges());  // back to the saved text
    // Asked to, the changed strings are unmarked for review.
    d->unmark()->setChecked(true);
    d->showPreview();
    d->replaceAll();
    QCOMPARE(e.def(1)->translated, 0);

    // The replaced strings are checked again at once, as committed ones are: "Hallo!" for
    // "Hello" ends otherwise.
    d->undoLast();
    // String 1 has no finding before the last replacement, so the one expected at the end can only
    // come from it.
    QVERIFY(!e.dlg->tools()->quality()->state().findingsOf(1));
    d->unmark()->setChecked(false);
    d->findField()->setText(QStringLiteral("Hallo"));
    d->replaceField()->setText(QStringLiteral("Hallo!"));
    d->showPreview();
    d->replaceAll();
    QCOMPARE(std::u16string(e.def(1)->translation), std::u16string(u"Hallo!"));
    QVERIFY(e.dlg->tools()->quality()->state().findingsOf(1));
}

QTEST_MAIN(ReplaceTranslationsTest)
#include "replace_translations_test.moc"
