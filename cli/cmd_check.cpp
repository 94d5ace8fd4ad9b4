// quorvel-cli check: the device checks of every string for build scripts, the same checks the
// editor shows and the same facts the export records.
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "files/TreeHeading.h"
#include "font/StringChecks.h"
#include "model/TextCodec.h"

namespace quorvel::cli {

namespace {

struct CheckArgs {
    std::string file;
    std::string font;
    bool json = false;
};

std::string flagText(TextFlags flags) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(flags));
    return flags == 0 ? std::string(hex) : std::string(hex) + " (" + flagWords(flags) + ")";
}

nlohmann::ordered_json unitList(std::span<const char16_t> units) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (char16_t unit : units) list.push_back(codeUnitNumber(unit));
    return list;
}

nlohmann::ordered_json unitList(const std::vector<uint16_t>& units) {
    const std::vector<char16_t> asUnits(units.begin(), units.end());
    return unitList(std::span<const char16_t>(asUnits));
}

void printJson(const CheckArgs& args, const StringDefTable& table, const TableFindings& result, const RenderedFont* font) {
    nlohmann::ordered_json doc;
    doc["file"] = inputName(args.file);
    doc["version"] = VersionText(table.ver);
    doc["definitions"] = table.count();
    if (font) {
        doc["font"] = {{"file", font->face.file},
                       {"family", font->face.family},
                       {"style", font->face.style},
                       {"glyphs", font->codes.size()},
                       {"missing", unitList(result.fontMissing)}};
    } else {
        doc["font"] = nullptr;
    }
    doc["textFlags"] = result.flags;
    doc["textFlagWords"] = TextFlagWords(result.flags);
    doc["pool"] = {{"bytes", result.poolBytes},
                   {"capacity", TextPool::kCapacity},
                   {"full", (result.flags & TEXTFLAG_POOL_FULL) != 0}};
    doc["problems"] = result.problemCount();
    doc["beyondBuiltInSet"] = result.exportedFontCount();
    nlohmann::ordered_json strings = nlohmann::ordered_json::array();
    for (const StringFinding& s : result.strings) {
        const TextCheck& c = s.check;
        if (!c.hasProblem() && c.flags == 0) continue;  // only strings with something to say
        nlohmann::ordered_json entry = {{"id", s.id},
                                {"name", toUtf8(s.name)},
                                {"units", c.units},
                                {"cut", c.cut},
                                {"poolFull", (c.flags & TEXTFLAG_POOL_FULL) != 0},
                                {"textFlags", c.flags},
                                {"beyondBuiltInSet", unitList(c.outsideCharset)}};
        if (c.fontChecked) {
            entry["width"] = c.width;
            entry["missingGlyphs"] = unitList(c.missingGlyphs);
        }
        entry["problem"] = c.hasProblem();
        strings.push_back(std::move(entry));
    }
    doc["strings"] = std::move(strings);
    std::cout << doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

void printText(const CheckArgs& args, const TableFindings& result, const RenderedFont* font) {
    std::cout << inputName(args.file) << ": " << result.strings.size() << " strings";
    if (font) {
        std::cout << ", font " << font->face.file;
        if (!font->face.family.empty()) std::cout << " (" << font->face.family << ' ' << font->face.style << ")";
    } else {
        std::cout << ", no font (--font checks the glyphs too)";
    }
    std::cout << '\n';

    for (const StringFinding& s : result.strings) {
        const std::string who = "id " + std::to_string(s.id) + " " + toUtf8(s.name) + ": ";
        for (const std::string& text : problemTexts(s.check)) std::cout << "problem  " << who << text << '\n';
    }
    for (const StringFinding& s : result.strings) {
        const std::string who = "id " + std::to_string(s.id) + " " + toUtf8(s.name) + ": ";
        for (const std::string& text : informationTexts(s.check)) std::cout << "info     " << who << text << '\n';
    }

    std::cout << "text pool: " << result.poolBytes << " of " << TextPool::kCapacity << " bytes";
    if (result.flags & TEXTFLAG_POOL_FULL) std::cout << ", full: texts were cut off";
    std::cout << '\n' << "TextFlags: " << flagText(result.flags) << '\n';
    if (font && !result.fontMissing.empty()) {
        const std::vector<char16_t> missing(result.fontMissing.begin(), result.fontMissing.end());
        std::cout << "the font lacks " << result.fontMissing.size() << " of its " << font->codes.size()
                  << " glyphs: " << describeCodeUnits(missing, 12) << '\n';
    }
    std::cout << result.problemCount() << " string(s) with problems, " << result.exportedFontCount()
              << " string(s) beyond the built-in set\n";
}

// The check could not be made. With --json the answer is still one document, so scripts that
// read standard output always get one: {"file": ..., "error": ...}.
int checkFailed(const CheckArgs& args, const std::string& message) {
    printError("check", message);
    if (args.json) {
        nlohmann::ordered_json doc;
        doc["file"] = inputName(args.file);
        doc["error"] = displayText(message);
        std::cout << doc.dump(2) << '\n';
    }
    return EXIT_FAIL;
}

int runCheck(const CheckArgs& args) {
    BlockTree tree;
    StringDefTable table;
    if (std::string error = loadDefinitions(args.file, tree, table); !error.empty()) return checkFailed(args, error);

    std::optional<RenderedFont> font;
    if (!args.font.empty()) {
        auto rendered = renderFontForTable(parseFontChoice(args.font), table);
        if (auto* error = std::get_if<FontError>(&rendered)) return checkFailed(args, fontErrorMessage(*error));
        font = std::move(std::get<RenderedFont>(rendered));
    }
    const RenderedFont* fontPtr = font ? &*font : nullptr;
    std::optional<TableFindings> result = checkTable(table, fontPtr);
    if (!result) return checkFailed(args, "Out of memory");
    if (args.json) printJson(args, table, *result, fontPtr);
    else printText(args, *result, fontPtr);
    return result->problemCount() == 0 ? EXIT_OK : EXIT_FAIL;
}

}  // namespace

Command addCheckCommand(CLI::App& app) {
    auto args = std::make_shared<CheckArgs>();
    CLI::App* cmd = app.add_subcommand("check", "Check every string against the device: glyphs, length, text pool");
    cmd->add_option("FILE", args->file, "The definition file (*.strdef); - for standard input")->required();
    cmd->add_option("--font", args->font,
                    "Also check the glyphs with this font: an installed family with optional styles "
                    "(\"DejaVu Sans\", \"DejaVu Sans:bold\") or a .ttf/.otf file");
    cmd->add_flag("--json", args->json, "Print the findings as one JSON document");
    cmd->footer(R"(Checks the effective text of every string (the translation where it is marked translated
and not blank, else the default text), as "Export with font" would write it:

  problems     characters the font lacks (drawn as its missing-glyph box; with --font only),
               texts longer than the 1,023 UTF-16 units the device keeps (cut off),
               texts that do not fit into the 65,536-byte text pool
  information  characters beyond the device's built-in set of 112 (the device shows them
               with the exported font); the export records this in its TextFlags

The text lists one line per finding ("problem  id N NAME: ..." or "info     id N NAME: ..."),
then the text pool, the TextFlags the export would record, and a summary. --json prints the
same as one document; "strings" lists the strings with findings. When the check cannot
be made (the file cannot be read, the font not found or used), --json prints the document
{"file": "...", "error": "..."} instead, and the message also goes to standard error.

Examples:
  quorvel-cli check strings.strdef
  quorvel-cli check strings.strdef --font "DejaVu Sans" --json

Exit status:
  0  no problem found (characters beyond the built-in set alone are no problem)
  1  a problem was found, or the file could not be read, or the font not found or used
  2  wrong command line)");
    return {cmd, [args] { return runCheck(*args); }};
}

}  // namespace quorvel::cli
