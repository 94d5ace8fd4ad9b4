#include "app/controls/ProgressWindow.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace quorvel {

namespace {

// Steps come often; the dialog is updated about 20 times a second.
constexpr qint64 kUpdateEveryMs = 50;

}  // namespace

ProgressWindow::ProgressWindow(QWidget* owner, const QString& label)
    : dialog_(std::make_unique<QProgressDialog>(label, QCoreApplication::translate("quorvel::ProgressWindow", "Cancel"), 0, 100, owner)) {
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(500);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setAccessibleName(label);
    dialog_->setValue(0);  // starts the clock of the minimum duration
    sinceShown_.start();
}

ProgressWindow::~ProgressWindow() = default;

bool ProgressWindow::step(size_t done, size_t total) {
    if (cancelled_) return false;
    const qint64 now = sinceShown_.elapsed();
    if (now - lastUpdate_ >= kUpdateEveryMs || done == total) {
        lastUpdate_ = now;
        // In per mille, so any count fits the dialog's int range.
        const int value = total == 0 ? 1000 : static_cast<int>(done * 1000 / total);
        dialog_->setMaximum(1000);
        dialog_->setValue(value);  // shows the dialog once the job has run half a second
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        cancelled_ = dialog_->wasCanceled();
    }
    return !cancelled_;
}

}  // namespace quorvel
