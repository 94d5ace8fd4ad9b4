// Reading definition files; the layout is drawn at the top of DefinitionWriter.cpp.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "files/DefinitionFile.h"
#include "files/DefinitionSections.h"
#include "files/DefinitionTableReader.h"
#include "io/FileBuffer.h"
#include "io/InputFile.h"
#include "io/SystemError.h"
#include "io/Translation.h"

namespace quorvel {

namespace {

// The fields of a record after its flags and id, into def; a field the record lacks (or that
// `fields` leaves out) ends up empty, as in a new definition.
void readRecordFields(ArchiveReader& in, uint32_t flags, RecordFields fields, StringDef& def) {
    const bool all = fields == RecordFields::All;
    auto text = [&](uint32_t field, bool kept, TableText& into, const char* what) {
        if (!(flags & field)) {
            into.clear();
        } else if (kept) {
            in.readString(into, what);
        } else {
            in.skipString(what);
            into.clear();
        }
    };
    text(FIELD_NAME, all, def.name, N_("the name of a record"));
    text(FIELD_DEFAULT_TEXT, true, def.defaultText, N_("the default text of a record"));
    text(FIELD_TRANSLATION, true, def.translation, N_("the translation of a record"));
    text(FIELD_DESCRIPTION, all, def.description, N_("the description of a record"));
    def.translated = (flags & FIELD_TRANSLATED) ? in.readI32(N_("the translated flag of a record")) : 0;
}

uint16_t readRecordId(ArchiveReader& in, uint32_t flags) {
    return (flags & FIELD_ID) ? in.readU16(N_("the id of a record")) : 0;
}

// Reads a record into the table. A new id's record is read straight into the entry the table
// makes for it, and taken back if the record is cut short, so that the table keeps only whole
// records; a repeated id's record is read aside first, so that the earlier one stays whole.
void readRecordInto(ArchiveReader& in, RecordFields fields, StringDefTable& table) {
    const uint32_t flags = in.readU32(N_("the flags of a record"));
    const uint16_t id = readRecordId(in, flags);
    if (table.find(id)) {
        StringDef def(table.texts());
        def.id = id;
        readRecordFields(in, flags, fields, def);
        table.put(std::move(def));
        return;
    }
    StringDef& def = table.findOrInsert(id);
    try {
        readRecordFields(in, flags, fields, def);
    } catch (...) {
        table.removeNewest(id);
        throw;
    }
}

}  // namespace

StringDef readRecord(ArchiveReader& in, RecordFields fields, std::pmr::memory_resource* texts) {
    StringDef def(texts);
    const uint32_t flags = in.readU32(N_("the flags of a record"));
    def.id = readRecordId(in, flags);
    readRecordFields(in, flags, fields, def);
    return def;
}

TreeReadResult skipTreeSection(ArchiveReader& in, size_t& items) {
    for (;;) {
        const uint64_t codeOffset = in.offset();
        const uint16_t code = in.readU16(N_("a tree navigation code"));
        if (code == NAV_END) return {};
        if (code == NAV_UP) continue;
        in.skipString(N_("the text of a tree item"));
        in.readU32(N_("the data of a tree item"));
        if (code > NAV_SIBLING) return {true, code, codeOffset};
        ++items;
    }
}

namespace {

// The room the tree section ahead of `in` takes: its items, and at most the code units of their
// labels (a UTF-16 label takes two bytes a unit). A section cut short or with an unknown code
// is measured up to there: the real read reports it.
struct TreeRoom {
    size_t items = 0;
    size_t labelUnits = 0;
};

TreeRoom measureTreeSection(ArchiveReader in) {
    TreeRoom room;
    const uint64_t start = in.offset();
    try {
        skipTreeSection(in, room.items);
    } catch (const ArchiveCutShort&) {
    }
    room.labelUnits = static_cast<size_t>(in.offset() - start) / 2;
    return room;
}

}  // namespace

TreeReadResult readTreeSection(ArchiveReader& in, BlockTree& tree) {
    using Item = BlockTree::Item;
    // Every item exists in the file, so the room is bounded by the file's size.
    const TreeRoom room = measureTreeSection(in);
    tree.reserve(tree.size() + room.items, room.labelUnits);
    Item previous = BlockTree::NONE;
    std::u16string spare;  // a label that cannot be viewed where it lies
    for (;;) {
        const uint64_t codeOffset = in.offset();
        const uint16_t code = in.readU16(N_("a tree navigation code"));
        if (code == NAV_END) return {};
        if (code == NAV_UP) {
            previous = tree.parent(previous);  // NONE stays NONE
            continue;
        }
        // Viewed where it lies, so that it is copied only once: into the tree.
        const std::u16string_view label = in.readStringView(spare, N_("the text of a tree item"));
        const uint32_t data = in.readU32(N_("the data of a tree item"));
        Item parent;
        switch (code) {
            case NAV_START: parent = BlockTree::NONE; break;
            case NAV_CHILD: parent = previous; break;
            case NAV_SIBLING: parent = tree.parent(previous); break;
            default: return {true, code, codeOffset};
        }
        previous = tree.insertLast(parent, label, data);
    }
}

namespace {

std::string hex(uint64_t value, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return buf;
}

LoadStatus statusOf(LoadCause cause) {
    switch (cause) {
        case LoadCause::None: return LOAD_OK;
        case LoadCause::NotDefinitionFile: return LOAD_BAD_MAGIC;
        case LoadCause::BadHeader: return LOAD_BAD_HEADER;
        case LoadCause::BadTreeCode: return LOAD_BAD_CODE;
        case LoadCause::CutShort:
        case LoadCause::ReadFailed:
        case LoadCause::OutOfMemory: return LOAD_READ_ERROR;
        case LoadCause::OpenFailed: return LOAD_OPEN_ERROR;
    }
    return LOAD_READ_ERROR;
}

LoadResult refuse(LoadCause cause, uint64_t offset, std::string detail) {
    return {statusOf(cause), offset, std::move(detail), cause};
}

// Reads the whole file into tree and table; with no tree, its section is only checked.
LoadResult readSections(ArchiveReader& in, BlockTree* tree, StringDefTable& table, RecordFields fields,
                        uint64_t& record, uint64_t& records) {
    if (in.readString("the magic") != kDefinitionMagic)
        return refuse(LoadCause::NotDefinitionFile, 0, translated("the file does not start with \"VD5strdef\""));
    const uint64_t reservedAt = in.offset();
    if (uint32_t reserved = in.readU32(N_("the reserved word")); reserved != 0)
        return refuse(LoadCause::BadHeader, reservedAt,
                      fillIn(translated("the reserved word after the magic is %s, not 0"), {hex(reserved, 8)}));

    size_t skipped = 0;
    if (TreeReadResult t = tree ? readTreeSection(in, *tree) : skipTreeSection(in, skipped); t.badCode)
        return refuse(LoadCause::BadTreeCode, t.offset,
                      fillIn(translated("unknown tree navigation code %s"), {hex(t.code, 4)}));

    table.format = static_cast<uint16_t>(in.readCount(N_("the format number")));
    // A record takes at least its four flag bytes.
    records = in.readItemCount(N_("the record count"), 4);
    // Each record is made in the table's own memory; a repeated id: the last one wins.
    for (record = 0; record < records; ++record) readRecordInto(in, fields, table);

    table.ver = 0;
    table.foni = 0;
    for (;;) {
        std::u16string key = in.readString("a trailer key");
        if (key.empty()) break;
        if (key == u"ver")
            table.ver = in.readU16(N_("the ver value"));
        else if (key == u"foni")
            table.foni = in.readI32(N_("the foni value"));
        // Any other key stands alone; the next string is the next key.
    }
    return {};
}

LoadResult readBytes(std::span<const uint8_t> bytes, BlockTree* tree, StringDefTable& table,
                     RecordFields fields = RecordFields::All) {
    table.clear();
    if (tree) tree->clear();
    ArchiveReader in(bytes);
    uint64_t record = 0, records = 0;
    try {
        return readSections(in, tree, table, fields, record, records);
    } catch (const ArchiveCutShort& e) {
        const std::string field = translated(e.field.c_str());
        // Inside the records every field read is one of a record's.
        std::string detail = record < records ? fillIn(translated("the file is cut short in %s (record %s of %s)"),
                                                       {field, std::to_string(record + 1), std::to_string(records)})
                                              : fillIn(translated("the file is cut short in %s"), {field});
        return refuse(LoadCause::CutShort, e.offset, std::move(detail));
    } catch (const std::bad_alloc&) {
        return refuse(LoadCause::OutOfMemory, in.offset(), translated("out of memory"));
    }
}

// Reads the file into tree (if any) and table.
LoadResult readFile(const std::filesystem::path& path, BlockTree* tree, StringDefTable& table,
                    RecordFields fields = RecordFields::All) {
    std::string refusal;
    int fd = openInputFile(path, refusal);
    if (fd < 0) return refuse(LoadCause::OpenFailed, 0, refusal);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return refuse(LoadCause::OpenFailed, 0, systemErrorText(err));
    }
    // Regular files and pipes only: a directory cannot be read, and a device such as a
    // terminal or /dev/zero would make the read wait or never end.
    if (S_ISDIR(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        ::close(fd);
        return refuse(LoadCause::OpenFailed, 0,
                      S_ISDIR(st.st_mode) ? systemErrorText(EISDIR) : translated("not a file but a device"));
    }

    // The whole file in one buffer; its size as stat gives it is only a hint. The buffer is
    // left uninitialised: read() fills what is used. One byte more than that size lets the read
    // that finds the end fit without doubling the buffer.
    const size_t capacity = st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096;
    FileBuffer buffer;
    size_t used = 0;
    LoadResult failed;
    try {
        buffer = FileBuffer(capacity);
        for (;;) {
            if (used == buffer.capacity()) buffer.grow(used);  // the file grew since fstat
            ssize_t n = ::read(fd, buffer.data() + used, buffer.capacity() - used);
            if (n < 0) {
                if (errno == EINTR) continue;
                failed = refuse(LoadCause::ReadFailed, used, systemErrorText(errno));
                break;
            }
            if (n == 0) break;
            used += static_cast<size_t>(n);
        }
    } catch (const std::bad_alloc&) {
        failed = refuse(LoadCause::OutOfMemory, 0, translated("out of memory"));
    }
    ::close(fd);
    if (!failed.ok()) {
        table.clear();
        if (tree) tree->clear();
        return failed;
    }
    return readBytes(std::span<const uint8_t>(buffer.data(), used), tree, table, fields);
}

}  // namespace

LoadResult readDefinitionsFromBytes(std::span<const uint8_t> bytes, BlockTree& tree, StringDefTable& table) {
    return readBytes(bytes, &tree, table);
}

LoadResult ReadDefinitions(const std::filesystem::path& path, BlockTree& tree, StringDefTable& table) {
    return readFile(path, &tree, table);
}

LoadResult readDefinitionTable(const std::filesystem::path& path, StringDefTable& table, RecordFields fields) {
    return readFile(path, nullptr, table, fields);
}

}  // namespace quorvel
