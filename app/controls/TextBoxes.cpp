#include "app/controls/TextBoxes.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "app/controls/QtText.h"
#include "model/LineBreaks.h"

namespace quorvel {

MultiLineBox::MultiLineBox(QWidget* parent) : QPlainTextEdit(parent) {
    // Centred lines, wrapped at the box's width (a long word too), with a vertical scroll bar.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);  // Tab moves on, as in any dialog; Enter makes a line break
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    document()->setDefaultTextOption(option);
}

void MultiLineBox::setText16(std::u16string_view text) {
    shown_ = text;
    replaced_.clear();
    replacedRaw_ = QString();
    setPlainText(toQString(text));
    document()->setModified(false);
}

void MultiLineBox::replaceUndoably(const std::u16string& text) {
    // Line breaks of any kind become blocks of the document.
    QString plain = QString::fromStdU16String(text);
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(plain);
    setTextCursor(cursor);
    replaced_ = text;
    replacedRaw_ = document()->toRawText();
}

std::u16string MultiLineBox::text16() const {
    if (!document()->isModified()) return shown_;
    const QString rawText = document()->toRawText();
    if (!replacedRaw_.isNull() && rawText == replacedRaw_) return replaced_;
    // Raw text keeps every character as typed: blocks are separated by U+2029, and pasted text
    // may bring U+2028, CR or LF of its own. The device knows CR LF only.
    return withCrLfBreaks(rawText.toStdU16String());
}

void MultiLineBox::keyPressEvent(QKeyEvent* event) {
    // Shift+Enter breaks the line as Enter does: a new block, not a Unicode line separator.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::ShiftModifier && !isReadOnly()) {
        textCursor().insertBlock();
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MultiLineBox::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    emit killFocus();
}

SingleLineBox::SingleLineBox(QWidget* parent) : QLineEdit(parent) {}

void SingleLineBox::setText16(std::u16string_view text) {
    shown_ = text;
    setText(toQString(text));  // also clears isModified()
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
