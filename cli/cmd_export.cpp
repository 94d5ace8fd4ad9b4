// quorvel-cli export: texts and font in one export file (*.v5tx), as "Export with font" writes it.
#include <algorithm>
#include <future>
#include <iostream>
#include <iterator>
#include <memory>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/ProgressLine.h"
#include "device/ExportFile.h"
#include "files/DefinitionTableReader.h"
#include "files/Messages.h"
#include "files/TreeHeading.h"
#include "font/ExportReview.h"
#include "font/GlyphSet.h"
#include "font/RenderedFont.h"
#include "font/StringChecks.h"
#include "io/SecondThread.h"
#include "io/Translation.h"

namespace quorvel::cli {

namespace {

// Exports the texts of a definition table and a font rendered for them into one export file or to
// standard output. addExportCommand binds the command line to a shared ExportArgs, and the
// callback it returns hands that to runExport. There the font lookup and the packing of the texts
// run beside the collecting of characters, and rendering, review and writing follow in that order.
// Both tasks work on locals of runExport: the font is available only through get(), and the packed
// texts only after join(). A failed step returns before the steps after it run.
struct ExportArgs {
    std::string input;
    std::string output;
    std::string font;
};

int runExport(const ExportArgs& args) {
    // Must stay declared ahead of the future, whose task holds a reference to it: an early return
    // destroys the future first, and the destructor of a std::async future waits for a task that
    // was launched.
    const std::optional<FontChoice> choice = fontChoiceOrUsage("export", args.font);
    if (!choice) return EXIT_USAGE;
    // Finding the font (fontconfig reads its whole configuration) runs beside the loading.
    auto resolving = std::async(std::launch::async | std::launch::deferred, [&choice] { return resolveFont(*choice); });
    StringDefTable table;
    ProgressLine progress("export", fillIn(translated("exporting %s"), {displayText(inputName(args.input))}));
    const bool toStandardOutput = isStdStream(args.output);
    // Both output checks come before the table is read, so a refused output costs no loading.
    if (toStandardOutput && !binaryOutputAllowedOrReport("export")) return EXIT_FAIL;
    if (!outputIsNotInputOrReport("export", args.input, args.output)) return EXIT_FAIL;
    // The export needs the texts of the table only: the tree section, names and descriptions are
    // checked as always but not kept.
    if (const LoadResult loaded = readDefinitionTable(inputPath(args.input), table, RecordFields::Texts); !loaded.ok()) {
        printError("export", describeLoadFailure(loaded, inputName(args.input)));
        return EXIT_FAIL;
    }

    // The texts need no font: they are built and packed on a second core while the glyphs are
    // collected and rendered here; both only read the table (the effective texts are trimmed
    // views of the translations). The characters are collected before the font is waited for.
    PackedTexts texts;
    // Writes to texts through a reference, so nothing here may read texts before the join() below,
    // and the table must not change until then. texts is declared first so that it outlives this
    // object on the early returns.
    SecondThread textPacker([&] { texts = packTexts(table); });
    GlyphSetBuilder characters;
    for (const auto& [id, def] : table) characters.addText(def.effectiveText());
    const std::vector<uint16_t> glyphSet = characters.finish();

    // Waits for the lookup, or runs it here on this thread if the library chose to defer it. get()
    // may be called only once, as it empties the future.
    const auto resolved = resolving.get();
    // The error is handled first because std::get<FontFace> below would throw if the variant held
    // a FontError.
    if (auto* error = std::get_if<FontError>(&resolved)) {
        printError("export", fontErrorMessage(*error));
        return EXIT_FAIL;
    }
    auto rendered = renderGlyphs(std::get<FontFace>(resolved), glyphSet);
    if (auto* error = std::get_if<FontError>(&rendered)) {
        printError("export", fontErrorMessage(*error));
        return EXIT_FAIL;
    }
    // A reference into rendered, which therefore has to stay alive and unchanged until the summary
    // is printed.
    const RenderedFont& font = std::get<RenderedFont>(rendered);
    // The builder is still asked after finish() whether a NUL character occurred in the texts. A
    // refusal returns before the loop over the warnings, so warnings are printed only for an
    // export that goes on, and they do not stop it.
    const ExportReview review = reviewExport(font, table, characters.saw(u'\0'));
    if (!review.refusal.empty()) {
        printError("export", review.refusal);
        return EXIT_FAIL;
    }
    for (const std::string& warning : review.warnings) printWarning("export", warning);

    ExportSummary summary;
    const ExportGlyphs glyphs{font.glyphTable, font.glyphData};
    // Stands ahead of the branch because both ways of writing are given the packed texts.
    textPacker.join();
    if (toStandardOutput) {  // the whole file is built first, so a failure writes nothing
        std::vector<uint8_t> bytes;
        DeviceStatus status = buildExport(table, glyphs, bytes, &summary, &texts);
        if (!status.ok()) {
            printError("export", status.message());
            return EXIT_FAIL;
        }
        warnOfFullTextPool("export", summary.counts);
        return writeStandardOutputOrReport("export", bytes) ? EXIT_OK : EXIT_FAIL;
    }
    DeviceStatus status = writeExportFile(args.output, table, glyphs, &summary, &texts);
    // Comes before the status check so that the error and the summary are both printed after the
    // progress line has ended.
    progress.finish();
    if (!status.ok()) {
        printError("export", status.message());
        return EXIT_FAIL;
    }
    warnOfFullTextPool("export", summary.counts);
    // Still needed although the branch above has returned for a stream argument: that test looked
    // at the argument alone, and this one is asked again before anything goes to std::cout.
    if (outputIsStandardOutput(args.output)) return EXIT_OK;  // the summary would end up in the export file
    std::cout << fillIn(translated("Wrote %s (%s bytes, ver %s)"),
                        {outputName(args.output), std::to_string(summary.fileSize), versionText(summary.ver)})
              << '\n'
              << "Font:      " << displayText(font.face.file);
    // The style is printed only together with a family: family "DejaVu Sans" and style "Bold" give
    // " (DejaVu Sans Bold)", and an empty family leaves just the file.
    if (!font.face.family.empty()) std::cout << " (" << font.face.family << " " << font.face.style << ")";
    std::cout << "\n"
              << "Glyphs:    " << font.codes.size() << " (" << font.glyphTableCount() << " table records, "
              << font.glyphDataLength() << " bytes of glyph data)\n"
              << "Strings:   " << summary.stringCount << "\n"
              << "FO chunk:  " << summary.font.packedSize << " bytes packed, " << summary.font.rawSize << " raw\n"
              << "TD chunk:  " << summary.text.packedSize << " bytes packed, " << summary.text.rawSize << " raw\n"
              << "TextFlags: " << flagWords(summary.flags);
    // Each count is added only when it is not zero: 3 and 1 give "(3 string(s) outside the device
    // set) (1 string(s) did not fit the pool)" after the flags, and two zeros add nothing.
    if (summary.counts.outsideCharset) std::cout << " (" << summary.counts.outsideCharset << " string(s) outside the device set)";
    if (summary.counts.poolFull) std::cout << " (" << summary.counts.poolFull << " string(s) did not fit the pool)";
    std::cout << "\n";
    return EXIT_OK;
}

}  // namespace

Command addExportCommand(CLI::App& app) {
    // Shared because the options below keep references to its fields, which the parser fills after
    // this function has returned.
    auto args = std::make_shared<ExportArgs>();
    CLI::App* cmd =
        app.add_subcommand("export", translated("Write texts and font into an export file (*.v5tx) for the device"));
    cmd->add_option("FILE", args->input, translated("The definition file (*.strdef); - for standard input"))
        ->required();
    cmd->add_option(
           "OUT", args->output,
           translated("The export file to write (*.v5tx); an existing file is replaced; - for standard output"))
        ->required();
    cmd->add_option("--font", args->font,
                    translated("The font: an installed family with optional styles (\"DejaVu Sans\", "
                               "\"DejaVu Sans:bold\", \"DejaVu Serif:bold:italic\") or a .ttf/.otf file"))
        ->required();
    // The exit statuses listed here have to match what runExport returns, including the usage
    // status for a font argument that parses but does not choose a face.
    cmd->footer(translated(R"(The glyphs are rendered from the effective texts of the file (the translation where it
is marked translated and not blank, else the default text), printable ASCII and 16 device
characters, exactly as the editor's "Export with font" does; the file is written to a
temporary file beside OUT and renamed only when complete. Characters the font lacks are
listed as a warning, and so are characters beyond U+FFFF, which the device cannot show. Characters outside the device set and an overflowing text pool are
recorded in the TextFlags and reported, but do not stop the export.

The font is an installed family with fontconfig's properties after colons, read as fc-match
reads them (:bold, :italic, :light, :condensed, :style=Condensed Bold, :weight=200 on
fontconfig's scale: 80 regular, 200 bold, 210 black), or a font file. Of the family, the face
fc-match ranks first is taken; a style, italic, weight or width the family has no face for is
an error that names its styles, and anything that does not choose a face (a size, a list of
families) is a wrong command line.

Examples:
  quorvel-cli export strings.strdef strings.v5tx --font "DejaVu Sans"
  quorvel-cli export strings.strdef strings.v5tx --font "DejaVu Sans:style=Condensed Bold"
  quorvel-cli export strings.strdef strings.v5tx --font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

Exit status:
  0  the export file was written
  1  the definition file could not be read, the font was not found, has no face as asked or is
     no TrueType/OpenType font, there are too many characters (max. 4096 glyph table records), or the export file
     could not be written (an existing file is then untouched)
  2  wrong command line)"));
    // Captures the pointer by value, which keeps the arguments alive, and reads them only when the
    // command runs; at this point they are not filled yet.
    return {cmd, [args] { return runExport(*args); }};
}

}  // namespace quorvel::cli
