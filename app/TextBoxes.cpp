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

std::u16string withCrLfBreaks(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;  // CR LF is one break
        if (c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029') out += u"\r\n";
        else out += c;
    }
    return out;
}

std::u16string MultiLineBox::text16() const {
    if (!document()->isModified()) return shown_;
    // Raw text keeps every character as typed: blocks are separated by U+2029, Shift+Enter
    // gives U+2028, and pasted text may bring CR or LF of its own. The device knows CR LF only.
    return withCrLfBreaks(document()->toRawText().toStdU16String());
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
