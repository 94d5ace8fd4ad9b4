// Finding the chosen font: names through fontconfig, files as they are, never another family.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "font/FontChoice.h"
#include "font/GlyphRasterizer.h"
#include "support/font_fixtures.h"

namespace quorvel {
namespace {

std::string resolvedFile(const FontChoice& choice) {
    auto result = resolveFont(choice);
    if (auto* error = std::get_if<FontError>(&result)) return "error: " + fontErrorMessage(*error);
    return std::get<FontFace>(result).file;
}

FontChoice parsed(std::string_view text) {
    auto choice = parseFontChoice(text);
    if (auto* wrong = std::get_if<std::string>(&choice)) ADD_FAILURE() << text << ": " << *wrong;
    return std::holds_alternative<FontChoice>(choice) ? std::get<FontChoice>(choice) : FontChoice{};
}

TEST(FontChoice, ParsesNamesWithStylesAndFiles) {
    FontChoice plain = parsed("DejaVu Sans");
    EXPECT_EQ(plain.faceName, "DejaVu Sans");
    EXPECT_EQ(plain.weight, 400);
    EXPECT_FALSE(plain.italic);

    FontChoice bold = parsed("DejaVu Serif:bold:italic");
    EXPECT_EQ(bold.faceName, "DejaVu Serif");
    EXPECT_EQ(bold.weight, 700);
    EXPECT_TRUE(bold.italic);

    FontChoice condensed = parsed("DejaVu Sans:style=Condensed Bold:condensed");
    EXPECT_EQ(condensed.style, "Condensed Bold");
    EXPECT_EQ(condensed.width, 75);

    // A slant is the nearer of roman and italic; an escaped "-" belongs to the family.
    EXPECT_FALSE(parsed("DejaVu Sans:slant=1").italic);
    EXPECT_TRUE(parsed("DejaVu Sans:slant=110").italic);
    EXPECT_EQ(parsed("My\\-Font:bold").faceName, "My-Font");

    FontChoice file = parsed("fonts/My Font.TTF");
    EXPECT_TRUE(file.namesFile());
    EXPECT_EQ(file.faceName, "fonts/My Font.TTF");
    EXPECT_TRUE(parsed("Thing.otf").namesFile());
    EXPECT_FALSE(plain.namesFile());
}

// What cannot choose a face is refused with the reason, never dropped.
TEST(FontChoice, TextsThatChooseNoFaceAreRefusedSayingWhy) {
    const std::pair<std::string, std::string> cases[] = {
        {"DejaVu Sans:boldd", "\"boldd\" in \"DejaVu Sans:boldd\" is no style fontconfig knows"},
        {"DejaVu Sans:weight=heavyish", "is not a font name fontconfig can read"},
        {"DejaVu Sans:size=12", "gives a size"},
        {"DejaVu Sans-12", "gives a size"},
        {"DejaVu Sans:mono", "\"spacing\" in \"DejaVu Sans:mono\" does not choose a face"},
        {"DejaVu Sans:foo=bar", "\"foo\" in"},
        {"DejaVu Sans,Inter", "gives more than one family"},
        {"DejaVu Sans:bold:light", "gives more than one weight"},
        {"DejaVu Sans:weight=[80 200]", "gives a weight that is not one number or name"},
        {"DejaVu Sans:weight=nan", "gives a weight that is not one number or name"},
        {"DejaVu Sans:width=nan", "gives a width that is not one number or name"},
        {"DejaVu Sans-Bold", "\"-Bold\" in \"DejaVu Sans-Bold\" is no size; a style follows a colon (\"DejaVu Sans:Bold\")"},
        {"sans-serif", "\"-serif\" in"},
        {":bold", "names no family"},
    };
    for (const auto& [text, words] : cases) {
        auto choice = parseFontChoice(text);
        ASSERT_TRUE(std::holds_alternative<std::string>(choice)) << text;
        EXPECT_NE(std::get<std::string>(choice).find(words), std::string::npos) << std::get<std::string>(choice);
    }
}

// The face is the one fc-match picks for the same text: weights in fontconfig's scale (any
// number, the nearest face), style names, widths, and variable fonts' named instances.
TEST(FontChoice, PicksTheFaceFontconfigMatchesForTheText) {
    const std::string dir = testing::kDejaVuDir;
    const std::pair<std::string, std::string> cases[] = {
        {"DejaVu Sans:weight=200", dir + "DejaVuSans-Bold.ttf"},
        {"DejaVu Sans:weight=700", dir + "DejaVuSans-Bold.ttf"},  // beyond the scale: the heaviest
        {"DejaVu Sans:weight=250", dir + "DejaVuSans-Bold.ttf"},
        {"DejaVu Sans:weight=40", dir + "DejaVuSans-ExtraLight.ttf"},
        {"DejaVu Sans:weight=85", dir + "DejaVuSans.ttf"},
        {"DejaVu Sans:light", dir + "DejaVuSans-ExtraLight.ttf"},
        {"DejaVu Sans:semibold", dir + "DejaVuSans-Bold.ttf"},
        {"DejaVu Sans:style=Bold", dir + "DejaVuSans-Bold.ttf"},
        {"DejaVu Sans:style=condensed bold", dir + "DejaVuSansCondensed-Bold.ttf"},
        {"DejaVu Sans:style=Bold Oblique", dir + "DejaVuSans-BoldOblique.ttf"},
        {"DejaVu Sans:condensed", dir + "DejaVuSansCondensed.ttf"},
        {"DejaVu Sans:semicondensed:bold:oblique", dir + "DejaVuSansCondensed-BoldOblique.ttf"},
        {"DejaVu Sans:width=87:weight=200", dir + "DejaVuSansCondensed-Bold.ttf"},
        {"DejaVu Sans:slant=110", dir + "DejaVuSans-Oblique.ttf"},
    };
    for (const auto& [text, file] : cases) EXPECT_EQ(resolvedFile(parsed(text)), file) << text;

    // A variable font: its named instances, as fc-match names them.
    const std::pair<std::string, std::string> instances[] = {
        {"Inter:weight=900", "Black"}, {"Inter:weight=210", "Black"}, {"Inter:black", "Black"},
        {"Inter:weight=0", "Thin"},    {"Inter:bold", "Bold"},        {"Inter:style=Medium", "Medium"},
        {"Inter:weight=150", "Semi Bold"},
    };
    for (const auto& [text, style] : instances) {
        auto face = resolveFont(parsed(text));
        if (auto* error = std::get_if<FontError>(&face)) {
            if (error->status == FontStatus::FontNotFound) GTEST_SKIP() << "Inter is not installed";
            ADD_FAILURE() << text << ": " << fontErrorMessage(*error);
            continue;
        }
        EXPECT_EQ(std::get<FontFace>(face).style, style) << text;
        EXPECT_NE(std::get<FontFace>(face).faceIndex, 0) << text;  // a named instance, not the default
    }
}

// A part of the choice the family has no face for is an error naming the family's styles.
TEST(FontChoice, WhatTheFamilyCannotGiveIsRefusedNamingItsStyles) {
    const std::pair<std::string, std::string> cases[] = {
        {"DejaVu Sans:style=Heavy", "The font \"DejaVu Sans\" has no such face: no face with the style \"Heavy\"; its styles are "},
        {"DejaVu Sans Mono:light", "no face lighter than regular"},
        {"DejaVu Sans Mono:condensed", "no face narrower than normal"},
        {"DejaVu Sans:expanded", "no face wider than normal"},
        {"DejaVu Sans:style=ExtraLight:bold", "no face bolder than regular"},
        {"DejaVu Sans:style=Book:italic", "no italic or oblique face"},
    };
    for (const auto& [text, words] : cases) {
        const std::string message = resolvedFile(parsed(text));
        EXPECT_NE(message.find(words), std::string::npos) << text << ": " << message;
        EXPECT_NE(message.find("Book"), std::string::npos) << message;
    }
}

TEST(FontChoice, ResolvesFamilyWeightSlantAndFullName) {
    const std::string dir = testing::kDejaVuDir;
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

// What resolving and what opening for rendering say about a path: neither may read from a
// FIFO or a device (that would hang or never end), and both name what the path is.
TEST(FontChoice, PathsThatAreNoFontFilesAreReportedAsWhatTheyAre) {
    testing::ScratchDir dir;
    const std::string folder = (dir / "fonts.ttf").string();
    const std::string fifo = (dir / "pipe.ttf").string();
    const std::string loop = (dir / "loop.ttf").string();
    const std::string missing = (dir / "missing.ttf").string();
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(loop, loop);

    const std::pair<std::string, std::string> cases[] = {
        {folder, "\"" + folder + "\" is not a font file: it is a folder"},
        {"/dev/zero", "\"/dev/zero\" is not a font file: it is a device"},
        {fifo, "\"" + fifo + "\" is not a font file: it is a named pipe (FIFO)"},
        {loop, "Can't open font \"" + loop + "\": its symbolic links lead round in a loop"},
        {missing, "No font found named \"" + missing + "\": no such file"},
    };
    for (const auto& [path, message] : cases) {
        EXPECT_EQ(resolvedFile(parsed(path)), "error: " + message);
        auto opened = GlyphRasterizer::open(FontFace{path, 0, {}, {}});
        ASSERT_TRUE(std::holds_alternative<FontError>(opened)) << path;
        EXPECT_EQ(fontErrorMessage(std::get<FontError>(opened)), message);
    }
}

// A bare name that no installed font has but that is something in the current folder is taken
// as that path, so "--font fonts" says what "fonts" is.
TEST(FontChoice, UnknownNameOfSomethingInTheCurrentFolderIsTakenAsThatPath) {
    testing::ScratchDir dir;
    std::filesystem::create_directory(dir / "Quorvel Fonts");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir / "");
    const std::string result = resolvedFile(parsed("Quorvel Fonts"));
    std::filesystem::copy_file(testing::kDejaVuSans, "Quorvel Face");
    const std::string file = resolvedFile(parsed("Quorvel Face"));
    std::filesystem::current_path(previous);
    EXPECT_EQ(result, "error: \"Quorvel Fonts\" is not a font file: it is a folder");
    EXPECT_EQ(file, "Quorvel Face");
}

}  // namespace
}  // namespace quorvel
