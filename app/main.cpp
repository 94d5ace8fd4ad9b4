// quorvel [--developer] [FILE.strdef]: the editor of Vard-5 text definitions.
#include <QApplication>
#include <cstdio>

#include "app/CQuorvelApp.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral("1.1"));

    const auto commandLine = quorvel::CQuorvelApp::parse(QApplication::arguments());
    if (commandLine.help) {
        std::fputs(qPrintable(commandLine.usage), stdout);
        return 0;
    }
    if (!commandLine.error.isEmpty()) {
        std::fprintf(stderr, "quorvel: %s\n\n%s", qPrintable(commandLine.error), qPrintable(commandLine.usage));
        return 2;
    }
    return quorvel::CQuorvelApp::InitInstance(commandLine);
}
