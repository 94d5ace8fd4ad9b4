#pragma once
// The edit boxes of the editing panel. They are the editing buffer: a definition takes the text
// of a box when the box loses the focus (killFocus). A box gives back exactly the text it was
// given as long as the user has not edited it, so clicking through the boxes never changes a
// definition (Qt keeps no distinction between CR LF, LF and CR line breaks). Edited text has
// CR LF line breaks, as the device texts use, however the break was entered.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <string>
#include <string_view>

namespace quorvel {

class MultiLineBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineBox(QWidget* parent = nullptr);

    // Replaces the whole text; raises textChanged, as a text set by the program does.
    void setText16(std::u16string_view text);
    // Replaces the whole text as one edit the user can undo (Ctrl+Z brings the text before back).
    // Until the next edit the box gives back exactly `text`.
    void replaceUndoably(const std::u16string& text);
    std::u16string text16() const;

signals:
    void killFocus();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::u16string shown_;  // what setText16 was given
    std::u16string replaced_;  // what replaceUndoably was given, while the box holds it
    QString replacedRaw_;      // the document's raw text right after that replacement
};

class SingleLineBox : public QLineEdit {
    Q_OBJECT
public:
    explicit SingleLineBox(QWidget* parent = nullptr);

    void setText16(std::u16string_view text);
    std::u16string text16() const;

signals:
    void killFocus();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::u16string shown_;
};

}  // namespace quorvel
