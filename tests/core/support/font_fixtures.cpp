/*
 * Makes small device fonts by hand and provides the font tests with scratch folders, program runs
 * and definition files. makeFont puts the glyph records end to end and notes where each starts;
 * recordBytes relies on that layout to cut one out again. runProgram sends a program's output to
 * files in a ScratchFolder and reads them back with fileBytes before the folder is removed.
 */
#include "support/font_fixtures.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "files/DefinitionFile.h"

namespace quorvel::test {

FontFace dejaVuSans() { return FontFace{kDejaVuSans, 0, "DejaVu Sans", "Book"}; }

// Reads two digits at a time and drops a single digit left at the end. Separators are not skipped,
// and a pair such as "zz" makes std::stoi throw.
std::vector<uint8_t> fromHex(std::string_view hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

std::string toHex(const uint8_t* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        // The high half comes first, so 13 becomes "0d", the form fromHex reads.
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

// A record ends where the next begins, and the last one at the end of the data: with offsets 0 and
// 3 and 5 bytes, record 1 is bytes 3 and 4. This needs the records to lie in the order of the
// codes.
std::vector<uint8_t> recordBytes(const RenderedFont& font, size_t i) {
    const size_t begin = static_cast<size_t>(font.glyphOffsets.at(i));
    const size_t end = i + 1 < font.codes.size() ? static_cast<size_t>(font.glyphOffsets[i + 1]) : font.glyphData.size();
    return {font.glyphData.begin() + begin, font.glyphData.begin() + end};
}

RenderedFont makeFont(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& glyphs) {
    RenderedFont font;
    for (const auto& [code, record] : glyphs) {
        font.codes.push_back(code);
        // The offset must be taken before the record is appended, while the size of the data is
        // still the record's start.
        font.glyphOffsets.push_back(static_cast<int32_t>(font.glyphData.size()));
        font.glyphData.insert(font.glyphData.end(), record.begin(), record.end());
    }
    auto tree = SearchTree::Build(font.codes, font.glyphOffsets);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed build is recorded
    // and the font comes back without its table filled.
    EXPECT_TRUE(tree.has_value());
    if (tree) font.glyphTable = SearchTable::Flatten(*tree);
    return font;
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-font-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, hence the writable buffer, which holds
    // the real path afterwards.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no scratch folder";
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The overload with an error code reports failure without throwing, as a destructor requires.
    std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened gives an empty result, the same as an empty file.
std::vector<uint8_t> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

CliRun runProgram(const std::string& program, const std::vector<std::string>& args) {
    auto quote = [](const std::string& word) {
        std::string out = "'";
        // A single quote closes the quoted word, adds an escaped quote and opens it again: it's
        // becomes 'it'\''s'.
        for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    };
    ScratchFolder outputs;
    std::string command = quote(program);
    for (const std::string& arg : args) command += " " + quote(arg);
    command += " >" + quote((outputs / "out").string()) + " 2>" + quote((outputs / "err").string());
    const int status = std::system(command.c_str());
    CliRun run;
    // std::system returns a wait status, not the exit code. The shell itself reports 127 for a
    // program it cannot find.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto out = fileBytes(outputs / "out");
    const auto err = fileBytes(outputs / "err");
    run.out.assign(out.begin(), out.end());
    run.err.assign(err.begin(), err.end());
    return run;
}

// Returns void because ASSERT_TRUE needs it; a failure ends this helper but not the test that
// called it.
void writeDefinitionFile(const std::filesystem::path& file, StringDefTable& table) {
    BlockTree tree;
    const BlockTree::Item block = tree.insertLast(BlockTree::NONE, u"Strings");
    for (auto& [id, def] : table) tree.insertLast(block, def.name, id);
    const std::vector<uint8_t> bytes = WriteDefinitions(tree, table);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << file;
}

}  // namespace quorvel::test
