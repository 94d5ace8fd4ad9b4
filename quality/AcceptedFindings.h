#pragma once
// The findings a translator has accepted, string by string: kept beside the working file in
// "FILE.strdef.accepted" (plain text, one "id check" a line, so it can be committed with the
// file), never inside the definition file. Lines this version cannot read (comments, checks it
// does not know) are kept and written back unchanged.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quality/QualityChecks.h"

namespace quorvel {

class AcceptedFindings {
public:
    bool accepts(uint16_t id, QualityCheck check) const;
    // True when this changed the set.
    bool accept(uint16_t id, QualityCheck check);
    bool revoke(uint16_t id, QualityCheck check);
    // Revokes every acceptance of these strings, checks this version does not know included;
    // true when this changed the set.
    bool revokeStrings(const std::vector<uint16_t>& ids);
    // Entries, checks this version does not know included.
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty() && keptLines_.empty(); }

    // Reads the text of an acceptance file. Lines that are not "id check" are kept as they stand
    // and listed in `unreadable` as "line N: TEXT".
    static AcceptedFindings parse(std::string_view text, std::vector<std::string>* unreadable = nullptr);
    // The file's text: the kept lines in their order, then the entries by id and check.
    std::string text() const;

private:
    std::set<std::pair<uint16_t, std::string>> entries_;
    std::vector<std::string> keptLines_;
};

// "dir/strings.strdef" -> "dir/strings.strdef.accepted"
std::filesystem::path acceptedFindingsPath(const std::filesystem::path& definitionFile);

struct AcceptedFindingsFile {
    AcceptedFindings accepted;
    std::vector<std::string> unreadable;  // lines kept without being understood
    // Empty when the file was read or does not exist; otherwise why it could not be read. Then
    // the file must not be written over: what it holds would be lost.
    std::string error;
};

// Reads the acceptance file (a missing file holds nothing). Files over 4 MiB are refused.
AcceptedFindingsFile readAcceptedFindings(const std::filesystem::path& file);

// Writes the acceptances all or nothing (io/DurableWriter); empty when done, else the error
// naming the file. An empty set is not written where no file exists.
std::string writeAcceptedFindings(const std::filesystem::path& file, const AcceptedFindings& accepted);

// Applies change to the acceptance file as it is on disk now, not as it was read earlier (another
// editor, a merge or a pull may have changed it since), and writes it when change says it changed
// the set. Empty when done, with `now` holding the file's acceptances after the change; else the
// error naming the file, which then stays as it was.
std::string changeAcceptedFindings(const std::filesystem::path& file,
                                   const std::function<bool(AcceptedFindings&)>& change, AcceptedFindings& now);

}  // namespace quorvel
