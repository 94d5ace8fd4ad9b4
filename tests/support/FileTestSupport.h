#pragma once
// Helpers for tests of files: scratch directories, file bytes, byte literals and a readable
// picture of a tree.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/BlockTree.h"
#include "model/StringDefTable.h"

namespace quorvel::testing {

using Bytes = std::vector<uint8_t>;

// A fresh directory under the system's temporary directory, removed with its content on
// destruction.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Makes `dir` the current directory while it lives.
class CurrentDir {
public:
    explicit CurrentDir(const std::filesystem::path& dir);
    ~CurrentDir();

private:
    std::filesystem::path previous_;
};

Bytes readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const Bytes& bytes);
std::string readText(const std::filesystem::path& file);
void writeText(const std::filesystem::path& file, std::string_view text);

// The names of the durable writer's temporary files in `dir` (none after a finished write).
std::vector<std::string> temporaryFilesIn(const std::filesystem::path& dir);

// "FF FE 0a" -> {0xFF, 0xFE, 0x0A}; blanks and line breaks between bytes are ignored.
Bytes hexBytes(std::string_view hex);

// A small tree (block "Settings" holding BRIGHTNESS) and table whose one definition, id 7,
// carries `text` as its default text.
struct OneDefinition {
    BlockTree tree;
    StringDefTable table;
    explicit OneDefinition(const std::string& text);
};

// A definition file holding `defs` in this order, all on the tree's top level.
void writeDefinitions(const std::filesystem::path& path, const std::vector<StringDef>& defs);

// The tree in one line: "Main:0{HELLO:1} Units:0{}" (children in braces, only when present).
std::string treeText(const BlockTree& tree);

// The first item (in pre-order) with this item data, or the block with this label; NONE when
// there is none.
BlockTree::Item findData(const BlockTree& tree, uint32_t data);
BlockTree::Item findBlock(const BlockTree& tree, std::u16string_view label);

}  // namespace quorvel::testing
