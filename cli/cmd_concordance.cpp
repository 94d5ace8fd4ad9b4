// quorvel-cli concordance: every string of a definition file, and every entry of reference
// files, whose default text holds a word or phrase, with its translation; what the editor's
// concordance shows, for scripts.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "io/Translation.h"
#include "model/TextCodec.h"
#include "tm/Concordance.h"
#include "tm/MemorySources.h"

namespace quorvel::cli {

namespace {

// Searches the default texts of a definition file and of optional reference files, and prints the
// hits as lines or as one JSON document. addConcordanceCommand binds the command line to the
// fields here and returns a callback; that callback runs runConcordance, which checks the
// arguments, loads the definitions, gathers the references in one TranslationMemory and hands both
// to a Concordance. Hits hold no text themselves but lead to entries of that Concordance. Results
// are printed only after all sources are read, so an early failure leaves no partial list.
struct ConcordanceArgs {
    std::string file;
    std::string phrase;
    std::vector<std::string> references;
    std::string language;
    size_t limit = 0;  // 0: every hit
    bool json = false;
};

// In quotes on one line: line breaks and other control characters as escapes.
std::string quotedText(std::u16string_view text) {
    std::string out = "\"";
    for (char16_t c : text) {
        if (c >= 0x20) {
            out += toUtf8(std::u16string_view(&c, 1));
            continue;
        }
        static const char kHex[] = "0123456789ABCDEF";
        // Two hex digits are enough because only values below 0x20 get here: 0x1B gives 0x1B >> 4
        // = 1 and 0x1B & 15 = 11, so \x1B.
        out += c == u'\r' ? "\\r" : c == u'\n' ? "\\n" : c == u'\t' ? "\\t" : std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    }
    return out + "\"";
}

int runConcordance(const ConcordanceArgs& args) {
    const char* me = "concordance";
    // An empty phrase is caught too, since find_first_not_of then also returns npos. The check
    // comes before any file is opened, so a blank phrase is a usage error even when FILE is
    // unreadable.
    if (std::u16string phrase = fromUtf8(args.phrase); phrase.find_first_not_of(u" \t\r\n") == std::u16string::npos)
        return usageError(me, translated("the phrase is blank"));
    // Must come before the definitions are loaded: that load would use up standard input and leave
    // nothing for a reference that names it too.
    for (const std::string& reference : args.references)
        if (isStdStream(reference) && isStdStream(args.file))
            return usageError(me,
                              translated("standard input can be read only once: give FILE or the --tm file as a file"));
    BlockTree tree;
    StringDefTable table;
    // The loader fills both objects, but the search needs only the table; the tree is not used
    // again.
    if (!loadDefinitionsOrReport(me, args.file, tree, table)) return EXIT_FAIL;

    Concordance concordance;
    concordance.addTable(concordance.addOrigin(inputName(args.file)), table);
    TranslationMemory memory;
    for (const std::string& reference : args.references) {
        std::filesystem::path path;
        // inputPath can throw StandardInputError; caught here, it becomes a message and exit
        // status 1 like the other read failures.
        try {
            path = inputPath(reference);
        } catch (const StandardInputError& e) {
            printError(me, e.what());
            return EXIT_FAIL;
        }
        // Only a reference from standard input gets a display name of its own; for ordinary files
        // the last argument is empty.
        const ReferenceResult added =
            addReferenceFile(memory, path, args.language, isStdStream(reference) ? inputName(reference) : std::string());
        // A failed reference ends the whole run, even if earlier ones were read, so a script never
        // takes an incomplete search for a full one.
        if (added.status == ReferenceStatus::Failed) {
            printError(me, added.message);
            return EXIT_FAIL;
        }
        // An ignored reference is only a warning: the loop goes on, and the file's own warnings
        // are still printed below.
        if (added.status == ReferenceStatus::Ignored)
            printWarning(me, fillIn(translated("%s; ignored"), {added.message}));
        for (const std::string& warning : added.warnings) printWarning(me, warning);
    }
    // Done once, after the loop: memory gathers the entries of all references, so a call for each
    // file would hand over the earlier ones again.
    concordance.addMemory(memory);

    // The limit 0 becomes SIZE_MAX, which no result can exceed; --limit 5 is passed on as 5.
    const std::vector<ConcordanceHit> hits = concordance.search(fromUtf8(args.phrase), args.limit ? args.limit : SIZE_MAX);
    if (args.json) {
        // ordered_json keeps keys in the order they are assigned, so the order of these statements
        // is the order in the output.
        nlohmann::ordered_json doc;
        doc["file"] = inputName(args.file);
        doc["phrase"] = args.phrase;
        doc["found"] = hits.size();
        // Made an array explicitly so that a search without hits prints [] and not null.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const ConcordanceHit& hit : hits) {
            const ConcordanceEntry& e = concordance.entry(hit.entry);
            nlohmann::ordered_json item;
            item["from"] = displayText(concordance.originName(e.origin));
            // The id key is present in each item, null for an entry without one, whereas name is
            // left out when empty. Readers of the JSON must allow for both.
            item["id"] = e.id ? nlohmann::ordered_json(*e.id) : nlohmann::ordered_json();
            if (!e.name.empty()) item["name"] = toUtf8(e.name);
            item["source"] = toUtf8(e.source);
            item["translation"] = toUtf8(e.translation);
            item["translated"] = e.translated;
            nlohmann::ordered_json places = nlohmann::ordered_json::array();
            // Each pair becomes a nested array of offset and length: "time" found in "Set time"
            // gives [4, 4].
            for (const WordSpan& p : hit.places) places.push_back({p.offset, p.length});
            item["places"] = std::move(places);
            list.push_back(std::move(item));
        }
        doc["hits"] = std::move(list);
        // The replace handler writes U+FFFD for invalid UTF-8. The phrase goes in as typed on the
        // command line, and with the default handler a bad byte in it would make dump throw.
        std::cout << doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    } else {
        for (const ConcordanceHit& hit : hits) {
            const ConcordanceEntry& e = concordance.entry(hit.entry);
            std::cout << displayText(concordance.originName(e.origin));
            if (e.id) std::cout << " id " << *e.id;
            if (!e.name.empty()) std::cout << ' ' << toUtf8(e.name);
            std::cout << ": " << quotedText(e.source) << " -> ";
            if (e.translation.empty())
                std::cout << translated("(no translation)");
            else
                std::cout << quotedText(e.translation) << (e.translated ? "" : translated(" (not marked translated)"));
            std::cout << '\n';
        }
        std::cout << fillIn(translatedPlural("%s text holds %s", "%s texts hold %s", hits.size()),
                            {std::to_string(hits.size()), quotedText(fromUtf8(args.phrase))})
                  << '\n';
    }
    // No hit gives the same status as an unreadable file, so scripts can test the status alone;
    // the JSON document or the closing count has been printed by then.
    return hits.empty() ? EXIT_FAIL : EXIT_OK;
}

}  // namespace

Command addConcordanceCommand(CLI::App& app) {
    // CLI11 writes the parsed values into these fields after this function has returned, and the
    // callback reads them later still; the shared pointer it captures keeps them alive.
    auto args = std::make_shared<ConcordanceArgs>();
    CLI::App* cmd = app.add_subcommand(
        "concordance", translated("List every string whose default text holds a word or phrase, with its translation"));
    // CLI11 fills positionals in the order they are added, so FILE must stay ahead of PHRASE.
    cmd->add_option("FILE", args->file, translated("The definition file (*.strdef); - for standard input"))->required();
    cmd->add_option("PHRASE", args->phrase, translated("The word or phrase to look for"))->required();
    cmd->add_option(
        "--tm", args->references,
        translated("Also look in these reference files: definition files, PO files (*.po) and TMX memories (*.tmx)"));
    cmd->add_option("--lang", args->language,
                    translated("The language of the translations; PO files that declare another one are ignored"));
    cmd->add_option("--limit", args->limit, translated("List at most this many texts (0: all)"));
    cmd->add_flag("--json", args->json, translated("Print the texts found as one JSON document"));
    cmd->footer(
        translated(R"(Looks for PHRASE in the default text of every string of FILE (translated or not) and in the
source of every entry of the --tm reference files (their translated strings, PO entries that
are not fuzzy, TMX units), in any case and as whole words: "set" finds "Set time" and "set-up",
not "Settings" or "Reset". Blanks inside the phrase match as typed.

Lists one line per text: where it is from (the file, its id and name), the default text and
its translation; then how many texts hold the phrase. --json prints one document with "hits",
each with "from", "id", "name", "source", "translation", "translated" and "places" (offset and
length of each occurrence in the source, in UTF-16 units).

Examples:
  quorvel-cli concordance de.strdef "Settings"
  quorvel-cli concordance de.strdef "main menu" --tm de-1.01.strdef de.po memory.tmx --json

Exit status:
  0  at least one text holds the phrase
  1  none does, or a file could not be read
  2  wrong command line (a blank phrase))"));
    return {cmd, [args] { return runConcordance(*args); }};
}

}  // namespace quorvel::cli
