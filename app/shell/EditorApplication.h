#pragma once
// The application object of the editor: an event handler that runs out of memory ends in a
// message and the editor goes on (the action is not completed), rather than in an abort.
#include <QApplication>

namespace quorvel {

class EditorApplication : public QApplication {
public:
    EditorApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace quorvel
