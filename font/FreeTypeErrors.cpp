// Distributions build FreeType without FT_CONFIG_OPTION_ERROR_STRINGS, so FT_Error_String gives
// nothing. FreeType's error header is written to be included again with FT_ERRORDEF redefined:
// doing that here turns its list of codes and texts into our table, so it never falls behind
// the library the program was built with.
#include "font/FreeTypeErrors.h"
#include "io/Translation.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace quorvel {

namespace {

struct FreeTypeErrorText {
    int code;
    const char* text;
};

#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
constexpr FreeTypeErrorText kFreeTypeErrors[] =
#include FT_ERRORS_H

}  // namespace

std::string freetypeErrorText(int error) {
    if (const char* text = FT_Error_String(error)) return text;
    const int base = FT_ERROR_BASE(error);  // without the module bits, where the build has them
    for (const FreeTypeErrorText& entry : kFreeTypeErrors) {
        if (entry.text != nullptr && entry.code == base) return entry.text;
    }
    return fillIn(translated("FreeType error %s"), {std::to_string(error)});
}

}  // namespace quorvel
