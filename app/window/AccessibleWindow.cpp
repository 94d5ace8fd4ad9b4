/*
 * Gives Qt's accessibility layer its own interfaces for a few of the editor's widget classes. Once
 * installed, the factory is asked by class name: containers get an interface that leaves out
 * hidden and empty children, the preview gets the role of a picture, and other classes stay with
 * Qt. The container interface keeps no list of its own but reads the widget's children at each
 * call, so it follows controls as they are shown and hidden.
 */
#include "app/window/AccessibleWindow.h"

#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace quorvel {

namespace {

// A container whose hidden children do not exist for assistive technology: the toolkit lists
// every child, hidden or not, and a screen reader's user would meet controls that are not there.
class ShownChildren : public QAccessibleWidget {
public:
    ShownChildren(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // Count, child and index all go through shown(), so they agree on the numbering; an index
    // holds only until a child is shown or hidden.
    int childCount() const override { return static_cast<int>(shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = shown();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !child->object() || !child->object()->isWidgetType()) return -1;
        // A child that shown() leaves out gives -1 here too, as indexOf finds nothing.
        return static_cast<int>(shown().indexOf(static_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> shown() const {
        QList<QWidget*> out;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // isHidden() is false for a child that merely waits for its parent to be shown, so the
            // list is right even before the window appears; isVisible() would leave it empty then.
            if (!w || w->isWindow() || w->isHidden() || qobject_cast<QFocusFrame*>(w) || qobject_cast<QMenu*>(w)) continue;
            // An empty line (a suggestion not there) says nothing.
            if (auto* label = qobject_cast<QLabel*>(w); label && label->text().isEmpty() && label->pixmap().isNull() &&
                                                       label->accessibleName().isEmpty())
                continue;
            out.append(w);
        }
        return out;
    }
};

// The names must match the meta-object's class names, namespace included: after a renamed class
// the comparison fails silently and the widget gets Qt's default interface. Returning nullptr
// passes the question on to Qt.
QAccessibleInterface* editorInterface(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("quorvel::CQuorvelDlg")) return new ShownChildren(widget, QAccessible::Dialog);
    if (className == QLatin1String("quorvel::StatusLine")) return new ShownChildren(widget, QAccessible::StatusBar);
    if (className == QLatin1String("quorvel::FindBar")) return new ShownChildren(widget, QAccessible::ToolBar);
    if (className == QLatin1String("quorvel::SuggestionPanel")) return new ShownChildren(widget, QAccessible::Grouping);
    if (className == QLatin1String("quorvel::CBitmapRect")) return new QAccessibleWidget(widget, QAccessible::Graphic);
    return nullptr;
}

}  // namespace

void installAccessibleWindow() {
    // The static's initialiser runs at the first call only, so each dialog may call this.
    static const bool installed = [] {
        QAccessible::installFactory(editorInterface);
        return true;
    }();
    (void)installed;
}

}  // namespace quorvel
