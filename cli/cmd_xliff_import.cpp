// quorvel-cli xliff-import: translations from an XLIFF file back into a definition file.
#include <memory>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/ExchangeCli.h"
#include "files/XliffFile.h"
#include "io/Translation.h"

namespace quorvel::cli {

// Registers the command and binds its arguments; the import itself is done by
// importIntoDefinitions. What is particular to XLIFF is handed to it below: the words for its
// messages and a function that reads the file into units.
Command addXliffImportCommand(CLI::App& app) {
    // Shared with the lambda at the end, since CLI11 fills the fields after this function has
    // returned.
    auto args = std::make_shared<ExchangeImportArgs>();
    CLI::App* cmd =
        app.add_subcommand("xliff-import", translated("Take the translations of an XLIFF file into a definition file"));
    // CLI11 fills positional arguments in the order in which they are added, so FILE must stay
    // ahead of XLIFF; swapped, the two files would change roles on the command line.
    cmd->add_option("FILE", args->input, translated("The definition file (*.strdef); - for standard input"))
        ->required();
    cmd->add_option("XLIFF", args->source, translated("The XLIFF file (1.2 or 2.x); - for standard input"))->required();
    // Required even for a change in place, so FILE is replaced only when the user names it again.
    // Unlike xliff-export, this command lets output and input be the same file.
    cmd->add_option("-o,--output", args->output,
                    translated("The definition file to write; may be FILE itself; - for standard output"))
        ->required();
    cmd->add_flag("--strict", args->strict,
                  translated("Treat every reported unit as an error: exit 1 and write nothing"));
    cmd->footer(translated(R"(Each unit finds its string by its id. Then, as po-import does:
  - a target in state translated, final or signed-off (1.2; without a state, unless the
    unit is approved="no"), or translated, reviewed or final (2.x), sets the translation
    and marks it translated;
  - any other target sets it and leaves it not marked; an empty one clears it;
  - a unit without a target changes nothing;
  - a unit whose source is no longer the default text is not marked, and is reported;
    when its target is not confirmed either, it is a guess and not taken;
  - a target whose control characters (␈ ␇) differ from those of the default text is
    taken but not marked, and reported;
  - units with an id no string has, or a repeated id, are reported and ignored.
Line breaks as XML tools write them (LF) become CR LF, as the device has them. Nothing else
of the file changes, and an XLIFF file exported and imported unchanged gives back the very
same file. Malformed XML, and XML that could be hostile (a DOCTYPE, where entities are
declared; elements nested deeper than 64 levels; attributes longer than 64 KB; files over
256 MB), is refused with the line at fault; nothing is ever fetched. OUTPUT is saved as the
editor saves: an existing OUTPUT that changes is kept as OUTPUT.bck1.

Examples:
  quorvel-cli xliff-import strings.strdef de.xlf -o strings.strdef
  quorvel-cli xliff-import release.strdef de.xlf -o release-de.strdef --strict

Exit status:
  0  the definition file was written; reported units are listed on standard error
  1  a file could not be read or written, the XLIFF file is malformed, refused or holds
     no units, or (with --strict) a unit was reported
  2  wrong command line)"));
    // Runs after the parse, so *args holds the values of the command line by then. N_ only marks
    // the phrase for the message catalog and passes it on untranslated.
    return {cmd, [args] {
                return importIntoDefinitions("xliff-import", *args, N_("the XLIFF file"), kXliffWords,
                                             [](const std::filesystem::path& path, const std::string& name) {
                                                 // Not const, so that the units can be moved out
                                                 // below instead of copied; a large file may hold
                                                 // many of them.
                                                 XliffReadResult xliff = readXliff(path, name);
                                                 // A reading error travels as text beside the units.
                                                 // This function neither prints it nor decides the
                                                 // exit status; both are left to
                                                 // importIntoDefinitions.
                                                 return ExchangeRead{xliff.error, std::move(xliff.units)};
                                             });
            }};
}

}  // namespace quorvel::cli
