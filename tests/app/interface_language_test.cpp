// The editor in the desktop's language: the choice of the language from the environment, the
// window's texts and Qt's own from the catalogs, English where no catalog is found, the command
// line's answers; and the catalogs themselves, which hold every text of the sources, each
// translated.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "EditorTestSupport.h"
#include "app/controls/ControlIds.h"
#include "app/shell/InterfaceLanguage.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {

// The order is a contract: the four-entry lists given to LocaleEnvironment and the "environment"
// column of the test data are matched to these names by position.
const char* const kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the four variables (an empty value unsets it) for the life of the object.
class LocaleEnvironment {
public:
    // Needs a list of at least four entries, since each is read by index without a check. The old
    // value is saved before it is overwritten, so the destructor can put it back.
    explicit LocaleEnvironment(const QStringList& values) {
        for (int k = 0; k < 4; ++k) {
            saved_.append(qgetenv(kLocaleVariables[k]));
            if (values[k].isEmpty()) qunsetenv(kLocaleVariables[k]);
            else qputenv(kLocaleVariables[k], values[k].toUtf8());
        }
    }
    // Runs also when a failed QCOMPARE returns early, so one row's environment does not leak into
    // the next. A variable that was set but empty comes back unset, because qgetenv gives an empty
    // array for both.
    ~LocaleEnvironment() {
        for (int k = 0; k < 4; ++k) {
            if (saved_[k].isEmpty()) qunsetenv(kLocaleVariables[k]);
            else qputenv(kLocaleVariables[k], saved_[k]);
        }
    }

private:
    QList<QByteArray> saved_;
};

// One entry of a .ts catalog. unfinished stands for a type attribute of whatever value on the
// translation element, not just "unfinished".
struct Message {
    QString context, source, translation;
    bool unfinished = false;
};

// Reads the catalog as a flat run of elements: a name sets the context for the sources after it, a
// source opens a new message, and a translation completes the last one. A file that cannot be
// opened gives an empty list, which the caller catches by its minimum count.
QList<Message> readCatalog(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<Message> out;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        // readNextStartElement also returns false at a closing tag, for example after the last
        // child of a message, so false means go on, not stop. The end of the document or a parse
        // error ends the loop through atEnd.
        if (!xml.readNextStartElement()) continue;
        if (xml.name() == QLatin1String("name")) context = xml.readElementText();
        else if (xml.name() == QLatin1String("source")) out.append({context, xml.readElementText(), {}, false});
        else if (xml.name() == QLatin1String("translation") && !out.isEmpty()) {
            // The attribute has to be read first: readElementText moves the reader on to the
            // closing tag, where the attributes are gone.
            out.last().unfinished = !xml.attributes().value(QLatin1String("type")).isEmpty();
            out.last().translation = xml.readElementText();
        }
    }
    return out;
}

// A set, so order and repetition do not count: "%1 of %2" matches "%2 von %1", but not a text that
// has only %1. The digits are taken greedily, so %10 is one marker and not %1 followed by a zero.
QSet<QString> placeholders(const QString& text) {
    QSet<QString> out;
    const QRegularExpression marker(QStringLiteral("%[0-9]+"));
    for (auto it = marker.globalMatch(text); it.hasNext();) out.insert(it.next().captured());
    return out;
}

// Returns what the tool printed, or a text starting with "failed" if it did not start, ran longer
// than 60 seconds or exited with a status other than 0. The channels are merged so that warnings
// on standard error reach the callers, who search the text for them.
QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return QStringLiteral("failed: ") + program;
    return QString::fromLocal8Bit(process.readAll());
}

}  // namespace

class InterfaceLanguageTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row, so the two names must be changed together.
    void languagesFromTheEnvironment_data();
    void languagesFromTheEnvironment();
    void windowInTheCatalogsLanguage_data();
    void windowInTheCatalogsLanguage();
    void commandLineAnswersInTheLanguage_data();
    void commandLineAnswersInTheLanguage();
    void catalogsHoldEveryTextTranslated();
};

void InterfaceLanguageTest::languagesFromTheEnvironment_data() {
    QTest::addColumn<QStringList>("environment");  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    QTest::addColumn<QStringList>("languages");
    QTest::newRow("nothing set") << QStringList{"", "", "", ""} << QStringList{};
    QTest::newRow("LANG alone") << QStringList{"", "", "", "de_DE.UTF-8"} << QStringList{"de_DE", "de"};
    QTest::newRow("LC_MESSAGES over LANG") << QStringList{"", "", "fr_FR.UTF-8", "de_DE.UTF-8"} << QStringList{"fr_FR", "fr"};
    // The codeset and the modifier are both cut off: de_AT.UTF-8@euro becomes de_AT, followed by
    // the bare language de.
    QTest::newRow("LC_ALL over LC_MESSAGES") << QStringList{"", "de_AT.UTF-8@euro", "fr_FR", "fr_FR"}
                                             << QStringList{"de_AT", "de"};
    // Each entry with a territory is followed by its bare language before the next entry, so
    // pt_BR:fr gives pt_BR, pt, fr. The German of LANG is not appended.
    QTest::newRow("LANGUAGE is the whole list") << QStringList{"pt_BR:fr", "", "", "de_DE.UTF-8"}
                                                << QStringList{"pt_BR", "pt", "fr"};
    QTest::newRow("LANGUAGE counts in C.UTF-8") << QStringList{"de", "", "", "C.UTF-8"} << QStringList{"de"};
    // Differs from the row above only in LANG: plain C switches LANGUAGE off, while C.UTF-8 leaves
    // it in force.
    QTest::newRow("LANGUAGE ignored in the C locale") << QStringList{"de", "", "", "C"} << QStringList{};
    QTest::newRow("C.UTF-8 alone") << QStringList{"", "", "", "C.UTF-8"} << QStringList{};
    QTest::newRow("POSIX") << QStringList{"", "POSIX", "", "de_DE"} << QStringList{};
    QTest::newRow("empty entries of LANGUAGE") << QStringList{":fr::", "", "", ""} << QStringList{"fr"};
}

void InterfaceLanguageTest::languagesFromTheEnvironment() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, languages);
    // Must be a named object: a temporary would restore the old environment before
    // desktopLanguages reads it.
    const LocaleEnvironment set(environment);
    QCOMPARE(desktopLanguages(), languages);
}

void InterfaceLanguageTest::windowInTheCatalogsLanguage_data() {
    QTest::addColumn<QString>("language");
    // What language() reports: the name with its territory, such as de_CH, or an empty string
    // where the window stays English.
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("merge");          // a button
    QTest::addColumn<QString>("translationBox");  // an accessible name
    QTest::addColumn<QString>("filter");         // the file dialog's filter
    QTest::addColumn<QString>("qtCancel");       // Qt's own button text
    QTest::newRow("German") << "de_CH.UTF-8" << "de_CH" << "Vard-5-Textdefinitionseditor v1.1" << "Einpflegen"
                            << "Übersetzung" << "Stringdefinitionsdateien (*.strdef)" << "Abbrechen";
    QTest::newRow("French") << "fr" << "fr" << "Éditeur de définitions de textes Vard-5 v1.1" << "Fusionner"
                            << "Traduction" << "Fichiers de définitions de chaînes (*.strdef)" << "Annuler";
    QTest::newRow("unknown") << "xx_YY" << "" << "Vard-5 text definition editor v1.1" << "Merge" << "Translation"
                             << "String definition files (*.strdef)" << "Cancel";
    QTest::newRow("English") << "en_GB" << "" << "Vard-5 text definition editor v1.1" << "Merge" << "Translation"
                             << "String definition files (*.strdef)" << "Cancel";
}

void InterfaceLanguageTest::windowInTheCatalogsLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, loaded);
    // The row's language goes into LANGUAGE, and LANG names a real locale because LANGUAGE would
    // be ignored in the C locale.
    const LocaleEnvironment set({language, "", "", "en_US.UTF-8"});
    // Stands between the environment it reads and the Editor, whose texts are already looked up
    // while the dialog is built.
    const InterfaceLanguage chosen;
    QCOMPARE(chosen.language(), loaded);
    Editor e;
    QTEST(e.dlg->windowTitle(), "title");
    QTEST(e.control<QAbstractButton>(IDC_MERGE)->text(), "merge");
    QTEST(e.control(IDC_TRANSLATION)->accessibleName(), "translationBox");
    QTest::mouseClick(e.control(IDC_OPEN), Qt::LeftButton);  // the file dialog is cancelled
    QTEST(e.hooks.lastFilter, "filter");
    // Looks up a text in Qt's own context, not the editor's. Without a matching catalog translate
    // returns its source text, hence "Cancel" in the last two rows.
    QTEST(QCoreApplication::translate("QPlatformTheme", "Cancel"), "qtCancel");
}

void InterfaceLanguageTest::commandLineAnswersInTheLanguage_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");  // the start of standard output, else of standard error
    QTest::newRow("help, German") << "de_DE.UTF-8" << QStringList{"--help"} << 0 << "Aufruf: quorvel [Optionen]";
    QTest::newRow("help, French") << "fr_FR.UTF-8" << QStringList{"-h"} << 0 << "Utilisation : quorvel [options]";
    QTest::newRow("help, unknown") << "xx_YY.UTF-8" << QStringList{"--help"} << 0 << "Usage: quorvel [options]";
    QTest::newRow("two files, German") << "de_DE.UTF-8" << QStringList{"a.strdef", "b.strdef"} << 2
                                       << "quorvel: Es kann nur eine Datei geöffnet werden.\n»quorvel --help«";
    QTest::newRow("two files, C") << "C.UTF-8" << QStringList{"a.strdef", "b.strdef"} << 2
                                  << "quorvel: Only one file can be opened.\nTry 'quorvel --help'";
}

void InterfaceLanguageTest::commandLineAnswersInTheLanguage() {
    QFETCH(QString, lang);
    QFETCH(QStringList, arguments);
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All four go, so that a LANGUAGE or LC_ALL of the machine running the test cannot outrank the
    // LANG set next.
    for (const char* variable : kLocaleVariables) environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("LANG"), lang);
    environment.remove(QStringLiteral("DISPLAY"));  // answered without a display
    // A platform such as offscreen, set for the test run, would otherwise let the program start
    // without a display and hide that it needs one.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(QUORVEL_EDITOR_PATH), arguments);
    // False as well if the program cannot be started or is still running after 30 seconds, as it
    // would be with a window open instead of an answer.
    QVERIFY(editor.waitForFinished(30000));
    QTEST(editor.exitCode(), "status");
    const QString out = QString::fromUtf8(editor.exitCode() == 0 ? editor.readAllStandardOutput() : editor.readAllStandardError());
    QFETCH(QString, output);
    QVERIFY2(out.startsWith(output), qPrintable(out));
}

void InterfaceLanguageTest::catalogsHoldEveryTextTranslated() {
    // Each catalog updated from the sources in a scratch copy: a text added to the sources
    // and not to the catalog shows as unfinished there.
    const QDir sources(QStringLiteral(QUORVEL_SOURCE_DIR));
    const QStringList names = QDir(sources.filePath(QStringLiteral("translations")))
                                  .entryList({QStringLiteral("quorvel_*.ts")}, QDir::Files);
    // Without these two checks an empty list would skip the loop below and the test would pass
    // with nothing examined.
    QVERIFY(names.contains(QStringLiteral("quorvel_de.ts")));
    QVERIFY(names.contains(QStringLiteral("quorvel_fr.ts")));
    QTemporaryDir scratch;
    for (const QString& name : names) {
        const QString original = sources.filePath(QStringLiteral("translations/") + name);
        const QString copy = QDir(scratch.path()).filePath(name);
        QVERIFY(QFile::copy(original, copy));
        // lupdate rewrites the file it is given, hence the copy. -no-obsolete drops entries whose
        // text has left the sources; kept, they would carry a type attribute and be reported as
        // untranslated.
        const QString updated = runTool(QStringLiteral(QUORVEL_LUPDATE),
                                        {QStringLiteral("-I"), sources.path(), QStringLiteral("-locations"),
                                         QStringLiteral("none"), QStringLiteral("-no-obsolete"),
                                         sources.filePath(QStringLiteral("app")), QStringLiteral("-ts"), copy});
        QVERIFY2(!updated.startsWith(QStringLiteral("failed")) && !updated.contains(QStringLiteral("warning")),
                 qPrintable(updated));
        const QList<Message> messages = readCatalog(copy);
        // Guards against an unreadable or nearly empty catalog, for which the loop below would
        // prove little or nothing.
        QVERIFY(messages.size() > 100);
        for (const Message& m : messages) {
            const QString where = name + QStringLiteral(" ") + m.context + QStringLiteral(": ") + m.source;
            QVERIFY2(!m.unfinished && !m.translation.isEmpty(), qPrintable(where + QStringLiteral(" is not translated")));
            // A marker missing from the translation would leave an argument of QString::arg
            // without a place, and an extra one would stay visible in the text.
            QVERIFY2(placeholders(m.translation) == placeholders(m.source),
                     qPrintable(where + QStringLiteral(" has other placeholders: ") + m.translation));
            QVERIFY2(m.source.endsWith(QLatin1Char('\n')) == m.translation.endsWith(QLatin1Char('\n')),
                     qPrintable(where + QStringLiteral(" ends otherwise: ") + m.translation));
        }
        // The repository's catalog compiles as it is, every message finished and no warning.
        const QString compiled = runTool(QStringLiteral(QUORVEL_LRELEASE),
                                         {original, QStringLiteral("-qm"), QDir(scratch.path()).filePath(QStringLiteral("out.qm"))});
        // Asks for the summary itself and not just for the absence of warnings, so a failed run,
        // whose text has no summary, is caught here too.
        QVERIFY2(compiled.contains(QStringLiteral(" finished and 0 unfinished")) &&
                     !compiled.contains(QStringLiteral("warning"), Qt::CaseInsensitive),
                 qPrintable(compiled));
    }
}

// Provides the application object that the dialog's widgets need. The .moc included after it is
// required because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(InterfaceLanguageTest)
#include "interface_language_test.moc"
