#pragma once
// The application object: reads the command line, runs the main dialog modally and ends when
// it closes.
#include <QString>
#include <QStringList>

namespace quorvel {

class CQuorvelApp {
public:
    struct CommandLine {
        bool developer = false;
        QStringList memoryFiles;  // --tm FILE, repeatable: reference files of the translation memory
        bool noSettings = false;  // start clean: nothing is read from or written to the user's settings
        QString file;   // opened at start as "Open" would after its file dialog
        bool help = false;     // --help: print `usage` and end
        bool version = false;  // --version: print the name and version and end
        QString usage;
        QString error;      // not empty: the command line was not understood
    };

    // `arguments` as QCoreApplication::arguments() gives them, the program first.
    static CommandLine parse(const QStringList& arguments);

    // Runs the editor; returns the process's exit code. Needs a QApplication.
    static int InitInstance(const CommandLine& commandLine);
};

}  // namespace quorvel
