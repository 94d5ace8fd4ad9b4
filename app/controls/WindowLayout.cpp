#include "app/controls/WindowLayout.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace quorvel {

WindowLayout::WindowLayout(QWidget* window)
    : QObject(window), window_(window), minimum_(window->size()), userHeight_(window->height()) {
    window->setMinimumSize(minimum_);
    window->installEventFilter(this);
}

void WindowLayout::setStretch(QWidget* control, Stretch stretch) {
    entries_.insert(control, Entry{control->geometry(), stretch});
}

QRect WindowLayout::controlsArea() const {
    const QSize size = window_->size();
    return QRect(0, 0, std::max(size.width(), minimum_.width()),
                 std::max(size.height() - strip_, minimum_.height()));
}

void WindowLayout::setBottomStrip(int height) {
    const int change = height - strip_;
    if (change == 0) return;
    // The window has the height the user gave it (or restored from the last run) unless the
    // controls need more: the strip takes its room from the controls while they have more than
    // their smallest. Raising the minimum may grow the window, so the height is worked out first.
    const int wanted = std::max(userHeight_, minimum_.height() + height);
    strip_ = height;
    const bool fixedBySystem = window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!fixedBySystem && wanted != window_->height()) requestedHeight_ = wanted;
    window_->setMinimumSize(minimum_.width(), minimum_.height() + strip_);
    if (!fixedBySystem) window_->resize(window_->width(), wanted);
    apply();
}

int WindowLayout::share(Stretch::Share share, int dx, int dy) {
    // A third of the extra width to the tree; the rest split evenly between the columns.
    const int tree = dx / 3;
    const int columnA = (dx - tree) / 2;
    const int columnB = dx - tree - columnA;
    const int topBoxes = dy / 2;
    switch (share) {
    case Stretch::None: return 0;
    case Stretch::Tree: return tree;
    case Stretch::ColumnA: return columnA;
    case Stretch::ColumnB: return columnB;
    case Stretch::TreeA: return tree + columnA;
    case Stretch::Columns: return columnA + columnB;
    case Stretch::AllWidth: return dx;
    case Stretch::TopBoxes: return topBoxes;
    case Stretch::LowerBox: return dy - topBoxes;
    case Stretch::AllHeight: return dy;
    }
    return 0;
}

void WindowLayout::apply() {
    if (applying_) return;
    applying_ = true;
    const QRect area = controlsArea();
    const int dx = area.width() - minimum_.width();
    const int dy = area.height() - minimum_.height();
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) {
        const QRect& p = it->place;
        const Stretch& s = it->stretch;
        it.key()->setGeometry(p.x() + share(s.left, dx, dy), p.y() + share(s.top, dx, dy),
                              p.width() + share(s.width, dx, dy), p.height() + share(s.height, dx, dy));
    }
    applying_ = false;
    emit applied();
}

bool WindowLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize) {
        // A height this layout did not ask for is the user's (or the window system's on a
        // restore): the one to come back to. Maximised sizes are the system's, not the user's.
        const int height = window_->height();
        if (height == requestedHeight_)
            requestedHeight_ = -1;
        else if (!(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            userHeight_ = height;
        apply();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorvel
