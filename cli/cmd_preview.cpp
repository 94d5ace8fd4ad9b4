// quorvel-cli preview: a string drawn as the editor's preview draws it, written as a PNG image.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <regex>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/PngImage.h"
#include "font/Preview.h"
#include "font/PreviewField.h"
#include "font/RenderedFont.h"
#include "font/StringChecks.h"
#include "io/DurableWriter.h"
#include "io/Translation.h"

namespace quorvel::cli {

namespace {

// The default picture is the editor's preview field.
constexpr int kDefaultWidth = kPreviewFieldWidth;
constexpr int kDefaultHeight = kPreviewFieldHeight;
constexpr int kMaxSide = 16384;  // of the written image, after scaling

// CLI11 fills these fields during parsing and runPreview reads them afterwards. By then the option
// checks have limited id to 0..65535 and scale to 1..64.
struct PreviewArgs {
    std::string input;
    std::string font;
    std::string output;
    // Empty means the default picture size; other text goes through parseSize.
    std::string size;
    int id = 0;
    int scale = 1;
};

// The whole text must match, so "170x55 " with a trailing space is refused. Five digits at most
// keep std::stoi in range and also keep the later product with the scale inside an int: 99999 * 64
// = 6399936. "0x55" matches the form but is refused by the last test, after width and height have
// already been overwritten, so callers must not use them on false.
bool parseSize(const std::string& text, int& width, int& height) {
    static const std::regex form("([0-9]{1,5})x([0-9]{1,5})");
    std::smatch match;
    if (!std::regex_match(text, match, form)) return false;
    width = std::stoi(match[1]);
    height = std::stoi(match[2]);
    return width > 0 && height > 0;
}

int runPreview(const PreviewArgs& args) {
    int width = kDefaultWidth, height = kDefaultHeight;
    if (!args.size.empty() && !parseSize(args.size, width, height)) {
        return usageError("preview", translated("--size must be WIDTHxHEIGHT in pixels, e.g. 170x55"));
    }
    // The limit holds for the scaled sides: 256x32 at scale 4 gives 1024x128 and passes, 300
    // pixels at scale 64 would be 19200 and is refused. Testing here stops an oversized request
    // before a file is read or pixels are allocated.
    if (width * args.scale > kMaxSide || height * args.scale > kMaxSide) {
        return usageError("preview", fillIn(translated("the image would be larger than %s pixels on a side"),
                                            {std::to_string(kMaxSide)}));
    }

    const std::optional<FontChoice> choice = fontChoiceOrUsage("preview", args.font);
    if (!choice) return EXIT_USAGE;

    const bool toStandardOutput = isStdStream(args.output);
    // Both output checks come before the definitions are loaded, so a refused output costs no
    // parsing or font rendering.
    if (toStandardOutput && !binaryOutputAllowedOrReport("preview")) return EXIT_FAIL;
    if (!outputIsNotInputOrReport("preview", args.input, args.output)) return EXIT_FAIL;
    BlockTree tree;
    StringDefTable table;
    if (!loadDefinitionsOrReport("preview", args.input, tree, table)) return EXIT_FAIL;
    // The option's range check makes this narrowing lossless.
    StringDef* def = table.find(static_cast<uint16_t>(args.id));
    if (!def) {
        printError("preview",
                   fillIn(translated("%s has no string with id %s"), {inputName(args.input), std::to_string(args.id)}));
        return EXIT_FAIL;
    }

    // The glyphs of all texts, as "Choose Font" renders them.
    auto rendered = renderFontForTable(*choice, table);
    // The result holds either an error or the font; std::get below would throw if the error case
    // did not return here.
    if (auto* error = std::get_if<FontError>(&rendered)) {
        printError("preview", fontErrorMessage(*error));
        return EXIT_FAIL;
    }
    const RenderedFont& font = std::get<RenderedFont>(rendered);
    // The view owns no characters: the text behind it must stay unchanged until the last warning
    // has been built.
    const std::u16string_view view = def->effectiveText();
    // Widening one factor first makes the multiplication run in size_t. The vector starts out as
    // zeros, one 32-bit value a pixel.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    drawPreview(pixels, width, height, &font, &view);

    // The text's width is the sum of its advances in device pixels, untouched by --scale; the
    // cut-off warning and the summary both use it.
    size_t textWidth = 0;
    for (char16_t code : view) textWidth += font.glyph(code).advance;
    for (uint16_t code : font.damaged) {
        // The font covers the texts of the whole file, so codes that this string does not use are
        // passed over. A code that occurs several times in the string is still reported once.
        if (view.find(static_cast<char16_t>(code)) != std::u16string_view::npos)
            printWarning("preview", fillIn(translated("the font's glyph for %s is damaged and cannot be drawn"),
                                           {codeUnitNumber(static_cast<char16_t>(code))}));
    }
    bool halves = false;  // named by the character they make
    for (uint16_t code : font.missing) {
        if (view.find(static_cast<char16_t>(code)) == std::u16string_view::npos) continue;
        // A character beyond the BMP is two code units, and a warning for each half would name no
        // real character. The halves only set the flag, and one warning after the loop names the
        // whole characters.
        if (isSurrogate(static_cast<char16_t>(code))) halves = true;
        else
            printWarning("preview", fillIn(translated("the font has no glyph for %s"),
                                           {codeUnitNumber(static_cast<char16_t>(code))}));
    }
    if (halves)
        printWarning("preview", fillIn(translated("the text holds %s"), {beyondBmpText(charactersBeyondBmp(view))}));
    // A text exactly as wide as the picture is not cut: at 170 pixels wide, 170 passes and 171
    // warns.
    if (textWidth > static_cast<size_t>(width))
        printWarning("preview",
                     fillIn(translated("the text is %s pixels wide, wider than the %s-pixel picture: it is cut "
                                       "off at both sides"),
                            {std::to_string(textWidth), std::to_string(width)}));

    const Image image = scaledImage(pixels, width, height, args.scale);
    // Returning here keeps the summary out of the image bytes on standard output.
    if (toStandardOutput) return writePngToStandardOutput("preview", image) ? EXIT_OK : EXIT_FAIL;
    const std::string error = savePng(args.output, image);
    if (!error.empty()) {
        printError("preview", error);
        return EXIT_FAIL;
    }
    if (outputIsStandardOutput(args.output)) return EXIT_OK;  // the summary would end up in the picture
    std::cout << fillIn(
        translated("Wrote %s: string %s, %s x %s pixels"),
        {outputName(args.output), std::to_string(args.id), std::to_string(width), std::to_string(height)});
    if (args.scale > 1) std::cout << fillIn(translated(" shown %s times as large"), {std::to_string(args.scale)});
    std::cout << fillIn(translated(", text %s pixels wide"), {std::to_string(textWidth)}) << '\n';
    return EXIT_OK;
}

}  // namespace

// Parsing happens after this function has returned, and the options write into the fields of args
// by reference. The copy of the shared pointer in the returned lambda keeps those fields alive
// until the command runs.
Command addPreviewCommand(CLI::App& app) {
    auto args = std::make_shared<PreviewArgs>();
    CLI::App* cmd = app.add_subcommand("preview", translated("Draw a string as the device shows it, into a PNG image"));
    cmd->add_option("FILE", args->input, translated("The definition file (*.strdef); - for standard input"))
        ->required();
    cmd->add_option("--id", args->id, translated("The id of the string to draw"))
        ->required()
        ->check(CLI::Range(0, 65535));
    cmd->add_option("--font", args->font,
                    translated("The font: an installed family with optional styles (\"DejaVu Sans\", "
                               "\"DejaVu Sans:bold\") or a .ttf/.otf file"))
        ->required();
    cmd->add_option("-o,--output", args->output, translated("The PNG file to write; - for standard output"))
        ->required();
    // The form is checked in runPreview, not here. The default is typed into this text and the
    // footer, so both must follow the preview field constants.
    cmd->add_option("--size", args->size, translated("The picture in device pixels, WIDTHxHEIGHT (default: 170x55)"));
    cmd->add_option("--scale", args->scale, translated("Show each device pixel as KxK image pixels (default: 1)"))
        ->check(CLI::Range(1, 64));
    cmd->footer(translated(R"(The string's effective text (the translation where it is marked translated and not blank,
else the default text) is drawn on one line with the glyphs rendered from all texts of the
file, centred, in grey on black, exactly as the editor's preview draws it; control codes,
tabs and line breaks take no room. The default size, 170x55, is the editor's preview field
(113 x 34 dialog units) at the classic dialog font's 6 x 13 pixel base units.
Warnings name characters the font lacks and a text wider than the picture.

Examples:
  quorvel-cli preview strings.strdef --id 1042 --font "DejaVu Sans" -o s1042.png
  quorvel-cli preview strings.strdef --id 7 --font "DejaVu Sans:bold" -o s7.png --size 256x32 --scale 4

Exit status:
  0  the image was written
  1  the definition file could not be read, it has no string with that id, the font was not
     found or is no TrueType/OpenType font, there are too many characters, or the image could
     not be written
  2  wrong command line)"));
    return {cmd, [args] { return runPreview(*args); }};
}

}  // namespace quorvel::cli
