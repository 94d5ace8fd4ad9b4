// Saving and exporting when the disk fills up in the middle of the write.
//
// Two ways to make the write fail part-way:
//  - a file size limit (RLIMIT_FSIZE): every write beyond the limit fails with EFBIG, exactly at
//    the chosen byte. Works for every user; cut points are drawn from fixed seeds.
//  - a real tmpfs of a few hundred KiB, filled up beforehand so that ENOSPC comes at a chosen
//    point. Needs root; it is mounted in a private mount namespace of this test process, so it
//    disappears with the process whatever happens.
// After each failure the caller got an error, the working file, its backups and an earlier export
// are untouched, and no temporary or partial file is left behind.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <random>

#include "device/ExportFile.h"
#include "device/FirmwareSources.h"
#include "files/DefinitionFile.h"
#include "files/PoFile.h"
#include "files/SaveDefinitions.h"
#include "support/FileTestSupport.h"

namespace quorvel {
namespace {

using testing::Bytes;
using testing::readBytes;
using testing::ScratchDir;
using testing::writeBytes;
namespace fs = std::filesystem;

// Files of a directory with their bytes.
std::map<std::string, Bytes> snapshot(const fs::path& dir) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = readBytes(entry.path());
    return files;
}

// Writes beyond `limit` bytes of any file fail with EFBIG while this lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = saved_;
        lower.rlim_cur = limit;
        if (::setrlimit(RLIMIT_FSIZE, &lower) != 0) throw std::runtime_error("setrlimit failed");
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

// A definition file of about `strings` * 200 bytes.
void makeDefinitions(uint32_t seed, size_t strings, BlockTree& tree, StringDefTable& table) {
    std::mt19937 rng(seed);
    tree.clear();
    table.clear();
    BlockTree::Item block = tree.insertLast(BlockTree::NONE, u"Block", 0);
    for (size_t i = 1; i <= strings; ++i) {
        StringDef& def = table.findOrInsert(static_cast<uint16_t>(i));
        def.name = u"NAME_" + def.idText();
        for (int k = 0; k < 40; ++k) def.defaultText += static_cast<char16_t>(std::uniform_int_distribution<int>(0x41, 0x5A)(rng));
        def.translation = def.defaultText + u" (translated)";
        def.translated = 15;
        tree.insertLast(block, def.name, i);
    }
}

// The working file and a few backups, all different from what is saved next.
struct SaveSetup {
    fs::path target;
    BlockTree tree;
    StringDefTable table;
    Bytes newBytes;

    explicit SaveSetup(const fs::path& dir, size_t strings = 300) : target(dir / "texts.strdef") {
        for (int k = 0; k <= 3; ++k) {
            BlockTree t;
            StringDefTable d;
            makeDefinitions(100 + k, 5 + k, t, d);
            writeBytes(k == 0 ? target : backupName(target, k), encodeDefinitions(t, d));
        }
        makeDefinitions(7, strings, tree, table);
        StringDefTable copy = table;
        newBytes = encodeDefinitions(tree, copy);
    }
};

// Glyphs and texts whose export is some 20 KiB.
struct ExportSetup {
    StringDefTable table;
    std::vector<SearchNode> glyphTable;
    Bytes glyphData;
    Bytes newBytes;

    ExportSetup() {
        BlockTree tree;
        makeDefinitions(9, 120, tree, table);
        std::mt19937 rng(5);
        for (uint16_t code = 0x20; code < 0x7F; ++code) {
            SearchNode node;
            node.key[0] = node.key[1] = code;
            node.entry[0] = node.entry[1] = SEARCH_LEAF_BIT | static_cast<uint32_t>(glyphData.size());
            glyphTable.push_back(node);
            for (int b = 0; b < 400; ++b) glyphData.push_back(std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? 0xFF : 0);
        }
        StringDefTable copy = table;
        if (!buildExport(copy, glyphs(), newBytes).ok()) throw std::runtime_error("the export cannot be built");
    }
    ExportGlyphs glyphs() const { return {glyphTable, glyphData}; }
};

// Cut points: the first and the last byte, and some drawn from a fixed seed in between.
std::vector<size_t> cutPoints(size_t size, uint32_t seed, int count) {
    std::vector<size_t> points{0, 1, size - 1};
    std::mt19937 rng(seed);
    for (int i = 0; i < count; ++i) points.push_back(std::uniform_int_distribution<size_t>(2, size - 2)(rng));
    return points;
}

TEST(DiskFull, SaveCutShortAtAnyByteReportsAnErrorAndChangesNothing) {
    ScratchDir dir;
    SaveSetup setup(dir.path());
    const auto before = snapshot(dir.path());
    for (size_t cut : cutPoints(setup.newBytes.size(), 1, 20)) {
        SCOPED_TRACE("writes fail from byte " + std::to_string(cut));
        SaveResult result;
        {
            FileSizeLimit limit(cut);
            result = SaveDefinitions(setup.tree, setup.table, setup.target);
        }
        EXPECT_EQ(result.status, SAVE_WRITE_ERROR);
        EXPECT_FALSE(result.detail.empty());
        EXPECT_EQ(snapshot(dir.path()), before) << "files changed or a temporary file was left";
    }
    // With room for exactly the whole file the save goes through.
    {
        FileSizeLimit limit(setup.newBytes.size());
        EXPECT_EQ(SaveDefinitions(setup.tree, setup.table, setup.target).status, SAVE_WRITTEN);
    }
    EXPECT_EQ(readBytes(setup.target), setup.newBytes);
    EXPECT_EQ(readBytes(backupName(setup.target, 1)), before.at("texts.strdef"));
}

TEST(DiskFull, LanguageFileCutShortKeepsThePreviousOne) {
    ScratchDir dir;
    SaveSetup setup(dir.path());
    const fs::path language = dir / kLanguageFileName;
    writeBytes(language, readBytes(backupName(setup.target, 2)));
    const auto before = snapshot(dir.path());
    for (size_t cut : cutPoints(setup.newBytes.size(), 2, 8)) {
        FileSizeLimit limit(cut);
        EXPECT_EQ(SaveDefinitions(setup.tree, setup.table, language, SaveMode::External).status, SAVE_WRITE_ERROR);
    }
    EXPECT_EQ(snapshot(dir.path()), before);
}

TEST(DiskFull, ExportCutShortAtAnyByteReportsAnErrorAndChangesNothing) {
    ScratchDir dir;
    ExportSetup setup;
    const fs::path target = dir / "strings.v5tx";
    writeBytes(target, Bytes(100, 0x5A));  // an earlier export
    const auto before = snapshot(dir.path());
    for (size_t cut : cutPoints(setup.newBytes.size(), 3, 20)) {
        SCOPED_TRACE("writes fail from byte " + std::to_string(cut));
        DeviceStatus status;
        {
            FileSizeLimit limit(cut);
            status = writeExportFile(target, setup.table, setup.glyphs());
        }
        EXPECT_EQ(status.error, DeviceError::CannotWrite);
        EXPECT_FALSE(status.message().empty());
        EXPECT_EQ(snapshot(dir.path()), before) << "files changed or a partial file was left";
    }
    // A new file that cannot be written leaves nothing at all.
    const fs::path fresh = dir / "new.v5tx";
    {
        FileSizeLimit limit(setup.newBytes.size() / 2);
        EXPECT_FALSE(writeExportFile(fresh, setup.table, setup.glyphs()).ok());
    }
    EXPECT_EQ(snapshot(dir.path()), before);
}

TEST(DiskFull, FirmwareSourcesCutShortKeepBothEarlierFiles) {
    ScratchDir dir;
    BlockTree tree;
    StringDefTable table;
    makeDefinitions(11, 400, tree, table);
    writeBytes(dir / TEXT_IDS_FILE, Bytes(10, 'h'));
    writeBytes(dir / TEXTS_FILE, Bytes(10, 't'));
    const auto before = snapshot(dir.path());
    // The header is the smaller file: at its size it fits, and only the table is cut.
    const size_t header = buildTextIdsHeader(table).size();
    for (size_t cut : {size_t{0}, size_t{1}, header / 2, header}) {
        SCOPED_TRACE("writes fail from byte " + std::to_string(cut));
        FirmwareResult result;
        {
            FileSizeLimit limit(cut);
            result = generateFirmwareSources(table, dir.path(), false);
        }
        EXPECT_FALSE(result.written());
        EXPECT_EQ(snapshot(dir.path()), before) << "one file changed alone or a partial file was left";
    }
    EXPECT_TRUE(generateFirmwareSources(table, dir.path(), false).written());
    EXPECT_NE(snapshot(dir.path()), before);
}

// ---- On a real file system that fills up.

// A tmpfs of `bytes` mounted on `dir` in a mount namespace of this process alone.
class SmallTmpfs {
public:
    SmallTmpfs(const fs::path& dir, size_t bytes) : dir_(dir) {
        if (::geteuid() != 0) {
            why_ = "mounting needs root";
            return;
        }
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            why_ = std::string("no private mount namespace: ") + std::strerror(errno);
            return;
        }
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("quorvel-test", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            why_ = std::string("tmpfs cannot be mounted: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallTmpfs() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }

    // Fills the file system with `filler` until about `room` bytes are free.
    static void leaveRoom(const fs::path& filler, size_t room) {
        fs::remove(filler);
        struct statvfs st {};
        ::statvfs(filler.parent_path().c_str(), &st);
        const size_t free = st.f_bavail * st.f_frsize;
        writeBytes(filler, Bytes(free > room ? free - room : 0, 0));
    }

private:
    fs::path dir_;
    bool mounted_ = false;
    std::string why_;
};

TEST(DiskFull, RealFileSystemFillingUpDuringSaveAndExport) {
    ScratchDir scratch;
    const fs::path mnt = scratch / "mnt";
    fs::create_directory(mnt);
    SmallTmpfs tmpfs(mnt, 512 * 1024);
    if (!tmpfs.mounted()) GTEST_SKIP() << tmpfs.why() << " (the file size limit tests cover the same ground)";
    const fs::path work = mnt / "work";
    fs::create_directory(work);
    const fs::path filler = mnt / "filler";

    SaveSetup save(work, 600);  // about 120 KiB
    ExportSetup exporting;
    const fs::path exportFile = work / "strings.v5tx";
    writeBytes(exportFile, Bytes(100, 0x5A));
    const auto before = snapshot(work);

    std::mt19937 rng(4);
    for (int round = 0; round < 12; ++round) {
        // Room for part of the file: the write runs out of space somewhere inside it.
        const size_t room = std::uniform_int_distribution<size_t>(0, save.newBytes.size() - 8192)(rng);
        SCOPED_TRACE("room " + std::to_string(room));
        SmallTmpfs::leaveRoom(filler, room);
        const SaveResult saved = SaveDefinitions(save.tree, save.table, save.target);
        EXPECT_EQ(saved.status, SAVE_WRITE_ERROR);
        EXPECT_NE(saved.detail.find("No space"), std::string::npos) << saved.detail;
        const size_t exportRoom = room % (exporting.newBytes.size() - 8192);
        SmallTmpfs::leaveRoom(filler, exportRoom);
        const DeviceStatus exported = writeExportFile(exportFile, exporting.table, exporting.glyphs());
        EXPECT_EQ(exported.error, DeviceError::CannotWrite) << exported.message();
        EXPECT_EQ(snapshot(work), before);
    }
    // Once there is room again both succeed.
    fs::remove(filler);
    EXPECT_EQ(SaveDefinitions(save.tree, save.table, save.target).status, SAVE_WRITTEN);
    EXPECT_EQ(readBytes(save.target), save.newBytes);
    EXPECT_EQ(readBytes(backupName(save.target, 1)), before.at("texts.strdef"));
    EXPECT_TRUE(writeExportFile(exportFile, exporting.table, exporting.glyphs()).ok());
    EXPECT_EQ(readBytes(exportFile), exporting.newBytes);
}

// The PO text is made in memory and checked before it is written: cut short anywhere in its last
// messages (a line of a msgstr, a closing quote, the last line break), it is not written at all.
TEST(DiskFull, PoFileCutShortAtAnyByteOfItsEndKeepsThePreviousOne) {
    ScratchDir dir;
    const fs::path po = dir / "de.po";
    writeBytes(po, Bytes(100, '#'));
    std::vector<PoEntry> entries(30);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].hasContext = true;
        entries[i].context = std::to_string(i + 1);
        entries[i].msgid = "Default text " + std::to_string(i);
        entries[i].extractedComment = "Name: TEXT_" + std::to_string(i);
        entries[i].references = {"id:" + std::to_string(i + 1) + " Block"};
    }
    entries[27].msgstr = "Erste Zeile\nZweite Zeile\nDritte Zeile";
    entries[28].fuzzy = true;
    entries[28].msgstr = "Ein Text, der so lang ist, dass die Bibliothek ihn auf mehrere Zeilen verteilt, wenn sie ihn schreibt";
    entries[29].msgid = "Last\nof all";
    entries[29].msgstr = "Zuletzt\nvon allen";
    const std::string header = "Content-Type: text/plain; charset=UTF-8\n";
    ASSERT_TRUE(writePoFile(dir / "whole.po", header, entries).ok());
    const Bytes whole = readBytes(dir / "whole.po");
    ASSERT_GT(whole.size(), 400u);
    for (size_t cut = whole.size() - 400; cut < whole.size(); ++cut) {
        SCOPED_TRACE("writes fail from byte " + std::to_string(cut));
        PoWriteResult written;
        {
            FileSizeLimit limit(cut);
            written = writePoFile(po, header, entries);
        }
        ASSERT_FALSE(written.ok());
        EXPECT_NE(written.error.find("de.po"), std::string::npos) << written.error;
        EXPECT_EQ(readBytes(po), Bytes(100, '#'));
    }
    EXPECT_TRUE(testing::temporaryFilesIn(dir.path()).empty());
    {
        FileSizeLimit limit(whole.size());
        EXPECT_TRUE(writePoFile(po, header, entries).ok());
    }
    EXPECT_EQ(readBytes(po), whole);
}

TEST(DiskFull, PoFileOnAFullFileSystemKeepsThePreviousOne) {
    ScratchDir scratch;
    const fs::path mnt = scratch / "mnt";
    fs::create_directory(mnt);
    SmallTmpfs tmpfs(mnt, 256 * 1024);
    if (!tmpfs.mounted()) GTEST_SKIP() << tmpfs.why();
    const fs::path po = mnt / "de.po";
    writeBytes(po, Bytes(100, '#'));
    std::vector<PoEntry> entries(2000);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].hasContext = true;
        entries[i].context = std::to_string(i + 1) + " NAME";
        entries[i].msgid = "Default text number " + std::to_string(i);
        entries[i].msgstr = "Translation number " + std::to_string(i);
    }
    const fs::path filler = mnt / "filler";
    for (size_t room : {size_t{0}, size_t{5000}, size_t{60000}}) {
        SCOPED_TRACE("room " + std::to_string(room));
        SmallTmpfs::leaveRoom(filler, room);
        const PoWriteResult written = writePoFile(po, "Content-Type: text/plain; charset=UTF-8\n", entries);
        EXPECT_FALSE(written.ok());
        EXPECT_NE(written.error.find("de.po"), std::string::npos) << written.error;
        EXPECT_EQ(readBytes(po), Bytes(100, '#'));
        EXPECT_TRUE(testing::temporaryFilesIn(mnt).empty());
    }
    fs::remove(filler);
    EXPECT_TRUE(writePoFile(po, "Content-Type: text/plain; charset=UTF-8\n", entries).ok());
    EXPECT_GT(fs::file_size(po), 100000u);
}

}  // namespace
}  // namespace quorvel
