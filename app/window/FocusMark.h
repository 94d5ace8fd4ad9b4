#pragma once
// The focus always visible: the style marks a focused button or check box itself, but a text
// box shows only its caret (none when it is read-only) and the tree only its current item. A
// frame in the palette's highlight colour goes round the text box, list or tree that has the
// focus in the window.
class QWidget;

namespace quorvel {

void markFocusIn(QWidget* window);

}  // namespace quorvel
