// quorvel-cli po-export: the definitions as a gettext PO file for translators' tools.
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <regex>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/ProgressLine.h"
#include "files/PoExchange.h"
#include "files/TreeHeading.h"
#include "io/Translation.h"
#include "quality/Budgets.h"

namespace quorvel::cli {

namespace {

// Filled by the parser through the options bound in addPoExportCommand. isTemplate tells just
// whether --template was given; runPoExport also makes a template when the output name asks for
// one, so other code should go by PoExportOptions::isTemplate.
struct PoExportArgs {
    std::string input;
    std::string output;
    std::string language;
    bool isTemplate = false;
};

// The length test keeps the unsigned subtraction from wrapping on short names and leaves out a
// bare ".pot": "a.pot" has 5 characters and passes, ".pot" has 4 and does not. Case counts, so
// "A.POT" is no template.
bool endsWithPot(const std::string& output) {
    return output.size() > 4 && output.compare(output.size() - 4, 4, ".pot") == 0;
}

// "de.po" -> "de", "pt_BR.po" -> "pt_BR"; nothing for names that are no language code.
std::string languageFromFileName(const std::filesystem::path& output) {
    // Narrower than the check of --language, because a file name is only a hint: two or three
    // small letters, then perhaps a region of two capitals and a modifier in small letters. Being
    // static, the pattern is compiled once.
    static const std::regex code("[a-z]{2,3}([_-][A-Z]{2})?(@[a-z]+)?");
    // The stem loses just the last extension, so "strings.de.po" gives "strings.de", which does
    // not match. The "-" of standard output does not match either, and the language then stays
    // empty.
    std::string stem = output.stem().string();
    return std::regex_match(stem, code) ? stem : std::string{};
}

// The language becomes a header field of its own line: a locale name (de, pt_BR, sr_RS@latin),
// never a blank or a line break that would add fields. Empty when it is one, else why not.
std::string languageCodeError(const std::string& language) {
    // Has to match from the first character to the last. "de_DE.UTF-8" passes as language, region
    // and charset; a blank, a colon or a line break belongs to none of the character classes, so
    // one anywhere in the value refuses it.
    static const std::regex locale("[A-Za-z]{2,8}([_-][A-Za-z0-9]{1,8})*(\\.[A-Za-z0-9-]{1,16})?(@[A-Za-z0-9]{1,16})?");
    if (language.empty() || std::regex_match(language, locale)) return {};  // empty: the default
    return fillIn(translated("not a language code like de, pt_BR or sr_RS@latin: \"%s\""), {displayText(language)});
}

// Now, or SOURCE_DATE_EPOCH for reproducible builds, as PO headers write dates.
std::string poDate() {
    // The current time stands unless the variable below holds a usable number; a value that is not
    // one is passed over without a message.
    std::time_t when = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        long long value = std::strtoll(epoch, &end, 10);
        // Takes the variable just when the whole text is a number from 0 up. An empty value leaves
        // end at the start, "12x" leaves it at the x, and "-5" is below zero: all three keep the
        // current time.
        if (end != epoch && *end == '\0' && value >= 0) when = static_cast<std::time_t>(value);
    }
    std::tm utc{};
    // Converted to UTC because the format below writes the offset +0000 as fixed text; local time
    // would make the header wrong. A time of 0 comes out as "1970-01-01 00:00+0000", 21
    // characters, which fit the buffer with their closing NUL.
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &utc);
    return text;
}

// Loads the definitions, builds the header options and the entries, adds the budgets where there
// are any and writes the PO file last, so a failure in the earlier steps leaves the output
// untouched. Texts that PO cannot carry and budgets that apply to nothing are warnings and do not
// change the exit status.
int runPoExport(const PoExportArgs& args) {
    BlockTree tree;
    StringDefTable table;
    // Comes before the load, so that naming the definition file as the output is refused before
    // anything is read or replaced.
    if (!outputIsNotInputOrReport("po-export", args.input, args.output)) return EXIT_FAIL;
    ProgressLine progress("po-export", fillIn(translated("reading %s"), {displayText(inputName(args.input))}));
    if (!loadDefinitionsOrReport("po-export", args.input, tree, table)) return EXIT_FAIL;

    PoExportOptions options;
    // The header is UTF-8 whatever the bytes of the file name.
    const std::string project = isStdStream(args.input) ? "strings" : std::filesystem::path(args.input).stem().string();
    options.projectId = displayText(project) + " " + versionText(table.ver);
    options.isTemplate = args.isTemplate || endsWithPot(args.output);
    // The language given with --language wins over the one read from the output name. For a
    // template neither is used and the field keeps its default, as a template belongs to no
    // language yet.
    if (!options.isTemplate)
        options.language = args.language.empty() ? languageFromFileName(args.output) : args.language;
    options.date = poDate();
    options.generator = "quorvel-cli";

    for (const std::string& line : poLossyTexts(table))
        printWarning("po-export", line);

    // The budget loop below pairs these entries with the table by position. It needs one entry for
    // each definition, in the table's own order, so nothing may be filtered or sorted in between.
    std::vector<PoEntry> entries = poEntriesFor(tree, table, options.isTemplate);
    // Where the firmware developers keep budgets, every entry names its string's room.
    const BudgetsFile budgets = isStdStream(args.input) ? BudgetsFile{} : readBudgets(budgetsPath(args.input));
    // All errors of the budgets file are printed before the run gives up, so that they can be
    // corrected in one go.
    for (const std::string& error : budgets.errors) printError("po-export", displayText(error));
    if (!budgets.ok()) return EXIT_FAIL;
    // A definition file without a budgets file is the plain case: the entries then go out without
    // a room line.
    if (budgets.exists) {
        const BudgetLookup lookup(budgets.budgets, tree, table);
        for (const std::string& unknown : lookup.unknown())
            printWarning("po-export", fillIn(translated("%s, applies to nothing"), {displayText(unknown)}));
        size_t i = 0;
        for (const auto& [id, def] : table) {
            // Walks in step with the table. If poEntriesFor left out a single definition, each
            // later entry would get the room of the string before it and the last index would go
            // unused.
            PoEntry& entry = entries[i++];
            // The break is added just when there is text already, so the room gets a line of its
            // own: "Name: OK" becomes "Name: OK", then "Room: 120 px, 1 line". An empty comment
            // does not start with a blank line.
            if (!entry.extractedComment.empty()) entry.extractedComment += '\n';
            entry.extractedComment += "Room: " + budgetText(lookup.of(id).budget);
        }
    }
    progress.phase(fillIn(translated("writing %s"), {displayText(outputName(args.output))}));
    PoWriteResult written =
        writePoFile(args.output, poHeaderText(options), entries, options.isTemplate);
    // Ends the progress line on success and failure alike, before the error or the summary is
    // printed.
    progress.finish();
    if (!written.ok()) {
        printError("po-export", written.error);
        return EXIT_FAIL;
    }
    if (outputIsStandardOutput(args.output)) return EXIT_OK;  // the summary would end up in the PO file
    if (options.isTemplate) {
        std::cout << "Wrote " << outputName(args.output) << ": " << entries.size() << " entries (template)\n";
    } else {
        // Within this block the counter translated hides the function translated(), so a message
        // added here cannot be passed through it unless the counter gets another name.
        size_t translated = 0, fuzzy = 0;
        for (const PoEntry& entry : entries) {
            // Fuzzy is tested first because such an entry usually has a msgstr too and would
            // otherwise count as translated. Each entry raises at most one counter, so the
            // subtraction in the summary cannot go below zero: 10 entries with 6 translated and 1
            // fuzzy leave 3 untranslated.
            if (entry.fuzzy) ++fuzzy;
            else if (!entry.msgstr.empty()) ++translated;
        }
        std::cout << "Wrote " << outputName(args.output) << ": " << entries.size() << " entries, " << translated
                  << " translated, " << fuzzy << " fuzzy, "
                  << entries.size() - translated - fuzzy << " untranslated\n";
    }
    return EXIT_OK;
}

}  // namespace

// The parser writes into args after this function has returned, so the struct lives in a shared
// pointer, and the action returned at the end holds a copy of that pointer.
Command addPoExportCommand(CLI::App& app) {
    auto args = std::make_shared<PoExportArgs>();
    CLI::App* cmd = app.add_subcommand("po-export",
                                       translated("Write the definitions as a gettext PO file for translators' tools"));
    cmd->add_option("FILE", args->input, translated("The definition file (*.strdef); - for standard input"))
        ->required();
    cmd->add_option("-o,--output", args->output, translated("The PO file to write; - for standard output"))->required();
    // The validator runs while the command line is parsed, so a bad code counts as a wrong command
    // line and runPoExport does not start. An empty string from languageCodeError means that the
    // value is accepted.
    cmd->add_option("--language", args->language,
                    translated("The Language header field, e.g. de (default: the output name when it is "
                               "a language code, like de.po or pt_BR.po)"))
        ->check(CLI::Validator(languageCodeError, "LANGUAGE"));
    cmd->add_flag("--template", args->isTemplate,
                  translated("Write a template (POT): every msgstr empty, the header with the fields "
                             "msginit fills in (also done for any output ending in .pot)"));
    // The raw string needs the delimiter "footer": the text holds a closing parenthesis directly
    // followed by a quote, after "empty default text", and a plain raw string would end there.
    cmd->footer(translated(R"footer(One entry per definition, in ascending id:
  msgctxt  "<id>", by which po-import finds the definition again (renaming a string
           changes no msgctxt)
  msgid    the default text; "(empty default text)" for an empty one
  msgstr   the translation when it is marked translated and not blank, else empty;
           a stored translation that is not marked is written with the fuzzy flag
  #.       "Name: <name>"; the description; where FILE.strdef.budgets is beside the
           file, then the string's room on the device ("Room: 120 px, 1 line", see
           "quorvel-cli budget")
  #:       id:<id>, which XLIFF and CSV conversions keep when they drop msgctxt;
           then the blocks the string hangs in
  #,       no-c-format when the default text holds %: the texts are no printf formats
Control characters are written as control pictures: U+0008 (inverted on) as ␈, U+0007
(inverted off) as ␇, the others from U+2401 on, DEL as ␡, and a C1 control as ␛ and its
7-bit form (U+009B as ␛[). Every translation tool keeps these; keep them where the
translation needs the marks. Tabs are \t; the device's CR LF is written \n, as gettext's
tools want it, and po-import makes it CR LF again.
The file is UTF-8 and passes msgfmt -c. The header's dates are the current time, or
SOURCE_DATE_EPOCH when that is set.

A template (--template, or an output ending in .pot) has every msgstr empty and the
header fields msginit and msgmerge expect; start a language with msginit, bring a
translation up to a new release with msgmerge:
  msginit --no-translator -l fr -i strings.pot -o fr.po
  msgmerge --previous -U fr.po strings.pot

Examples:
  quorvel-cli po-export strings.strdef -o de.po
  quorvel-cli po-export strings.strdef -o strings-de.po --language de
  quorvel-cli po-export strings.strdef -o strings.pot
  quorvel-cli po-export strings.strdef -o - | msggrep --msgctxt -e '^10[0-9][0-9] '

Exit status:
  0  the PO file was written (warnings about texts PO cannot carry may be printed)
  1  the definition file or its budget file could not be read, or the PO file could not
     be written
  2  wrong command line)footer"));
    return {cmd, [args] { return runPoExport(*args); }};
}

}  // namespace quorvel::cli
