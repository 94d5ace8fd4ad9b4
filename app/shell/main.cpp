// quorvel [--developer] [FILE.strdef]: the editor of Vard-5 text definitions.
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <string>

#include "QuorvelVersion.h"
#include "app/shell/CQuorvelApp.h"
#include "app/shell/DesktopPalette.h"
#include "app/shell/DisplayCheck.h"
#include "app/shell/EditorApplication.h"
#include "app/shell/InterfaceLanguage.h"
#include "io/HugePageHeap.h"
#include "io/Translation.h"

int main(int argc, char* argv[]) {
    // The command line is read before the window system is opened, so --help and usage errors
    // work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    const auto commandLine = quorvel::CQuorvelApp::parse(arguments);
    if (commandLine.version) {
        std::printf("quorvel %s\n", quorvel::kQuorvelVersion);
        return 0;
    }
    if (commandLine.help || !commandLine.error.isEmpty()) {
        // Answered in the desktop's language: its catalog needs an application object, which
        // opens no display. Its only argument is the name the help shows.
        int count = 1;
        char name[] = "quorvel";
        char* names[] = {name, nullptr};
        QCoreApplication core(count, names);
        const quorvel::InterfaceLanguage language;
        const auto translated = quorvel::CQuorvelApp::parse(arguments);
        if (translated.help) {
            std::fputs(qPrintable(translated.usage), stdout);
            return 0;
        }
        // As gettext's tools answer a wrong command line.
        std::fputs(qPrintable(QCoreApplication::translate("quorvel::CQuorvelApp",
                                                          "quorvel: %1\nTry 'quorvel --help' for more information.\n")
                                  .arg(translated.error)),
                   stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("quorvel: no display found (DISPLAY and WAYLAND_DISPLAY are unset)\n", stderr);
        return 1;
    }
    if (const std::string problem = quorvel::unreachableDisplay(); !problem.empty()) {
        std::fprintf(stderr, "quorvel: %s\n", problem.c_str());
        return 1;
    }

    // Large files load into memory that stays with the program: see the batch tool's start.
    quorvel::useHugePagesForTheHeap(quorvel::kProgramHeapRoom);
    quorvel::EditorApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QString::fromLatin1(quorvel::kQuorvelVersion));
    // The core's messages (reading, writing, checks) in the same language, from the catalog the
    // batch tool uses; after the application's start, which sets the locale from the desktop.
    quorvel::bindQuorvelCatalog(quorvel::programFolder());
    const quorvel::InterfaceLanguage language;  // the desktop's, before any window is made
    quorvel::followDesktopColourScheme();
    return quorvel::CQuorvelApp::InitInstance(commandLine);
}
