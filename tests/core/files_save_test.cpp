// Saving: the comparison with the working file, the rotation of backups, the language file,
// and the failures that must neither lose the working file nor go unreported.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "files/DefinitionFile.h"
#include "files/SaveDefinitions.h"
#include "io/DurableWriter.h"
#include "model/TextCodec.h"
#include "support/FileTestSupport.h"

// rename() is replaced in this program so a test can make the rename of the temporary file onto
// one particular target fail.
namespace {
// Empty means that renames go through. A test sets it to the exact path string of the target just
// before the save and clears it straight after, because the variable is shared by the whole
// program and would fail later saves to the same path.
std::string g_failRenameTo;
}
// Only a rename from a temporary file's name onto the chosen target fails. Moving a backup, or
// renaming onto any other path, still works, so a test hits the last step of a save and nothing
// before it.
extern "C" int rename(const char* from, const char* to) noexcept {
    if (!g_failRenameTo.empty() && g_failRenameTo == to &&
        quorvel::isTemporaryFileName(std::filesystem::path(from).filename().string())) {
        // Callers of rename() learn the cause from errno, so a bare -1 would leave them with
        // whatever value an earlier call had set.
        errno = EIO;
        return -1;
    }
    // The system call is made directly, since calling rename() here would call this function
    // again. syscall() also returns -1 and sets errno on failure, so real errors look the same to
    // the caller.
    return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::OneDefinition;
using testing::Bytes;
using testing::ScratchDir;

// The default text of definition 7 in a file, or "<missing>".
std::string textIn(const fs::path& file) {
    // Checked apart from reading, so that a test expecting "<missing>" cannot pass on a file that
    // exists but is damaged.
    if (!fs::exists(file)) return "<missing>";
    BlockTree tree;
    StringDefTable table;
    LoadResult r = ReadDefinitions(file, tree, table);
    if (!r.ok()) return "<unreadable>";
    return toUtf8(table.findOrInsert(7).defaultText);
}

// Tells a replaced file from one left alone even when the bytes are equal: a new file renamed over
// the old one brings its own inode.
ino_t inodeOf(const fs::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_ino;
}

TEST(Save, UnchangedContentTouchesNothing) {
    ScratchDir dir;
    const fs::path work = dir / "work.strdef";
    OneDefinition defs("v0");
    ASSERT_EQ(SaveDefinitions(defs.tree, defs.table, work).status, SAVE_WRITTEN);
    const ino_t before = inodeOf(work);

    SaveResult r = SaveDefinitions(defs.tree, defs.table, work);
    EXPECT_EQ(r.status, SAVE_UNCHANGED);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(inodeOf(work), before);  // not rewritten
    EXPECT_FALSE(fs::exists(backupName(work, 1)));
    EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());
}

TEST(Save, TenChangedSavesKeepNineBackupsNewestFirst) {
    ScratchDir dir;
    const fs::path work = dir / "work.strdef";
    OneDefinition first("v0");
    ASSERT_EQ(SaveDefinitions(first.tree, first.table, work).status, SAVE_WRITTEN);
    EXPECT_FALSE(fs::exists(backupName(work, 1)));  // there was nothing to back up
    // The first round makes backup 1 from v0. The tenth moves v0 past slot 9, which drops it, so
    // backup k ends as v(10-k): v9 in slot 1 and v1 in slot 9.
    for (int i = 1; i <= 10; ++i) {
        OneDefinition defs("v" + std::to_string(i));
        ASSERT_EQ(SaveDefinitions(defs.tree, defs.table, work).status, SAVE_WRITTEN) << i;
    }
    EXPECT_EQ(textIn(work), "v10");
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(textIn(backupName(work, k)), "v" + std::to_string(10 - k)) << k;
    EXPECT_FALSE(fs::exists(backupName(work, 10)));
    EXPECT_EQ(backupName(work, 3).filename(), "work.strdef.bck3");
    EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());
}

// A working file opened through a link (from a checkout, a shared folder) is saved where the link
// leads, and its backups are made there; the link stays.
TEST(Save, WorkingFileBehindALinkIsSavedWithItsBackupsWhereTheLinkLeads) {
    ScratchDir dir;
    fs::create_directory(dir / "checkout");
    const fs::path real = dir / "checkout" / "de.strdef", link = dir / "de.strdef";
    OneDefinition first("v0");
    ASSERT_EQ(SaveDefinitions(first.tree, first.table, real).status, SAVE_WRITTEN);
    // The link's text is relative, so it is resolved from the folder holding the link, not from
    // the current folder. A save that took it from the current folder would miss the real file.
    fs::create_symlink("checkout/de.strdef", link);

    OneDefinition second("v1");
    ASSERT_EQ(SaveDefinitions(second.tree, second.table, link).status, SAVE_WRITTEN);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(textIn(real), "v1");
    EXPECT_EQ(textIn(backupName(real, 1)), "v0");
    // symlink_status does not follow links, so even a dangling link left under the backup's name
    // would count as existing and fail the test.
    EXPECT_FALSE(fs::exists(fs::symlink_status(backupName(link, 1))));
    // The comparison follows the link too; comparing with the link itself would report a change on
    // each save.
    EXPECT_EQ(SaveDefinitions(second.tree, second.table, link).status, SAVE_UNCHANGED);
}

TEST(Save, DeletedWorkingFileLeavesTheBackupsAsTheyAre) {
    ScratchDir dir;
    const fs::path work = dir / "work.strdef";
    // Leaves v2 in the working file, v1 in backup 1 and v0 in backup 2.
    for (const char* v : {"v0", "v1", "v2"}) {
        OneDefinition defs(v);
        SaveDefinitions(defs.tree, defs.table, work);
    }
    fs::remove(work);
    EXPECT_EQ(CompareWithTarget(backupName(work, 1), work), -1);
    OneDefinition defs("v3");
    EXPECT_EQ(SaveDefinitions(defs.tree, defs.table, work).status, SAVE_WRITTEN);
    EXPECT_EQ(textIn(work), "v3");
    EXPECT_EQ(textIn(backupName(work, 1)), "v1");  // nothing to keep: no backup moves
    EXPECT_EQ(textIn(backupName(work, 2)), "v0");
    // If the save had rotated in spite of the missing working file, v0 would now be here and slot
    // 1 would be empty.
    EXPECT_EQ(textIn(backupName(work, 3)), "<missing>");
}

TEST(Save, GapInTheBackupsMovesUpWithTheRest) {
    ScratchDir dir;
    const fs::path work = dir / "work.strdef";
    OneDefinition old("old");
    SaveDefinitions(old.tree, old.table, work);
    // The copies all hold the same text, because this test judges only which slots are filled, not
    // what is in them.
    fs::copy_file(work, backupName(work, 1));
    fs::copy_file(work, backupName(work, 3));
    fs::copy_file(work, backupName(work, 9));
    OneDefinition defs("new");
    SaveDefinitions(defs.tree, defs.table, work);
    std::string present;
    // One character for each slot, so the character at index k-1 stands for backup k. The gap at
    // slot 2 ends up at slot 3.
    for (int k = 1; k <= 9; ++k) present += fs::exists(backupName(work, k)) ? '1' : '.';
    EXPECT_EQ(present, "11.1.....");  // old 9 dropped, old 3 became 4, old 1 became 2
}

TEST(Save, WrittenFileCarriesFoniZero) {
    ScratchDir dir;
    OneDefinition defs("text");
    defs.table.foni = 1;
    SaveDefinitions(defs.tree, defs.table, dir / "w.strdef");
    // The save resets the field in the caller's own table, not just in the bytes it writes.
    EXPECT_EQ(defs.table.foni, 0);
    BlockTree tree;
    StringDefTable table;
    ASSERT_TRUE(ReadDefinitions(dir / "w.strdef", tree, table).ok());
    EXPECT_EQ(table.foni, 0);
}

TEST(Save, LanguageFileReplacedWithoutBackupsWorkingFileUntouched) {
    ScratchDir dir;
    // kLanguageFileName is used below as a relative path, so the current folder decides where it
    // lands. Being declared after dir, this object is destroyed before dir is.
    testing::CurrentDir cwd(dir.path());
    const fs::path work = dir / "work.strdef";
    OneDefinition working("work");
    SaveDefinitions(working.tree, working.table, work);
    const Bytes workBytes = testing::readBytes(work);
    // Puts something at the target first, so that the missing backup below shows that the external
    // mode makes none, not that there was nothing to back up.
    testing::writeBytes(kLanguageFileName, {1, 2, 3});

    OneDefinition defs("for the translators");
    SaveResult r = SaveDefinitions(defs.tree, defs.table, kLanguageFileName, SaveMode::External);
    EXPECT_EQ(r.status, SAVE_WRITTEN);
    EXPECT_EQ(textIn(dir / kLanguageFileName), "for the translators");
    EXPECT_FALSE(fs::exists(backupName(kLanguageFileName, 1)));
    EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());
    EXPECT_EQ(testing::readBytes(work), workBytes);
    EXPECT_FALSE(fs::exists(backupName(work, 1)));

    // The same content again is written again: the external mode does not compare.
    const ino_t before = inodeOf(kLanguageFileName);
    EXPECT_EQ(SaveDefinitions(defs.tree, defs.table, kLanguageFileName, SaveMode::External).status, SAVE_WRITTEN);
    // The inodes must differ, because the new temporary file exists beside the old file until the
    // rename and so cannot share its number.
    EXPECT_NE(inodeOf(kLanguageFileName), before);
}

TEST(Save, LanguageFileBeforeAnyLoadHoldsTheEmptyTree) {
    ScratchDir dir;
    testing::CurrentDir cwd(dir.path());
    BlockTree tree;
    StringDefTable table;
    ASSERT_TRUE(SaveDefinitions(tree, table, kLanguageFileName, SaveMode::External).ok());
    // The file is exactly what the encoder yields; saving adds nothing of its own around it.
    EXPECT_EQ(testing::readBytes(kLanguageFileName), encodeDefinitions(tree, table));
    BlockTree back;
    StringDefTable backTable;
    ASSERT_TRUE(ReadDefinitions(kLanguageFileName, back, backTable).ok());
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(backTable.count(), 0u);
    EXPECT_EQ(backTable.format, 1);
    EXPECT_EQ(backTable.ver, 0x0100);
}

TEST(Save, TemporaryFileThatCannotBeCreatedIsReported) {
    ScratchDir dir;
    OneDefinition defs("x");
    defs.table.foni = 5;
    SaveResult r = SaveDefinitions(defs.tree, defs.table, dir / "no such dir" / "w.strdef");
    EXPECT_EQ(r.status, SAVE_WRITE_ERROR);
    EXPECT_EQ(r.file, dir / "no such dir" / "w.strdef");  // the user's file, never ours
    EXPECT_FALSE(r.detail.empty());
    // The reset of foni does not depend on success: the table is changed even though no file was
    // written.
    EXPECT_EQ(defs.table.foni, 0);
}

TEST(Save, DirectoryAtTheTargetIsNotMovedAway) {
    ScratchDir dir;
    fs::create_directory(dir / "w.strdef");
    OneDefinition defs("x");
    SaveResult r = SaveDefinitions(defs.tree, defs.table, dir / "w.strdef");
    EXPECT_EQ(r.status, SAVE_WRITE_ERROR);
    EXPECT_TRUE(fs::is_directory(dir / "w.strdef"));
    // A rotation that treated the folder like an old file would have renamed it to backup 1.
    EXPECT_FALSE(fs::exists(backupName(dir / "w.strdef", 1)));
}

TEST(Save, FailedFinalRenameLeavesTheFileAndItsBackupsAsTheyWere) {
    ScratchDir dir;
    const fs::path work = dir / "work.strdef";
    OneDefinition v1("v1");
    SaveDefinitions(v1.tree, v1.table, work);
    OneDefinition v2("v2");
    SaveDefinitions(v2.tree, v2.table, work);  // bck1 = v1

    // Retried again and again, a save that fails at its last step loses no earlier version.
    for (int retry = 0; retry < 10; ++retry) {
        // The text differs from the v2 on disk, so each retry gets past the comparison and reaches
        // the rename.
        OneDefinition v3("v3");
        g_failRenameTo = work.string();
        SaveResult r = SaveDefinitions(v3.tree, v3.table, work);
        g_failRenameTo.clear();
        EXPECT_EQ(r.status, SAVE_RENAME_ERROR);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.file, work);
    }
    EXPECT_EQ(textIn(work), "v2");
    EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());
    // Ten retries are more than the nine slots. If each failed save had rotated the backups, v1
    // would have been pushed out by now; it is still in slot 1.
    EXPECT_EQ(textIn(backupName(work, 1)), "v1");
    EXPECT_EQ(textIn(backupName(work, 2)), "<missing>");
    EXPECT_FALSE(fs::exists(backupName(work, 10)));
}

TEST(Save, FailedRenameOfTheLanguageFileIsReported) {
    ScratchDir dir;
    const fs::path lang = dir / kLanguageFileName;
    OneDefinition old("old");
    SaveDefinitions(old.tree, old.table, lang, SaveMode::External);
    OneDefinition defs("new");
    g_failRenameTo = lang.string();
    SaveResult r = SaveDefinitions(defs.tree, defs.table, lang, SaveMode::External);
    g_failRenameTo.clear();
    EXPECT_EQ(r.status, SAVE_RENAME_ERROR);
    // With no backup in this mode, the old file is the only copy of the earlier text, so it has to
    // survive until the rename succeeds.
    EXPECT_EQ(textIn(lang), "old");
}

TEST(Save, LeftoversOfAKilledWriterGoWithTheNextSave) {
    ScratchDir dir;
    const fs::path work = dir / "w.strdef";
    OneDefinition first("x");
    ASSERT_EQ(SaveDefinitions(first.tree, first.table, work).status, SAVE_WRITTEN);
    // Names as a writer of this target leaves them: one of a process that is gone, one of a live
    // process (this one's parent), and one of another target.
    ::pid_t gone = ::fork();
    // _exit skips the exit handlers and the flushing of output buffers copied from the parent,
    // which could print test output twice. The wait that follows matters too: until the child is
    // reaped, its process id still exists and would look alive.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    auto leftover = [&](const fs::path& target, long pid) {
        // Made the way the writer makes them, so the test follows the naming rule.
        DurableWriter probe(target);
        // Opening gives the probe a real temporary name for this target, which carries the process
        // id of this test.
        probe.open();
        std::string name = probe.temporaryFile().filename().string();
        const std::string own = "-" + std::to_string(::getpid()) + "-";
        // Swaps the process id only, for example "-4711-" for "-4712-". The dashes on both sides
        // keep the search from matching digits inside a longer number. If the name held no such
        // part, replace() would throw and the test would fail.
        name.replace(name.find(own), own.size(), "-" + std::to_string(pid) + "-");
        testing::writeBytes(dir / name, {'o', 'l', 'd'});
        return name;
    };
    const std::string dead = leftover(work, gone);
    // The parent is still running, so its file could be one that is being written, and the save
    // must leave it.
    const std::string alive = leftover(work, ::getppid());
    // Has the same dead process id as the first leftover, so only the target's name can be what
    // spares it.
    const std::string otherTarget = leftover(dir / "other.strdef", gone);

    OneDefinition third("z");
    EXPECT_EQ(SaveDefinitions(third.tree, third.table, work).status, SAVE_WRITTEN);
    EXPECT_FALSE(fs::exists(dir / dead));
    EXPECT_TRUE(fs::exists(dir / alive));
    EXPECT_TRUE(fs::exists(dir / otherTarget));
}

TEST(CompareWithTarget, ResultForEachCase) {
    ScratchDir dir;
    Bytes big(3000, 'a');
    Bytes bigOther = big;
    // Byte 2500 lies in the third block of 1024 bytes, which starts at 2048 and holds only the
    // last 952 bytes. A comparison that stopped early or skipped the partial block would call the
    // files equal.
    bigOther[2500] = 'b';
    testing::writeBytes(dir / "big", big);
    testing::writeBytes(dir / "big2", big);
    testing::writeBytes(dir / "bigOther", bigOther);
    testing::writeBytes(dir / "shorter", Bytes(big.begin(), big.begin() + 2048));
    testing::writeBytes(dir / "empty", {});
    testing::writeBytes(dir / "empty2", {});
    EXPECT_EQ(CompareWithTarget(dir / "big", dir / "big2"), 0);
    EXPECT_EQ(CompareWithTarget(dir / "empty", dir / "empty2"), 0);
    EXPECT_EQ(CompareWithTarget(dir / "big", dir / "bigOther"), 1);
    EXPECT_EQ(CompareWithTarget(dir / "big", dir / "shorter"), 1);  // same first two blocks
    EXPECT_EQ(CompareWithTarget(dir / "empty", dir / "big"), 1);
    // Either file missing gives -1, which keeps "cannot compare" apart from "different".
    EXPECT_EQ(CompareWithTarget(dir / "missing", dir / "big"), -1);
    EXPECT_EQ(CompareWithTarget(dir / "big", dir / "missing"), -1);
}

}  // namespace
}  // namespace quorvel
