// quorvel-cli in the user's language: help texts and messages as the catalogs say them, English
// where the language is unknown or the locale is "C", and what scripts read - JSON, dumps, the
// files written, exit statuses - the same bytes in every language.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "files/PoFile.h"
#include "io/Translation.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"

namespace quorvel {
namespace {

using testing::runCli;
using testing::RunResult;

const std::filesystem::path kSource = QUORVEL_SOURCE_DIR;
const std::filesystem::path kDemo = kSource / "examples" / "demo.strdef";

using Environment = std::vector<std::pair<std::string, std::string>>;

// How a user asks for a language, and the catalog that should answer (empty: English).
struct Asked {
    const char* how;
    Environment env;
    std::string catalog;
};

const Asked kAsked[] = {
    {"LANGUAGE=de", {{"LANGUAGE", "de"}}, "de"},
    {"LANGUAGE=fr", {{"LANGUAGE", "fr"}}, "fr"},
    // A locale that is not generated here (only C.UTF-8 is, on a bare machine).
    {"LANG=de_DE.UTF-8", {{"LANG", "de_DE.UTF-8"}}, "de"},
    {"LC_MESSAGES=fr_FR.UTF-8 over LANG=de_DE.UTF-8", {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "fr"},
    {"LANGUAGE=fr:de with LANG=C.UTF-8", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "fr:de"}}, "fr"},
    {"LANGUAGE=xx", {{"LANGUAGE", "xx"}}, ""},
    {"LC_ALL=C over LANGUAGE=de", {{"LC_ALL", "C"}, {"LANGUAGE", "de"}}, ""},
    {"LANG=POSIX with LANGUAGE=fr", {{"LANG", "POSIX"}, {"LANGUAGE", "fr"}}, ""},
    {"LANG=../../de (a path, no locale)", {{"LANG", "../../de"}}, ""},
};

// The catalog's translation of a text (the text itself for English), read with the reader
// of PO files the tool has.
std::string catalogText(const std::string& catalog, const std::string& text) {
    if (catalog.empty()) return text;
    const PoReadResult po = readPoFile(kSource / "po" / (catalog + ".po"), {}, PluralEntries::LeftOut);
    EXPECT_TRUE(po.ok()) << catalog;
    for (const PoEntry& entry : po.entries)
        if (entry.msgid == text && !entry.fuzzy && !entry.msgstr.empty()) return entry.msgstr;
    ADD_FAILURE() << "po/" << catalog << ".po does not translate \"" << text << "\"";
    return text;
}

TEST(CliLanguages, HelpAndMessagesAsTheCatalogSays) {
    for (const Asked& asked : kAsked) {
        SCOPED_TRACE(asked.how);
        const RunResult help = runCli({"info", "--help"}, {.env = asked.env});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_NE(help.out.find(
                      catalogText(asked.catalog, "Show the version, header values and counts of a definition file")),
                  std::string::npos)
            << help.out;
        EXPECT_NE(help.out.find(catalogText(asked.catalog, "Print this help message and exit")), std::string::npos)
            << help.out;

        // A message of the tool itself, on two lines as gettext's tools write them.
        const RunResult unknown = runCli({"bogus"}, {.env = asked.env});
        EXPECT_EQ(unknown.exitCode, 2);
        EXPECT_EQ(unknown.err,
                  "quorvel-cli: " + fillIn(catalogText(asked.catalog, "unknown command '%s'"), {"bogus"}) + "\n" +
                      fillIn(catalogText(asked.catalog, "Try '%s --help' for more information."), {"quorvel-cli"}) +
                      "\n");

        // A message CLI11 writes, in the words of the catalog.
        const RunResult noFile = runCli({"info"}, {.env = asked.env});
        EXPECT_EQ(noFile.exitCode, 2);
        EXPECT_EQ(noFile.err.substr(0, noFile.err.find('\n')),
                  "quorvel-cli info: " + fillIn(catalogText(asked.catalog, "%s is required"), {"FILE"}));

        // A message of the core's reader, around the system's own text for the error.
        const RunResult missing = runCli({"info", "missing.strdef"}, {.env = asked.env});
        EXPECT_EQ(missing.exitCode, 1);
        const std::string cannotOpen = catalogText(asked.catalog, "cannot open: %s");
        EXPECT_NE(missing.err.find("quorvel-cli info: missing.strdef: " + cannotOpen.substr(0, cannotOpen.find("%s"))),
                  std::string::npos)
            << missing.err;
    }
}

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a command gives a script: its exit status, its standard output and the file it wrote
// (beside which standard output holds a report for people, in their language).
struct ForScripts {
    int exitCode;
    std::string out;
    std::string written;
};

ForScripts runForScripts(const std::vector<std::string>& args, const std::string& written, Environment env) {
    testing::ScratchDir dir;
    env.push_back({"SOURCE_DATE_EPOCH", "1700000000"});  // the dates po-export writes
    const RunResult r = runCli(args, {.workingDir = dir.path(), .env = env});
    return {r.exitCode, r.out, written.empty() ? std::string() : fileText(dir / written)};
}

TEST(CliLanguages, OutputForScriptsIsTheSameInEveryLanguage) {
    const std::string demo = kDemo.string();
    struct Command {
        std::vector<std::string> args;
        std::string written;  // the file it writes in its folder; else standard output is compared
    };
    const Command commands[] = {
        {{"dump", demo}, ""},
        {{"info", demo}, ""},
        {{"check", demo, "--json"}, ""},
        {{"check", "missing.strdef", "--json"}, ""},  // the error document
        {{"csv-export", demo, "-o", "-"}, ""},
        {{"po-export", demo, "-o", "de.po"}, "de.po"},
        {{"xliff-export", demo, "-o", "-", "--target-language", "de"}, ""},
        {{"sheet", demo, "--font", "DejaVu Sans", "-o", "sheet.html"}, "sheet.html"},
    };
    for (const Command& command : commands) {
        const ForScripts english = runForScripts(command.args, command.written, {});
        ASSERT_FALSE(english.out.empty() && english.written.empty()) << testing::commandLine(command.args);
        for (const Asked& asked : kAsked) {
            if (asked.catalog.empty()) continue;
            SCOPED_TRACE(asked.how + std::string(": ") + testing::commandLine(command.args));
            const ForScripts translated = runForScripts(command.args, command.written, asked.env);
            EXPECT_EQ(translated.exitCode, english.exitCode);
            if (command.written.empty())
                EXPECT_TRUE(translated.out == english.out) << translated.out.substr(0, 400);
            else
                EXPECT_TRUE(translated.written == english.written) << translated.written.substr(0, 400);
        }
    }
}

}  // namespace
}  // namespace quorvel
