/*
 * Single-string edits run in a fixed order: the old definition goes to changes_, the table is
 * altered, the new one goes to changes_, the journal is written, and the signals come last, so
 * listeners see finished state. journalString appends one record, or has journalState write
 * everything when no journal is open or the open one wants compacting. ours_ decides whether this
 * session may delete the journal on disk, and typedKept_ tells that its last record is typed text
 * not yet committed. When nothing differs from the saved state any more, the journal goes.
 */
#include "app/document/WorkingFile.h"

#include <new>

#include "files/RecoveryJournal.h"

namespace quorvel {

WorkingFile::WorkingFile(QObject* parent) : QObject(parent) {}
WorkingFile::~WorkingFile() = default;

void WorkingFile::setGlyphs(RenderedFont glyphs) {
    // The old font is destroyed here, so a pointer taken earlier from glyphs() dangles; listeners
    // fetch it again on the signal.
    glyphs_ = std::make_unique<RenderedFont>(std::move(glyphs));
    emit glyphsRendered();
}

void WorkingFile::count(const StringDef* def, int sign) {
    if (!def) return;
    progress_.total += sign;
    if (def->translated != 0) progress_.translated += sign;
}

const StringDef& WorkingFile::insertMissingString(uint16_t id) {
    if (const StringDef* def = table_.find(id)) return *def;
    // The null tells the tracker that the id had no definition, so this must run before
    // findOrInsert creates one.
    changes_.before(id, nullptr);
    StringDef& def = table_.findOrInsert(id);
    count(&def, +1);
    changes_.after(id, &def);
    journalString(def);
    followModified();
    emit stringChanged(id);
    return def;
}

bool WorkingFile::commitString(const StringDef& edited) {
    StringDef* def = table_.find(edited.id);
    if (def && *def == edited) {
        // The typed text kept in the journal is committed as it was: the journal says so.
        if (typedKept_) journalString(*def);
        return false;
    }
    changes_.before(edited.id, def);
    // Counted out before the assignment below overwrites it in place. Marking an existing string
    // translated gives total -1 +1 = 0 and translated 0 +1 = 1; a new id skips this step because
    // def is null.
    count(def, -1);
    if (!def) def = &table_.findOrInsert(edited.id);
    *def = edited;
    count(def, +1);
    changes_.after(edited.id, def);
    journalString(*def);
    followModified();
    emit stringChanged(edited.id);
    return true;
}

void WorkingFile::treeEdited() {
    changes_.wholeFileChanged();
    journalState();
    followModified();
}

std::vector<uint16_t> WorkingFile::editStrings(const std::function<void(StringDefTable&)>& change) {
    // The table as it was, to find what the change did; a change of the whole table is rare
    // and as costly as this copy anyway.
    const StringDefTable before = table_;
    change(table_);
    // The callback altered the table without count(), so the progress is computed afresh.
    progress_ = translationProgress(table_);
    std::vector<uint16_t> changed;
    for (const auto& [id, def] : table_) {
        const StringDef* old = before.find(id);
        if (old && *old == def) continue;
        changes_.before(id, old);
        changes_.after(id, &def);
        changed.push_back(id);
    }
    // With 64 changed strings each gets its own record, with 65 the state is written once.
    if (!changed.empty()) {
        // Few strings: a record each; many: the whole state once.
        if (changed.size() > 64) journalState();
        else
            for (uint16_t id : changed) journalString(*table_.find(id));
    }
    followModified();
    for (uint16_t id : changed) emit stringChanged(id);
    return changed;
}

void WorkingFile::replaceContent(BlockTree& tree, StringDefTable& table, Replacement replacement) {
    emit aboutToReplaceContent();
    std::swap(tree_, tree);
    table_.swap(table);
    // The rest works on the new content, since the swaps are done; the caller's objects now hold
    // the old tree and table.
    progress_ = translationProgress(table_);
    typedKept_ = false;
    if (replacement == Replacement::Read) {
        changes_.saved();
        journal_.close();  // a journal there is another session's, until offered
        ours_ = false;
    } else {
        changes_.wholeFileChanged();
        journalState();
    }
    followModified();
    emit contentReplaced();
}

void WorkingFile::markSaved() {
    changes_.saved();
    removeOwnJournal();
    followModified();
}

void WorkingFile::setRecoveryTarget(const std::filesystem::path& workingFile, const std::string& instance,
                                    bool enabled) {
    journal_.close();
    target_ = workingFile;
    instance_ = instance;
    recoveryEnabled_ = enabled;
    typedKept_ = false;
}

bool WorkingFile::keepTyped(const StringDef& typed) {
    const StringDef* committed = table_.find(typed.id);
    // Text equal to the committed definition needs no typed record, unless an earlier one is in
    // the journal: then a newer record must follow it, or a recovery would bring back the outdated
    // text.
    if (committed && *committed == typed && !typedKept_) return journalNow();
    if (!recoveryEnabled_) return false;
    if (!journal_.isOpen() && !journalState()) return false;
    std::string error;
    try {
        error = journal_.append(journal::stringRecord(typed, journal::RecordKind::Typed));
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    }
    if (!error.empty()) return report(error);
    // Set only after the append, because journalState above clears it.
    typedKept_ = true;
    ours_ = true;
    return true;
}

bool WorkingFile::journalNow() {
    if (!changes_.any() && !typedKept_) {
        removeOwnJournal();
        return true;
    }
    if (journal_.isOpen()) return true;
    return journalState();
}

void WorkingFile::removeOwnJournal() {
    journal_.close();
    // A journal that this session neither wrote nor took over stays on disk, as it may hold work
    // still to be offered.
    if (ours_) recovery::remove(target_, instance_);
    ours_ = false;
    typedKept_ = false;
}

bool WorkingFile::journalString(const StringDef& def) {
    // With recovery off this is true only if there is nothing to lose.
    if (!recoveryEnabled_) return !changes_.any();
    if (!changes_.any()) {
        // Back to the saved text: nothing is left to recover.
        removeOwnJournal();
        return true;
    }
    if (!journal_.isOpen() || journal_.wantsCompacting()) return journalState();
    std::string error;
    try {
        error = journal_.append(journal::stringRecord(def));
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    }
    if (!error.empty()) return report(error);
    typedKept_ = false;
    return true;
}

bool WorkingFile::journalState() {
    if (!recoveryEnabled_) return false;
    const std::string error = journal_.start(target_, instance_, tree_, table_);
    if (!error.empty()) return report(error);
    ours_ = true;
    typedKept_ = false;
    return true;
}

bool WorkingFile::report(const std::string& error) {
    emit recoveryFailed(QString::fromStdString(error));
    return false;
}

void WorkingFile::followModified() {
    const bool now = changes_.any();
    // Signals only a switch between modified and unmodified, not each further edit.
    if (now == wasModified_) return;
    wasModified_ = now;
    emit modifiedChanged(now);
}

}  // namespace quorvel
