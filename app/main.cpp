// quorvel [--developer] [FILE.strdef]: the editor of Vard-5 text definitions.
#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "app/CQuorvelApp.h"
#include "app/GuardedApplication.h"

int main(int argc, char* argv[]) {
    // The command line is read before the window system is opened, so --help and usage errors
    // work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    const auto commandLine = quorvel::CQuorvelApp::parse(arguments);
    if (commandLine.help) {
        std::fputs(qPrintable(commandLine.usage), stdout);
        return 0;
    }
    if (!commandLine.error.isEmpty()) {
        std::fprintf(stderr, "quorvel: %s\n\n%s", qPrintable(commandLine.error), qPrintable(commandLine.usage));
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("quorvel: no display found (DISPLAY and WAYLAND_DISPLAY are unset)\n", stderr);
        return 1;
    }

    quorvel::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral("1.1"));
    return quorvel::CQuorvelApp::InitInstance(commandLine);
}
