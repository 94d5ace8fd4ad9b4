/*
 * Gives file tests scratch directories, raw file access and small definition trees. The text
 * functions go through the byte functions, so a file that cannot be opened or written ends in an
 * exception from one place. The tree functions follow a BlockTree's item links, with
 * BlockTree::NONE standing both for the parent of top-level items and for the end of a walk.
 */
#include "support/FileTestSupport.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "files/DefinitionFile.h"
#include "io/DurableWriter.h"
#include "model/TextCodec.h"

namespace quorvel::testing {

// A directory that cannot be opened gives an empty list, since the error code takes the place of
// an exception.
std::vector<std::string> temporaryFilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (isTemporaryFileName(name)) names.push_back(name);
    }
    return names;
}

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
    // mkdtemp replaces the six X characters inside the string, so it needs a writable buffer, and
    // pattern holds the real name afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // With the error code, a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

// The old directory is read before the change. The current directory belongs to the whole process,
// so nested objects must end in reverse order.
CurrentDir::CurrentDir(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
}

CurrentDir::~CurrentDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
}

Bytes readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string readText(const std::filesystem::path& file) {
    Bytes b = readBytes(file);
    return std::string(b.begin(), b.end());
}

void writeText(const std::filesystem::path& file, std::string_view text) {
    writeBytes(file, Bytes(text.begin(), text.end()));
}

Bytes hexBytes(std::string_view hex) {
    Bytes out;
    int pending = -1;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else continue;
        // pending is -1 between bytes and holds the high digit inside one: for "0a" it becomes 0,
        // then 0 * 16 + 10 gives 10. Skipped characters leave it alone, so "0 a" is the same byte.
        if (pending < 0) {
            pending = v;
        } else {
            out.push_back(static_cast<uint8_t>(pending * 16 + v));
            pending = -1;
        }
    }
    if (pending >= 0) throw std::invalid_argument("odd number of hex digits");
    return out;
}

void writeDefinitions(const std::filesystem::path& path, const std::vector<StringDef>& defs) {
    BlockTree tree;
    StringDefTable table;
    for (const StringDef& def : defs) {
        table.findOrInsert(def.id) = def;
        tree.insertLast(BlockTree::NONE, def.name, def.id);
    }
    writeBytes(path, encodeDefinitions(tree, table));
}

OneDefinition::OneDefinition(const std::string& text) {
    const BlockTree::Item block = tree.insertLast(BlockTree::NONE, u"Settings");
    tree.insertLast(block, u"BRIGHTNESS", 7);
    StringDef& d = table.findOrInsert(7);
    d.name = u"BRIGHTNESS";
    d.defaultText = fromUtf8(text);
}

BlockTree::Item findData(const BlockTree& tree, uint32_t data) {
    for (BlockTree::Item it = tree.nextInPreOrder(BlockTree::NONE); it != BlockTree::NONE; it = tree.nextInPreOrder(it))
        if (tree.data(it) == data) return it;
    return BlockTree::NONE;
}

// Data 0 marks a block here, so a definition with the same label is passed over.
BlockTree::Item findBlock(const BlockTree& tree, std::u16string_view label) {
    for (BlockTree::Item it = tree.nextInPreOrder(BlockTree::NONE); it != BlockTree::NONE; it = tree.nextInPreOrder(it))
        if (tree.data(it) == 0 && tree.label(it) == label) return it;
    return BlockTree::NONE;
}

// Walks without recursion: down to a first child, else on to the sibling, else up. In
// "Main:0{HELLO:1} Units:0", HELLO has no sibling, so the climb to Main writes the brace and stops
// there because Units follows. Climbing from the last top-level item reaches NONE, which writes no
// brace and ends the loop.
std::string treeText(const BlockTree& tree) {
    std::string out;
    using Item = BlockTree::Item;
    Item item = tree.firstTopLevel();
    while (item != BlockTree::NONE) {
        out += toUtf8(tree.label(item)) + ":" + std::to_string(tree.data(item));
        if (Item child = tree.firstChild(item); child != BlockTree::NONE) {
            out += "{";
            item = child;
            continue;
        }
        // Close the braces of every ancestor that has no further child.
        while (item != BlockTree::NONE && tree.nextSibling(item) == BlockTree::NONE) {
            item = tree.parent(item);
            if (item != BlockTree::NONE) out += "}";
        }
        if (item != BlockTree::NONE) {
            out += " ";
            item = tree.nextSibling(item);
        }
    }
    return out;
}

}  // namespace quorvel::testing
