/*
 * Checks the kind and size of a file before opening it, then reads it whole in binary mode. The
 * result is a message, empty on success, and a missing file is a success with empty text.
 */
#include "io/Translation.h"
#include "quality/SideFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace quorvel {

std::string readSideFile(const std::filesystem::path& file, std::string& text, bool* exists) {
    text.clear();
    if (exists) *exists = false;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    // Tested before ec, because status() may set ec for a missing file as well.
    if (status.type() == std::filesystem::file_type::not_found) return {};
    if (ec) return file.string() + ": " + ec.message();
    if (status.type() != std::filesystem::file_type::regular)
        return fillIn(translated("%s: not a regular file"), {file.string()});
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kLargestSideFile)
        return ec ? file.string() + ": " + ec.message()
                  : fillIn(translated("%s: larger than 4 MiB, not read"), {file.string()});
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    // An empty file makes rdbuf() report failure; it holds nothing.
    if ((!in || !(content << in.rdbuf())) && size != 0) return file.string() + ": " + std::strerror(errno);
    // Set only once the read has succeeded, so each error return leaves exists false and text
    // empty.
    if (exists) *exists = true;
    text = content.str();
    return {};
}

}  // namespace quorvel
