// quorvel-cli merge3 run as built, by hand and as git's merge driver in real repositories:
// clean merges, conflicts kept as ours and written to the conflict file with the exit status
// git marks the file by, rebases and cherry-picks, and the command line's refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/ConflictFile.h"
#include "files/DefinitionFile.h"
#include "files/Merge3.h"
#include "model/TextCodec.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::runCli;
using testing::runProgram;
using testing::findBlock;
using testing::findData;
using testing::treeText;
using Item = BlockTree::Item;

// The two halves are joined by string id: a tree item carries the id and the table holds that
// string's fields, so a change to one half often needs its match in the other.
struct Version {
    BlockTree tree;
    StringDefTable table;
};

// Menus {S1 S2 S3}, Units {S4}, Extra {}.
Version baseVersion() {
    Version v;
    const Item menus = v.tree.insertLast(BlockTree::NONE, u"Menus");
    const Item units = v.tree.insertLast(BlockTree::NONE, u"Units");
    v.tree.insertLast(BlockTree::NONE, u"Extra");
    // Ids 1 to 3 go under Menus and 4 under Units. For id 4 the name is S4 and the text "Text S4".
    // Translations start out empty, which is the base "" that the conflict messages quote.
    for (uint16_t id = 1; id <= 4; ++id) {
        const std::u16string name = u"S" + fromAscii(std::to_string(id));
        v.table.put(StringDef(id, name, u"Text " + name, u"", 0, u"about " + name));
        v.tree.insertLast(id == 4 ? units : menus, name, id);
    }
    return v;
}

// The id must be in the table, because the result of find is dereferenced unchecked. String 2, for
// example, cannot be translated after developersVersion has dropped it.
void translate(Version& v, uint16_t id, std::u16string text) {
    StringDef& d = *v.table.find(id);
    d.translation = std::move(text);
    // Each call sets the same value, so two sides that translate one string differ in its text
    // alone and the conflict test can count exactly one conflict.
    d.translated = 15;
}

void write(const fs::path& file, Version v) { testing::writeBytes(file, encodeDefinitions(v.tree, v.table)); }

Version read(const fs::path& file) {
    Version v;
    // EXPECT, since ASSERT cannot be used in a function that returns a value. After a failed read
    // the caller still gets whatever was filled in, and its own checks run on that.
    EXPECT_TRUE(ReadDefinitions(file, v.tree, v.table).ok()) << file;
    return v;
}

// Tells a string that is gone, "(none)", from one that is present but untranslated, "".
std::u16string translationIn(const Version& v, uint16_t id) {
    const StringDef* d = v.table.find(id);
    return d ? std::u16string(d->translation) : u"(none)";
}

class CliMerge3 : public ::testing::Test {
protected:
    void SetUp() override {
        write(dir_ / "base.strdef", baseVersion());
        // Each side changes a different string, 1 here and 2 there, so the three default files
        // merge without conflict. A test that needs a conflict overwrites theirs.strdef.
        Version ours = baseVersion(), theirs = baseVersion();
        translate(ours, 1, u"Eins");
        translate(theirs, 2, u"Zwei");
        write(dir_ / "ours.strdef", std::move(ours));
        write(dir_ / "theirs.strdef", std::move(theirs));
    }
    fs::path at(const char* name) const { return dir_ / name; }
    testing::ScratchDir dir_;
};

TEST_F(CliMerge3, CleanMergeWritesBothSidesAndRemovesAnEarlierConflictFile) {
    // A leftover from an earlier run, planted so that its absence at the end shows removal and not
    // merely that none was written.
    testing::writeText(at("out.strdef.conflicts"), "{}");
    const auto r = runCli({"merge3", at("base.strdef"), at("ours.strdef"), at("theirs.strdef"), "-o", at("out.strdef")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("no conflicts"), std::string::npos) << r.out;
    const Version out = read(at("out.strdef"));
    EXPECT_EQ(translationIn(out, 1), u"Eins");
    EXPECT_EQ(translationIn(out, 2), u"Zwei");
    EXPECT_FALSE(fs::exists(at("out.strdef.conflicts")));
    EXPECT_TRUE(testing::temporaryFilesIn(dir_.path()).empty());
}

TEST_F(CliMerge3, ConflictsKeepOursAndGoToTheConflictFile) {
    Version theirs = baseVersion();
    // String 1 now has three different translations: "" in base, "Eins" in ours, "Erstens" in
    // theirs. String 2 is untouched on both sides.
    translate(theirs, 1, u"Erstens");
    write(at("theirs.strdef"), std::move(theirs));
    const auto r = runCli({"merge3", at("base.strdef"), at("ours.strdef"), at("theirs.strdef"), "-o", at("out.strdef")});
    // Status 1 does not mean that no output was written: the merged file is read back below. A
    // missing input also gives 1, so the message has to tell the cases apart.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("conflict: string 1 translation: base \"\", ours \"Eins\", theirs \"Erstens\"; kept ours"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("1 conflict(s), all with both versions in " + at("out.strdef.conflicts").string()),
              std::string::npos)
        << r.err;
    EXPECT_EQ(translationIn(read(at("out.strdef")), 1), u"Eins");
    const std::string conflicts = testing::readText(at("out.strdef.conflicts"));
    EXPECT_NE(conflicts.find("\"field\": \"translation\", \"kept\": \"ours\", \"base\": \"\", \"ours\": \"Eins\", "
                             "\"theirs\": \"Erstens\""),
              std::string::npos)
        << conflicts;
    // Both sides set the flag alike: no conflict there.
    EXPECT_EQ(conflicts.find("\"translated\""), std::string::npos);
}

TEST_F(CliMerge3, AsMergeDriverWritesIntoOursWithoutBackups) {
    // The conflict file is placed next to the name given by --path, so that folder has to exist
    // before the run.
    fs::create_directories(at("sub"));
    testing::RunOptions options;
    options.workingDir = dir_.path();
    Version theirs = baseVersion();
    translate(theirs, 1, u"Erstens");
    write(at("theirs.strdef"), std::move(theirs));
    // Without -o the result goes into the second file, where git expects it. The --path name
    // serves only the messages and the conflict file, hence sub/x.strdef.conflicts.
    const auto r = runCli({"merge3", "base.strdef", "ours.strdef", "theirs.strdef", "--path", "sub/x.strdef"}, options);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("quorvel-cli merge3: sub/x.strdef: conflict: string 1 translation"), std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(at("sub/x.strdef.conflicts")));
    EXPECT_FALSE(fs::exists(at("ours.strdef.bck1")));
    EXPECT_EQ(r.out, "");
    const Version merged = read(at("ours.strdef"));
    EXPECT_EQ(translationIn(merged, 1), u"Eins");

    // A conflict file that cannot be written stops the merge before OURS changes.
    Version mine = baseVersion();
    // "Meins" still clashes with "Erstens", so this run has a conflict to record, and the folder
    // "missing" was never created to hold it.
    translate(mine, 1, u"Meins");
    write(at("ours.strdef"), std::move(mine));
    // Raw bytes are compared, as decoded strings could look the same after the file had been
    // rewritten.
    const testing::Bytes oursBytes = testing::readBytes(at("ours.strdef"));
    const auto refused =
        runCli({"merge3", "base.strdef", "ours.strdef", "theirs.strdef", "--path", "missing/x.strdef"}, options);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("missing/x.strdef.conflicts"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("nothing written"), std::string::npos) << refused.err;
    EXPECT_EQ(testing::readBytes(at("ours.strdef")), oursBytes);
}

TEST_F(CliMerge3, Refusals) {
    // Status 2 stands for a command line that cannot be carried out, 1 for a file that could not
    // be read.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{"merge3", "-", "-", at("theirs.strdef"), "-o", at("out.strdef")}, 2, "standard input can be read only once"},
        {{"merge3", at("base.strdef"), "-", at("theirs.strdef")}, 2, "OURS is standard input: give -o OUT"},
        {{"merge3", at("base.strdef"), at("missing.strdef"), at("theirs.strdef"), "-o", at("out.strdef")}, 1,
         "missing.strdef"},
        {{"merge3", at("base.strdef"), at("ours.strdef")}, 2, "THEIRS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::commandLine(c.args));
        const auto r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // SetUp creates no out.strdef, so finding one here would mean that a refused command, this
        // one or one before it, had written output.
        EXPECT_FALSE(fs::exists(at("out.strdef")));
    }
}

// A repository in a scratch folder with the driver set up as the README says, git's own
// configuration of the user left out.
class GitMerge : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP leaves SetUp at once and the test body is not run, so no test meets a
        // half-built repository.
        if (runProgram("git", {"--version"}).exitCode != 0) GTEST_SKIP() << "git is not installed";
        // The branch name is fixed because the tests check out main by name, whatever git's
        // default is.
        git({"init", "-q", "-b", "main"});
        // The global configuration is shut out in git(), so without a name and address here
        // commits could be refused.
        git({"config", "user.name", "Test"});
        git({"config", "user.email", "test@example.org"});
        git({"config", "merge.strdef.name", "definition files, string by string"});
        // Git fills in %O, %A and %B with files holding base, ours and theirs, and takes the
        // result from %A. It runs the line through a shell, so the inner quotes keep a program
        // path with blanks in one piece.
        git({"config", "merge.strdef.driver", "'" + testing::cliPath().string() + "' merge3 %O %A %B --path %P"});
        // Written before the first commit, whose "add -A" takes it in, so each branch made later
        // carries the attribute.
        testing::writeText(dir_ / ".gitattributes", "*.strdef merge=strdef\n");
        commit(baseVersion(), "base");
    }
    testing::RunResult git(const std::vector<std::string>& args, int expected = 0) {
        testing::RunOptions options;
        options.workingDir = dir_.path();
        // GIT_EDITOR "true" exits at once with success, so a command that would open an editor
        // accepts the prepared message instead of waiting.
        options.env = {{"GIT_CONFIG_GLOBAL", "/dev/null"}, {"GIT_CONFIG_NOSYSTEM", "1"}, {"GIT_EDITOR", "true"}};
        auto r = runProgram("git", args, options);
        EXPECT_EQ(r.exitCode, expected) << testing::commandLine(args) << "\n" << r.out << r.err;
        return r;
    }
    // The version must differ from the one last committed, or git finds nothing to commit, exits
    // with 1 and fails the check in git().
    void commit(Version v, const std::string& message) {
        fs::create_directories(file().parent_path());
        write(file(), std::move(v));
        git({"add", "-A"});
        git({"commit", "-q", "-m", message});
    }
    // In a folder whose name has a blank, as git's %P passes it to the driver.
    fs::path file() const { return dir_ / "de texts" / "strings.strdef"; }
    testing::ScratchDir dir_;
};

// The developer's branch: a new string in Menus, S3 renamed, S4 moved into Extra, S2 removed.
Version developersVersion() {
    Version v = baseVersion();
    v.tree.insertLast(findBlock(v.tree, u"Menus"), u"S9", 9);
    v.table.put(StringDef(9, u"S9", u"Text S9", u"", 0, u""));
    // The name is held twice, as the label in the tree and in the table, and both are changed.
    v.tree.setLabel(findData(v.tree, 3), u"THREE");
    v.table.find(3)->name = u"THREE";
    // A move is a removal and a new insertion under the same id. The table entry stays, so a
    // translation from the other branch still finds its string.
    v.tree.remove(findData(v.tree, 4));
    v.tree.insertLast(findBlock(v.tree, u"Extra"), u"S4", 4);
    v.tree.remove(findData(v.tree, 2));
    // The table is rebuilt without id 2, to match the item just removed from the tree.
    StringDefTable rest;
    for (const auto& [id, d] : v.table)
        if (id != 2) rest.put(StringDef(d));
    v.table = rest;
    return v;
}

// The translator's branch: S1, S3 and S4 translated.
Version translatorsVersion() {
    Version v = baseVersion();
    translate(v, 1, u"Eins");
    translate(v, 3, u"Drei");
    translate(v, 4, u"Vier");
    return v;
}

TEST_F(GitMerge, BranchesMergeStringByString) {
    git({"checkout", "-q", "-b", "translator"});
    commit(translatorsVersion(), "translated");
    git({"checkout", "-q", "main"});
    // Main gets its own commit after the branch point. Otherwise the merge would be a fast-forward
    // and the driver would not run.
    commit(developersVersion(), "developed");
    git({"merge", "-q", "--no-edit", "translator"});
    const Version merged = read(file());
    // Changes follow the id, not the name or place: "Drei" lands on the renamed string 3 and
    // "Vier" on string 4 in its new block.
    EXPECT_EQ(treeText(merged.tree), "Menus:0{S1:1 THREE:3 S9:9} Units:0 Extra:0{S4:4}");
    EXPECT_EQ(translationIn(merged, 1), u"Eins");
    EXPECT_EQ(translationIn(merged, 3), u"Drei");
    EXPECT_EQ(merged.table.find(3)->name, u"THREE");
    EXPECT_EQ(translationIn(merged, 4), u"Vier");
    EXPECT_EQ(merged.table.find(2), nullptr);
    // Empty output also shows that no conflict file was left behind as an untracked file.
    EXPECT_EQ(git({"status", "--porcelain"}).out, "");
}

TEST_F(GitMerge, ConflictsMarkTheFileAndKeepBothVersions) {
    git({"checkout", "-q", "-b", "translator"});
    Version translated = translatorsVersion();
    // A change on one side against a removal on the other is a conflict of presence. In the test
    // above the translator leaves S2 alone, so there the removal goes through.
    translated.table.find(2)->translation = u"Zwei";  // S2, which the developer removes
    commit(std::move(translated), "translated");
    git({"checkout", "-q", "main"});
    Version developed = developersVersion();
    translate(developed, 1, u"Erstens");
    commit(std::move(developed), "developed");
    const auto merge = git({"merge", "--no-edit", "translator"}, 1);
    EXPECT_NE(merge.out.find("CONFLICT"), std::string::npos) << merge.out;
    // UU means changed on both sides and unresolved. Git puts the name in quotes because of its
    // blank.
    EXPECT_NE(git({"status", "--porcelain"}).out.find("UU \"de texts/strings.strdef\""), std::string::npos)
        << git({"status", "--porcelain"}).out;
    const Version merged = read(file());
    EXPECT_EQ(translationIn(merged, 1), u"Erstens");  // ours
    EXPECT_EQ(merged.table.find(2), nullptr);          // ours removed it
    EXPECT_EQ(translationIn(merged, 3), u"Drei");      // no conflict there
    const std::string conflicts = testing::readText(dir_ / "de texts" / "strings.strdef.conflicts");
    EXPECT_NE(conflicts.find("\"id\": 1, \"field\": \"translation\", \"kept\": \"ours\", \"base\": \"\", \"ours\": "
                             "\"Erstens\", \"theirs\": \"Eins\""),
              std::string::npos)
        << conflicts;
    EXPECT_NE(conflicts.find("\"id\": 2, \"field\": \"presence\", \"kept\": \"ours\""), std::string::npos);
    // The merged file no longer has string 2, so the conflict file is where the translator's text
    // for it can still be found.
    EXPECT_NE(conflicts.find("\"translation\": \"Zwei\""), std::string::npos);
    // Resolved as the file stands, the merge ends.
    fs::remove(dir_ / "de texts" / "strings.strdef.conflicts");
    // Adding the file marks it as resolved; git refuses to commit while a path is still unmerged.
    git({"add", file()});
    git({"commit", "-q", "--no-edit"});
}

TEST_F(GitMerge, AFileAddedOnBothBranchesMergesFromNothing) {
    const fs::path added = dir_ / "added.strdef";
    git({"checkout", "-q", "-b", "translator"});
    Version mine = baseVersion();
    // There is no common ancestor for this file. Each string is translated on one side and empty
    // on the other, and the translated text is expected to win without a conflict.
    translate(mine, 2, u"Zwei");
    write(added, std::move(mine));
    git({"add", "-A"});
    git({"commit", "-q", "-m", "added with S2 translated"});
    git({"checkout", "-q", "main"});
    Version ours = baseVersion();
    translate(ours, 1, u"Eins");
    write(added, std::move(ours));
    git({"add", "-A"});
    git({"commit", "-q", "-m", "added with S1 translated"});
    git({"merge", "-q", "--no-edit", "translator"});
    const Version merged = read(added);
    EXPECT_EQ(translationIn(merged, 1), u"Eins");
    EXPECT_EQ(translationIn(merged, 2), u"Zwei");
    // The same strings arriving from both sides must be matched by id, not listed twice.
    EXPECT_EQ(treeText(merged.tree), treeText(baseVersion().tree));
}

TEST_F(GitMerge, RebaseAndCherryPickGoThroughTheDriver) {
    git({"checkout", "-q", "-b", "translator"});
    commit(translatorsVersion(), "translated");
    Version more = translatorsVersion();
    more.table.find(4)->description = u"the fourth";
    commit(std::move(more), "described");
    // Cuts the newline that follows the 40 digits of the commit id.
    const std::string described = git({"rev-parse", "HEAD"}).out.substr(0, 40);
    git({"checkout", "-q", "main"});
    commit(developersVersion(), "developed");

    // Picking happens on a branch of its own, so main stays as it was for the rebase below.
    git({"checkout", "-q", "-b", "picked", "main"});
    // The base of a cherry-pick is the picked commit's parent, which already holds the
    // translations. Only the description differs from it, so only that is carried over.
    git({"cherry-pick", described});
    Version picked = read(file());
    EXPECT_EQ(picked.table.find(4)->description, u"the fourth");
    EXPECT_EQ(translationIn(picked, 4), u"");  // the translation came in another commit
    EXPECT_EQ(treeText(picked.tree), "Menus:0{S1:1 THREE:3 S9:9} Units:0 Extra:0{S4:4}");

    git({"checkout", "-q", "translator"});
    // Both translator commits are replayed on main in turn, the second on the result of the first,
    // so the end state must hold the translations as well as the description.
    git({"rebase", "-q", "main"});
    const Version rebased = read(file());
    EXPECT_EQ(treeText(rebased.tree), "Menus:0{S1:1 THREE:3 S9:9} Units:0 Extra:0{S4:4}");
    EXPECT_EQ(translationIn(rebased, 3), u"Drei");
    EXPECT_EQ(rebased.table.find(4)->description, u"the fourth");
    EXPECT_EQ(rebased.table.find(2), nullptr);
}

}  // namespace
}  // namespace quorvel
