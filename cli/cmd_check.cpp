// quorvel-cli check: the device checks of every string for build scripts, the same checks the
// editor shows and the same facts the export records, and the quality checks of the translations
// (warnings, honouring the acceptances kept beside the file).
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/ProgressLine.h"
#include "files/GlossaryFile.h"
#include "files/TreeHeading.h"
#include "font/StringChecks.h"
#include "io/Translation.h"
#include "model/TextCodec.h"
#include "quality/BudgetCheck.h"
#include "quality/TableQuality.h"

namespace quorvel::cli {

namespace {

// The parsed command line, read by the steps of the check. An empty text or list means that the
// option was not given.
struct CheckArgs {
    std::string file;
    std::string font;
    bool json = false;
    std::string checks;  // --checks: only these quality checks
    std::string skip;    // --skip: not these
    std::string spell;   // --spell: the language whose dictionary checks the spelling
    std::vector<std::string> glossaries;  // --glossary: the terms are checked with these
    std::string glossaryLanguage;         // --glossary-language: of TBX files with several
    bool strict = false;
};

// What the quality checks found in the whole file.
struct QualityReport {
    QualityCheckSet checks = QualityCheckSet::all();
    std::string spelling;  // the dictionary's language, empty when spelling is not checked
    std::vector<std::string> glossaries;  // the glossaries the terms were checked with
    std::vector<StringQuality> strings;
    // Counts findings, not strings: a string with three findings adds 3. Budget findings are not
    // among them; they are kept in BudgetReport.
    size_t warnings() const {
        size_t n = 0;
        for (const StringQuality& s : strings) n += s.findings.size();
        return n;
    }
    // Findings the user has accepted. They appear as a number in both outputs but do not make
    // --strict fail.
    size_t accepted() const {
        size_t n = 0;
        for (const StringQuality& s : strings) n += s.accepted.size();
        return n;
    }
};

// The strings over their budget; measured only with a font.
struct BudgetReport {
    // Tells "measured, nothing over" from "not measured": over is empty in both cases.
    bool checked = false;
    std::string file;  // the budget file beside the definition file, empty when there is none
    std::vector<BudgetFinding> over;
    // Entries for an id or a block that the definition file lacks; they are warned about and do
    // not affect the exit status.
    std::vector<std::string> unknown;
};

// The budget file is read strictly: one it cannot read makes the check fail, errors named.
std::optional<BudgetReport> checkBudgets(const CheckArgs& args, const BlockTree& tree, const StringDefTable& table,
                                         const RenderedFont* font, std::vector<std::string>& errors) {
    // There are three outcomes: nullopt with errors filled when the budget file cannot be read, a
    // report with checked false when there is no font to measure with, and a full report
    // otherwise.
    BudgetReport report;
    BudgetsFile budgets;
    std::error_code ec;
    if (!font) {  // nothing is measured, so the file is not read
        // Only notes that a budget file exists, so that the text output can say its budgets were
        // not checked. With the error code, a path that cannot be examined counts as absent
        // instead of throwing.
        if (!isStdStream(args.file) && std::filesystem::exists(budgetsPath(args.file), ec))
            report.file = budgetsPath(args.file).string();
        return report;
    }
    // Standard input has no file beside it. The budgets then stay empty, but the strings are still
    // measured, against the preview field that applies where nothing is set.
    if (!isStdStream(args.file)) {
        budgets = readBudgets(budgetsPath(args.file));
        if (!budgets.ok()) {
            errors = budgets.errors;
            return std::nullopt;
        }
        // A missing budget file is no error; it leaves the name empty, which the JSON document
        // shows as null.
        if (budgets.exists) report.file = budgetsPath(args.file).string();
    }
    const BudgetLookup lookup(budgets.budgets, tree, table);
    report.unknown = lookup.unknown();
    for (const std::string& unknown : report.unknown)
        printWarning("check", fillIn(translated("%s, applies to nothing"), {displayText(unknown)}));
    report.checked = true;
    report.over = checkTableBudgets(table, lookup, *font);
    return report;
}

// The text form of one budget finding: what is wrong, the measured size, the budget and where that
// budget comes from. printJson gives the same facts as separate fields.
std::string budgetLine(const BudgetUse& use) {
    return std::string(kBudgetCheckId) + ": " + budgetStatusText(use) + " (" + std::to_string(use.width()) + " px, " +
           std::to_string(use.lines()) + (use.lines() == 1 ? " line" : " lines") + "; budget " +
           budgetText(use.applied.budget) + ", " + budgetSourceText(use.applied) + ")";
}

// The quality checks asked for: --checks (else all), less --skip; spelling only with --spell.
// Nothing, with the error printed, when a list names an unknown check.
std::optional<QualityCheckSet> chosenChecks(const CheckArgs& args) {
    // Starts from the full set, so without either option all checks are chosen.
    QualityCheckSet set = QualityCheckSet::all();
    std::string unknown;
    // The order matters: --checks replaces the set and --skip then takes from it. With --checks
    // same,terms --skip same only terms is left; the other way round, --checks would bring same
    // back.
    for (const auto& [option, list] : {std::pair{"--checks", &args.checks}, std::pair{"--skip", &args.skip}}) {
        if (list->empty()) continue;
        const std::optional<QualityCheckSet> parsed = parseQualityCheckList(*list, unknown);
        if (!parsed) {
            // The message names the known ids, taken from the same table the checks come from, so
            // it needs no change when a check is added.
            std::string known;
            for (const QualityCheckInfo& info : qualityChecks()) known += (known.empty() ? "" : ", ") + std::string(info.id);
            // The status usageError returns is dropped here because runCheck turns the empty
            // result into EXIT_USAGE itself.
            usageError("check",
                       fillIn(translated("%s: unknown check \"%s\" (the checks: %s)"), {option, unknown, known}));
            return std::nullopt;
        }
        // Comparing the addresses tells which of the two options this round handles.
        if (list == &args.checks) {
            set = *parsed;
        } else {
            for (const QualityCheckInfo& info : qualityChecks())
                if (parsed->has(info.check)) set.remove(info.check);
        }
    }
    return set;
}

// The glossaries of --glossary, read strictly: one that cannot be read fails the check.
std::optional<TermIndex> readGlossaries(const CheckArgs& args, std::string& error) {
    // Stops at the first glossary that cannot be read; warnings about the ones before it have been
    // printed by then. With no --glossary the result is an index of nothing, not nullopt, since
    // nullopt stands for failure.
    std::vector<Glossary> glossaries;
    for (const std::string& file : args.glossaries) {
        GlossaryReadResult read = readGlossaryFile(file, file, args.glossaryLanguage);
        if (!read.ok()) {
            error = read.error;
            return std::nullopt;
        }
        for (const std::string& warning : read.warnings) printWarning("check", displayText(warning));
        glossaries.push_back(std::move(read.glossary));
    }
    return TermIndex(std::move(glossaries));
}

// Runs the chosen quality checks over the table. A missing dictionary or an unreadable list of
// accepted findings is reported but does not stop the check, unlike a glossary or budget file that
// cannot be read. glossary may be null, which leaves the terms unchecked.
QualityReport checkQuality(const CheckArgs& args, const StringDefTable& table, QualityCheckSet checks,
                           const TermIndex* glossary) {
    QualityReport report;
    report.checks = checks;
    // Filled only when the terms are really checked. The options below and the JSON output take an
    // empty list as the sign that they are not.
    if (glossary && checks.has(QualityCheck::Terms)) report.glossaries = args.glossaries;
    std::unique_ptr<Speller> speller;
    if (!args.spell.empty() && checks.has(QualityCheck::Spelling)) {
        std::string note;
        // When no dictionary opens, speller stays null and spelling stays empty: the note is
        // printed, the other checks go on, and the JSON document leaves spelling out of the checks
        // that ran.
        speller = Speller::open(args.spell, note);
        if (speller) report.spelling = speller->language();
        else printError("check", note);
    }
    // Standard input has no folder, so no accepted findings beside it.
    const AcceptedFindingsFile accepted =
        isStdStream(args.file) ? AcceptedFindingsFile{} : readAcceptedFindings(acceptedFindingsPath(args.file));
    // Without the list, findings accepted earlier come back as warnings, so with --strict this can
    // change the exit status.
    if (!accepted.error.empty())
        printError("check", fillIn(translated("%s; no finding counts as accepted"), {accepted.error}));
    for (const std::string& line : accepted.unreadable)
        printError("check", fillIn(translated("%s: %s (not \"id check\", ignored)"),
                                   {acceptedFindingsPath(args.file).string(), line}));
    // The options hold plain pointers to the speller, the accepted findings and the glossary.
    // Those objects must stay alive until checkTableQuality returns, which is why the speller is
    // owned by this function.
    QualityOptions options;
    options.checks = checks;
    options.speller = speller.get();
    options.accepted = &accepted.accepted;
    options.glossary = report.glossaries.empty() ? nullptr : glossary;
    report.strings = checkTableQuality(table, options);
    return report;
}

// At least four hexadecimal digits, with the words for the flags added when any is set; no flags
// gives just 0x0000. The buffer has room for a full 32-bit value: 2 characters for 0x, 8 digits
// and the ending zero make 11 of 16.
std::string flagText(TextFlags flags) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(flags));
    return flags == 0 ? std::string(hex) : std::string(hex) + " (" + flagWords(flags) + ")";
}

nlohmann::ordered_json unitList(std::span<const char16_t> units) {
    // Made an array explicitly: a json value left as constructed is null, so an empty list would
    // be printed as null instead of [].
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (char16_t unit : units) list.push_back(codeUnitNumber(unit));
    return list;
}

nlohmann::ordered_json unitList(const std::vector<uint16_t>& units) {
    // A span of char16_t cannot view a vector of uint16_t, so the units are copied; the copy lives
    // until the list is built.
    const std::vector<char16_t> asUnits(units.begin(), units.end());
    return unitList(std::span<const char16_t>(asUnits));
}

// Builds the whole document in memory and prints it in one go at the end, so standard output gets
// one document. ordered_json keeps the keys in the order they are added here. font is null when no
// --font was given.
void printJson(const CheckArgs& args, const StringDefTable& table, const TableFindings& result, const RenderedFont* font,
               const QualityReport& quality, const BudgetReport& budgets) {
    nlohmann::ordered_json doc;
    doc["file"] = inputName(args.file);
    doc["version"] = versionText(table.ver);
    doc["definitions"] = table.count();
    if (font) {
        doc["font"] = {{"file", displayText(font->face.file)},
                       {"family", font->face.family},
                       {"style", font->face.style},
                       {"glyphs", font->codes.size()},
                       {"missing", unitList(result.fontMissing)},
                       {"damaged", unitList(result.fontDamaged)}};
    } else {
        // The key stays in the document as null, so a script can test for the font without first
        // testing for the key.
        doc["font"] = nullptr;
    }
    doc["textFlags"] = result.flags;
    doc["textFlagWords"] = textFlagWords(result.flags);
    doc["pool"] = {{"bytes", result.poolBytes},
                   {"capacity", TextPool::kCapacity},
                   {"full", (result.flags & TEXTFLAG_POOL_FULL) != 0}};
    doc["problems"] = result.problemCount();
    doc["beyondBuiltInSet"] = result.exportedFontCount();
    nlohmann::ordered_json strings = nlohmann::ordered_json::array();
    for (const StringFinding& s : result.strings) {
        const TextCheck& c = s.check;
        if (!c.hasProblem() && c.flags == 0) continue;  // only strings with something to say
        // endsAtUnit counts from 1, so an endsAt of 41 is written as 42; it is null for a text
        // that does not end early.
        nlohmann::ordered_json entry = {{"id", s.id},
                                {"name", toUtf8(s.name)},
                                {"units", c.units},
                                {"cut", c.cut},
                                {"endsAtUnit", c.endsEarly() ? nlohmann::ordered_json(c.endsAt + 1) : nullptr},
                                {"poolFull", (c.flags & TEXTFLAG_POOL_FULL) != 0},
                                {"textFlags", c.flags},
                                {"beyondBuiltInSet", unitList(c.outsideCharset)}};
        // Without a font these three keys are absent rather than zero or empty, since nothing was
        // measured.
        if (c.fontChecked) {
            entry["width"] = c.width;
            entry["missingGlyphs"] = unitList(c.missingGlyphs);
            entry["damagedGlyphs"] = unitList(c.damagedGlyphs);
        }
        // May be false here: a string is also listed when only its flags are set.
        entry["problem"] = c.hasProblem();
        strings.push_back(std::move(entry));
    }
    doc["strings"] = std::move(strings);

    nlohmann::ordered_json checks = nlohmann::ordered_json::array();
    for (const QualityCheckInfo& info : qualityChecks()) {
        // Lists the checks that ran, not those asked for. Spelling without a dictionary and terms
        // without a glossary are left out, so that a script does not take missing warnings for a
        // clean result.
        if (!quality.checks.has(info.check)) continue;
        if (info.check == QualityCheck::Spelling && quality.spelling.empty()) continue;
        if (info.check == QualityCheck::Terms && quality.glossaries.empty()) continue;
        checks.push_back(info.id);
    }
    // This count covers the quality findings alone. The "warnings" array further down also takes
    // the budget findings: with 3 quality findings and 2 strings over their budget, the count is 3
    // and the array has 5 entries.
    doc["quality"] = {{"checks", std::move(checks)},
                      {"spelling", quality.spelling.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(quality.spelling)},
                      {"warnings", quality.warnings()},
                      {"accepted", quality.accepted()}};
    if (!quality.glossaries.empty()) doc["quality"]["glossaries"] = quality.glossaries;
    nlohmann::ordered_json warnings = nlohmann::ordered_json::array();
    for (const StringQuality& s : quality.strings) {
        for (const QualityFinding& f : s.findings) {
            nlohmann::ordered_json entry = {{"id", s.id}, {"name", toUtf8(s.name)}, {"check", qualityCheckId(f.check)},
                                            {"message", f.message}};
            if (!f.otherIds.empty()) {
                entry["otherIds"] = f.otherIds;  // the first ones
                entry["otherCount"] = f.otherCount;
            }
            if (!f.words.empty()) {
                entry["words"] = nlohmann::ordered_json::array();
                for (const std::u16string& w : f.words) entry["words"].push_back(toUtf8(w));
            }
            // These two keys come with findings about terms only; they name the glossary term and
            // the glossary it is from.
            if (f.check == QualityCheck::Terms) {
                entry["term"] = toUtf8(f.term);
                entry["glossary"] = f.glossary;
            }
            warnings.push_back(std::move(entry));
        }
    }
    // Budget findings join the same array and start with the same four keys, id, name, check and
    // message, so a script can read all warnings alike and look at "check" for the rest.
    for (const BudgetFinding& f : budgets.over) {
        // The finding carries just the id. Should the table have no string with it, the name is
        // left empty.
        const StringDef* def = table.find(f.id);
        const AppliedBudget& applied = f.use.applied;
        // Says which level the budget came from. "field" is the remaining case, where neither the
        // string, its block nor the file sets one and the preview field applies.
        nlohmann::ordered_json from = {{"scope", applied.scope == BudgetScope::String  ? "string"
                                                 : applied.scope == BudgetScope::Block ? "block"
                                                 : applied.scope == BudgetScope::File  ? "file"
                                                                                       : "field"}};
        if (applied.scope == BudgetScope::Block) from["block"] = applied.block;
        // A string can be over in width alone, so the extra lines are cut off at 0: 1 line in a
        // budget of 2 gives 0 and not -1, while 3 lines in a budget of 2 give 1.
        warnings.push_back({{"id", f.id},
                            {"name", def ? toUtf8(def->name) : std::string()},
                            {"check", kBudgetCheckId},
                            {"message", budgetStatusText(f.use)},
                            {"width", f.use.width()},
                            {"lines", f.use.lines()},
                            {"budget", {{"width", applied.budget.width}, {"lines", applied.budget.lines}}},
                            {"over", f.use.over()},
                            {"extraLines", std::max(0, f.use.lines() - applied.budget.lines)},
                            {"from", std::move(from)}});
    }
    doc["warnings"] = std::move(warnings);
    // A file name together with "checked" false means that a budget file lies there but no font
    // was given to measure with.
    doc["budgets"] = {{"file", budgets.file.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(budgets.file)},
                      {"checked", budgets.checked},
                      {"over", budgets.over.size()},
                      {"unknown", budgets.unknown}};
    // By default dump throws on text that is not valid UTF-8. With replace, such bytes become
    // U+FFFD and the document is still printed; other characters beyond ASCII are written as they
    // are.
    std::cout << doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

// Prints the findings grouped by kind, not by string: problems first, then information, quality
// warnings and budgets. The facts about the text pool, the flags and the font follow, and the
// totals come last.
void printText(const CheckArgs& args, const StringDefTable& table, const TableFindings& result, const RenderedFont* font,
               const QualityReport& quality, const BudgetReport& budgets) {
    std::cout << fillIn(translatedPlural("%s: %s strings", "%s: %s strings", result.strings.size()),
                        {inputName(args.file), std::to_string(result.strings.size())});
    if (font) {
        std::cout << fillIn(translated(", font %s"), {displayText(font->face.file)});
        if (!font->face.family.empty()) std::cout << " (" << font->face.family << ' ' << font->face.style << ")";
    } else {
        std::cout << translated(", no font (--font checks the glyphs too)");
    }
    std::cout << '\n';

    // A string without problems gives no line here, since the inner loop runs over its problem
    // texts.
    for (const StringFinding& s : result.strings) {
        const std::string who = "id " + std::to_string(s.id) + " " + toUtf8(s.name) + ": ";
        for (const std::string& text : problemTexts(s.check)) std::cout << "problem  " << who << text << '\n';
    }
    // A second pass over the same strings, so that the problems stand together above the
    // information.
    for (const StringFinding& s : result.strings) {
        const std::string who = "id " + std::to_string(s.id) + " " + toUtf8(s.name) + ": ";
        for (const std::string& text : informationTexts(s.check)) std::cout << "info     " << who << text << '\n';
    }
    for (const StringQuality& s : quality.strings) {
        const std::string who = "id " + std::to_string(s.id) + " " + toUtf8(s.name) + ": ";
        for (const QualityFinding& f : s.findings) std::cout << "warning  " << who << findingLine(f) << '\n';
    }
    for (const BudgetFinding& f : budgets.over) {
        const StringDef* def = table.find(f.id);
        std::cout << "warning  id " << f.id << ' ' << (def ? toUtf8(def->name) : std::string()) << ": " << budgetLine(f.use)
                  << '\n';
    }

    std::cout << fillIn(translated("text pool: %s of %s bytes"),
                        {std::to_string(result.poolBytes), std::to_string(TextPool::kCapacity)});
    if (result.flags & TEXTFLAG_POOL_FULL) std::cout << translated(", full: texts were cut off");
    std::cout << '\n' << "TextFlags: " << flagText(result.flags) << '\n';
    if (font && !result.fontMissing.empty()) {
        const std::vector<char16_t> units(result.fontMissing.begin(), result.fontMissing.end());
        // A character beyond the BMP is two surrogate units in UTF-16; U+1F600 is D83D DE00.
        // Listing the halves as missing glyphs would tell the reader nothing, so they are taken
        // out of the count.
        const std::vector<char16_t> lacking = withoutSurrogates(units);
        if (!lacking.empty()) {
            std::cout << fillIn(translatedPlural("the font lacks %s of its %s glyphs: %s",
                                                 "the font lacks %s of its %s glyphs: %s", lacking.size()),
                                {std::to_string(lacking.size()), std::to_string(font->codes.size()),
                                 describeCodeUnits(lacking, 12)})
                      << '\n';
        }
        // Fewer units than before means that surrogates were taken out; the characters they belong
        // to are named on a line of their own. This also covers the case where nothing but
        // surrogates was missing and the line above was not printed.
        if (lacking.size() < units.size())
            std::cout << fillIn(translated("the texts hold %s"), {beyondBmpText(result.beyondBmp, 12)}) << '\n';
    }
    // Kept apart from the missing glyphs: the font has these, but they cannot be loaded.
    if (font && !result.fontDamaged.empty()) {
        const std::vector<char16_t> damaged(result.fontDamaged.begin(), result.fontDamaged.end());
        std::cout << fillIn(translatedPlural("the font's glyphs are damaged (they cannot be loaded) for %s of its %s "
                                             "glyphs: %s",
                                             "the font's glyphs are damaged (they cannot be loaded) for %s of its %s "
                                             "glyphs: %s",
                                             result.fontDamaged.size()),
                            {std::to_string(result.fontDamaged.size()), std::to_string(font->codes.size()),
                             describeCodeUnits(damaged, 12)})
                  << '\n';
    }
    // Both totals are printed even when they are 0, unlike the quality line below, which is left
    // out when there are neither warnings nor accepted findings.
    std::cout << fillIn(translatedPlural("%s string(s) with problems", "%s string(s) with problems",
                                         result.problemCount()),
                        {std::to_string(result.problemCount())})
              << ", "
              << fillIn(translatedPlural("%s string(s) beyond the built-in set", "%s string(s) beyond the built-in set",
                                         result.exportedFontCount()),
                        {std::to_string(result.exportedFontCount())})
              << '\n';
    if (quality.warnings() || quality.accepted()) {
        std::cout << fillIn(translatedPlural("%s quality warning(s), %s accepted", "%s quality warning(s), %s accepted",
                                             quality.warnings()),
                            {std::to_string(quality.warnings()), std::to_string(quality.accepted())})
                  << '\n';
    }
    // A measured file gets the count even at 0. Without a font the line says that budgets were not
    // checked, but only if there is a budget file; otherwise nothing is said.
    if (budgets.checked) {
        std::cout << fillIn(translatedPlural("%s string(s) over their budget", "%s string(s) over their budget",
                                             budgets.over.size()),
                            {std::to_string(budgets.over.size())})
                  << '\n';
    } else if (!budgets.file.empty()) {
        std::cout << translated("budgets not checked: --font measures the texts") << '\n';
    }
}

// The check could not be made. With --json the answer is still one document, so scripts that
// read standard output always get one: {"file": ..., "error": ...}.
int checkFailed(const CheckArgs& args, const std::string& message) {
    // The message goes to standard error in both modes; the document comes in addition to it.
    printError("check", message);
    if (args.json) {
        nlohmann::ordered_json doc;
        doc["file"] = inputName(args.file);
        doc["error"] = displayText(message);
        std::cout << doc.dump(2) << '\n';
    }
    return EXIT_FAIL;
}

// Checks the options first, then loads the definitions, renders the font, reads the glossaries and
// runs the quality, budget and device checks in that order. Nothing is printed to standard output
// until all of them are done, so a failure on the way leaves no half report.
int runCheck(const CheckArgs& args) {
    // The document may carry the message of a check that could not be made: English, as the
    // document is in every language, and so is that message on standard error.
    std::optional<EnglishTexts> english;
    // Held in an optional so that it is made only for --json and yet lives until the function
    // returns, which covers the messages of checkFailed too.
    if (args.json) english.emplace();
    const std::optional<QualityCheckSet> checks = chosenChecks(args);
    // chosenChecks has printed the reason already. Wrong options end here with EXIT_USAGE and
    // without a JSON document, which checkFailed alone writes for failures.
    if (!checks) return EXIT_USAGE;
    std::optional<FontChoice> choice;
    if (!args.font.empty() && !(choice = fontChoiceOrUsage("check", args.font))) return EXIT_USAGE;
    BlockTree tree;
    StringDefTable table;
    // Created after the options are checked, and not drawn with --json. On an early return its
    // destructor stops the drawing and wipes the line.
    ProgressLine progress("check", fillIn(translated("checking %s"), {displayText(inputName(args.file))}), args.json);
    if (std::string error = loadDefinitions(args.file, tree, table); !error.empty()) return checkFailed(args, error);

    std::optional<RenderedFont> font;
    if (choice) {
        // The result holds either an error or the font. The error is looked for first, so the
        // std::get below cannot throw.
        auto rendered = renderFontForTable(*choice, table);
        if (auto* error = std::get_if<FontError>(&rendered)) return checkFailed(args, fontErrorMessage(*error));
        font = std::move(std::get<RenderedFont>(rendered));
    }
    // Before checkTable, which trims translations as the export does: the quality checks compare
    // what the translator typed.
    std::string glossaryError;
    const std::optional<TermIndex> glossary = readGlossaries(args, glossaryError);
    if (!glossary) return checkFailed(args, glossaryError);
    // The index exists even when no glossary was named, so the option itself decides whether it is
    // passed on; null means that the terms are not checked.
    const QualityReport quality = checkQuality(args, table, *checks, args.glossaries.empty() ? nullptr : &*glossary);
    // Null stands for "no font" in the budget check, the device check and both printers. It points
    // into the optional above, which must not be changed while the pointer is in use.
    const RenderedFont* fontPtr = font ? &*font : nullptr;
    std::vector<std::string> budgetErrors;
    // This too runs before checkTable, so the texts are measured before that call trims them.
    const std::optional<BudgetReport> budgets = checkBudgets(args, tree, table, fontPtr, budgetErrors);
    if (!budgets) {
        // Prints all errors but the last, which checkFailed prints and puts into the document: of
        // three errors, two are printed here. back() needs an element, so checkBudgets must leave
        // at least one error whenever it returns nullopt.
        for (size_t i = 0; i + 1 < budgetErrors.size(); ++i) printError("check", displayText(budgetErrors[i]));
        return checkFailed(args, budgetErrors.back());
    }
    std::optional<TableFindings> result = checkTable(table, fontPtr);
    // The line has to be gone before the report starts, since standard output and standard error
    // are often the same terminal.
    progress.finish();
    if (!result) return checkFailed(args, "Out of memory");
    if (args.json) printJson(args, table, *result, fontPtr, quality, *budgets);
    else printText(args, table, *result, fontPtr, quality, *budgets);
    // Device problems fail the check with or without --strict. Quality warnings and strings over
    // their budget count only with it: a file with 2 warnings and no problem ends with EXIT_OK,
    // and with --strict with EXIT_FAIL.
    if (result->problemCount() != 0) return EXIT_FAIL;
    return args.strict && (quality.warnings() != 0 || !budgets->over.empty()) ? EXIT_FAIL : EXIT_OK;
}

}  // namespace

Command addCheckCommand(CLI::App& app) {
    // Shared with the action returned at the end, because the options are filled in after this
    // function has returned.
    auto args = std::make_shared<CheckArgs>();
    CLI::App* cmd =
        app.add_subcommand("check", translated("Check every string against the device: glyphs, length, text pool"));
    cmd->add_option("FILE", args->file, translated("The definition file (*.strdef); - for standard input"))->required();
    cmd->add_option("--font", args->font,
                    translated("Also check the glyphs with this font: an installed family with optional styles "
                               "(\"DejaVu Sans\", \"DejaVu Sans:bold\") or a .ttf/.otf file"));
    cmd->add_flag("--json", args->json, translated("Print the findings as one JSON document"));
    cmd->add_option("--checks", args->checks, translated("Run only these quality checks: ids separated by commas"));
    cmd->add_option("--skip", args->skip, translated("Leave out these quality checks: ids separated by commas"));
    cmd->add_option("--spell", args->spell,
                    translated("Check the spelling of the translations with this language's dictionary (de_DE, fr)"));
    // Bound to a vector, so giving the option again adds a glossary instead of replacing the one
    // before.
    cmd->add_option("--glossary", args->glossaries,
                    translated("Check the terms with this glossary (.tbx or .csv); may be given several times"));
    cmd->add_option("--glossary-language", args->glossaryLanguage,
                    translated("The target language taken from TBX glossaries with several (de takes de-DE too)"));
    cmd->add_flag("--strict", args->strict,
                  translated("Quality warnings and strings over their budget fail the check too (exit status 1)"));
    std::string qualityList;
    // The list in the help is built from the table of checks, so a new check shows up here by
    // itself.
    for (const QualityCheckInfo& info : qualityChecks()) {
        std::string id(info.id);
        // Pads the id to a column of 14: "same" gets 10 spaces and "consistency" 3. An id must not
        // be longer than 14 characters, as the unsigned subtraction would wrap around to a huge
        // count.
        qualityList +=
            "  " + id + std::string(14 - id.size(), ' ') + translated(std::string(info.explanation).c_str()) + "\n";
    }
    // The footer is translated in two pieces around the list, whose explanations are translated
    // one by one above.
    cmd->footer(translated(R"(Checks the effective text of every string (the translation where it is marked translated
and not blank, else the default text), as "Export with font" would write it:

  problems     characters the font lacks (drawn as its missing-glyph box; with --font only),
               texts longer than the 1,023 UTF-16 units the device keeps (cut off),
               texts that do not fit into the 65,536-byte text pool
  information  characters beyond the device's built-in set of 112 (the device shows them
               with the exported font); the export records this in its TextFlags

Then checks each translation marked translated and not blank against its default text; what
these find are warnings:

)") + qualityList +
                translated(R"(
With --font, each effective text is also measured as the preview draws it (the widest line,
lines broken at CR LF) against its budget: the room FILE.strdef.budgets beside the file gives
the string, its block or the file (see "quorvel-cli budget"), else the preview field, 170 px
and 2 lines. A string over it is a warning of the check "budget" with its width, lines and
budget; a budget file that cannot be read fails the check, naming its lines.

Spelling is checked only with --spell LANG, with the installed Hunspell dictionary of that
language and the personal word list the editor keeps (~/.config/quorvel/words-LANG.txt); words
of the default text, string names and numbers are never flagged. Without a dictionary for the
language a one-line note says so and spelling is left out. Findings accepted in the editor
("Ignore this finding") are listed in FILE.strdef.accepted beside the file, one "id check" a
line, and are not reported.

The terms are checked only with --glossary FILE (TBX or CSV, see "Glossaries and concordance"
in the README; several may be given): a translation whose default text holds a term of the
glossary (as whole words, in any case, plural and case endings allowed) but none of its
translations, or a translation the glossary forbids, or that does not keep a do-not-translate
term as it is. A glossary that cannot be read fails the check, naming its line.

The text lists one line per finding ("problem  id N NAME: ...", "info     id N NAME: ..." or
"warning  id N NAME: CHECK: ..."), then the text pool, the TextFlags the export would record,
and a summary. --json prints the same as one document; "strings" lists the strings with device
findings, "warnings" the quality findings and "quality" what was checked. When the check cannot
be made (the file cannot be read, the font not found or used), --json prints the document
{"file": "...", "error": "..."} instead, and the message also goes to standard error.

Examples:
  quorvel-cli check strings.strdef
  quorvel-cli check strings.strdef --font "DejaVu Sans" --json
  quorvel-cli check strings_de.strdef --spell de_DE --skip same,consistency
  quorvel-cli check strings_de.strdef --glossary terms-de.tbx --glossary names.csv --checks terms

Exit status:
  0  no problem found (characters beyond the built-in set and quality warnings are no problem)
  1  a problem was found (with --strict: also a quality warning or a string over its
     budget), or the file, its budget file or a glossary could not be read, or the font not
     found or used
  2  wrong command line, or an unknown check in --checks or --skip)"));
    return {cmd, [args] { return runCheck(*args); }};
}

}  // namespace quorvel::cli
