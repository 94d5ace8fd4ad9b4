/*
 * Reads, edits and writes a side file of text budgets, and works out which budget applies to a
 * string. Parsing is all or nothing: one bad line means no budgets, so changeBudgets stops before
 * it could write back a file read in part. Entries are kept sorted for the whole file first, then
 * blocks, then strings. Blocks are named by escaped label paths, which BudgetLookup matches
 * against the tree in one walk; afterwards it answers for an id from what it stored.
 */
#include "quality/Budgets.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <tuple>

#include "io/DurableWriter.h"
#include "io/Translation.h"
#include "model/TextCodec.h"
#include "quality/SideFile.h"

namespace quorvel {

namespace {

// Every CR at the end goes, so that a line reads the same after it is written with LF.
std::string_view withoutCr(std::string_view line) {
    while (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

// Also true for an empty line. CR is not counted as blank, so parse takes the CRs off the end
// first.
bool isBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The next word of line, separated by blanks; line keeps what follows it.
std::string_view nextWord(std::string_view& line) {
    // From "string 120 2 7" this returns "string" and leaves " 120 2 7". The blank after the word
    // stays in line, and parse relies on that when it cuts off a block's path.
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const size_t end = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return word;
}

// The whole word must be the number: "12x", "+5", an empty word and a value too large for int all
// give nullopt, as does one outside the bounds, which are themselves allowed.
std::optional<int> numberIn(std::string_view word, int lowest, int highest) {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

std::string scopeWord(BudgetScope scope) {
    switch (scope) {
        case BudgetScope::String: return "string";
        case BudgetScope::Block: return "block";
        case BudgetScope::File: return "file";
        case BudgetScope::Field: break;
    }
    return "field";
}

std::string targetText(const BudgetEntry& entry) {
    if (entry.scope == BudgetScope::String) return "string " + std::to_string(entry.id);
    if (entry.scope == BudgetScope::Block) return "block " + entry.block;
    return translated("the whole file");
}

// Serves both as sort order and as identity: parse finds a second budget for the same target by
// it. A block's entry leaves id at its default and a string's entry leaves block empty, so an
// unused field never tells two entries apart.
auto orderKey(const BudgetEntry& e) {
    return std::tuple(e.scope == BudgetScope::File ? 0 : e.scope == BudgetScope::Block ? 1 : 2, e.block, e.id);
}

// Width decides and lines only break a tie: 100 px with 3 lines is narrower than 120 px with 1
// line.
bool narrower(const TextBudget& a, const TextBudget& b) {
    return std::pair(a.width, a.lines) < std::pair(b.width, b.lines);
}

}  // namespace

// A bad line is reported and skipped, and reading goes on, so that one pass lists the errors of
// the whole file. They are added to whatever the caller's list already holds.
std::optional<Budgets> Budgets::parse(std::string_view text, std::vector<std::string>& errors) {
    Budgets result;
    const size_t errorsBefore = errors.size();
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // the byte order mark some editors write
    // Comment and blank lines wait here for the next entry, which takes them along, so that they
    // stay above it when the entries are sorted.
    std::vector<std::string> comments;
    std::map<std::tuple<int, std::string, uint16_t>, size_t> seen;  // target -> its line
    size_t lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = withoutCr(text.substr(0, end));
        // For a last line without LF the rest is dropped whole, as npos + 1 would wrap to 0 and
        // the loop would never end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        // isBlank must come first: on a blank line find_first_not_of gives npos, and substr would
        // throw.
        if (isBlank(raw) || raw.substr(raw.find_first_not_of(" \t")).starts_with('#')) {
            comments.emplace_back(raw);
            continue;
        }
        std::string_view rest = raw;
        const std::string_view kind = nextWord(rest);
        BudgetEntry entry;
        entry.line = lineNumber;
        if (kind == "file") entry.scope = BudgetScope::File;
        else if (kind == "block") entry.scope = BudgetScope::Block;
        else if (kind == "string") entry.scope = BudgetScope::String;
        else {
            errors.push_back(fillIn(
                translated("%s\"%s\" is no entry: each line is \"file WIDTH LINES\", \"block WIDTH LINES PATH\" or "
                           "\"string WIDTH LINES ID\""),
                {where, std::string(kind)}));
            continue;
        }
        // The two are initialised from left to right, so width takes the first word and lines the
        // second.
        const std::string_view width = nextWord(rest), lines = nextWord(rest);
        const std::optional<int> w = numberIn(width, 1, kMaxBudgetWidth);
        const std::optional<int> l = numberIn(lines, 1, kMaxBudgetLines);
        if (!w) {
            errors.push_back(fillIn(translated("%sthe width must be 1 to %s pixels, not \"%s\""),
                                    {where, std::to_string(kMaxBudgetWidth), std::string(width)}));
            continue;
        }
        if (!l) {
            errors.push_back(fillIn(translated("%sthe lines must be 1 to %s, not \"%s\""),
                                    {where, std::to_string(kMaxBudgetLines), std::string(lines)}));
            continue;
        }
        entry.budget = {*w, *l};
        if (entry.scope == BudgetScope::File) {
            if (!isBlank(rest)) {
                errors.push_back(
                    fillIn(translated("%sa budget for the whole file names nothing after its lines"), {where}));
                continue;
            }
        } else if (entry.scope == BudgetScope::String) {
            const std::string_view id = nextWord(rest);
            const std::optional<int> n = numberIn(id, 0, 65535);
            // The rest is tested too, so "string 120 2 7 x" is refused rather than read as id 7.
            if (!n || !isBlank(rest)) {
                errors.push_back(fillIn(translated("%sa string's budget ends with its id, 0 to 65535, not \"%s%s\""),
                                        {where, std::string(id), std::string(rest)}));
                continue;
            }
            entry.id = static_cast<uint16_t>(*n);
        } else {
            // The path is the rest of the line after one blank: labels may hold blanks.
            std::string_view path = rest.empty() ? rest : rest.substr(1);
            // Called only as a test here; the path is stored as written, escapes included, and
            // split again by BudgetLookup. From "block 200 3 Main menu/Edit" the path is "Main
            // menu/Edit". A missing path fails as an empty label.
            if (!blockPathLabels(path)) {
                errors.push_back(
                    fillIn(translated("%sa block's budget ends with its path, labels joined by \"/\", not \"%s\""),
                           {where, std::string(path)}));
                continue;
            }
            entry.block = std::string(path);
        }
        // emplace leaves an existing key alone, so for a third budget of the same target the
        // message still names the line of the first.
        const auto [it, added] = seen.emplace(orderKey(entry), lineNumber);
        if (!added) {
            errors.push_back(fillIn(translated("%sa second budget for %s (the first is on line %s)"),
                                    {where, targetText(entry), std::to_string(it->second)}));
            continue;
        }
        entry.comments = std::move(comments);
        // A vector that was moved from may hold anything, so it is emptied before it collects the
        // next entry's lines.
        comments.clear();
        result.entries_.push_back(std::move(entry));
    }
    // Compared with the count at the start, so that errors the caller already had do not fail this
    // text.
    if (errors.size() != errorsBefore) return std::nullopt;
    // Lines after the last entry belong to none, and text() puts them back at the end.
    result.trailing_ = std::move(comments);
    result.sort();
    return result;
}

// Writes the form parse reads, such as "string 120 2 7", with each entry's comment lines above it.
// Block paths go out as stored, already escaped.
std::string Budgets::text() const {
    std::string text;
    for (const BudgetEntry& e : entries_) {
        for (const std::string& line : e.comments) text += line + '\n';
        text += scopeWord(e.scope) + ' ' + std::to_string(e.budget.width) + ' ' + std::to_string(e.budget.lines);
        if (e.scope == BudgetScope::String) text += ' ' + std::to_string(e.id);
        if (e.scope == BudgetScope::Block) text += ' ' + e.block;
        text += '\n';
    }
    for (const std::string& line : trailing_) text += line + '\n';
    return text;
}

void Budgets::sort() {
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const BudgetEntry& a, const BudgetEntry& b) { return orderKey(a) < orderKey(b); });
}

// A linear search. The pointer leads into entries_, so it holds only until an entry is added,
// removed or sorted. For the whole file id and block are ignored, and a Field scope finds nothing.
BudgetEntry* Budgets::find(BudgetScope scope, uint16_t id, std::string_view block) {
    for (BudgetEntry& e : entries_) {
        if (e.scope != scope) continue;
        if (scope == BudgetScope::File || (scope == BudgetScope::String && e.id == id) ||
            (scope == BudgetScope::Block && e.block == block))
            return &e;
    }
    return nullptr;
}

const BudgetEntry* Budgets::fileBudget() const {
    // The cast only lets the const getters share find, which changes nothing; the const return
    // type keeps callers from writing through the pointer.
    return const_cast<Budgets*>(this)->find(BudgetScope::File, 0, {});
}
const BudgetEntry* Budgets::stringBudget(uint16_t id) const {
    return const_cast<Budgets*>(this)->find(BudgetScope::String, id, {});
}
const BudgetEntry* Budgets::blockBudget(std::string_view path) const {
    return const_cast<Budgets*>(this)->find(BudgetScope::Block, 0, path);
}

// Returns false when the target already has this very budget, so that a caller can tell there is
// nothing to write. The block is an escaped path as blockPathText makes it. Path and budget are
// stored unchecked, so they must lie within what parse accepts for the file to be readable again.
bool Budgets::set(BudgetScope scope, uint16_t id, std::string_view block, TextBudget budget) {
    if (BudgetEntry* e = find(scope, id, block)) {
        if (e->budget == budget) return false;
        e->budget = budget;
        return true;
    }
    BudgetEntry entry;
    entry.scope = scope;
    // Only the field its scope uses is filled, as orderKey expects.
    if (scope == BudgetScope::String) entry.id = id;
    if (scope == BudgetScope::Block) entry.block = std::string(block);
    entry.budget = budget;
    entries_.push_back(std::move(entry));
    sort();
    return true;
}

bool Budgets::remove(BudgetScope scope, uint16_t id, std::string_view block) {
    BudgetEntry* e = find(scope, id, block);
    if (!e) return false;
    // Turns the pointer into an index and so into an iterator. The other entries keep their order,
    // so no sorting is needed; the entry's comment lines go with it.
    entries_.erase(entries_.begin() + (e - entries_.data()));
    return true;
}

// Escapes "/" and "\" inside labels, so that only a bare "/" separates: the labels "Main" and
// "A/B" give "Main/A\/B". Going byte by byte is correct in UTF-8, as every byte of a multi-byte
// character is 0x80 or above.
std::string blockPathText(const std::vector<std::u16string_view>& labels) {
    std::string path;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (i) path += '/';
        for (char c : toUtf8(labels[i])) {
            if (c == '/' || c == '\\') path += '\\';
            path += c;
        }
    }
    return path;
}

// The reverse of blockPathText: "Main/A\/B" gives "Main" and "A/B". Empty labels are refused, so
// "a//b", "/a", "a/" and an empty path all give nullopt.
std::optional<std::vector<std::u16string>> blockPathLabels(std::string_view path) {
    std::vector<std::u16string> labels;
    std::string label;
    for (size_t i = 0; i <= path.size(); ++i) {
        // The end of the path closes the last label just as a "/" does, hence the loop's extra
        // step.
        if (i == path.size() || path[i] == '/') {
            if (label.empty()) return std::nullopt;
            labels.push_back(fromUtf8(label));
            label.clear();
        } else if (path[i] == '\\') {
            // The end test comes first, so that path[i + 1] is not read past the end. A backslash
            // may stand only before "/" or another backslash.
            if (i + 1 == path.size() || (path[i + 1] != '/' && path[i + 1] != '\\')) return std::nullopt;
            // Steps over the escaped character, so that the loop does not take it for a separator.
            label += path[++i];
        } else {
            label += path[i];
        }
    }
    return labels;
}

// Climbs from the block to the top level, which yields the labels innermost first; they are
// reversed before joining.
std::string blockPathOf(const BlockTree& tree, BlockTree::Item block) {
    std::vector<std::u16string_view> labels;
    for (BlockTree::Item up = block; up != BlockTree::NONE; up = tree.parent(up)) labels.push_back(tree.label(up));
    std::reverse(labels.begin(), labels.end());
    return blockPathText(labels);
}

std::filesystem::path budgetsPath(const std::filesystem::path& definitionFile) {
    std::filesystem::path path = definitionFile;
    path += ".budgets";
    return path;
}

BudgetsFile readBudgets(const std::filesystem::path& file) {
    BudgetsFile result;
    std::string text;
    if (std::string error = readSideFile(file, text, &result.exists); !error.empty()) {
        result.errors.push_back(std::move(error));
        return result;
    }
    std::vector<std::string> errors;
    if (std::optional<Budgets> budgets = Budgets::parse(text, errors)) {
        result.budgets = std::move(*budgets);
    } else {
        // parse knows only line numbers, so the file's name is put in front here. The budgets then
        // stay as default-constructed.
        for (const std::string& e : errors) result.errors.push_back(file.string() + ": " + e);
    }
    return result;
}

std::string writeBudgets(const std::filesystem::path& file, const Budgets& budgets) {
    std::error_code ec;
    // An existing file is written even without budgets, so that removing the last one reaches the
    // disk.
    if (budgets.empty() && !std::filesystem::exists(file, ec)) return {};
    const WriteResult result = writeFileDurably(file, budgets.text());
    return result.ok() ? std::string() : result.message();
}

std::vector<std::string> changeBudgets(const std::filesystem::path& file, const std::function<bool(Budgets&)>& change,
                                       Budgets& now) {
    BudgetsFile current = readBudgets(file);
    if (!current.ok()) return current.errors;  // writing would lose what it holds
    // A change function that returns false leaves the file alone, yet `now` still gets the budgets
    // just read. On any error `now` keeps its old value.
    if (change(current.budgets)) {
        if (std::string error = writeBudgets(file, current.budgets); !error.empty()) return {error};
    }
    now = std::move(current.budgets);
    return {};
}

// Works in three steps: build a trie from the block budgets' paths, walk the tree once while
// handing the nearest budget down, then list the budgets that match no string or block. The trie
// and the places are needed only during construction; of() uses just the three results.
BudgetLookup::BudgetLookup(const Budgets& budgets, const BlockTree& tree, const StringDefTable& table) {
    // The block paths as a trie of labels, walked down along with the tree: one step per item,
    // however deep the tree, and no path is ever put together.
    struct TrieNode {
        std::map<std::u16string, size_t, std::less<>> children;
        const BudgetEntry* entry = nullptr;
        bool reached = false;
    };
    // Node 0 is the root, and children are held as indexes, which stay right when the vector
    // grows. "Main/Edit" and "Main/File" share node 1 for Main and get nodes 2 and 3.
    std::vector<TrieNode> trie(1);
    for (const BudgetEntry& e : budgets.entries()) {
        if (e.scope == BudgetScope::File) file_ = e;
        if (e.scope == BudgetScope::String) strings_.emplace(e.id, e.budget);
        if (e.scope != BudgetScope::Block) continue;
        size_t node = 0;
        // A path that cannot be split gives no labels, so its entry lands on the root. The walk
        // never marks the root as reached, and the budget is reported as unknown below.
        std::vector<std::u16string> labels = blockPathLabels(e.block).value_or(std::vector<std::u16string>{});
        for (std::u16string& label : labels) {
            auto it = trie[node].children.find(label);
            if (it == trie[node].children.end()) {
                it = trie[node].children.emplace(std::move(label), trie.size()).first;
                trie.emplace_back();
            }
            node = it->second;
        }
        trie[node].entry = &e;
    }

    struct Place {
        size_t trieNode = 0;                      // kOffTrie: below no budget's path
        const BudgetEntry* inherited = nullptr;   // the nearest block budget at or above it
    };
    constexpr size_t kOffTrie = SIZE_MAX;
    std::unordered_map<BlockTree::Item, Place> places;  // block items with a trie node or a budget
    // With the root alone there is no block budget, and the walk can be left out.
    if (trie.size() > 1) {
        // Pre-order visits a parent before its children, so a parent missing from places was left
        // out on purpose, not just not reached yet.
        for (BlockTree::Item item = tree.nextInPreOrder(BlockTree::NONE); item != BlockTree::NONE;
             item = tree.nextInPreOrder(item)) {
            const BlockTree::Item parent = tree.parent(item);
            Place above;  // the top level is the trie's root
            if (parent != BlockTree::NONE) {
                const auto it = places.find(parent);
                if (it == places.end()) continue;  // nothing above it: nothing below it either
                above = it->second;
            }
            // Data 0 marks a block; any other value is taken as a string's id, and one above
            // 0xFFFF is passed over.
            const uint32_t data = tree.data(item);
            if (data != 0) {
                if (above.inherited && data <= 0xFFFF) {
                    const auto id = static_cast<uint16_t>(data);
                    // One id may stand under several blocks. try_emplace keeps the first budget,
                    // and a narrower one replaces it, so the width and lines do not depend on the
                    // tree's order: under blocks with 120 px and 100 px the string gets 100 px.
                    auto [it, added] = blocks_.try_emplace(id, above.inherited->budget, above.inherited->block);
                    if (!added && narrower(above.inherited->budget, it->second.first))
                        it->second = {above.inherited->budget, above.inherited->block};
                }
                continue;
            }
            // Starts with what the parent hands down, so a block that no path names still passes
            // the budget above it to its strings.
            Place here{kOffTrie, above.inherited};
            if (above.trieNode != kOffTrie) {
                // Sibling blocks with the same label lead to the same node, so one budget covers
                // them both.
                const auto child = trie[above.trieNode].children.find(tree.label(item));
                if (child != trie[above.trieNode].children.end()) {
                    here.trieNode = child->second;
                    trie[child->second].reached = true;
                    // The nearer budget replaces the inherited one. With 200 px for "Main" and 150
                    // px for "Main/Edit", strings anywhere below Edit get 150 px and those below
                    // "Main/File" get 200 px.
                    if (trie[child->second].entry) here.inherited = trie[child->second].entry;
                }
            }
            // A block that is neither on a budget's path nor below a budget is not stored, which
            // makes the walk pass over everything under it.
            if (here.trieNode != kOffTrie || here.inherited) places.emplace(item, here);
        }
    }

    // Budgets without a target are only reported, in the order of the entries; they do not make
    // the lookup fail.
    for (const BudgetEntry& e : budgets.entries()) {
        if (e.scope == BudgetScope::String && !table.find(e.id))
            unknown_.push_back(
                fillIn(translated("string %s: the file has no string with this id"), {std::to_string(e.id)}));
        if (e.scope != BudgetScope::Block) continue;
        bool reached = false;
        // The node must be reached itself: if the tree has "Main" but not "Main/Edit", a budget
        // for the latter is reported although its first label matched.
        for (const TrieNode& node : trie) reached = reached || (node.entry == &e && node.reached);
        if (!reached) unknown_.push_back(fillIn(translated("block %s: the tree has no such block"), {e.block}));
    }
}

// The closest scope wins outright, not the narrowest budget: a string's own 300 px stands even
// where its block allows 120 px. With no budget at all the default AppliedBudget is returned.
AppliedBudget BudgetLookup::of(uint16_t id) const {
    if (const auto it = strings_.find(id); it != strings_.end()) return {it->second, BudgetScope::String, {}};
    if (const auto it = blocks_.find(id); it != blocks_.end()) return {it->second.first, BudgetScope::Block, it->second.second};
    if (file_) return {file_->budget, BudgetScope::File, {}};
    return {};
}

// Builds the whole lookup, tree walk included, for a single id. For many strings, build one
// BudgetLookup and ask it.
AppliedBudget budgetOf(const Budgets& budgets, const BlockTree& tree, const StringDefTable& table, uint16_t id) {
    return BudgetLookup(budgets, tree, table).of(id);
}

// Gives "120 px, 1 line" or "120 px, 2 lines".
std::string budgetText(const TextBudget& budget) {
    return std::to_string(budget.width) + " px, " + std::to_string(budget.lines) +
           (budget.lines == 1 ? " line" : " lines");
}

std::string budgetSourceText(const AppliedBudget& applied) {
    switch (applied.scope) {
    case BudgetScope::String:
        return translated("its own");
    case BudgetScope::Block:
        return "block " + applied.block;
    case BudgetScope::File:
        return translated("the file's");
    // Leaves the switch for the return below, which also serves a value outside the named scopes.
    case BudgetScope::Field:
        break;
    }
    return translated("the preview field");
}

}  // namespace quorvel
