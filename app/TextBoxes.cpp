#include "app/TextBoxes.h"

#include <QTextDocument>
#include <QTextOption>

namespace quorvel {

MultiLineBox::MultiLineBox(QWidget* parent) : QPlainTextEdit(parent) {
    // Centred lines that scroll sideways instead of wrapping, with a vertical scroll bar.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);  // Tab moves on, as in any dialog; Enter makes a line break
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    document()->setDefaultTextOption(option);
}

void MultiLineBox::setText16(const std::u16string& text) {
    shown_ = text;
    setPlainText(QString::fromStdU16String(text));
    document()->setModified(false);
}

std::u16string MultiLineBox::text16() const {
    if (!document()->isModified()) return shown_;
    // Raw text keeps every character as typed; blocks are separated by U+2029.
    std::u16string raw = document()->toRawText().toStdU16String();
    std::u16string out;
    out.reserve(raw.size() + 16);
    for (char16_t c : raw) {
        if (c == u'\u2029') out += u"\r\n";
        else out += c;
    }
    return out;
}

void MultiLineBox::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    emit killFocus();
}

SingleLineBox::SingleLineBox(QWidget* parent) : QLineEdit(parent) {}

void SingleLineBox::setText16(const std::u16string& text) {
    shown_ = text;
    setText(QString::fromStdU16String(text));  // also clears isModified()
}

std::u16string SingleLineBox::text16() const {
    if (!isModified()) return shown_;
    return text().toStdU16String();
}

void SingleLineBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit killFocus();
}

}  // namespace quorvel
