// Writing in folders other users share: links planted to redirect a write, backup names taken by
// another user, a build step put there by someone else, several writers of one file at once,
// and what ends the batch tool half-way (a file size limit, a fatal signal) or stops it (a FIFO,
// a PO file the gettext library aborts on). Cases with another user's files need root (as in CI)
// to give them away, and are skipped otherwise.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "device/FirmwareSources.h"
#include "files/DefinitionFile.h"
#include "files/SaveDefinitions.h"
#include "io/DurableWriter.h"
#include "model/TextCodec.h"
#include "support/FileTestSupport.h"
#include "support/ProgramRun.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::OneDefinition;
using testing::ScratchDir;

constexpr uid_t kOtherUser = 65534;  // nobody

bool root() { return ::geteuid() == 0; }

std::string textIn(const fs::path& file) {
    BlockTree tree;
    StringDefTable table;
    if (!fs::exists(fs::symlink_status(file)) || !ReadDefinitions(file, tree, table).ok()) return "<none>";
    return toUtf8(table.find(7)->defaultText);
}

// One rule for every link at a target: followed only when the user's own, in a folder only its
// owner may change; refused and named otherwise, leaving the file it leads to untouched.
TEST(SharedFolder, LinksAreFollowedOnlyWhenTheUsersOwnInAPrivateFolder) {
    struct Row {
        const char* name;
        mode_t folderMode;
        bool linkOfAnotherUser;
        bool followed;
        const char* refusal;
    };
    const Row rows[] = {
        {"own link, private folder", 0700, false, true, ""},
        {"own link, group-writable folder", 0770, false, false, "in a folder others may write"},
        {"own link, sticky world-writable folder", 01777, false, false, "in a folder others may write"},
        {"another user's link, private folder", 0700, true, false, "a symbolic link of another user"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.linkOfAnotherUser && !root()) continue;
        ScratchDir dir;
        const fs::path shared = dir / "shared", notes = dir / "notes.txt";
        fs::create_directory(shared);
        ::chmod(shared.c_str(), row.folderMode);
        testing::writeText(notes, "my notes");
        fs::create_symlink(notes, shared / "out.strdef");
        if (row.linkOfAnotherUser) {
            ASSERT_EQ(::lchown((shared / "out.strdef").c_str(), kOtherUser, kOtherUser), 0);
        }

        const WriteResult r = writeFileDurably(shared / "out.strdef", std::string("new"));
        EXPECT_EQ(r.ok(), row.followed) << r.message();
        EXPECT_EQ(testing::readText(notes), row.followed ? "new" : "my notes");
        EXPECT_TRUE(fs::is_symlink(shared / "out.strdef"));
        if (!row.followed) {
            EXPECT_EQ(r.failure, WriteFailure::Link);
            EXPECT_NE(r.message().find(row.refusal), std::string::npos) << r.message();
            EXPECT_NE(r.message().find("out.strdef"), std::string::npos);
            // A save refuses the same way and makes no backup beside the link's file.
            OneDefinition defs("x");
            EXPECT_FALSE(SaveDefinitions(defs.tree, defs.table, shared / "out.strdef").ok());
            EXPECT_FALSE(fs::exists(backupName(notes, 1)));
        }
        EXPECT_TRUE(testing::temporaryFilesIn(shared).empty());
        EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());
    }
}

// The same as a normal user, through the batch tool (root drops to nobody where setpriv exists):
// a link in a sticky shared folder to the user's own file is refused, the user's own link in
// their own folder is followed.
TEST(SharedFolder, ANormalUsersLinksInASharedAndInTheirOwnFolder) {
    if (!root() || !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs root and setpriv to become another user";
    ScratchDir dir;
    ::chmod(dir.path().c_str(), 0755);
    fs::copy_file(fs::path(QUORVEL_SOURCE_DIR) / "examples" / "demo.strdef", dir / "demo.strdef");
    ::chmod((dir / "demo.strdef").c_str(), 0644);
    fs::create_directory(dir / "shared");
    ::chmod((dir / "shared").c_str(), 01777);
    fs::create_directory(dir / "home");
    ASSERT_EQ(::chown((dir / "home").c_str(), kOtherUser, kOtherUser), 0);
    // The other user must reach the tool and this folder: a checkout in a private folder (as
    // mktemp -d makes one) keeps them out, and then there is nothing to try.
    const testing::RunResult reach = testing::runProgram(
        "/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "/bin/sh", "-c",
                             "test -x \"$CLI\" && test -w home && test -w shared"},
        {.workingDir = dir.path(), .env = {{"CLI", testing::cliPath().string()}}});
    if (reach.exitCode != 0) GTEST_SKIP() << "the other user cannot reach the tool or this folder";
    const std::string script =
        "echo notes > home/notes.txt && ln -s \"$PWD/home/notes.txt\" shared/out.strdef && "
        "ln -s notes.txt home/mine.strdef && "
        "{ \"$CLI\" lang demo.strdef -o shared/out.strdef; echo \"shared $?\"; "
        "\"$CLI\" lang demo.strdef -o home/mine.strdef; echo \"own $?\"; }";
    const testing::RunResult r = testing::runProgram(
        "/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "/bin/sh", "-c", script},
        {.workingDir = dir.path(), .env = {{"CLI", testing::cliPath().string()}}});
    EXPECT_NE(r.out.find("shared 1\n"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.err.find("\"shared/out.strdef\": it is a symbolic link in a folder others may write"), std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("own 0\n"), std::string::npos) << r.out << r.err;
    EXPECT_TRUE(fs::is_symlink(dir / "home" / "mine.strdef"));
    EXPECT_NE(testing::readText(dir / "home" / "notes.txt"), "notes\n");  // replaced through the own link
    EXPECT_TRUE(testing::temporaryFilesIn(dir / "shared").empty());
}

// Another user's file (or a link) at a backup name is neither replaced nor deleted, the backups
// below it still rotate, and the save says so.
TEST(SharedFolder, ABackupNameTakenByAnotherUserStopsTheRotationWithAWarning) {
    if (!root()) GTEST_SKIP() << "needs root to give a file to another user";
    ScratchDir dir;
    const fs::path work = dir / "work.strdef";
    for (const char* v : {"v1", "v2", "v3"}) {
        OneDefinition defs(v);
        ASSERT_TRUE(SaveDefinitions(defs.tree, defs.table, work).ok());
    }
    // bck1 = v2, bck2 = v1; another user puts a file at bck3.
    testing::writeText(backupName(work, 3), "planted");
    ASSERT_EQ(::chown(backupName(work, 3).c_str(), kOtherUser, kOtherUser), 0);

    OneDefinition v4("v4");
    const SaveResult r = SaveDefinitions(v4.tree, v4.table, work);
    ASSERT_EQ(r.status, SAVE_WRITTEN);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("work.strdef.bck3\" is not a backup of this file (a file of another user"),
              std::string::npos)
        << r.warnings[0];
    EXPECT_EQ(textIn(work), "v4");
    EXPECT_EQ(textIn(backupName(work, 1)), "v3");
    EXPECT_EQ(textIn(backupName(work, 2)), "v2");  // v1, the oldest within reach, gave way
    EXPECT_EQ(testing::readText(backupName(work, 3)), "planted");

    // At backup 1 itself: no backup is made, the file is saved, and the warning says so.
    fs::remove(backupName(work, 1));
    fs::create_symlink(dir / "elsewhere", backupName(work, 1));
    OneDefinition v5("v5");
    const SaveResult again = SaveDefinitions(v5.tree, v5.table, work);
    ASSERT_EQ(again.status, SAVE_WRITTEN);
    ASSERT_FALSE(again.warnings.empty());
    EXPECT_NE(again.warnings[0].find("a symbolic link): left as it is, so no backup"), std::string::npos)
        << again.warnings[0];
    EXPECT_TRUE(fs::is_symlink(backupName(work, 1)));
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
    EXPECT_EQ(textIn(backupName(work, 2)), "v2");
}

// A name too long for its backup names: saved, and the missing backup said.
TEST(SharedFolder, ANameWithoutRoomForItsBackupIsSavedWithAWarning) {
    ScratchDir dir;
    const fs::path work = dir / (std::string(248, 'w') + ".strdef");  // 255 bytes: ".bck1" does not fit
    OneDefinition v1("v1"), v2("v2");
    ASSERT_TRUE(SaveDefinitions(v1.tree, v1.table, work).ok());
    const SaveResult r = SaveDefinitions(v2.tree, v2.table, work);
    ASSERT_EQ(r.status, SAVE_WRITTEN);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("cannot be made: File name too long"), std::string::npos) << r.warnings[0];
    EXPECT_EQ(textIn(work), "v2");
}

// Several processes saving one file at once: every version ends in the file or a backup.
TEST(SharedFolder, ConcurrentWritersOfOneFileEachKeepTheirVersion) {
    ScratchDir dir;
    const fs::path work = dir / "work.strdef";
    OneDefinition first("v0");
    ASSERT_TRUE(SaveDefinitions(first.tree, first.table, work).ok());
    constexpr int kWriters = 8;  // with the first version: as many as the file and its 9 backups hold
    std::vector<pid_t> children;
    for (int i = 1; i <= kWriters; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            OneDefinition defs("v" + std::to_string(i));
            ::_exit(SaveDefinitions(defs.tree, defs.table, work).ok() ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<std::string> found{textIn(work)};
    for (int k = 1; k <= 9; ++k) found.insert(textIn(backupName(work, k)));
    for (int i = 0; i <= kWriters; ++i) EXPECT_TRUE(found.count("v" + std::to_string(i))) << "v" << i << " is lost";
    EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());
}

// The build step runs as the caller: only a file that no one else put there or may change.
TEST(SharedFolder, MakeTextsRunsOnlyWhenNoOneElseCanHaveChangedIt) {
    struct Row {
        const char* name;
        mode_t fileMode;
        mode_t folderMode;
        bool otherOwner;
        bool link;
        const char* refusal;  // empty: run
    };
    const Row rows[] = {
        {"own file", 0755, 0755, false, false, ""},
        {"own file in a sticky shared folder", 0644, 01777, false, false, ""},
        {"group-writable file", 0775, 0755, false, false, "others may change it (mode group-writable)"},
        {"world-writable file", 0646, 0755, false, false, "others may change it (mode world-writable)"},
        {"another user's file", 0755, 0755, true, false, "it belongs to another user (uid 65534)"},
        {"a link", 0755, 0755, false, true, "it is a symbolic link"},
        {"group-writable folder", 0755, 0775, false, false, "its folder may be changed by others"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.otherOwner && !root()) continue;
        ScratchDir scratch;
        const fs::path dir = scratch / "fw";
        fs::create_directory(dir);
        const fs::path script = row.link ? scratch / "real.bat" : dir / MAKE_TEXTS_FILE;
        testing::writeText(script, "echo ran > ran.txt\n");
        ::chmod(script.c_str(), row.fileMode);
        if (row.link) fs::create_symlink(script, dir / MAKE_TEXTS_FILE);
        if (row.otherOwner) {
            ASSERT_EQ(::chown(script.c_str(), kOtherUser, kOtherUser), 0);
        }
        ::chmod(dir.c_str(), row.folderMode);

        const BatchRun run = runMakeTexts(dir);
        EXPECT_TRUE(run.found);
        EXPECT_EQ(run.refused, *row.refusal != 0);
        EXPECT_EQ(fs::exists(dir / "ran.txt"), *row.refusal == 0);
        if (*row.refusal) {
            EXPECT_NE(run.error.find(row.refusal), std::string::npos) << run.error;
        }
    }
}

TEST(SharedFolder, GenerateSaysWhyMakeTextsWasNotRun) {
    ScratchDir dir;
    fs::copy_file(fs::path(QUORVEL_SOURCE_DIR) / "examples" / "demo.strdef", dir / "demo.strdef");
    fs::create_directory(dir / "fw");
    testing::writeText(dir / "fw" / MAKE_TEXTS_FILE, "echo ran > ran.txt\n");
    ::chmod((dir / "fw" / MAKE_TEXTS_FILE).c_str(), 0666);
    const testing::RunResult r = testing::runCli({"generate", "demo.strdef", "-C", "fw"}, {.workingDir = dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("make_texts.bat in fw not run: others may change it"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir / "fw" / "texts.bin"));
    EXPECT_FALSE(fs::exists(dir / "fw" / "ran.txt"));
}

// A file size limit and the other fatal signals: the target stays, no temporary file is left,
// and a line says what happened.
TEST(SharedFolder, FileSizeLimitIsAFailedWriteAndFatalSignalsLeaveNoTemporaryFile) {
    ScratchDir dir;
    fs::copy_file(fs::path(QUORVEL_SOURCE_DIR) / "examples" / "demo.strdef", dir / "demo.strdef");
    testing::writeText(dir / "out.po", "old");
    const testing::RunResult r = testing::runProgram(
        "/bin/sh", {"-c", "ulimit -f 1 && exec \"$CLI\" po-export demo.strdef -o out.po"},
        {.workingDir = dir.path(), .env = {{"CLI", testing::cliPath().string()}}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("File too large (the limit of file sizes, ulimit -f)"), std::string::npos) << r.err;
    EXPECT_EQ(testing::readText(dir / "out.po"), "old");
    EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());

    for (int signal : {SIGUSR1, SIGQUIT, SIGALRM}) {
        SCOPED_TRACE(signal);
        int errors[2];
        ASSERT_EQ(::pipe(errors), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(errors[1], STDERR_FILENO);
            removeTemporaryFilesOnTermination("quorvel-cli");
            DurableWriter writer(dir / "out.po");
            if (!writer.open().ok() || !writer.write("new", 3).ok()) ::_exit(3);
            ::kill(::getpid(), signal);
            ::_exit(5);
        }
        ::close(errors[1]);
        std::string said;
        char block[512];
        for (ssize_t n; (n = ::read(errors[0], block, sizeof block)) > 0;) said.append(block, static_cast<size_t>(n));
        ::close(errors[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_NE(said.find("quorvel-cli: ended by signal SIG"), std::string::npos) << said;
        EXPECT_NE(said.find("temporary files removed"), std::string::npos) << said;
        EXPECT_EQ(testing::readText(dir / "out.po"), "old");
        EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());
    }
}

// A report that cannot be printed after the target was replaced says that it was.
TEST(SharedFolder, AFailedReportSaysTheFileWasWritten) {
    ScratchDir dir;
    fs::copy_file(fs::path(QUORVEL_SOURCE_DIR) / "examples" / "demo.strdef", dir / "demo.strdef");
    const testing::RunResult r = testing::runProgram(
        "/bin/sh", {"-c", "exec \"$CLI\" po-export demo.strdef -o out.po > /dev/full"},
        {.workingDir = dir.path(), .env = {{"CLI", testing::cliPath().string()}}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "quorvel-cli po-export: standard output: No space left on device (only the report is missing: "
                     "out.po was written)\n");
    EXPECT_TRUE(fs::exists(dir / "out.po"));
}

// Inputs that would hang or abort the tool are refused with their reason.
TEST(SharedFolder, InputsThatWouldHangOrAbortAreRefused) {
    ScratchDir dir;
    fs::copy_file(fs::path(QUORVEL_SOURCE_DIR) / "examples" / "demo.strdef", dir / "demo.strdef");
    // gettext's PO library aborts on CP1255 with a byte beyond ASCII.
    testing::writeText(dir / "he.po", "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=CP1255\\n\"\n\n"
                                      "msgctxt \"id:1\"\nmsgid \"abc\"\nmsgstr \"\xe0\xe1\"\n");
    for (const char* command : {"po-import demo.strdef he.po -o out.strdef", "pretranslate demo.strdef --tm he.po -o out.strdef"}) {
        SCOPED_TRACE(command);
        const testing::RunResult r = testing::runCli(testing::words(command), {.workingDir = dir.path()});
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("names the charset \"CP1255\""), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "out.strdef"));
    }
    // A device is no file; a FIFO no one writes into does not hold the tool up for ever.
    for (const char* command : {"dump /dev/zero", "po-import demo.strdef /dev/zero -o out.strdef",
                                "csv-import demo.strdef /dev/zero -o out.strdef",
                                "xliff-import demo.strdef /dev/zero -o out.strdef"}) {
        SCOPED_TRACE(command);
        const testing::RunResult device = testing::runCli(testing::words(command), {.workingDir = dir.path()});
        EXPECT_EQ(device.exitCode, 1);
        EXPECT_NE(device.err.find("not a file but a device"), std::string::npos) << device.err;
    }
    ASSERT_EQ(::mkfifo((dir / "fifo.po").c_str(), 0600), 0);
    const testing::RunResult fifo = testing::runCli({"po-import", "demo.strdef", "fifo.po", "-o", "out.strdef"},
                                                    {.workingDir = dir.path()});
    EXPECT_EQ(fifo.exitCode, 1);
    EXPECT_NE(fifo.err.find("is a FIFO (named pipe) into which nothing was written"), std::string::npos) << fifo.err;
}

}  // namespace
}  // namespace quorvel
