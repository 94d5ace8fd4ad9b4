#pragma once
// The room each string has on the device: a width in device pixels and a number of lines, set
// by the firmware developers for one string, for a block (every string under it, at any depth)
// or for the whole file, the preview field being the room of a string nothing else sets. Kept
// beside the definition file in "FILE.strdef.budgets", plain text committed with it:
//
//   # comments and blank lines are kept, each with the entry below it
//   file 170 2
//   block 120 1 Main menu/Settings
//   string 96 1 1042
//
// One entry a line: what it is for, the width (1 to 65,535 pixels), the lines (1 to 255), then
// for a block its path from the top (labels joined by "/", a "/" or "\" inside a label written
// "\/" or "\\"), for a string its id. The reader is strict: a line it cannot read refuses the
// whole file, with the line's number. Written back in one order: the file, the blocks by path,
// the strings by id.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "font/PreviewField.h"
#include "font/TextMeasure.h"
#include "model/BlockTree.h"
#include "model/StringDefTable.h"

namespace quorvel {

inline constexpr int kMaxBudgetWidth = 65535;
inline constexpr int kMaxBudgetLines = 255;

struct TextBudget {
    int width = kPreviewFieldWidth;                      // device pixels
    int lines = kPreviewFieldHeight / kGlyphCellHeight;  // the field holds two cells
    bool operator==(const TextBudget&) const = default;
};

// Where a budget comes from, the most particular first.
enum class BudgetScope : uint8_t { String, Block, File, Field };

struct BudgetEntry {
    BudgetScope scope = BudgetScope::File;  // never Field: the field is the default, not an entry
    uint16_t id = 0;                        // String
    std::string block;                      // Block: the path as written (UTF-8, escaped)
    TextBudget budget;
    std::vector<std::string> comments;      // the comment and blank lines above it
    size_t line = 0;                        // where it was read; 0 for an entry set since
};

class Budgets {
public:
    // The text of a budget file; nothing when a line cannot be read, with each such line in
    // errors as "line N: why".
    static std::optional<Budgets> parse(std::string_view text, std::vector<std::string>& errors);
    std::string text() const;

    bool empty() const { return entries_.empty() && trailing_.empty(); }
    // In the order of the file: the file's, then the blocks by path, then the strings by id.
    const std::vector<BudgetEntry>& entries() const { return entries_; }
    const BudgetEntry* fileBudget() const;
    const BudgetEntry* stringBudget(uint16_t id) const;
    const BudgetEntry* blockBudget(std::string_view path) const;

    // Sets the budget of the entry's target (its comments kept when it had one); true when this
    // changed anything.
    bool set(BudgetScope scope, uint16_t id, std::string_view block, TextBudget budget);
    bool remove(BudgetScope scope, uint16_t id, std::string_view block);

private:
    BudgetEntry* find(BudgetScope scope, uint16_t id, std::string_view block);
    void sort();
    std::vector<BudgetEntry> entries_;
    std::vector<std::string> trailing_;  // comment lines after the last entry
};

// A block path as the budget file writes it, from the labels outermost first, and back. Nothing
// for a path that is empty, has an empty label or a lone "\".
std::string blockPathText(const std::vector<std::u16string_view>& labels);
std::optional<std::vector<std::u16string>> blockPathLabels(std::string_view path);
// The path of a block item in the tree (its own label last).
std::string blockPathOf(const BlockTree& tree, BlockTree::Item block);

// "dir/strings.strdef" -> "dir/strings.strdef.budgets"
std::filesystem::path budgetsPath(const std::filesystem::path& definitionFile);

struct BudgetsFile {
    Budgets budgets;
    bool exists = false;
    // Empty when the file was read or does not exist; otherwise why not, "FILE: line N: why"
    // for each line it could not read. Then no budget applies and the file must not be written
    // over.
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

BudgetsFile readBudgets(const std::filesystem::path& file);
// All or nothing (io/DurableWriter); empty when done, else the error naming the file. Nothing is
// written for no budgets where no file exists.
std::string writeBudgets(const std::filesystem::path& file, const Budgets& budgets);
// Applies change to the file as it is on disk now and writes it when change says it changed;
// empty when done (now: the budgets after the change), else the errors, the file left as it was.
std::vector<std::string> changeBudgets(const std::filesystem::path& file, const std::function<bool(Budgets&)>& change,
                                       Budgets& now);

// The budget that applies to a string and where it comes from.
struct AppliedBudget {
    TextBudget budget;
    BudgetScope scope = BudgetScope::Field;
    std::string block;  // Block: the path of the block whose budget it is
    bool operator==(const AppliedBudget&) const = default;
};

// The budgets resolved against one tree: which string gets which budget. The string's own
// first, then that of the nearest block above it that has one (a string hanging in several
// places gets the narrowest of them), then the file's, then the preview field. Built in one walk
// of the tree; build it again when the tree or the budgets change. A budget for an id the table
// lacks or a path the tree lacks is listed in unknown() and applies to nothing.
class BudgetLookup {
public:
    BudgetLookup() = default;  // no budgets: the field for every string
    BudgetLookup(const Budgets& budgets, const BlockTree& tree, const StringDefTable& table);

    AppliedBudget of(uint16_t id) const;
    // "string 4711: the file has no string with this id", "block Menu/Old: the tree has no such
    // block", in the order of the budget file.
    const std::vector<std::string>& unknown() const { return unknown_; }

private:
    std::optional<BudgetEntry> file_;
    std::unordered_map<uint16_t, TextBudget> strings_;
    std::unordered_map<uint16_t, std::pair<TextBudget, std::string>> blocks_;  // nearest block's
    std::vector<std::string> unknown_;
};

// One string's budget, for a caller with no lookup at hand (it walks the whole tree: build a
// BudgetLookup to ask for many).
AppliedBudget budgetOf(const Budgets& budgets, const BlockTree& tree, const StringDefTable& table, uint16_t id);

// "120 px, 1 line", "170 px, 2 lines"
std::string budgetText(const TextBudget& budget);
// "its own", "block Main menu/Settings", "the file's", "the preview field"
std::string budgetSourceText(const AppliedBudget& applied);

}  // namespace quorvel
