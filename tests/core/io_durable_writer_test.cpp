// The durable writer: modes kept, read-only targets refused, long names, devices, errors that
// name the user's file, and writers in one folder that never publish each other's bytes.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include <string>
#include <vector>

#include "files/DefinitionFile.h"
#include "files/SaveDefinitions.h"
#include "io/DurableWriter.h"
#include "model/TextCodec.h"
#include "support/FileTestSupport.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::ScratchDir;

unsigned modeOf(const fs::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_mode & 07777;
}

// Sets the umask while it lives.
struct Umask {
    mode_t saved;
    explicit Umask(mode_t mask) : saved(::umask(mask)) {}
    ~Umask() { ::umask(saved); }
};

TEST(DurableWriter, ModeOfANewFileFollowsTheUmaskAndAReplacedFileKeepsItsOwn) {
    ScratchDir dir;
    struct Row {
        mode_t umask;
        int existing;  // -1: no file there yet
        unsigned expected;
    };
    const Row rows[] = {{022, -1, 0644}, {077, -1, 0600}, {002, -1, 0664},
                        {022, 0600, 0600}, {022, 0640, 0640}, {077, 0664, 0664}, {022, 0755, 0755}};
    int n = 0;
    for (const Row& row : rows) {
        const fs::path target = dir / ("f" + std::to_string(n++));
        if (row.existing >= 0) {
            testing::writeBytes(target, {'o', 'l', 'd'});
            ::chmod(target.c_str(), static_cast<mode_t>(row.existing));
        }
        Umask mask(row.umask);
        ASSERT_TRUE(writeFileDurably(target, std::string("new")).ok()) << target;
        EXPECT_EQ(modeOf(target), row.expected) << "umask " << std::oct << row.umask << " existing " << row.existing;
        EXPECT_EQ(testing::readText(target), "new");
    }
    EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());
}

// Root saving a translator's file (sudo, a service) leaves it the translator's, who could no
// longer replace it otherwise.
TEST(DurableWriter, RootKeepsTheOwnerAndGroupOfAReplacedFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    ScratchDir dir;
    const fs::path target = dir / "theirs.strdef";
    testing::writeBytes(target, {'o', 'l', 'd'});
    ASSERT_EQ(::chown(target.c_str(), 4321, 8765), 0);
    ASSERT_TRUE(writeFileDurably(target, std::string("new")).ok());
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
    EXPECT_EQ(testing::readText(target), "new");
}

// What a user or the system attached to the file (a note, an access control list) stays with it.
TEST(DurableWriter, AReplacedFileKeepsItsExtendedAttributes) {
    ScratchDir dir;
    const fs::path target = dir / "noted.strdef";
    testing::writeBytes(target, {'o', 'l', 'd'});
    if (::setxattr(target.c_str(), "user.note", "keep", 4, 0) != 0) GTEST_SKIP() << "no user attributes here";
    ASSERT_TRUE(writeFileDurably(target, std::string("new")).ok());
    char value[16] = {};
    EXPECT_EQ(::getxattr(target.c_str(), "user.note", value, sizeof value), 4);
    EXPECT_STREQ(value, "keep");
    EXPECT_EQ(testing::readText(target), "new");
}

TEST(DurableWriter, RefusesWhatItMustNotReplaceAndNamesTheUsersFile) {
    ScratchDir dir;
    testing::writeBytes(dir / "locked.txt", {'k'});
    ::chmod((dir / "locked.txt").c_str(), 0444);
    fs::create_directory(dir / "folder.txt");

    const WriteResult locked = writeFileDurably(dir / "locked.txt", std::string("x"));
    EXPECT_EQ(locked.failure, WriteFailure::ReadOnly);
    EXPECT_EQ(locked.message(), "Cannot write \"" + (dir / "locked.txt").string() + "\": the file is read-only");
    EXPECT_EQ(testing::readText(dir / "locked.txt"), "k");

    // A link that leads round in a loop is named as the cause, not the folder.
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    EXPECT_EQ(writeFileDurably(dir / "loop1", std::string("x")).reason(), "its symbolic links lead round in a loop");

    EXPECT_EQ(writeFileDurably(dir / "folder.txt", std::string("x")).failure, WriteFailure::IsDirectory);
    EXPECT_TRUE(fs::is_directory(dir / "folder.txt"));

    const WriteResult missing = writeFileDurably(dir / "no" / "f.txt", std::string("x"));
    EXPECT_EQ(missing.failure, WriteFailure::Create);
    EXPECT_EQ(missing.message(), "Cannot write \"" + (dir / "no" / "f.txt").string() + "\": No such file or directory");
    EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());

    // A folder that takes no new file fails the write even of a target that may be written: the
    // folder is named as the cause (tests run as root, whom permissions do not stop).
    const WriteResult folderLocked{WriteFailure::Create, EACCES, dir / "writable.txt", {}};
    EXPECT_EQ(folderLocked.reason(), "no file can be created in its folder: Permission denied");
}

TEST(DurableWriter, LongestLegalNameAndDevicesAreWritten) {
    ScratchDir dir;
    const fs::path longName = dir / (std::string(250, 'n') + ".v5tx");  // 255 bytes
    ASSERT_EQ(longName.filename().string().size(), 255u);
    EXPECT_TRUE(writeFileDurably(longName, std::string("long")).ok());
    EXPECT_EQ(testing::readText(longName), "long");
    EXPECT_TRUE(writeFileDurably("/dev/null", std::string("gone")).ok());
    EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());
}

// A name of an open descriptor is written through that descriptor: a pipe gets the bytes (its
// "pipe:[N]" is no path), and a file opened to append keeps what it held, as a shell's
// "> /dev/stdout" and ">> log" promise.
TEST(DurableWriter, NamesOfOpenDescriptorsAreWrittenThroughThem) {
    ScratchDir dir;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const std::string viaFd = "/dev/fd/" + std::to_string(pipeEnds[1]);
    EXPECT_TRUE(writeFileDurably(viaFd, std::string("piped")).ok());
    ::close(pipeEnds[1]);
    char got[16] = {};
    EXPECT_EQ(::read(pipeEnds[0], got, sizeof got), 5);
    EXPECT_EQ(std::string(got), "piped");
    ::close(pipeEnds[0]);

    const fs::path log = dir / "log.txt";
    testing::writeText(log, "earlier\n");
    const int appending = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(appending, 0);
    const std::string viaProc = "/proc/self/fd/" + std::to_string(appending);
    EXPECT_TRUE(writeFileDurably(viaProc, std::string("added\n")).ok());
    ::close(appending);
    EXPECT_EQ(testing::readText(log), "earlier\nadded\n");
    EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());

    EXPECT_EQ(descriptorNamedBy("/dev/stdout"), 1);
    EXPECT_EQ(descriptorNamedBy("/dev/fd/x"), -1);
    EXPECT_EQ(descriptorNamedBy("dev/fd/3"), -1);
}

// A link is written through: the file it leads to gets the bytes and the link stays a link,
// whether relative, absolute, a chain, or leading to a file not there yet. A loop is refused.
TEST(DurableWriter, LinksAreWrittenThroughAndStayLinks) {
    ScratchDir dir;
    fs::create_directory(dir / "shared");
    testing::writeBytes(dir / "shared" / "de.strdef", {'o'});
    fs::create_symlink("shared/de.strdef", dir / "relative");
    fs::create_symlink(dir / "relative", dir / "chain");
    fs::create_symlink("shared/new.strdef", dir / "dangling");
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");

    EXPECT_TRUE(writeFileDurably(dir / "relative", std::string("r")).ok());
    EXPECT_EQ(testing::readText(dir / "shared" / "de.strdef"), "r");
    EXPECT_TRUE(writeFileDurably(dir / "chain", std::string("c")).ok());
    EXPECT_EQ(testing::readText(dir / "shared" / "de.strdef"), "c");
    // Nothing is created through a link.
    const WriteResult dangling = writeFileDurably(dir / "dangling", std::string("d"));
    EXPECT_EQ(dangling.failure, WriteFailure::Link);
    EXPECT_NE(dangling.message().find("does not exist; nothing is created through a link"), std::string::npos)
        << dangling.message();
    EXPECT_FALSE(fs::exists(dir / "shared" / "new.strdef"));
    for (const char* link : {"relative", "chain", "dangling"}) EXPECT_TRUE(fs::is_symlink(dir / link)) << link;

    const WriteResult loop = writeFileDurably(dir / "loop1", std::string("x"));
    EXPECT_EQ(loop.failure, WriteFailure::Create);
    EXPECT_EQ(loop.target, dir / "loop1");  // messages name the user's file
    EXPECT_TRUE(fs::is_symlink(dir / "loop1"));
    EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());
    EXPECT_TRUE(testing::temporaryFilesIn(dir / "shared").empty());
}

// Stopped midway (make's interrupt, a CI timeout), a program leaves neither its temporary files
// nor a changed target, and still ends by the signal that stopped it.
TEST(DurableWriter, TerminationSignalRemovesTheTemporaryFilesOfOpenWriters) {
    ScratchDir dir;
    testing::writeBytes(dir / "a.po", {'o'});
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            removeTemporaryFilesOnTermination();
            DurableWriter first(dir / "a.po"), second(dir / "b.po");
            if (!first.open().ok() || !second.open().ok() || !first.write("new", 3).ok()) ::_exit(3);
            {
                DurableWriter done(dir / "c.po");  // its slot is free again for the next writer
                if (!done.open().ok() || !done.commit().ok()) ::_exit(4);
            }
            ::kill(::getpid(), signal);
            ::_exit(5);  // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << signal << " exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty()) << signal;
        EXPECT_EQ(testing::readText(dir / "a.po"), "o");
        EXPECT_FALSE(fs::exists(dir / "b.po"));
    }
}

TEST(DurableWriter, WriterDestroyedBeforeCommitLeavesTheTargetAlone) {
    ScratchDir dir;
    const fs::path target = dir / "t.bin";
    testing::writeBytes(target, {'o', 'l', 'd'});
    {
        DurableWriter writer(target);
        ASSERT_TRUE(writer.open().ok());
        ASSERT_TRUE(writer.write(std::string_view("new").data(), 3).ok());
        EXPECT_TRUE(fs::exists(writer.temporaryFile()));
        EXPECT_LT(writer.temporaryFile().filename().string().size(), 48u);
    }
    EXPECT_EQ(testing::readText(target), "old");
    EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());
}

// A definition file whose every default text is `text`, `strings` strings long.
Bytes definitionsOf(const std::string& text, int strings, BlockTree& tree, StringDefTable& table) {
    auto block = tree.insertLast(BlockTree::NONE, u"B");
    for (int i = 1; i <= strings; ++i) {
        StringDef& d = table.findOrInsert(static_cast<uint16_t>(i));
        d.name = u"N" + d.idText();
        d.defaultText = fromUtf8(text);
        tree.insertLast(block, d.name, static_cast<uint32_t>(i));
    }
    StringDefTable copy = table;
    return encodeDefinitions(tree, copy);
}

// Saves into one folder from several processes at once, `rounds` times each.
TEST(DurableWriter, SavesInOneFolderAtOnceNeverPublishEachOthersBytes) {
    ScratchDir dir;
    const std::vector<std::string> contents = {"first writer", "second writer", "third writer"};
    std::vector<Bytes> expected;
    for (const std::string& text : contents) {
        BlockTree tree;
        StringDefTable table;
        expected.push_back(definitionsOf(text, 3000, tree, table));
    }
    auto runWriters = [&](bool oneTarget) {
        std::vector<pid_t> children;
        for (size_t w = 0; w < contents.size(); ++w) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                BlockTree tree;
                StringDefTable table;
                definitionsOf(contents[w], 3000, tree, table);
                const fs::path target = dir / (oneTarget ? "same.strdef" : "w" + std::to_string(w) + ".strdef");
                for (int round = 0; round < 15; ++round) {
                    if (!SaveDefinitions(tree, table, target, SaveMode::External).ok()) ::_exit(1);
                }
                ::_exit(0);
            }
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
        }
    };

    runWriters(false);
    for (size_t w = 0; w < contents.size(); ++w)
        EXPECT_EQ(testing::readBytes(dir / ("w" + std::to_string(w) + ".strdef")), expected[w]) << "target " << w;

    runWriters(true);
    const Bytes result = testing::readBytes(dir / "same.strdef");
    EXPECT_TRUE(result == expected[0] || result == expected[1] || result == expected[2])
        << "the target holds no writer's complete file";
    EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());
}

}  // namespace
}  // namespace quorvel
