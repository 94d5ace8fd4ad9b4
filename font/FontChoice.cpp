#include "font/FontChoice.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "font/FontFile.h"
#include "io/Translation.h"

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

// How a font choice is written, for the errors about one.
constexpr const char* kChoiceForms =
    "a family with :bold, :italic, :condensed, :style=NAME, :weight=N, :slant=N or :width=N";

// The parts of a fontconfig name between its colons; "\\:" is a colon within a part.
std::vector<std::string> nameParts(const std::string& name) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 1 < name.size()) parts.back() += name.substr(i++, 2);
        else if (name[i] == ':') parts.emplace_back();
        else parts.back() += name[i];
    }
    return parts;
}

bool hasValue(FcPattern* p, const char* object) {
    FcValue value;
    return FcPatternGet(p, object, 0, &value) == FcResultMatch;
}

// The value of a numeric property, which fontconfig keeps as an integer or a double.
std::optional<double> numberOf(FcPattern* p, const char* object) {
    FcValue value;
    if (FcPatternGet(p, object, 0, &value) != FcResultMatch) return std::nullopt;
    if (value.type == FcTypeInteger) return value.u.i;
    if (value.type == FcTypeDouble && std::isfinite(value.u.d)) return value.u.d;  // "nan" reads as a double
    return std::nullopt;
}

bool isVariable(FcPattern* p) {
    FcBool variable = FcFalse;
    return FcPatternGetBool(p, FC_VARIABLE, 0, &variable) == FcResultMatch && variable;
}

// The weight of a choice in fontconfig's scale. Whole numbers come back exactly as the batch
// tool read them, which the conversion to OpenType's scale and back could move by a fraction.
double requestedWeight(const FontChoice& choice) {
    return std::round(FcWeightFromOpenTypeDouble(std::clamp(choice.weight, 1, 1000)));
}

// What the face fontconfig ranked first cannot give of the choice, or empty. Being nearest is
// enough as fontconfig has it, as long as the face is on the asked side of regular.
std::string whatFaceLacks(FcPattern* face, const FontChoice& choice, double weight) {
    const double faceWeight = numberOf(face, FC_WEIGHT).value_or(FC_WEIGHT_REGULAR);
    if (weight > FC_WEIGHT_MEDIUM && faceWeight <= FC_WEIGHT_MEDIUM) return translated("no face bolder than regular");
    if (weight < FC_WEIGHT_BOOK && faceWeight >= FC_WEIGHT_BOOK) return translated("no face lighter than regular");
    if (choice.italic && numberOf(face, FC_SLANT).value_or(FC_SLANT_ROMAN) == FC_SLANT_ROMAN)
        return translated("no italic or oblique face");
    const double faceWidth = numberOf(face, FC_WIDTH).value_or(FC_WIDTH_NORMAL);
    if (choice.width < FC_WIDTH_NORMAL && faceWidth >= FC_WIDTH_NORMAL)
        return translated("no face narrower than normal");
    if (choice.width > FC_WIDTH_NORMAL && faceWidth <= FC_WIDTH_NORMAL) return translated("no face wider than normal");
    return {};
}

}  // namespace

bool FontChoice::namesFile() const {
    return faceName.find('/') != std::string::npos || endsWithIgnoringCase(faceName, ".ttf") ||
           endsWithIgnoringCase(faceName, ".otf") || endsWithIgnoringCase(faceName, ".ttc");
}

std::variant<FontChoice, std::string> parseFontChoice(std::string_view text) {
    FontChoice choice;
    choice.faceName = std::string(text);
    if (choice.namesFile()) return choice;
    const std::string quoted = "\"" + choice.faceName + "\"";
    // fontconfig drops a word it does not know (":boldd") without a word: look at each first.
    const std::vector<std::string> parts = nameParts(choice.faceName);
    for (size_t i = 1; i < parts.size(); ++i) {
        int value = 0;
        if (!parts[i].empty() && parts[i].find('=') == std::string::npos &&
            !FcNameConstant(fc(parts[i]), &value))
            return fillIn(translated("\"%s\" in %s is no style fontconfig knows (%s)"),
                          {parts[i], quoted, kChoiceForms});
    }
    // fontconfig reads what follows a "-" as sizes and drops what is none ("DejaVu Sans-Bold").
    const std::string& family = parts.front();
    for (size_t i = 0; i < family.size(); ++i) {
        if (family[i] == '\\') {
            ++i;
        } else if (family[i] == '-') {
            const std::string after = family.substr(i + 1);
            if (after.find_first_not_of("0123456789.,") != std::string::npos)
                return fillIn(
                    translated(
                        "\"-%s\" in %s is no size; a style follows a colon (\"%s:%s\"), a \"-\" in a family name "
                        "is written \"\\-\""),
                    {after, quoted, family.substr(0, i), after});
            break;  // sizes, refused below
        }
    }
    PatternPtr pattern(FcNameParse(fc(choice.faceName)));
    if (!pattern) return fillIn(translated("%s is not a font name fontconfig can read (%s)"), {quoted, kChoiceForms});

    FcPatternIter iter;
    FcPatternIterStart(pattern.get(), &iter);
    for (bool more = FcPatternIterIsValid(pattern.get(), &iter); more; more = FcPatternIterNext(pattern.get(), &iter)) {
        const std::string object = FcPatternIterGetObject(pattern.get(), &iter);
        if (object == FC_SIZE || object == FC_PIXEL_SIZE)
            return fillIn(
                translated("%s gives a size, but the font is always drawn at the device's size (a \"-\" in a family "
                           "name is written \"\\-\")"),
                {quoted});
        if (object != FC_FAMILY && object != FC_STYLE && object != FC_WEIGHT && object != FC_SLANT && object != FC_WIDTH)
            return fillIn(translated("\"%s\" in %s does not choose a face (%s)"), {object, quoted, kChoiceForms});
        if (FcPatternIterValueCount(pattern.get(), &iter) != 1)
            return fillIn(translated("%s gives more than one %s; name one"), {quoted, object});
    }

    choice.faceName = getString(pattern.get(), FC_FAMILY);
    if (choice.faceName.empty()) return fillIn(translated("%s names no family"), {quoted});
    choice.style = getString(pattern.get(), FC_STYLE);
    if (auto weight = numberOf(pattern.get(), FC_WEIGHT)) {
        // Every face's weight lies between thin (0) and extra black (215), so a heavier or
        // lighter request is matched as these are.
        choice.weight = static_cast<int>(std::lround(FcWeightToOpenTypeDouble(std::clamp(*weight, 0.0, 215.0))));
    } else if (hasValue(pattern.get(), FC_WEIGHT)) {
        return fillIn(translated("%s gives a weight that is not one number or name"), {quoted});
    }
    // The nearer of roman (0) and italic (100), as fontconfig matches it.
    if (auto slant = numberOf(pattern.get(), FC_SLANT)) choice.italic = *slant > FC_SLANT_ITALIC / 2;
    else if (hasValue(pattern.get(), FC_SLANT))
        return fillIn(translated("%s gives a slant that is not one number or name"), {quoted});
    if (auto width = numberOf(pattern.get(), FC_WIDTH)) choice.width = static_cast<int>(std::lround(std::clamp(*width, 50.0, 200.0)));
    else if (hasValue(pattern.get(), FC_WIDTH))
        return fillIn(translated("%s gives a width that is not one number or name"), {quoted});
    return choice;
}

std::variant<FontFace, FontError> resolveFont(const FontChoice& choice) {
    if (choice.empty()) return FontError{FontStatus::NoFontChosen, {}, {}};
    if (choice.namesFile()) return fileFace(choice.faceName);

    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return FontError{FontStatus::OutOfMemory, {}, {}};
    const double weight = requestedWeight(choice);
    FcPatternAddString(pattern.get(), FC_FAMILY, fc(choice.faceName));
    if (!choice.style.empty()) FcPatternAddString(pattern.get(), FC_STYLE, fc(choice.style));
    FcPatternAddDouble(pattern.get(), FC_WEIGHT, weight);
    FcPatternAddInteger(pattern.get(), FC_SLANT, choice.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, choice.width);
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
    std::vector<std::string> styles;  // of the outline faces with the name, best first
    for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern* font = sorted->fonts[i];
        bool family = anyValueEquals(font, FC_FAMILY, choice.faceName);
        bool fullName = anyValueEquals(font, FC_FULLNAME, choice.faceName);
        if (!family && !fullName) continue;
        nameExists = true;
        // A variable font's own face is drawn at its default instance only: its named
        // instances, listed beside it, are the faces it offers.
        if (!isTrueTypeOrOpenType(font) || getString(font, FC_FILE).empty() || isVariable(font)) continue;
        if (std::string style = getString(font, FC_STYLE); std::find(styles.begin(), styles.end(), style) == styles.end())
            styles.push_back(style);
        if (!choice.style.empty() && !anyValueEquals(font, FC_STYLE, choice.style)) continue;
        if (family && !familyMatch) familyMatch = font;
        else if (fullName && !fullNameMatch) fullNameMatch = font;
    }
    FcPattern* font = familyMatch ? familyMatch : fullNameMatch;
    std::string lacking;
    if (!font && !styles.empty()) lacking = fillIn(translated("no face with the style \"%s\""), {choice.style});
    if (font) lacking = whatFaceLacks(font, choice, weight);
    if (!lacking.empty()) {
        std::string list;
        for (const std::string& style : styles) list += (list.empty() ? "" : ", ") + style;
        return FontError{FontStatus::FaceNotFound, choice.faceName,
                         fillIn(translated("%s; its styles are %s"), {lacking, list})};
    }
    if (font) return faceOf(font);
    if (nameExists) return FontError{FontStatus::NotOutlineFont, choice.faceName, {}};
    // No installed font has the name, but something in the current folder has ("fonts", "pipe"):
    // say what that is rather than only that no font has the name.
    struct stat info {};
    if (::lstat(choice.faceName.c_str(), &info) == 0) return fileFace(choice.faceName);
    return FontError{FontStatus::FontNotFound, choice.faceName, {}};
}

}  // namespace quorvel
