// quorvel [--developer] [FILE.strdef]: the editor of Vard-5 text definitions.
#include <QApplication>
#include <cstdio>

#include "app/CQuorvelApp.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral("1.1"));

    const auto commandLine = quorvel::CQuorvelApp::parse(QApplication::arguments());
    if (!commandLine.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(commandLine.error));
        return commandLine.error.startsWith(QStringLiteral("Usage")) ? 0 : 2;
    }
    return quorvel::CQuorvelApp::InitInstance(commandLine);
}
