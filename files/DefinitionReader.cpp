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
#include "io/SystemError.h"

namespace quorvel {

StringDef ReadRecord(ArchiveReader& in) {
    StringDef def;
    const uint32_t flags = in.readU32("the flags of a record");
    if (flags & FIELD_ID) def.id = in.readU16("the id of a record");
    if (flags & FIELD_NAME) def.name = in.readString("the name of a record");
    if (flags & FIELD_DEFAULT_TEXT) def.defaultText = in.readString("the default text of a record");
    if (flags & FIELD_TRANSLATION) def.translation = in.readString("the translation of a record");
    if (flags & FIELD_DESCRIPTION) def.description = in.readString("the description of a record");
    if (flags & FIELD_TRANSLATED) def.translated = in.readI32("the translated flag of a record");
    return def;
}

TreeReadResult ReadTreeSection(ArchiveReader& in, BlockTree& tree) {
    using Item = BlockTree::Item;
    Item previous = BlockTree::NONE;
    for (;;) {
        const uint64_t codeOffset = in.offset();
        const uint16_t code = in.readU16("a tree navigation code");
        if (code == NAV_END) return {};
        if (code == NAV_UP) {
            previous = tree.parent(previous);  // NONE stays NONE
            continue;
        }
        std::u16string label = in.readString("the text of a tree item");
        const uint32_t data = in.readU32("the data of a tree item");
        Item parent;
        switch (code) {
            case NAV_START: parent = BlockTree::NONE; break;
            case NAV_CHILD: parent = previous; break;
            case NAV_SIBLING: parent = tree.parent(previous); break;
            default: return {true, code, codeOffset};
        }
        previous = tree.insertLast(parent, std::move(label), data);
    }
}

namespace {

std::string hex(uint64_t value, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return buf;
}

LoadResult refuse(LoadStatus status, uint64_t offset, std::string detail) { return {status, offset, std::move(detail)}; }

LoadResult readSections(ArchiveReader& in, BlockTree& tree, StringDefTable& table, uint64_t& record, uint64_t& records) {
    if (in.readString("the magic") != kDefinitionMagic)
        return refuse(LOAD_BAD_MAGIC, 0, "the file does not start with \"VD5strdef\"");
    const uint64_t reservedAt = in.offset();
    if (uint32_t reserved = in.readU32("the reserved word"); reserved != 0)
        return refuse(LOAD_BAD_HEADER, reservedAt, "the reserved word after the magic is " + hex(reserved, 8) + ", not 0");

    if (TreeReadResult t = ReadTreeSection(in, tree); t.badCode)
        return refuse(LOAD_BAD_CODE, t.offset, "unknown tree navigation code " + hex(t.code, 4));

    table.format = static_cast<uint16_t>(in.readCount("the format number"));
    // A record takes at least its four flag bytes.
    records = in.readItemCount("the record count", 4);
    for (record = 0; record < records; ++record) {
        StringDef def = ReadRecord(in);
        table.findOrInsert(def.id) = std::move(def);  // a repeated id: the last one wins
    }

    table.ver = 0;
    table.foni = 0;
    for (;;) {
        std::u16string key = in.readString("a trailer key");
        if (key.empty()) break;
        if (key == u"ver") table.ver = in.readU16("the ver value");
        else if (key == u"foni") table.foni = in.readI32("the foni value");
        // Any other key stands alone; the next string is the next key.
    }
    return {};
}

}  // namespace

LoadResult ReadDefinitionsFromBytes(std::span<const uint8_t> bytes, BlockTree& tree, StringDefTable& table) {
    table.clear();
    tree.clear();
    ArchiveReader in(bytes);
    uint64_t record = 0, records = 0;
    try {
        return readSections(in, tree, table, record, records);
    } catch (const ArchiveCutShort& e) {
        std::string detail = "the file is cut short in " + e.field;
        if (records > 0 && record < records && e.field.find("record") != std::string::npos)
            detail += " (record " + std::to_string(record + 1) + " of " + std::to_string(records) + ")";
        return refuse(LOAD_READ_ERROR, e.offset, std::move(detail));
    } catch (const std::bad_alloc&) {
        return refuse(LOAD_READ_ERROR, in.offset(), "out of memory");
    }
}

namespace {


}  // namespace

LoadResult ReadDefinitions(const std::filesystem::path& path, BlockTree& tree, StringDefTable& table) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return refuse(LOAD_OPEN_ERROR, 0, SystemErrorText(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return refuse(LOAD_OPEN_ERROR, 0, SystemErrorText(err));
    }
    // Regular files and pipes only: a directory cannot be read, and a device such as a
    // terminal or /dev/zero would make the read wait or never end.
    if (S_ISDIR(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        ::close(fd);
        return refuse(LOAD_OPEN_ERROR, 0, S_ISDIR(st.st_mode) ? SystemErrorText(EISDIR) : "not a file but a device");
    }

    // The whole file in one buffer; its size as stat gives it is only a hint. The buffer is
    // left uninitialised: read() fills what is used. One byte more than that size lets the read
    // that finds the end fit without doubling the buffer.
    size_t capacity = st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096;
    std::unique_ptr<uint8_t[]> buffer;
    size_t used = 0;
    LoadResult failed;
    try {
        buffer.reset(new uint8_t[capacity]);
        for (;;) {
            if (used == capacity) {  // the file grew since fstat
                std::unique_ptr<uint8_t[]> bigger(new uint8_t[capacity * 2]);
                std::memcpy(bigger.get(), buffer.get(), used);
                buffer = std::move(bigger);
                capacity *= 2;
            }
            ssize_t n = ::read(fd, buffer.get() + used, capacity - used);
            if (n < 0) {
                if (errno == EINTR) continue;
                failed = refuse(LOAD_READ_ERROR, used, SystemErrorText(errno));
                break;
            }
            if (n == 0) break;
            used += static_cast<size_t>(n);
        }
    } catch (const std::bad_alloc&) {
        failed = refuse(LOAD_READ_ERROR, 0, "out of memory");
    }
    ::close(fd);
    if (!failed.ok()) {
        table.clear();
        tree.clear();
        return failed;
    }
    return ReadDefinitionsFromBytes(std::span<const uint8_t>(buffer.get(), used), tree, table);
}

}  // namespace quorvel
