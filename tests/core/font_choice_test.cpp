// Finding the chosen font: names through fontconfig, files as they are, never another family.
#include <gtest/gtest.h>

#include "font/FontChoice.h"
#include "support/font_fixtures.h"

namespace quorvel {
namespace {

std::string resolvedFile(const FontChoice& choice) {
    auto result = resolveFont(choice);
    if (auto* error = std::get_if<FontError>(&result)) return "error: " + fontErrorMessage(*error);
    return std::get<FontFace>(result).file;
}

TEST(FontChoice, ParsesNamesWithStylesAndFiles) {
    FontChoice plain = parseFontChoice("DejaVu Sans");
    EXPECT_EQ(plain.faceName, "DejaVu Sans");
    EXPECT_EQ(plain.weight, 400);
    EXPECT_FALSE(plain.italic);

    FontChoice bold = parseFontChoice("DejaVu Serif:bold:italic");
    EXPECT_EQ(bold.faceName, "DejaVu Serif");
    EXPECT_EQ(bold.weight, 700);
    EXPECT_TRUE(bold.italic);

    FontChoice file = parseFontChoice("fonts/My Font.TTF");
    EXPECT_TRUE(file.namesFile());
    EXPECT_EQ(file.faceName, "fonts/My Font.TTF");
    EXPECT_TRUE(parseFontChoice("Thing.otf").namesFile());
    EXPECT_FALSE(plain.namesFile());
}

TEST(FontChoice, ResolvesFamilyWeightSlantAndFullName) {
    const std::string dir = test::kDejaVuDir;
    const std::pair<FontChoice, std::string> cases[] = {
        {{"DejaVu Sans", 400, false, 0}, dir + "DejaVuSans.ttf"},
        {{"dejavusans", 400, false, 0}, dir + "DejaVuSans.ttf"},  // case and blanks as fontconfig
        {{"DejaVu Sans", 700, false, 0}, dir + "DejaVuSans-Bold.ttf"},
        {{"DejaVu Sans", 700, true, 0}, dir + "DejaVuSans-BoldOblique.ttf"},
        {{"DejaVu Serif", 400, true, 0}, dir + "DejaVuSerif-Italic.ttf"},
        {{"DejaVu Sans Mono Bold", 400, false, 0}, dir + "DejaVuSansMono-Bold.ttf"},  // full name
        {{dir + "DejaVuSans.ttf", 700, false, 0}, dir + "DejaVuSans.ttf"},  // a file is taken as it is
    };
    for (const auto& [choice, file] : cases) EXPECT_EQ(resolvedFile(choice), file) << choice.faceName;
}

TEST(FontChoice, UnknownNamesAreErrorsNamingThemNeverAFallback) {
    auto result = resolveFont(FontChoice{"Quorvel No Such Face", 400, false, 0});
    ASSERT_TRUE(std::holds_alternative<FontError>(result));
    EXPECT_EQ(std::get<FontError>(result).status, FontStatus::FontNotFound);
    EXPECT_EQ(fontErrorMessage(std::get<FontError>(result)), "No font found named \"Quorvel No Such Face\"");

    // generic names are substitutes, not fonts
    EXPECT_EQ(resolvedFile(FontChoice{"sans-serif", 400, false, 0}), "error: No font found named \"sans-serif\"");

    auto missingFile = resolveFont(FontChoice{"/nonexistent/Face.ttf", 400, false, 0});
    ASSERT_TRUE(std::holds_alternative<FontError>(missingFile));
    EXPECT_EQ(std::get<FontError>(missingFile).status, FontStatus::FontNotFound);

    auto none = resolveFont(FontChoice{});
    ASSERT_TRUE(std::holds_alternative<FontError>(none));
    EXPECT_EQ(std::get<FontError>(none).status, FontStatus::NoFontChosen);
}

}  // namespace
}  // namespace quorvel
