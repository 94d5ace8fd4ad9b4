// The texts the front ends show for loads, saves and merges, and the heading above the tree.
#include <gtest/gtest.h>

#include "files/Messages.h"
#include "files/TreeHeading.h"

namespace quorvel {
namespace {

// Compares the exact wording shown to the user for the tree heading, for loads, merges and saves,
// and for a one-line load failure. The message functions return a list of boxes, which the helper
// here joins into one string with a line per box, so a single comparison covers captions, texts,
// order and number, and an empty string means no box at all. Icons are not part of that string and
// are checked separately.
std::string texts(const std::vector<UserMessage>& boxes) {
    std::string out;
    for (const auto& b : boxes) out += "[" + b.caption + "] " + b.text + "\n";
    return out;
}

TEST(TreeHeading, VersionAsHexDigits) {
    StringDefTable table;
    // An empty table gets the plain heading; the version appears once the table holds a string,
    // which is why one is inserted next.
    EXPECT_EQ(treeHeadingText(table), "System strings");
    table.findOrInsert(1);
    // The high byte is written in hex without a leading zero and the low byte as two lower-case
    // hex digits: 0x010A gives 1.0a and 0x0000 gives 0.00.
    const struct {
        uint16_t ver;
        const char* text;
    } cases[] = {{0x0100, "System strings (ver. 1.00)"},
                 {0x010A, "System strings (ver. 1.0a)"},
                 {0x0000, "System strings (ver. 0.00)"},
                 {0xABFF, "System strings (ver. ab.ff)"},
                 {0x0223, "System strings (ver. 2.23)"}};
    for (const auto& c : cases) {
        table.ver = c.ver;
        EXPECT_EQ(treeHeadingText(table), c.text);
    }
}

TEST(LoadMessages, ForEachResultAndCommand) {
    const std::filesystem::path path = "/data/work.strdef";
    const LoadResult ok{};
    const LoadResult cut{LOAD_READ_ERROR, 12, "the file is cut short in a trailer key"};
    const LoadResult magic{LOAD_BAD_MAGIC, 0, "the file does not start with \"VD5strdef\""};
    const LoadResult open{LOAD_OPEN_ERROR, 0, "Permission denied"};
    EXPECT_EQ(texts(loadMessages(ok, path, LoadCommand::Open)), "");
    // The last argument brings up the warning when opening, but the same value gives nothing for a
    // merge.
    EXPECT_EQ(texts(loadMessages(ok, path, LoadCommand::Open, 1)),
              "[WARNING] You won't be able to save the changes on this file\n");
    EXPECT_EQ(texts(loadMessages(ok, path, LoadCommand::Merge, 1)), "");
    EXPECT_EQ(texts(loadMessages(cut, path, LoadCommand::Load)), "[ERROR] can't load file\n");
    // A read error gives two boxes in a fixed order: a general one, which the plain Load command
    // shows as well, then one worded for the command.
    EXPECT_EQ(texts(loadMessages(cut, path, LoadCommand::Open)), "[ERROR] can't load file\n[ERROR] Can't load file\n");
    EXPECT_EQ(texts(loadMessages(cut, path, LoadCommand::Merge)),
              "[ERROR] can't load file\n[ERROR] Can't load file for merging\n");
    // A wrong file start skips the general box, so Open shows just its own and Load shows none.
    EXPECT_EQ(texts(loadMessages(magic, path, LoadCommand::Open)), "[ERROR] Can't load file\n");
    EXPECT_EQ(texts(loadMessages(magic, path, LoadCommand::Load)), "");
    // A file that cannot be opened gets a single box with path and cause in place of the other
    // two; the full stop is added to the cause.
    EXPECT_EQ(texts(loadMessages(open, path, LoadCommand::Open)),
              "[ERROR] Cannot open \"/data/work.strdef\": Permission denied.\n");
    EXPECT_EQ(loadMessages(cut, path, LoadCommand::Open)[0].icon, MessageIcon::Error);
    EXPECT_EQ(loadMessages(ok, path, LoadCommand::Open, 1)[0].icon, MessageIcon::Warning);
}

TEST(MergeMessages, RefusalsAndLoadFailure) {
    MergeResult same;
    same.status = MERGE_SAME_FILE;
    EXPECT_EQ(texts(mergeMessages(same, "a")),
              "[Notification] It's no use merging with the same file that is already loaded\n");
    MergeResult older;
    older.status = MERGE_OLDER_VERSION;
    older.incomingVer = 0x0109;
    older.currentVer = 0x010A;
    // The incoming version comes first, then the current one, in the same hex form as the heading:
    // 0x0109 reads 1.09 and 0x010A reads 1.0a.
    EXPECT_EQ(texts(mergeMessages(older, "a")),
              "[Notification] The file to be merged (1.09) with is older than the existing (1.0a)\n");
    EXPECT_EQ(mergeMessages(older, "a")[0].icon, MessageIcon::Information);
    MergeResult failed;
    failed.status = MERGE_LOAD_FAILED;
    failed.load = {LOAD_BAD_CODE, 40, "unknown tree navigation code 0x0004"};
    // Matches the box loadMessages words for the Merge command; the position and cause held in the
    // load result do not appear in it.
    EXPECT_EQ(texts(mergeMessages(failed, "a")), "[ERROR] Can't load file for merging\n");
    // A default result stands for a merge that went through, which needs no box.
    EXPECT_EQ(texts(mergeMessages(MergeResult{}, "a")), "");
}

TEST(SaveMessages, NameTheFileAndTheCause) {
    EXPECT_EQ(texts(saveMessages({SAVE_UNCHANGED, "w", "", {}})), "");
    // The file itself was written, so a failed backup is a warning and not an error. The backup's
    // text is set between "Saved, but" and a full stop, and therefore must not end in one itself.
    EXPECT_EQ(texts(saveMessages({SAVE_WRITTEN, "w", "", {"backup \"w.bck1\" cannot be made: File name too long"}})),
              "[WARNING] Saved, but backup \"w.bck1\" cannot be made: File name too long.\n");
    EXPECT_EQ(texts(saveMessages({SAVE_WRITE_ERROR, "/d/w.strdef", "No space left on device", {}})),
              "[ERROR] Cannot write \"/d/w.strdef\": No space left on device.\n");
    // A failed rename says "replace" where a failed write says "write", so the user can tell which
    // step went wrong.
    EXPECT_EQ(texts(saveMessages({SAVE_RENAME_ERROR, "/d/w.strdef", "Input/output error", {}})),
              "[ERROR] Cannot replace \"/d/w.strdef\": Input/output error.\n");
}

TEST(DescribeLoadFailure, OneLineWithFileAndCause) {
    // With CutShort as the cause, the offset 38 is added at the end; the ReadFailed case below
    // leaves out its 4096.
    EXPECT_EQ(describeLoadFailure({LOAD_READ_ERROR, 38, "the file is cut short in a trailer key", LoadCause::CutShort},
                                  "x.strdef"),
              "x.strdef: can't load file: the file is cut short in a trailer key at byte 38");
    // A failed read has no place in the data worth naming, whatever its text says.
    EXPECT_EQ(describeLoadFailure({LOAD_READ_ERROR, 4096, "cut short by the disk", LoadCause::ReadFailed}, "x.strdef"),
              "x.strdef: can't load file: cut short by the disk");
    // An open failure has its own wording and shows no offset.
    EXPECT_EQ(describeLoadFailure({LOAD_OPEN_ERROR, 0, "No such file or directory"}, "x.strdef"),
              "x.strdef: cannot open: No such file or directory");
    // No cause is given here, yet the offset is shown: for a bad code the result code alone is
    // enough to bring it in, along with the "bad tree" prefix.
    EXPECT_EQ(describeLoadFailure({LOAD_BAD_CODE, 34, "unknown tree navigation code 0x0004"}, "x.strdef"),
              "x.strdef: bad tree: unknown tree navigation code 0x0004 at byte 34");
}

}  // namespace
}  // namespace quorvel
