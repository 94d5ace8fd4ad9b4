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
        EXPECT_EQ(resolvedFile(parseFontChoice(path)), "error: " + message);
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
    const std::string result = resolvedFile(parseFontChoice("Quorvel Fonts"));
    std::filesystem::copy_file(testing::kDejaVuSans, "Quorvel Face");
    const std::string file = resolvedFile(parseFontChoice("Quorvel Face"));
    std::filesystem::current_path(previous);
    EXPECT_EQ(result, "error: \"Quorvel Fonts\" is not a font file: it is a folder");
    EXPECT_EQ(file, "Quorvel Face");
}

}  // namespace
}  // namespace quorvel
