#pragma once
// SIGTERM (what a desktop logout or a service stop sends), SIGHUP (the terminal went away),
// SIGINT and SIGQUIT (Ctrl+C and Ctrl+\ in the terminal that started the editor) as a Qt signal, so the editor saves in its event loop as a close does. The handler itself only
// writes a byte into a pipe; a socket notifier reads it in the event loop.
#include <QObject>

class QSocketNotifier;

namespace quorvel {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one object at a time. The destructor puts the defaults back.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void readPending();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quorvel
