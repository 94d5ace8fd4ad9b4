#include "font/FontChoice.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "font/FontFile.h"

namespace quorvel {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

const FcChar8* fc(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

std::string getString(FcPattern* p, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

// A name as fontconfig compares families: without blanks, ASCII letters in lower case.
std::string comparable(std::string_view name) {
    std::string out;
    for (char ch : name) {
        if (ch != ' ') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    }
    return out;
}

// True when any value of `object` equals name, ignoring case and blanks.
bool anyValueEquals(FcPattern* p, const char* object, const std::string& name) {
    const std::string wanted = comparable(name);
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(p, object, i, &value) == FcResultMatch; ++i) {
        if (value && comparable(reinterpret_cast<const char*>(value)) == wanted) return true;
    }
    return false;
}

bool isTrueTypeOrOpenType(FcPattern* p) {
    FcBool outline = FcFalse;
    if (FcPatternGetBool(p, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) return false;
    std::string format = getString(p, FC_FONTFORMAT);
    return format == "TrueType" || format == "CFF";
}

FontFace faceOf(FcPattern* p) {
    FontFace face;
    face.file = getString(p, FC_FILE);
    int index = 0;
    if (FcPatternGetInteger(p, FC_INDEX, 0, &index) == FcResultMatch) face.faceIndex = index;
    face.family = getString(p, FC_FAMILY);
    face.style = getString(p, FC_STYLE);
    return face;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// A font file is taken as it is; what it holds is checked when it is opened for rendering.
std::variant<FontFace, FontError> fileFace(const std::string& path) {
    if (FontError error = checkFontFile(path); !error.ok()) return error;
    return FontFace{path, 0, {}, {}};
}

}  // namespace

bool FontChoice::namesFile() const {
    return faceName.find('/') != std::string::npos || endsWithIgnoringCase(faceName, ".ttf") ||
           endsWithIgnoringCase(faceName, ".otf") || endsWithIgnoringCase(faceName, ".ttc");
}

FontChoice parseFontChoice(std::string_view text) {
    FontChoice choice;
    choice.faceName = std::string(text);
    if (choice.namesFile()) return choice;
    PatternPtr pattern(FcNameParse(fc(choice.faceName)));
    if (!pattern) return choice;
    choice.faceName = getString(pattern.get(), FC_FAMILY);
    FcValue weight;
    if (FcPatternGet(pattern.get(), FC_WEIGHT, 0, &weight) == FcResultMatch) {
        if (weight.type == FcTypeInteger) choice.weight = FcWeightToOpenType(weight.u.i);
        if (weight.type == FcTypeDouble) choice.weight = static_cast<int>(FcWeightToOpenTypeDouble(weight.u.d));
    }
    int slant = FC_SLANT_ROMAN;
    if (FcPatternGetInteger(pattern.get(), FC_SLANT, 0, &slant) == FcResultMatch)
        choice.italic = slant != FC_SLANT_ROMAN;
    return choice;
}

std::variant<FontFace, FontError> resolveFont(const FontChoice& choice) {
    if (choice.empty()) return FontError{FontStatus::NoFontChosen, {}, {}};
    if (choice.namesFile()) return fileFace(choice.faceName);

    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return FontError{FontStatus::OutOfMemory, {}, {}};
    FcPatternAddString(pattern.get(), FC_FAMILY, fc(choice.faceName));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(std::clamp(choice.weight, 1, 1000)));
    FcPatternAddInteger(pattern.get(), FC_SLANT, choice.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    // All installed fonts, best first. Only the requested family (or the face with exactly this
    // full name) is taken: fontconfig's own answer may be a substitute family, which we refuse.
    FcResult result = FcResultNoMatch;
    FontSetPtr sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted) return FontError{FontStatus::FontNotFound, choice.faceName, {}};
    FcPattern* familyMatch = nullptr;
    FcPattern* fullNameMatch = nullptr;
    bool nameExists = false;
    for (int i = 0; i < sorted->nfont && !familyMatch; ++i) {
        FcPattern* font = sorted->fonts[i];
        bool family = anyValueEquals(font, FC_FAMILY, choice.faceName);
        bool fullName = anyValueEquals(font, FC_FULLNAME, choice.faceName);
        if (!family && !fullName) continue;
        nameExists = true;
        if (!isTrueTypeOrOpenType(font) || getString(font, FC_FILE).empty()) continue;
        if (family) familyMatch = font;
        else if (!fullNameMatch) fullNameMatch = font;
    }
    if (FcPattern* font = familyMatch ? familyMatch : fullNameMatch) return faceOf(font);
    if (nameExists) return FontError{FontStatus::NotOutlineFont, choice.faceName, {}};
    // No installed font has the name, but something in the current folder has ("fonts", "pipe"):
    // say what that is rather than only that no font has the name.
    struct stat info {};
    if (::lstat(choice.faceName.c_str(), &info) == 0) return fileFace(choice.faceName);
    return FontError{FontStatus::FontNotFound, choice.faceName, {}};
}

}  // namespace quorvel
