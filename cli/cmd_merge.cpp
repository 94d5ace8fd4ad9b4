// quorvel-cli merge: what "Merge" does with NEW while OLD is loaded, saved as the editor saves.
#include <iostream>
#include <memory>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "files/Merge.h"
#include "files/MergeReport.h"
#include "files/Messages.h"
#include "files/TreeHeading.h"
#include "io/DurableWriter.h"
#include "io/Translation.h"
#include "quality/AcceptedFindings.h"

namespace quorvel::cli {

namespace {

struct MergeArgs {
    std::string oldFile;
    std::string newFile;
    std::string output;
};

// Ids of the entries that match, ten at the most: "3, 7, ...".
std::string idList(const MergeReport& report, bool (*matches)(const MergeReportEntry&)) {
    std::string ids;
    size_t listed = 0;
    for (const MergeReportEntry& e : report.entries) {
        if (!matches(e)) continue;
        if (++listed > 10) return ids + ", ...";
        ids += (ids.empty() ? "" : ", ") + std::to_string(e.id);
    }
    return ids;
}

// Translations of OLD that the merged file does not hold are named, with where they are still
// to be found: a translation not marked translated (a draft, a suggestion taken in, a string
// left for review after an earlier merge), which the merge does not carry over, and one that
// NEW's own marked translation took the place of.
void warnOfTranslationsNotKept(const MergeReport& report, const MergeArgs& args, Saved saved) {
    const bool replacedOld = saved == Saved::Written && !isStdStream(args.oldFile) && !isStdStream(args.output) &&
                             sameFile(args.oldFile, args.output);
    const std::string holder = replacedOld ? outputName(args.output) + ".bck1" : inputName(args.oldFile);
    if (const size_t dropped = report.draftsDropped(); dropped > 0) {
        printWarning("merge",
                     fillIn(translatedPlural("%s translation(s) not marked translated were not carried over "
                                             "(id %s); %s still holds them",
                                             "%s translation(s) not marked translated were not carried over "
                                             "(id %s); %s still holds them",
                                             dropped),
                            {std::to_string(dropped),
                             idList(report, [](const MergeReportEntry& e) { return e.draftDropped(); }), holder}));
    }
    if (const size_t replaced = report.count(MergeChange::TranslationReplaced); replaced > 0) {
        printWarning(
            "merge",
            fillIn(
                translatedPlural("%s translation(s) were replaced by the ones %s carries (id %s); "
                                 "%s still holds them",
                                 "%s translation(s) were replaced by the ones %s carries (id %s); "
                                 "%s still holds them",
                                 replaced),
                {std::to_string(replaced), inputName(args.newFile),
                 idList(report, [](const MergeReportEntry& e) { return e.change == MergeChange::TranslationReplaced; }),
                 holder}));
    }
}

// Merged in place, the acceptances kept beside OLD of strings that are other strings now (new,
// removed, default text changed) no longer hold: they are revoked, as the editor does. The new
// acceptance file is made whole before the definitions are saved and put in place only after
// them: one that cannot be written stops the merge before anything changed, and the merged
// file never goes out with the acceptances of the strings it replaced. False when it cannot be
// made (reported); `pending` stays empty when nothing is to be revoked.
bool prepareRevokedAcceptances(const MergeReport& report, const MergeArgs& args,
                               std::unique_ptr<DurableWriter>& pending) {
    if (isStdStream(args.oldFile) || isStdStream(args.output) || !sameFile(args.oldFile, args.output)) return true;
    const std::filesystem::path file = acceptedFindingsPath(args.output);
    AcceptedFindingsFile accepted = readAcceptedFindings(file);
    if (!accepted.error.empty()) {
        printWarning("merge",
                     fillIn(translated("%s; its acceptances of changed strings still apply"), {accepted.error}));
        return true;
    }
    if (!accepted.accepted.revokeStrings(report.otherStrings())) return true;
    pending = std::make_unique<DurableWriter>(file);
    const std::string text = accepted.accepted.text();
    WriteResult made = pending->open();
    if (made.ok()) made = pending->write(text.data(), text.size());
    if (made.ok()) made = pending->finish();
    if (!made.ok()) {
        pending.reset();
        printError("merge", fillIn(translated("%s; nothing written"), {made.message()}));
        return false;
    }
    return true;
}

int runMerge(const MergeArgs& args) {
    BlockTree tree;
    StringDefTable table;
    if (isStdStream(args.oldFile) && isStdStream(args.newFile))
        return usageError("merge", translated("standard input can be read only once: give OLD or NEW as a file"));
    if (isStdStream(args.output) && !binaryOutputAllowedOrReport("merge")) return EXIT_FAIL;
    if (!loadDefinitionsOrReport("merge", args.oldFile, tree, table)) return EXIT_FAIL;
    const int32_t foni = table.foni;
    table.foni = 0;  // as the editor does after loading

    const StringDefTable before = table;  // for the translations the merge does not carry over
    const MergeResult result = mergeFile(inputPath(args.newFile), inputPath(args.oldFile), tree, table);
    if (result.status == MERGE_LOAD_FAILED) {
        printError("merge", describeLoadFailure(result.load, inputName(args.newFile)));
        return EXIT_FAIL;
    }
    if (!result.ok()) {
        for (const UserMessage& message : mergeMessages(result, inputName(args.newFile))) printError("merge", message.text);
        return EXIT_FAIL;
    }

    // The editor never saves over a file loaded with foni set; another output file is fine.
    if (foni != 0) {
        if (!foniAllowsOutputOrReport("merge", args.oldFile, foni, args.output)) return EXIT_FAIL;
        printWarning("merge",
                     fillIn(translated("%s has foni %s: the editor would not save it; writing %s all the same"),
                            {inputName(args.oldFile), std::to_string(foni), outputName(args.output)}));
    }
    const MergeReport report = compareForMerge(before, table);
    std::unique_ptr<DurableWriter> revoked;
    if (!prepareRevokedAcceptances(report, args, revoked)) return EXIT_FAIL;
    const Saved saved = saveDefinitionsOrReport("merge", tree, table, args.output, SaveMode::Working);
    if (saved == Saved::Failed) return EXIT_FAIL;  // the prepared acceptance file goes with it
    warnOfTranslationsNotKept(report, args, saved);
    if (revoked) {
        if (const WriteResult put = revoked->commit(); !put.ok()) {
            printError("merge", fillIn(translated("%s; the merged definitions are written, the acceptances of changed "
                                                  "strings still apply"),
                                       {put.message()}));
            return EXIT_FAIL;
        }
    }
    if (outputIsStandardOutput(args.output)) return EXIT_OK;
    std::cout << "Merged " << inputName(args.newFile) << " into " << inputName(args.oldFile) << ": "
              << (saved == Saved::Unchanged ? "unchanged " : "wrote ") << outputName(args.output) << " ("
              << table.count() << " definitions, version " << versionText(table.ver) << ")\n";
    return EXIT_OK;
}

}  // namespace

Command addMergeCommand(CLI::App& app) {
    auto args = std::make_shared<MergeArgs>();
    CLI::App* cmd =
        app.add_subcommand("merge", translated("Carry the translations of OLD over to the newer definitions NEW"));
    cmd->add_option("OLD", args->oldFile,
                    translated("The loaded definition file, with the translations made so far; - for standard input"))
        ->required();
    cmd->add_option("NEW", args->newFile, translated("The newer release of the definitions; - for standard input"))
        ->required();
    cmd->add_option("-o,--output", args->output,
                    translated("The file to write the merged definitions to; - for standard output"))
        ->required();
    cmd->footer(translated(R"HELP(Does what the editor's "Merge" does with NEW while OLD is loaded, and saves the result
as the editor saves its working file: the tree, the definitions, format and version
become NEW's; a definition keeps the translation OLD had for it when its default text
is unchanged (a changed default text leaves it not translated); definitions only OLD
had are dropped. A translation OLD holds but has not marked translated is not carried
over, and a translation NEW carries marked translated takes the place of OLD's: a
warning names those strings. When OUTPUT exists and the result differs, OUTPUT is
kept as OUTPUT.bck1 (older backups move up to .bck9); an unchanged OUTPUT is not touched.
Merged in place, the findings accepted in OLD.accepted for strings that are new, removed
or have another default text now are revoked.

Refused, as in the editor: NEW given as the very path of OLD ("It's no use merging with
the same file that is already loaded"), and NEW with a lower version than OLD ("The file
to be merged (1.00) with is older than the existing (1.01)"). Equal versions merge.

Examples:
  quorvel-cli merge de.strdef release-1.02.strdef -o de.strdef
  quorvel-cli merge de.strdef release-1.02.strdef -o de-merged.strdef

Exit status:
  0  merged and written (or OUTPUT already held exactly that)
  1  a file could not be read, the merge was refused, or OUTPUT could not be written
  2  wrong command line)HELP"));
    return {cmd, [args] { return runMerge(*args); }};
}

}  // namespace quorvel::cli
