#include "io/SystemError.h"

#include <locale.h>

#include <cstring>

#include "io/Translation.h"

namespace quorvel {

// The C library's texts follow the language of messages as the program's own do; where those
// are held English (EnglishTexts), so are these: the texts of the "C" locale.
std::string systemErrorText(int error) {
    if (englishTextsHeld()) {
        static const locale_t plain = newlocale(LC_ALL_MASK, "C", nullptr);
        if (plain) return strerror_l(error, plain);
    }
    return std::strerror(error);
}

}  // namespace quorvel
