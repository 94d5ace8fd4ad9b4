// The placeholders of translated messages: filled in order or by number, and a catalog that
// gets them wrong shows its mistake instead of crashing or reading past the arguments.
#include <gtest/gtest.h>

#include "io/Translation.h"

namespace quorvel {
namespace {

TEST(FillIn, PlaceholdersAsCatalogsWriteThem) {
    struct Case {
        const char* pattern;
        std::vector<std::string_view> arguments;
        const char* filled;
    };
    const Case cases[] = {
        {"%s: cannot open: %s", {"a.strdef", "No such file"}, "a.strdef: cannot open: No such file"},
        {"%2$s von %1$s", {"FO", "the tag"}, "the tag von FO"},  // a language reorders them
        {"./%1$s or after -- (%1$s)", {"-x"}, "./-x or after -- (-x)"},
        {"at least %s%%, 100%%", {"90"}, "at least 90%, 100%"},
        {"no placeholder", {"unused"}, "no placeholder"},
        // Mistakes of a catalog: what has no argument stays as written.
        {"%s and %s", {"one"}, "one and %s"},
        {"%3$s", {"one", "two"}, "%3$s"},
        {"%0$s %99999999999999999999$s", {"one"}, "%0$s %99999999999999999999$s"},
        {"%d %x %", {"one"}, "%d %x %"},
        {"100%", {}, "100%"},
    };
    for (const Case& c : cases) {
        std::string filled;
        switch (c.arguments.size()) {
        case 0:
            filled = fillIn(c.pattern, {});
            break;
        case 1:
            filled = fillIn(c.pattern, {c.arguments[0]});
            break;
        default:
            filled = fillIn(c.pattern, {c.arguments[0], c.arguments[1]});
            break;
        }
        EXPECT_EQ(filled, c.filled) << c.pattern;
    }
}

TEST(EnglishTexts, HoldsTheEnglishWhileItLives) {
    // Without a catalog bound the texts are English anyway; inside the scope they must be the
    // very texts given, singular or plural by the count.
    const EnglishTexts english;
    const char* text = "%s line break";
    EXPECT_EQ(translated(text), text);
    EXPECT_STREQ(translatedPlural("%s line break", "%s line breaks", 1), "%s line break");
    EXPECT_STREQ(translatedPlural("%s line break", "%s line breaks", 0), "%s line breaks");
}

}  // namespace
}  // namespace quorvel
