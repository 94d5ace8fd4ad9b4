#pragma once
// The main window grows: at its smallest size every control stands where the template puts it;
// extra width goes to the tree and the three text columns (default text, translation,
// description), extra height to the tree and the text boxes. Everything else moves with the
// column or the edge it belongs to and keeps its size, the preview above all (its picture is
// pixel for pixel). Lines the window shows below the controls (find bar, status line) take a
// strip at the bottom; the window grows by the strip, so the controls keep their room.
#include <QHash>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace quorvel {

// How a control follows the extra room. Each field names the share of the extra width or height
// that is added to the control's left, top, width or height.
struct Stretch {
    enum Share : unsigned char {
        None,
        Tree,          // the tree's share of the extra width
        ColumnA,       // the default text column's share
        ColumnB,       // the translation column's share
        TreeA,         // Tree + ColumnA: where the middle column starts
        Columns,       // ColumnA + ColumnB: the whole panel right of the tree
        AllWidth,      // all extra width: the right edge
        TopBoxes,      // the default text and translation boxes' share of the extra height
        LowerBox,      // the description box's share
        AllHeight,     // all extra height: the bottom edge
    };
    Share left = None, top = None, width = None, height = None;
};

class WindowLayout : public QObject {
    Q_OBJECT
public:
    // Takes the window's present size as its smallest and every child's present geometry as its
    // place at that size. Call it when the controls stand at their template places.
    explicit WindowLayout(QWidget* window);

    void setStretch(QWidget* control, Stretch stretch);

    QSize minimumControlsSize() const { return minimum_; }
    // The part of the window above the bottom strip.
    QRect controlsArea() const;
    int bottomStrip() const { return strip_; }
    // The height of the lines below the controls. The window keeps the height the user gave it
    // (at first its smallest) and grows beyond it only as far as the controls need; when the
    // lines go again it returns to that height. A maximised window keeps its size.
    void setBottomStrip(int height);

    // Places the controls for the window's present size.
    void apply();

    // Each of the extra room's shares for an extra width dx and height dy.
    static int share(Stretch::Share share, int dx, int dy);

signals:
    // The controls have been placed again: lines below them follow.
    void applied();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QSize minimum_;
    int strip_ = 0;
    bool applying_ = false;
    int userHeight_ = 0;       // the height the user gave the window, or its first
    int requestedHeight_ = -1;  // the height the last strip change asked for, until it arrives
    struct Entry {
        QRect place;  // at the smallest size
        Stretch stretch;
    };
    QHash<QWidget*, Entry> entries_;
};

}  // namespace quorvel
