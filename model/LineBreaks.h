#pragma once
// The device breaks lines at CR LF only. Text that comes from outside (typed into an edit box,
// pasted, or written in a translator's PO editor) may break its lines with LF, CR or the Unicode
// separators; this is the one place where such breaks become the device's.
#include <string>
#include <string_view>

namespace quorvel {

// `text` with every line break (CR LF, CR, LF, U+2028, U+2029) written as CR LF.
std::u16string withCrLfBreaks(std::u16string_view text);
// Whether `text` breaks a line otherwise than with CR LF: withCrLfBreaks would change it.
bool hasOtherBreaks(std::u16string_view text);

}  // namespace quorvel
