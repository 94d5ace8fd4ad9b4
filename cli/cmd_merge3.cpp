// quorvel-cli merge3: the three-way merge of two branches of one definition file, also as git's
// merge driver (files/Merge3.h); conflicts go to standard error and to the conflict file
// (files/ConflictFile.h).
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "files/ConflictFile.h"
#include "files/Merge3.h"
#include "io/DurableWriter.h"
#include "io/Translation.h"
#include "model/TextCodec.h"

namespace quorvel::cli {

namespace {

// Conflicts listed on standard error; the conflict file holds them all.
constexpr size_t kConflictsShown = 20;

// The command line as addMerge3Command binds it: the parser writes straight into these strings and
// runMerge3 reads them once parsing is over. BASE, OURS and THEIRS are required options; output
// and path may be left out, and runMerge3 tests both for being empty to choose where the result
// goes and what name the messages and the conflict file carry.
struct Merge3Args {
    std::string base;
    std::string ours;
    std::string theirs;
    std::string output;  // empty: into OURS, as git's merge driver wants it
    std::string path;    // the file's name in the repository (git's %P), for messages and the conflict file
};

// A tree path as "/Menus/Settings"; the top level as "/".
std::string pathWords(const std::vector<std::u16string>& labels) {
    // Each label brings its own slash, so {Menus, Settings} gives "/Menus/Settings" and the string
    // stays empty when the list has no labels; that case falls through to the lone "/".
    std::string joined;
    for (const std::u16string& label : labels) joined += '/' + toUtf8(label);
    return joined.empty() ? "/" : joined;
}

// One value for a message line: a text quoted, a path joined with "/", absent as "(none)".
std::string valueWords(const MergeConflict& conflict, const ConflictValue& value) {
    // Tested before the field is looked at, so that a side without a value is not shown as a
    // number, an empty path or an empty pair of quotes.
    if (!value.present) return "(none)";
    // The field decides which member of the value is read: number, list or text. A ConflictField
    // without a case of its own lands in the default and is shown as quoted text, so one that
    // keeps its value in number or list needs a case here.
    switch (conflict.field) {
        case ConflictField::Format:
        case ConflictField::Ver:
        case ConflictField::Translated: return std::to_string(value.number);
        case ConflictField::Presence:
            // The id of the string is already in the words from conflictSubjectWords, so "present"
            // is enough; for other subjects the list says where the block is.
            if (conflict.subject == ConflictSubject::String) return "present";
            return pathWords(value.list);
        case ConflictField::Place: return pathWords(value.list);
        case ConflictField::Order: {
            std::string joined;
            // The separator goes in front of a label once something has been joined: two labels A
            // and B give "[A, B]", an empty list gives "[]".
            for (const std::u16string& label : value.list) joined += (joined.empty() ? "" : ", ") + toUtf8(label);
            return '[' + joined + ']';
        }
        default: {
            std::string text = toUtf8(value.text);
            // Sizes are counted in bytes of UTF-8. A text of 60 bytes is shown whole; one of 61 is
            // cut to 57 and three dots, which makes 60 again, and the quotes come on top.
            if (text.size() > 60) text = text.substr(0, 57) + "...";
            return '"' + text + '"';
        }
    }
}

// "string 1042 translation", "tree Menus/Settings place", "header ver".
std::string conflictSubjectWords(const MergeConflict& c) {
    std::string words(conflictSubjectName(c.subject));
    // The id is added for strings and the path for tree blocks; any other subject is named by its
    // subject and field alone.
    if (c.subject == ConflictSubject::String) words += ' ' + std::to_string(c.id);
    if (c.subject == ConflictSubject::Tree) {
        // The top level gets words of its own instead of the bare "/" pathWords would return.
        // Other paths keep their leading slash, as in "/Menus/Settings".
        words += ' ' + (c.path.empty() ? std::string("(top level)") : pathWords(c.path));
    }
    return words + ' ' + std::string(conflictFieldName(c.field));
}

// Prints one line per conflict up to the limit, then how many were left out, then a closing line
// with the total. An empty conflictFile means that no such file is in place, and the closing line
// then names none. The closing line is printed whatever the count, so runMerge3 calls this just
// for a merge that is not clean.
void reportConflicts(const std::vector<MergeConflict>& conflicts, const std::string& shownName,
                     const std::string& conflictFile) {
    for (size_t i = 0; i < conflicts.size() && i < kConflictsShown; ++i) {
        const MergeConflict& c = conflicts[i];
        // Both outcomes are whole sentences with the same five placeholders, so the one argument
        // list below serves either. A new placeholder has to go into both texts and into the list,
        // in the same position.
        printError("merge3", fillIn(c.kept == MergeSide::Ours
                                        ? translated("%s: conflict: %s: base %s, ours %s, theirs %s; kept ours")
                                        : translated("%s: conflict: %s: base %s, ours %s, theirs %s; kept theirs"),
                                    {shownName, conflictSubjectWords(c), valueWords(c, c.base), valueWords(c, c.ours),
                                     valueWords(c, c.theirs)}));
    }
    // The subtraction is unsigned, so it is done just when the count is above the limit: 23
    // conflicts give 20 lines and "3 more", exactly 20 give no such line.
    if (conflicts.size() > kConflictsShown)
        printError("merge3", fillIn(translatedPlural("%s: %s more conflicts", "%s: %s more conflicts",
                                                     conflicts.size() - kConflictsShown),
                                    {shownName, std::to_string(conflicts.size() - kConflictsShown)}));
    if (conflictFile.empty()) {
        printError("merge3", fillIn(translatedPlural("%s: %s conflict(s)", "%s: %s conflict(s)", conflicts.size()),
                                    {shownName, std::to_string(conflicts.size())}));
    } else {
        printError("merge3",
                   fillIn(translatedPlural("%s: %s conflict(s), all with both versions in %s",
                                           "%s: %s conflict(s), all with both versions in %s", conflicts.size()),
                          {shownName, std::to_string(conflicts.size()), displayText(conflictFile)}));
    }
}

// Runs in an order that lets a failure stop the merge early: check the arguments, load the three
// files, merge in memory, prepare the conflict file, save the definitions, then put the conflict
// file in place. The result is EXIT_OK for a clean merge alone; a merge with conflicts returns
// EXIT_FAIL although its definitions were written.
int runMerge3(const Merge3Args& args) {
    const bool intoOurs = args.output.empty();
    // Refers to a string inside args without copying it, so it holds as long as args does. From
    // here on the code uses output and does not ask again which option it came from.
    const std::string& output = intoOurs ? args.ours : args.output;
    // Counts how many of the three inputs are "-": BASE and THEIRS both given so make 2 and are
    // refused, since the second read would find the stream used up.
    const int fromStdin = isStdStream(args.base) + isStdStream(args.ours) + isStdStream(args.theirs);
    if (fromStdin > 1)
        return usageError("merge3", translated("standard input can be read only once: give at most one file as -"));
    // Without -o the result goes back into OURS, and standard input is no file that could be
    // written back to. After this check output can be "-" through -o alone.
    if (intoOurs && isStdStream(args.ours))
        return usageError("merge3", translated("OURS is standard input: give -o OUT"));
    // Asked before any file is read, so a refusal costs no work and leaves the disk as it was.
    if (isStdStream(output) && !binaryOutputAllowedOrReport("merge3")) return EXIT_FAIL;

    // Tree and table of one version belong together and are filled by one load. For an empty BASE
    // the pair stays as constructed, which is the merge's starting point with no strings and no
    // blocks.
    BlockTree baseTree, oursTree, theirsTree;
    StringDefTable base, ours, theirs;
    // Git hands an empty BASE to the driver when both branches added the file: nothing to
    // start from, so every string and block is an addition on both sides.
    std::error_code sizeError;
    // When the size cannot be read, file_size returns the largest value, not 0, and sets the
    // error. A BASE that does not exist is therefore not taken for an empty one but goes on to the
    // loader, which fails on it.
    const bool emptyBase = std::filesystem::file_size(inputPath(args.base), sizeError) == 0 && !sizeError;
    // The first load that fails ends the chain, so the files after it are not read. An empty BASE
    // skips its load altogether.
    if ((!emptyBase && !loadDefinitionsOrReport("merge3", args.base, baseTree, base)) ||
        !loadDefinitionsOrReport("merge3", args.ours, oursTree, ours) ||
        !loadDefinitionsOrReport("merge3", args.theirs, theirsTree, theirs))
        return EXIT_FAIL;

    Merge3Result merged = mergeThreeWay(baseTree, base, oursTree, ours, theirsTree, theirs);
    // The repository name goes first because git runs the driver on temporary files, whose names
    // would tell the user nothing.
    const std::string shownName = !args.path.empty() ? displayText(args.path) : outputName(output);
    std::string conflictFile;
    // With --path the conflict file is named after it even when the result goes to standard
    // output. Without it the name comes from the output, and a result on standard output leaves
    // conflictFile empty, which the steps below read as having no conflict file to write or
    // remove.
    if (!args.path.empty())
        conflictFile = args.path + ".conflicts";
    else if (!isStdStream(output) && !outputIsStandardOutput(output))
        conflictFile = output + ".conflicts";

    // The conflict file is made whole before the definitions are saved and put in place after
    // them: one that cannot be written stops the merge before anything changed.
    std::unique_ptr<DurableWriter> pending;
    if (!merged.clean() && !conflictFile.empty()) {
        // Held by a pointer declared outside this block, so the prepared file outlives it until
        // the commit after the save. A null pointer there means nothing was prepared.
        pending = std::make_unique<DurableWriter>(conflictFile);
        const std::string text = conflictFileText(merged.conflicts);
        // Each step runs just when the one before it succeeded, so made ends up holding the first
        // failure and its message.
        WriteResult made = pending->open();
        if (made.ok()) made = pending->write(text.data(), text.size());
        if (made.ok()) made = pending->finish();
        if (!made.ok()) {
            printError("merge3", fillIn(translated("%s; nothing written"), {made.message()}));
            return EXIT_FAIL;
        }
    }
    // Written into OURS for git, which keeps its own copies, no backups are made there.
    const Saved saved = saveDefinitionsOrReport("merge3", merged.tree, merged.table, output,
                                                intoOurs ? SaveMode::External : SaveMode::Working);
    if (saved == Saved::Failed) return EXIT_FAIL;  // the prepared conflict file goes with it
    // The definitions are already on disk here, so a failing commit cannot stop the merge any
    // more; it is reported and the run goes on to list the conflicts.
    if (pending) {
        if (const WriteResult put = pending->commit(); !put.ok()) {
            printError("merge3",
                       fillIn(translated("%s; the merged definitions are written, the conflicts are listed here"),
                              {put.message()}));
            // Makes reportConflicts close with the plain count instead of pointing the user to a
            // file that was not put in place.
            conflictFile.clear();
        }
    }
    if (!merged.clean()) {
        reportConflicts(merged.conflicts, shownName, conflictFile);
        return EXIT_FAIL;
    }
    // A clean merge leaves no conflict file of an earlier merge of this file behind.
    if (!conflictFile.empty() && ::unlink(conflictFile.c_str()) != 0 && errno != ENOENT)
        printWarning("merge3", fillIn(translated("%s: an earlier conflict file could not be removed"),
                                      {displayText(conflictFile)}));
    // Standard output carries the definitions themselves in this case, and a summary line would
    // end up among them.
    if (outputIsStandardOutput(output)) return EXIT_OK;
    // A merge into OURS stays silent on success, as git calls the driver once for each file to be
    // merged.
    if (!intoOurs)
        std::cout << "Merged " << inputName(args.theirs) << " into " << inputName(args.ours) << ": "
                  << (saved == Saved::Unchanged ? "unchanged " : "wrote ") << outputName(output) << " ("
                  << merged.table.count() << " definitions, no conflicts)\n";
    return EXIT_OK;
}

}  // namespace

// The options keep references into args and the parser fills them after this function has
// returned. The struct is therefore held by a shared pointer that the returned action copies; a
// local struct would be gone by then.
Command addMerge3Command(CLI::App& app) {
    auto args = std::make_shared<Merge3Args>();
    CLI::App* cmd =
        app.add_subcommand("merge3", translated("Merge two branches of one definition file string by string"));
    // Positional arguments are filled in the order they are added, so BASE, OURS, THEIRS must stay
    // in step with the %O %A %B of the driver line in the footer.
    cmd->add_option("BASE", args->base, translated("The version both branches started from; - for standard input"))
        ->required();
    cmd->add_option("OURS", args->ours, translated("Our branch's version; written with the result unless -o is given"))
        ->required();
    cmd->add_option("THEIRS", args->theirs, translated("Their branch's version; - for standard input"))->required();
    // Not required, unlike the three inputs: when it is not given the string stays empty, and
    // runMerge3 then writes into OURS.
    cmd->add_option("-o,--output", args->output,
                    translated("The file to write the merged definitions to (default: OURS); - for standard output"));
    cmd->add_option(
        "--path", args->path,
        translated(
            "The file's name in the repository (git's %P): messages name it, and the conflict file is PATH.conflicts"));
    cmd->footer(translated(R"HELP(Merges the changes OURS and THEIRS made to BASE: header values, definitions field by
field (name, default text, translation, translated flag, description) and the block tree.
A change made on one side only is taken; the same change on both sides is taken once; a
string or block added, removed, moved or renamed on one side follows that side.

A conflict - one field changed differently on both sides, a string or block removed on
one side and changed on the other, a move that cannot be combined with the other side's,
or the children of one block put in different orders - keeps OURS's version in the
merged file, is listed on standard error and, with both versions, in the conflict file
OUT.conflicts (PATH.conflicts with --path; JSON, one conflict per line), and makes the
exit status 1, so that git marks the file as conflicted. An empty BASE (git's, when both
branches added the file) is a file with no strings and no blocks. A clean merge removes an earlier
conflict file of the same name. Without -o the result is written into OURS, as a merge
driver must, and no backups are made; with -o an existing OUT is kept as OUT.bck1.

As git's merge driver, once per repository:
  echo '*.strdef merge=strdef' >> .gitattributes
  git config merge.strdef.name "definition files, string by string"
  git config merge.strdef.driver "quorvel-cli merge3 %O %A %B --path %P"

Examples:
  quorvel-cli merge3 base.strdef mine.strdef theirs.strdef -o merged.strdef
  git merge translations-fr      # with the driver set up as above

Exit status:
  0  merged without conflicts and written
  1  merged with conflicts (written, OURS kept, see OUT.conflicts), or a file could not
     be read or written (nothing written)
  2  wrong command line)HELP"));
    return {cmd, [args] { return runMerge3(*args); }};
}

}  // namespace quorvel::cli
