// quorvel-cli check --glossary and quorvel-cli concordance, run as built: a glossary made by
// translate-toolkit's csv2tbx and one in CSV at once, the findings compared with the expected
// ones (the quiet cases too), the report unchanged without a glossary, and the concordance of a
// file with a reference file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"
#include "support/font_fixtures.h"

namespace quorvel {
namespace {

bool haveProgram(const std::string& name) {
    return testing::runProgram("/bin/sh", {"-c", "command -v " + name}).exitCode == 0;
}

class CliGlossary : public ::testing::Test {
protected:
    void SetUp() override {
        StringDefTable table;
        auto def = [&](uint16_t id, const char16_t* name, const char16_t* source, const char16_t* target) {
            StringDef& d = table.findOrInsert(id);
            d.name = name;
            d.defaultText = source;
            d.translation = target;
            d.translated = 1;
        };
        def(1, u"RESET", u"Reset", u"Zur\u00FCcksetzen");                  // "Set" inside a word: quiet
        def(2, u"SETTINGS", u"Settings", u"Einstellungen");                // quiet
        def(3, u"SETTINGS_TITLE", u"All settings", u"Alle Optionen");      // the other glossary's: quiet
        def(4, u"SETTINGS_MENU", u"Settings menu", u"Konfiguration");      // lacks it
        def(5, u"FILES", u"Delete files", u"Dateien l\u00F6schen");        // inflected both sides: quiet
        def(6, u"MAIN", u"Open the main menu", u"Men\u00FC \u00F6ffnen");  // multi-word term lacks Hauptmenü
        def(7, u"NAME", u"Vardix ready", u"vardix bereit");                // the name changed
        def(8, u"SETUP", u"Settings saved", u"Setup gespeichert");         // forbidden (and lacks)
        file_ = (dir_ / "de.strdef").string();
        testing::writeDefinitionFile(file_, table);
        testing::writeText(dir_ / "terms.csv",
                           "source,target\nSettings,Einstellungen\nFile,Datei\n\"Main menu\",Hauptmen\xC3\xBC\n");
        testing::writeText(dir_ / "more.csv",
                           "source,target,forbidden,dnt,note\nSettings,Optionen,Setup,,\nVardix,,,yes,Product name\n");
    }

    testing::RunResult cli(std::vector<std::string> args) { return testing::runCli(args, {.workingDir = dir_.path()}); }

    testing::ScratchDir dir_;
    std::string file_;
};

TEST_F(CliGlossary, CheckWithATbxFromCsv2tbxAndACsv) {
    if (!haveProgram("csv2tbx")) GTEST_SKIP() << "translate-toolkit is not installed";
    ASSERT_EQ(testing::runProgram("/bin/sh", {"-c", "csv2tbx terms.csv terms.tbx"}, {.workingDir = dir_.path()}).exitCode, 0);
    const testing::RunResult run = cli({"check", file_, "--glossary", "terms.tbx", "--glossary", "more.csv", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    std::vector<std::string> found;
    for (const auto& w : doc["warnings"])
        if (w["check"] == "terms")
            found.push_back(std::to_string(w["id"].get<int>()) + " " + w["glossary"].get<std::string>() + " " +
                            w["message"].get<std::string>());
    const std::vector<std::string> expected = {
        "4 terms.tbx, more.csv \"Settings\" is translated \"Einstellungen\" or \"Optionen\" in the glossary",
        "6 terms.tbx \"Main menu\" is translated \"Hauptmen\xC3\xBC\" in the glossary",
        "7 more.csv \"Vardix\" is not translated: the translation keeps it as it is",
        "8 terms.tbx, more.csv \"Settings\" is translated \"Einstellungen\" or \"Optionen\" in the glossary",
        "8 more.csv \"Settings\": the glossary forbids \"Setup\"",
    };
    EXPECT_EQ(found, expected) << run.out;
    EXPECT_EQ(doc["quality"]["glossaries"], nlohmann::json::array({"terms.tbx", "more.csv"}));
    EXPECT_EQ(doc["quality"]["checks"].back(), "terms");
    EXPECT_EQ(doc["warnings"][0]["term"], "Settings");

    const testing::RunResult text = cli({"check", file_, "--glossary", "more.csv", "--checks", "terms", "--strict"});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_NE(text.out.find("warning  id 7 NAME: terms: \"Vardix\" is not translated: the translation keeps it as it "
                            "is\n"),
              std::string::npos)
        << text.out;
}

TEST_F(CliGlossary, WithoutAGlossaryTheReportIsAsBefore) {
    const testing::RunResult plain = cli({"check", file_, "--json"});
    const nlohmann::json doc = nlohmann::json::parse(plain.out);
    EXPECT_EQ(doc["quality"]["checks"], nlohmann::json::array({"placeholders", "symbols", "lines", "punctuation", "spaces",
                                                                "same", "consistency"}));
    EXPECT_FALSE(doc["quality"].contains("glossaries"));
    for (const auto& w : doc["warnings"]) EXPECT_NE(w["check"], "terms");
    // Skipping the check makes a glossary change nothing.
    EXPECT_EQ(cli({"check", file_, "--glossary", "terms.csv", "--skip", "terms"}).out, cli({"check", file_}).out);
}

TEST_F(CliGlossary, BadGlossariesFailTheCheck) {
    testing::writeText(dir_ / "bad.csv", "source,target\nA,B,C\n");
    testing::writeText(dir_ / "evil.tbx", "<!DOCTYPE m [<!ENTITY e SYSTEM \"/etc/passwd\">]><m>&e;</m>");
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--glossary", "bad.csv"}, "bad.csv:2: 3 fields where the header has 2"},
        {{"--glossary", "evil.tbx"}, "evil.tbx:1: a declaration inside <!DOCTYPE>"},
        {{"--glossary", "missing.csv"}, "missing.csv: cannot be read"},
        {{"--glossary", "terms.txt"}, "terms.txt: a glossary is a .tbx or a .csv file"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"check", file_, "--json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const testing::RunResult run = cli(args);
        EXPECT_EQ(run.exitCode, 1) << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_NE(nlohmann::json::parse(run.out)["error"].get<std::string>().find(c.error), std::string::npos);
    }
    EXPECT_EQ(cli({"check", file_, "--glossary", ""}).exitCode, 2);
}

TEST_F(CliGlossary, ConcordanceOfTheFileAndAReference) {
    StringDefTable ref;
    StringDef& d = ref.findOrInsert(40);
    d.defaultText = u"Settings of the alarm";
    d.translation = u"Alarmeinstellungen";
    d.translated = 1;
    testing::writeDefinitionFile(dir_ / "old.strdef", ref);

    testing::RunResult run = cli({"concordance", "de.strdef", "settings", "--tm", "old.strdef"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "de.strdef id 2 SETTINGS: \"Settings\" -> \"Einstellungen\"\n"
              "de.strdef id 3 SETTINGS_TITLE: \"All settings\" -> \"Alle Optionen\"\n"
              "de.strdef id 4 SETTINGS_MENU: \"Settings menu\" -> \"Konfiguration\"\n"
              "de.strdef id 8 SETUP: \"Settings saved\" -> \"Setup gespeichert\"\n"
              "old.strdef id 40: \"Settings of the alarm\" -> \"Alarmeinstellungen\"\n"
              "5 texts hold \"settings\"\n");

    run = cli({"concordance", "de.strdef", "Main Menu", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    ASSERT_EQ(doc["found"], 1);
    EXPECT_EQ(doc["hits"][0]["id"], 6);
    EXPECT_EQ(doc["hits"][0]["places"], nlohmann::json::parse("[[9, 9]]"));

    EXPECT_EQ(cli({"concordance", "de.strdef", "set"}).exitCode, 1);  // only inside "Reset"
    EXPECT_EQ(cli({"concordance", "de.strdef", "  "}).exitCode, 2);
    EXPECT_EQ(cli({"concordance", "de.strdef", "x", "--tm", "nowhere.po"}).exitCode, 1);
}

}  // namespace
}  // namespace quorvel
