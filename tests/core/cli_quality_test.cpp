// quorvel-cli check's quality warnings, run as built: the exact report of a small translated file,
// the choice of checks, acceptances beside the file, spelling, and the exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"
#include "support/font_fixtures.h"

namespace quorvel {
namespace {

// The quality warnings of the check command are tested on one small German translation whose
// strings each provoke a finding or come close to one. SetUp writes this table to a new file for
// each test, and check() runs the tool on it with the given options and a separate configuration
// folder. The tests then read the text report, the JSON report and the exit status, so changing a
// string here changes the ids and counts they expect.
StringDefTable translatedTable() {
    StringDefTable table;
    // Strings count as translated unless the last argument says otherwise, and DELETE alone passes
    // 0.
    auto def = [&](uint16_t id, const char16_t* name, const char16_t* source, const char16_t* target, int translated = 1) {
        StringDef& d = table.findOrInsert(id);
        d.name = name;
        d.defaultText = source;
        d.translation = target;
        d.translated = translated;
    };
    def(1, u"FILES", u"%d files", u"Dateien");
    // This and the next string share a default text but not a translation, so the consistency
    // check reports both, each naming the other's id.
    def(2, u"OFF", u"Off", u"Aus");
    def(3, u"OFF_TOO", u"Off", u"Ausgeschaltet");
    def(4, u"TEMP", u"Temperature \u00B0C:", u"Temperatur \u00B0C:");
    def(5, u"SAVE", u"Save file", u"Save file");
    // Three dots against the single ellipsis character must not count as changed punctuation.
    def(6, u"WAIT", u"Please wait...", u"Bitte warten\u2026");
    // The placeholder is kept although it moves, so only the misspelt last word can be reported,
    // and only when a spelling language is given.
    def(7, u"CONNECT", u"Connect to %s", u"Mit %s verbindne");
    // The question mark is lost here, but with translated at 0 the string draws no warning.
    def(8, u"DELETE", u"Delete?", u"L\u00F6schen", 0);
    return table;
}

class CliQuality : public ::testing::Test {
protected:
    void SetUp() override {
        StringDefTable table = translatedTable();
        file_ = (dir_ / "menu_de.strdef").string();
        testing::writeDefinitionFile(file_, table);
    }

    // The command and the file are put in front of the options, so callers pass only what comes
    // after them.
    testing::RunResult check(std::vector<std::string> options) {
        options.insert(options.begin(), {"check", file_});
        // A configuration folder of its own: no personal words.
        return testing::runCli(options, {.env = {{"XDG_CONFIG_HOME", (config_ / "config").string()}}});
    }

    // Two folders keep the configuration apart from the definition file and the acceptances beside
    // it.
    testing::ScratchDir dir_, config_;
    std::string file_;
};

TEST_F(CliQuality, WarningsInTheTextReportAndExitStatus) {
    const testing::RunResult run = check({});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The lines are searched as one block that runs on into the text pool line, so their order
    // counts and no further warning can stand between them or follow them.
    const std::string warnings =
        "warning  id 1 FILES: placeholders: lacks %d\n"
        "warning  id 2 OFF: consistency: the same default text is translated differently in id 3\n"
        "warning  id 3 OFF_TOO: consistency: the same default text is translated differently in id 2\n"
        "warning  id 5 SAVE: same: the same as the default text: not translated?\n"
        "text pool:";
    EXPECT_NE(run.out.find(warnings), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n4 quality warning(s), 0 accepted\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");

    // Warnings alone leave the exit status at 0, and --strict turns it into 1. The next line shows
    // that only the chosen checks count, as these three find nothing in the file.
    EXPECT_EQ(check({"--strict"}).exitCode, 1);
    EXPECT_EQ(check({"--strict", "--checks", "lines,symbols,punctuation"}).exitCode, 0);
}

TEST_F(CliQuality, ChecksSkipAndUnknownIds) {
    const struct {
        std::vector<std::string> options;
        // Pairs are compared as a list, so order and repeats matter. The third case shows that
        // --skip also takes away from what --checks names, which leaves only "same".
        std::vector<std::pair<int, std::string>> warnings;  // (id, check)
    } cases[] = {
        {{"--checks", "placeholders"}, {{1, "placeholders"}}},
        {{"--skip", "consistency,same"}, {{1, "placeholders"}}},
        {{"--checks", "same,consistency", "--skip", "consistency"}, {{5, "same"}}},
        {{"--spell", "de_DE", "--checks", "spelling"}, {{7, "spelling"}}},
        {{"--checks", "spelling"}, {}},  // spelling needs a language
    };
    for (const auto& c : cases) {
        std::vector<std::string> options = c.options;
        options.push_back("--json");
        const testing::RunResult run = check(options);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json doc = nlohmann::json::parse(run.out);
        std::vector<std::pair<int, std::string>> found;
        for (const auto& w : doc["warnings"]) found.emplace_back(w["id"].get<int>(), w["check"].get<std::string>());
        EXPECT_EQ(found, c.warnings) << run.out;
        EXPECT_EQ(doc["quality"]["warnings"].get<size_t>(), c.warnings.size());
    }
    const nlohmann::json spelt = nlohmann::json::parse(check({"--spell", "de", "--json"}).out);
    EXPECT_EQ(spelt["quality"]["spelling"], "de_DE");
    // The spelling finding comes fifth, after the usual four for ids 1, 2, 3 and 5, hence index 4.
    EXPECT_EQ(spelt["warnings"][4]["words"], nlohmann::json::array({"verbindne"}));

    for (const char* option : {"--checks", "--skip"}) {
        // "lines" is a valid check, so the message has to single out "typo", and one bad name is
        // enough to refuse the whole command line.
        const testing::RunResult run = check({option, "lines,typo"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(std::string(option) + ": unknown check \"typo\" (the checks: placeholders,"), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("Try 'quorvel-cli check --help' for more information."), std::string::npos) << run.err;
    }
}

TEST_F(CliQuality, AcceptancesBesideTheFileAndAMissingDictionary) {
    std::ofstream(file_ + ".accepted") << "# reviewed\n1 placeholders\n2 consistency\nnonsense\n";
    // Skipping "same" leaves three findings, for ids 1, 2 and 3. The file accepts the first two,
    // which gives 1 warning and 2 accepted, and the one left over makes the strict run fail.
    testing::RunResult run = check({"--strict", "--skip", "same"});
    EXPECT_EQ(run.exitCode, 1);  // id 3's consistency finding is not accepted
    EXPECT_EQ(run.out.find("id 1 FILES"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("warning  id 3 OFF_TOO: consistency"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1 quality warning(s), 2 accepted"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("menu_de.strdef.accepted: line 4: nonsense (not \"id check\", ignored)"), std::string::npos)
        << run.err;

    // A file on standard input has no acceptances, not even those of a file named "-" here.
    std::ofstream(dir_ / "-.accepted") << "1 placeholders\n";
    // The tool is run directly because check() always names the file. It starts in the folder that
    // holds "-.accepted", where a lookup by name would find it and hide the warning for id 1.
    run = testing::runCli({"check", "-"}, {.workingDir = dir_.path(),
                                           .input = testing::readText(file_),
                                           .env = {{"XDG_CONFIG_HOME", (config_ / "config").string()}}});
    EXPECT_NE(run.out.find("warning  id 1 FILES: placeholders"), std::string::npos) << run.out << run.err;

    // A language without a dictionary is only reported on standard error, and the run still
    // succeeds.
    run = check({"--spell", "xx_YY"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("quorvel-cli check: no dictionary for \"xx_YY\": spelling is off\n"), std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace quorvel
