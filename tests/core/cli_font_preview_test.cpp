// quorvel-cli preview: the picture of the editor's preview, as a PNG, through the real tool.
#include <gtest/gtest.h>

#include "files/DefinitionFile.h"
#include "font/Preview.h"
#include "support/ProgramRun.h"
#include "support/font_fixtures.h"
#include "support/font_png.h"

namespace quorvel {
namespace {

using testing::runCli;

// The preview command runs on a small definition file, and its PNG must match, pixel for pixel, a
// picture drawn in process from the same file and font. Fixture writes that file to a scratch
// folder when constructed; expected() reads it back, renders the font and draws the text, while
// image() loads what the tool wrote. Both deliver rows from the top down, so the tests can compare
// them directly. Requests that must be refused are judged by exit code, message and the absence of
// a PNG.
struct Fixture {
    testing::ScratchDir dir;
    // This is built from dir, and members are initialised in the order they are declared, so dir
    // has to stay above it.
    std::string strdef = (dir / "in.strdef").string();

    Fixture() {
        StringDefTable table;
        StringDef& greeting = table.findOrInsert(5);
        greeting.name = u"GREETING";
        greeting.defaultText = u"Hello";
        greeting.translation = u"Gr\u00FC\u00DFe \u00BBOK\u00AB";
        greeting.translated = 15;
        StringDef& longText = table.findOrInsert(6);
        longText.name = u"LONG";
        longText.defaultText = u"A text far wider than the little preview field of the editor";
        testing::writeDefinitionFile(strdef, table);
    }

    // The picture drawn here for string id, width x height, top row first.
    std::vector<uint32_t> expected(uint16_t id, int width, int height) {
        BlockTree tree;
        StringDefTable table;
        EXPECT_TRUE(ReadDefinitions(strdef, tree, table).ok());
        auto rendered = renderFontForTable(std::get<FontChoice>(parseFontChoice("DejaVu Sans")), table);
        EXPECT_TRUE(std::holds_alternative<RenderedFont>(rendered));
        // The lookup is used without a test for null, so id must be one that the constructor
        // wrote, 5 or 6.
        const std::u16string_view view = table.find(id)->effectiveText();
        std::vector<uint32_t> bottomUp(static_cast<size_t>(width) * height);
        drawPreview(bottomUp, width, height, &std::get<RenderedFont>(rendered), &view);
        std::vector<uint32_t> topDown;
        // The drawing has its bottom row first, so the rows are copied in reverse. At 170 x 55,
        // row 0 of the result is row 54 of the drawing, the pixels from 9,180 up to but not
        // including 9,350.
        for (int y = 0; y < height; ++y)
            topDown.insert(topDown.end(), bottomUp.begin() + static_cast<ptrdiff_t>(height - 1 - y) * width,
                           bottomUp.begin() + static_cast<ptrdiff_t>(height - y) * width);
        return topDown;
    }

    testing::RgbImage image(const std::string& png) {
        std::string error;
        auto image = testing::readRgbPng(dir / png, &error);
        EXPECT_TRUE(image) << error;
        // If the PNG cannot be read, a default image is returned with the failure already
        // recorded. The tests therefore check width and height before they touch a pixel.
        return image.value_or(testing::RgbImage{});
    }
};

TEST(CliPreview, DrawsTheEffectiveTextAsTheEditorsPreviewAtItsSize) {
    Fixture f;
    const testing::RunResult run = runCli({"preview", f.strdef, "--id", "5", "--font", "DejaVu Sans", "-o", (f.dir / "p.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;  // sanitizers may add notes
    const testing::RgbImage image = f.image("p.png");
    // Without --size and --scale the picture is 170 x 55.
    ASSERT_EQ(image.width, 170);
    ASSERT_EQ(image.height, 55);
    const std::vector<uint32_t> expected = f.expected(5, 170, 55);
    EXPECT_EQ(image.pixels, expected);
    // Two blank pictures would also be equal, so more than 100 of the 9,350 pixels must be other
    // than 0.
    EXPECT_GT(std::count_if(expected.begin(), expected.end(), [](uint32_t v) { return v != 0; }), 100);
}

TEST(CliPreview, ScalesWithSquarePixelsAndWarnsWhenTheTextIsCut) {
    Fixture f;
    const testing::RunResult run = runCli({"preview", f.strdef, "--id", "6", "--font", "DejaVu Sans", "-o",
                                     (f.dir / "p.png").string(), "--size", "64x20", "--scale", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("cut off"), std::string::npos) << run.err;
    const testing::RgbImage image = f.image("p.png");
    ASSERT_EQ(image.width, 192);
    ASSERT_EQ(image.height, 60);
    // The reference is drawn at the unscaled 64 x 20, and each of its pixels must fill a 3 x 3
    // square of the 192 x 60 image. Image pixel (100, 50), for example, belongs to column 33 and
    // row 16, which is index 16 * 64 + 33 = 1057.
    const std::vector<uint32_t> expected = f.expected(6, 64, 20);
    // Differences are counted and reported once, since a check per pixel could print up to 11,520
    // failures.
    int mismatches = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            mismatches += image.at(x, y) != expected[static_cast<size_t>(y / 3) * 64 + x / 3];
    EXPECT_EQ(mismatches, 0);
}

TEST(CliPreview, RefusesUnknownIdsAndBadSizesWithoutWriting) {
    Fixture f;
    const std::string png = (f.dir / "p.png").string();
    const struct {
        std::vector<std::string> args;
        // An unknown id or font gives 1, while a size without a height or a scale of 0 is a wrong
        // command line and gives 2.
        int exitCode;
        std::string inError;
    } cases[] = {
        {{"preview", f.strdef, "--id", "9", "--font", "DejaVu Sans", "-o", png}, 1, "no string with id 9"},
        {{"preview", f.strdef, "--id", "5", "--font", "DejaVu Sans", "-o", png, "--size", "170"}, 2, ""},
        {{"preview", f.strdef, "--id", "5", "--font", "DejaVu Sans", "-o", png, "--scale", "0"}, 2, ""},
        {{"preview", f.strdef, "--id", "5", "--font", "No Such Face Anywhere", "-o", png}, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::commandLine(c.args));
        const testing::RunResult run = runCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.inError), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(png));
    }
}

}  // namespace
}  // namespace quorvel
