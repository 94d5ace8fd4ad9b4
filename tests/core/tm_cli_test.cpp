// quorvel-cli pretranslate, run as a build script runs it.
#include <gtest/gtest.h>

#include <fstream>

#include "files/DefinitionFile.h"
#include "model/TextCodec.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"

namespace quorvel {
namespace {

using testing::runCli;
using testing::ScratchDir;
using testing::writeDefinitions;

// Runs the pretranslate command as a separate process in a scratch directory and checks its exit
// code, its messages and the definition files it leaves. The fixture writes a release with
// untranslated strings and two references, an older definition file and a PO file; load reads a
// result back for comparison. In these tests exit code 0 goes with a written result, 1 with a file
// that cannot be used and 2 with a bad command line.
StringDefTable load(const std::filesystem::path& path) {
    BlockTree tree;
    StringDefTable table;
    EXPECT_TRUE(ReadDefinitions(path, tree, table).ok()) << path;
    return table;
}

// Each untranslated string has one source of its own: id 2 the translated id 1 in the same file,
// id 3 old.strdef and id 5 de.po. Id 4 is only similar to the older text, so it stays empty unless
// the required score is lowered.
class PretranslateCli : public ::testing::Test {
protected:
    void SetUp() override {
        // The new release: one string translated already, the rest new.
        writeDefinitions(dir / "release.strdef", {{1, u"BACK", u"Back", u"Zurück", 15, {}},
                                                  {2, u"BACK2", u"Back", u"", 0, {}},
                                                  {3, u"TANK", u"Water tank empty", u"", 0, {}},
                                                  {4, u"TANK2", u"Water tank is empty", u"", 0, {}},
                                                  {5, u"NEW", u"Brand new text", u"", 0, {}}});
        // The id differs from the release's id 3, so a match can come only from the default text.
        writeDefinitions(dir / "old.strdef", {{30, u"TANK", u"Water tank empty", u"Wassertank leer", 15, {}}});
        // The temporary stream is destroyed at the end of the statement, so the file is complete
        // before a command reads it. The entry with the empty msgid is the PO header, which gives
        // the language.
        std::ofstream(dir / "de.po") << "msgid \"\"\nmsgstr \"Language: de\\n\"\n\n"
                                        "msgid \"Brand new text\"\nmsgstr \"Ganz neuer Text\"\n";
    }
    // The command runs inside the scratch directory, so the tests can use bare file names and the
    // messages show them unchanged.
    testing::RunResult run(const std::string& args) {
        return runCli(testing::words("pretranslate " + args), {.workingDir = dir.path()});
    }
    ScratchDir dir;
};

TEST_F(PretranslateCli, FillsFromTheFileAndReferencesWithoutMarking) {
    testing::RunResult r = run("release.strdef --tm old.strdef de.po -o out.strdef");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The counts add up to the four strings without a translation: ids 2, 3 and 5 are filled and
    // id 4 finds no exact match. The sources are listed with the file itself first, then the
    // references as given.
    EXPECT_EQ(r.out,
              "Wrote out.strdef: filled 3 untranslated strings (not marked translated):\n"
              "  1 from release.strdef\n  1 from old.strdef\n  1 from de.po\n"
              "1 without a match of at least 100%, 0 kept (they hold a translation that is not marked)\n");
    const StringDefTable out = load(dir / "out.strdef");
    EXPECT_EQ(out.find(2)->translation, u"Zurück");
    EXPECT_EQ(out.find(3)->translation, u"Wassertank leer");
    EXPECT_EQ(out.find(4)->translation, u"");
    EXPECT_EQ(out.find(5)->translation, u"Ganz neuer Text");
    for (uint16_t id : {2, 3, 4, 5}) EXPECT_EQ(out.find(id)->translated, 0) << id;
    // The string that was translated before keeps its mark.
    EXPECT_EQ(out.find(1)->translated, 15);

    // A reference definition file may come on standard input.
    const testing::Bytes old = testing::readBytes(dir / "old.strdef");
    r = runCli(testing::words("pretranslate release.strdef --tm - de.po -o piped.strdef"),
               {.workingDir = dir.path(), .input = std::string(old.begin(), old.end())});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\n  1 from standard input\n"), std::string::npos) << r.out;
    // Where a reference came from shows in the report only; the written file is the same byte for
    // byte.
    EXPECT_TRUE(testing::readBytes(dir / "piped.strdef") == testing::readBytes(dir / "out.strdef"));

    // A lower score also takes the similar text; writing over the input keeps a backup.
    r = run("release.strdef --tm old.strdef --min-score 80 -o release.strdef");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The two default texts differ by the one word "is", and the older translation is taken over
    // as it stands.
    EXPECT_EQ(load(dir / "release.strdef").find(4)->translation, u"Wassertank leer");
    EXPECT_TRUE(std::filesystem::exists(dir / "release.strdef.bck1"));
}

// A PO reference that arrives through a pipe is read like a file; its line breaks become the
// device's CR LF, and msgcat's list of differing translations is no translation.
TEST_F(PretranslateCli, ReadsAPoReferenceFromAPipe) {
    std::ofstream(dir / "src.po") << "msgid \"\"\nmsgstr \"Language: de\\n\"\n\n"
                                     "msgid \"Brand new text\"\nmsgstr \"Ganz\\nneu\"\n\n"
                                     "msgid \"Water tank empty\"\nmsgstr \"#-#-#-#-#  a.po  #-#-#-#-#\\nA\\n"
                                     "#-#-#-#-#  b.po  #-#-#-#-#\\nB\"\n";
    // Opening a named pipe for writing blocks until a reader opens it, so cat has to run in the
    // background; the braces let && follow its &. The path of the program travels in the
    // environment and needs no quoting inside the script.
    testing::RunResult r = testing::runProgram(
        "/bin/sh", {"-c", "mkfifo ref.po && { cat src.po > ref.po & } && \"$CLI\" pretranslate release.strdef --tm ref.po -o out.strdef"},
        {.workingDir = dir.path(), .env = {{"CLI", testing::cliPath().string()}}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const StringDefTable out = load(dir / "out.strdef");
    EXPECT_EQ(out.find(5)->translation, u"Ganz\r\nneu");
    // The text matches exactly, yet the string stays empty, because the entry only lists the
    // differing translations of a.po and b.po.
    EXPECT_EQ(out.find(3)->translation, u"");
}

TEST_F(PretranslateCli, RefusesBadReferencesAndCommandLines) {
    std::ofstream(dir / "bad.strdef") << "garbage";
    std::ofstream(dir / "fr.po") << "msgid \"\"\nmsgstr \"Language: fr\\n\"\n\nmsgid \"Back\"\nmsgstr \"Retour\"\n";
    // Unusable files end with 1 and wrong options with 2. The scores 0 and 101 lie just outside
    // the accepted range.
    const struct {
        std::string args;
        int exitCode;
        std::string errPart;
    } cases[] = {
        {"release.strdef --tm bad.strdef -o out.strdef", 1, "bad.strdef: can't load file"},
        {"release.strdef --tm bad.strdef -o -", 1, "quorvel-cli pretranslate: standard output was not written"},
        {"release.strdef --tm missing.po -o out.strdef", 1, "missing.po"},
        {"missing.strdef --tm old.strdef -o out.strdef", 1, "missing.strdef"},
        {"release.strdef -o out.strdef", 2, "--tm is required"},
        {"release.strdef --tm old.strdef --min-score 0 -o out.strdef", 2, "min-score"},
        {"release.strdef --tm old.strdef --min-score 101 -o out.strdef", 2, "min-score"},
    };
    for (const auto& c : cases) {
        testing::RunResult r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << c.args << "\n" << r.err;
        // A refused run must leave no output behind; that also keeps the directory unchanged for
        // the next row.
        EXPECT_FALSE(std::filesystem::exists(dir / "out.strdef")) << c.args;
    }

    // A reference named as the output would be replaced by the definitions: refused, unchanged.
    for (const std::string reference : {"de.po", "old.strdef"}) {
        const testing::Bytes before = testing::readBytes(dir / reference);
        // The "./" makes the output's name differ from the reference's as text, so the refusal has
        // to recognise the same file and not just the same spelling. The message still gives the
        // name as it was written after --tm.
        testing::RunResult r = run("release.strdef --tm old.strdef de.po -o ./" + reference);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("is the --tm reference " + reference + " itself"), std::string::npos) << r.err;
        // Comparing the bytes shows that the refusal came before anything was written.
        EXPECT_EQ(testing::readBytes(dir / reference), before) << reference;
    }

    // A PO file of another language is ignored with a warning, not an error.
    testing::RunResult r = run("release.strdef --tm fr.po --lang de -o out.strdef");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("warning: fr.po: its language is fr, not de; ignored"), std::string::npos) << r.err;
    EXPECT_EQ(load(dir / "out.strdef").find(2)->translation, u"Zurück");  // from the file itself
}

}  // namespace
}  // namespace quorvel
