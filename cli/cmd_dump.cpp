// quorvel-cli dump: a definition file as one JSON document, lossless and ASCII only, so that
// definition files can be compared with text tools.
//
// The JSON is written here rather than through a JSON library: its strings through
// files/JsonText.h, lossless for texts that are not valid Unicode (a lone surrogate), and trees
// of any depth without recursion.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "files/JsonText.h"
#include "io/Translation.h"

namespace quorvel::cli {

namespace {

// Indentation of a tree level; deep trees stop indenting further so the output stays linear.
std::string indent(size_t level) { return std::string(2 * std::min<size_t>(level, 32), ' '); }

void appendTree(std::string& out, const BlockTree& tree) {
    using Item = BlockTree::Item;
    Item item = tree.firstTopLevel();
    if (item == BlockTree::NONE) {
        out += "[]";
        return;
    }
    out += "[\n";
    size_t depth = 2;  // inside the document object and the tree array
    while (item != BlockTree::NONE) {
        out += indent(depth) + "{\"label\": ";
        appendJsonString(out, tree.label(item));
        out += ", \"data\": " + std::to_string(tree.data(item)) + ", \"children\": [";
        if (Item child = tree.firstChild(item); child != BlockTree::NONE) {
            out += '\n';
            ++depth;
            item = child;
            continue;
        }
        out += "]}";
        // Close every level whose last child this was.
        while (tree.nextSibling(item) == BlockTree::NONE) {
            item = tree.parent(item);
            if (item == BlockTree::NONE) break;
            --depth;
            out += '\n' + indent(depth) + "]}";
        }
        if (item != BlockTree::NONE) {
            out += ",\n";
            item = tree.nextSibling(item);
        }
    }
    out += "\n  ]";
}

void appendStrings(std::string& out, const StringDefTable& table) {
    if (table.count() == 0) {
        out += "[]";
        return;
    }
    out += "[\n";
    bool first = true;
    for (const auto& [id, def] : table) {
        if (!first) out += ",\n";
        first = false;
        out += "    ";
        appendJsonDefinition(out, def);
    }
    out += "\n  ]";
}

int runDump(const std::string& file) {
    BlockTree tree;
    StringDefTable table;
    if (!loadDefinitionsOrReport("dump", file, tree, table)) return EXIT_FAIL;
    std::string out = "{\n  \"format\": " + std::to_string(table.format) + ",\n  \"ver\": " +
                      std::to_string(table.ver) + ",\n  \"foni\": " + std::to_string(table.foni) + ",\n  \"tree\": ";
    appendTree(out, tree);
    out += ",\n  \"strings\": ";
    appendStrings(out, table);
    out += "\n}\n";
    return writeStandardOutputOrReport("dump", out) ? EXIT_OK : EXIT_FAIL;
}

}  // namespace

Command addDumpCommand(CLI::App& app) {
    auto file = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand("dump", translated("Write a definition file as one lossless JSON document"));
    cmd->add_option("FILE", *file, translated("The definition file (*.strdef); - for standard input"))->required();
    cmd->footer(translated(R"HELP(Writes to standard output one JSON document of the shape
  {"format": N, "ver": N, "foni": N,
   "tree": [{"label": "...", "data": N, "children": [...]}, ...],
   "strings": [{"id": N, "name": "...", "defaultText": "...", "translation": "...",
                "translated": N, "description": "..."}, ...]}
with the tree in its order and the strings in ascending id. The output is ASCII only:
every UTF-16 code unit below 0x20 or above 0x7E is written as its own \uXXXX escape, so
line breaks, special characters and even lone surrogates survive. Two dumps compare
equal exactly when the files hold the same tree, definitions and header values.

Examples:
  quorvel-cli dump examples/demo.strdef > demo.json
  diff <(quorvel-cli dump old.strdef) <(quorvel-cli dump new.strdef)

Exit status:
  0  the document was written
  1  the file could not be opened or is no valid definition file (the message says why)
  2  wrong command line)HELP"));
    return {cmd, [file] { return runDump(*file); }};
}

}  // namespace quorvel::cli
