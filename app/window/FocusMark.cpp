#include "app/window/FocusMark.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFocusFrame>
#include <QLineEdit>
#include <QPointer>

namespace quorvel {

namespace {

bool wantsFrame(const QWidget* w) {
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w);
}

}  // namespace

void markFocusIn(QWidget* window) {
    auto* frame = new QFocusFrame(window);
    frame->setObjectName(QStringLiteral("focusMark"));
    auto follow = [frame, window](QWidget* now) {
        // The line edit inside an editable list box stands for the list.
        if (now && qobject_cast<QComboBox*>(now->parentWidget())) now = now->parentWidget();
        const bool mine = now && now->window() == window && wantsFrame(now);
        if (!mine) {
            frame->setWidget(nullptr);
            frame->hide();
            return;
        }
        // The style fills the frame with the palette's window text: here the highlight.
        QPalette palette = frame->palette();
        palette.setColor(QPalette::WindowText, now->palette().color(QPalette::Active, QPalette::Highlight));
        frame->setPalette(palette);
        frame->setWidget(now);
        frame->show();
    };
    QObject::connect(qApp, &QApplication::focusChanged, frame, [follow](QWidget*, QWidget* now) { follow(now); });
    follow(QApplication::focusWidget());
}

}  // namespace quorvel
