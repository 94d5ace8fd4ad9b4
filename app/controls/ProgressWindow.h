#pragma once
// The progress of a long job of the core in the editor: a window-modal progress dialog with a
// Cancel button that shows only when the job runs longer than half a second. The job's
// thread is the window's: each step lets the window repaint and the Cancel button be pressed.
#include <QElapsedTimer>
#include <QString>
#include <memory>

#include "io/Progress.h"

class QProgressDialog;
class QWidget;

namespace quorvel {

class ProgressWindow : public ProgressSink {
public:
    ProgressWindow(QWidget* owner, const QString& label);
    ~ProgressWindow() override;

    bool step(size_t done, size_t total) override;
    bool cancelled() const { return cancelled_; }

private:
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer sinceShown_;
    qint64 lastUpdate_ = -1000;
    bool cancelled_ = false;
};

}  // namespace quorvel
