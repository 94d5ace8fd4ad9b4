/*
 * Turns the arguments into a plain CommandLine and runs the main dialog from it. parse() prints
 * nothing and ends nothing: help, version and errors come back as fields for the caller to act on
 * before it calls InitInstance(). That method sets up the settings, the dialog and the handlers
 * for an ending session, in an order that lets each object outlive those that use it, and then
 * blocks until the dialog closes.
 */
#include "app/shell/CQuorvelApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QSessionManager>

#include "app/window/CQuorvelDlg.h"
#include "app/settings/EditorSettings.h"
#include "app/shell/TerminationSignals.h"
#include "app/shell/WorkKeptAtExit.h"

namespace quorvel {

namespace {

// The texts of the command line: in the desktop's language where its catalog is installed
// (main asks again with it for --help and a wrong command line).
QString text(const char* source) { return QCoreApplication::translate("quorvel::CQuorvelApp", source); }

// The options must be registered before parse() asks for the help text, which is made from what
// the parser knows by then.
void describe(QCommandLineParser& parser, QCommandLineOption& help, QCommandLineOption& version,
              QCommandLineOption& developer, QCommandLineOption& memory, QCommandLineOption& glossary,
              QCommandLineOption& noSettings) {
    parser.setApplicationDescription(text(QT_TRANSLATE_NOOP("quorvel::CQuorvelApp", "Vard-5 text definition editor")));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(developer);
    parser.addOption(memory);
    parser.addOption(glossary);
    parser.addOption(noSettings);
    parser.addPositionalArgument(QStringLiteral("FILE.strdef"), text(QT_TRANSLATE_NOOP("quorvel::CQuorvelApp", "Definition file to open.")),
                                 QStringLiteral("[FILE.strdef]"));
}

}  // namespace

// The first thing that settles the outcome returns at once: a wrong command line, then help, then
// version, then too many files. The fields after that point keep their defaults.
CQuorvelApp::CommandLine CQuorvelApp::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    QCommandLineOption developer(
        QStringLiteral("developer"),
        text(QT_TRANSLATE_NOOP("quorvel::CQuorvelApp",
                               "Show the developer controls: names, moves, load, generation and the language file.")));
    QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                            text(QT_TRANSLATE_NOOP("quorvel::CQuorvelApp", "Show this help.")));
    // The value name at the end makes the option take an argument, so "--tm a.po --tm b.strdef"
    // gives two entries in values().
    QCommandLineOption memory(QStringLiteral("tm"),
                              text(QT_TRANSLATE_NOOP("quorvel::CQuorvelApp",
                                                     "Also use this reference file (*.strdef or *.po) in the translation "
                                                     "memory; repeatable.")),
                              QStringLiteral("FILE"));
    QCommandLineOption glossary(QStringLiteral("glossary"),
                                text(QT_TRANSLATE_NOOP("quorvel::CQuorvelApp",
                                                       "Also use this glossary (*.tbx or *.csv) for the terms of the "
                                                       "strings; repeatable.")),
                                QStringLiteral("FILE"));
    QCommandLineOption version(QStringLiteral("version"),
                               text(QT_TRANSLATE_NOOP("quorvel::CQuorvelApp", "Show the version and exit.")));
    QCommandLineOption noSettings(
        QStringLiteral("no-settings"),
        text(QT_TRANSLATE_NOOP("quorvel::CQuorvelApp",
                               "Start clean: no remembered font, folders, window, last file, find text, spelling "
                               "languages or translation memory files, and nothing remembered from this run.")));
    describe(parser, help, version, developer, memory, glossary, noSettings);
    CommandLine result;
    // Filled before parsing, so a wrong command line comes back with its usage as well. The parser
    // writes the placeholder when no application object exists to name the program.
    result.usage = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("quorvel"));
    // Unlike process(), parse() only returns false on an error and does not end the program.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    // Help wins over version, and both come before the file count: "--version a b" shows the
    // version, not the error about two files.
    if (parser.isSet(help)) {
        result.help = true;
        return result;
    }
    if (parser.isSet(version)) {
        result.version = true;
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        result.error = text(QT_TRANSLATE_NOOP("quorvel::CQuorvelApp", "Only one file can be opened."));
        return result;
    }
    result.developer = parser.isSet(developer);
    // Relative names are resolved against the current directory, so "--tm de.po" started in /work
    // gives "/work/de.po". Order is kept, and whether the file exists is not checked here.
    for (const QString& file : parser.values(memory)) result.memoryFiles.append(QFileInfo(file).absoluteFilePath());
    for (const QString& file : parser.values(glossary)) result.glossaryFiles.append(QFileInfo(file).absoluteFilePath());
    result.noSettings = parser.isSet(noSettings);
    // The working file is kept with its full path: its backups are made beside it.
    if (!files.isEmpty()) result.file = QFileInfo(files.first()).absoluteFilePath();
    return result;
}

int CQuorvelApp::InitInstance(const CommandLine& commandLine) {
    CQuorvelDlg::Options options;
    options.developer = commandLine.developer;
    options.memoryFiles = commandLine.memoryFiles;
    options.glossaryFiles = commandLine.glossaryFiles;
    // Declared before the dialog, so it is destroyed after it: the options carry only a plain
    // pointer. With --no-settings that pointer is null.
    std::unique_ptr<EditorSettings> settings;
    if (!commandLine.noSettings) settings = EditorSettings::openUserSettings();
    options.settings = settings.get();
    CQuorvelDlg dialog(options);
    // The end of the session saves as closing does, without questions nobody would answer.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &dialog, &CQuorvelDlg::endSession);
    // The dialog is given as context object, so the connection ends with it and the captured
    // reference is not used afterwards.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &dialog,
                     [&dialog](QSessionManager&) { dialog.saveUnattended(); });
    // Needs a name to live until the function returns; declared after the dialog it refers to, it
    // is destroyed before it.
    const WorkKeptAtExit keeper(dialog);  // the display going away ends the process by exit()
    dialog.show();
    // The window is shown first, and the last file is offered only when the command line named
    // none.
    if (!commandLine.file.isEmpty()) dialog.openFile(commandLine.file);
    else dialog.offerLastFile();
    dialog.exec();  // the dialog's result is not looked at
    return 0;
}

}  // namespace quorvel
