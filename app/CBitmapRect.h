#pragma once
#include <QWidget>

namespace quorvel {

// The preview of the selected text (control 1034): a black field in which the text is drawn
// with the rendered device font.
class CBitmapRect : public QWidget {
    Q_OBJECT
public:
    explicit CBitmapRect(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quorvel
