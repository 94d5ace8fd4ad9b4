/*
 * Keeps the findings of one file's strings by id, without the accepted ones. load() sets up
 * acceptances, speller and spelling context, then recheck() fills the map and the index of default
 * texts; recheckStrings() later replaces only the entries concerned and relies on that index.
 * Spelling runs apart from the other checks so that its results can be cached in spelt_, which
 * must be emptied whenever the speller or its words change. Changes to acceptances and personal
 * words are written to their files first and taken over in memory only on success; an empty error
 * text means done.
 */
#include "app/quality/QualityState.h"
#include "app/document/FilePaths.h"

#include <QFile>
#include <algorithm>

#include "app/settings/EditorSettings.h"
#include "model/TextCodec.h"
#include "model/Trim.h"

namespace quorvel {

namespace {


}  // namespace

// settings may be null: the language is then guessed on load, and a chosen one is not stored.
QualityState::QualityState(EditorSettings* settings, QObject* parent) : QObject(parent), settings_(settings) {}
QualityState::~QualityState() = default;

// The speller and the table context have to be in place before recheck(), which spells with both.
void QualityState::load(const QString& file, const StringDefTable& table) {
    file_ = file;
    // A file that cannot be read accepts nothing; it is read again before any change to it.
    accepted_ = file.isEmpty() ? AcceptedFindings() : readAcceptedFindings(acceptedFindingsPath(toPath(file))).accepted;
    // An invalid value means no language was ever chosen, so one is guessed. A valid but empty one
    // means spelling was switched off, and openSpeller() then opens nothing.
    const QVariant chosen = file.isEmpty() || !settings_ ? QVariant() : settings_->spellingLanguage(file);
    openSpeller(chosen.isValid() ? chosen.toString() : QString::fromStdString(guessLanguage(toPath(file))));
    tableContext_ = spellingContextOf(table);
    boxContext_ = tableContext_;
    // Cached by string id, and the same id can stand for another string, or be spelt in another
    // language, in the new file.
    spelt_.clear();
    findings_.clear();
    recheck(table);
    emit changed();  // a new file: every mark and the note
}

// Leaves speller_ null for an empty language. Both callers empty spelt_ afterwards, since its
// findings come from the previous speller.
void QualityState::openSpeller(const QString& language) {
    speller_.reset();
    note_.clear();
    language_ = language;
    if (language.isEmpty()) return;
    std::string note;
    speller_ = Speller::open(language.toStdString(), note);
    note_ = QString::fromStdString(note);
}

std::vector<QualityFinding> QualityState::spellingOf(const StringDef& def) {
    // A hash of the two texts, not a copy: the cache stays small beside a table of 65,535 strings.
    const size_t texts = std::hash<std::u16string_view>{}(def.defaultText) * 31 +
                         std::hash<std::u16string_view>{}(def.translation);
    // Strings without findings are cached too, as an empty list. The factor 31 makes the order of
    // the texts count: hashes 2 and 3 give 65, swapped 95.
    const auto it = spelt_.find(def.id);
    if (it != spelt_.end() && it->second.texts == texts) return it->second.findings;
    QualityOptions options;
    // Only spelling is switched on, so the string is checked against an empty table. Acceptances
    // are not applied here; the cache holds all findings, and a revoked acceptance shows them
    // again without spelling anew.
    options.checks = QualityCheckSet::none().add(QualityCheck::Spelling);
    options.speller = speller_.get();
    std::vector<QualityFinding> found = checkStringQuality(def, StringDefTable(), options, tableContext_).findings;
    spelt_[def.id] = SpeltText{texts, found};
    return found;
}

namespace {

// What the marks show of the findings: which strings, and each finding's line.
std::map<uint16_t, std::vector<std::string>> markedLines(const std::map<uint16_t, StringQuality>& findings) {
    // A string gets an entry only with its first line, so one without findings does not make two
    // results differ.
    std::map<uint16_t, std::vector<std::string>> lines;
    for (const auto& [id, s] : findings)
        for (const QualityFinding& f : s.findings) lines[id].push_back(findingLine(f));
    return lines;
}

}  // namespace

// The lines are noted before findings_ is emptied, to signal at the end only when something
// visible changed.
void QualityState::recheck(const StringDefTable& table) {
    const auto before = markedLines(findings_);
    // Built anew from the whole table, for recheckStrings() and checkEdited() to look up strings
    // with the same default text.
    defaultTexts_ = DefaultTextIndex(table);
    QualityOptions options;
    options.checks = QualityCheckSet::all().remove(QualityCheck::Spelling);
    options.glossary = glossary_;
    findings_.clear();
    for (StringQuality& s : checkTableQuality(table, options)) findings_[s.id] = std::move(s);
    if (speller_) {
        for (const auto& [id, def] : table) {
            if (!isQualityChecked(def)) continue;
            std::vector<QualityFinding> spelling = spellingOf(def);
            if (!spelling.empty()) {
                // Creates the entry when spelling is the string's only finding, which is why id
                // and name are filled in here.
                StringQuality& s = findings_[id];
                s.id = id;
                s.name = def.name;
                for (QualityFinding& f : spelling) s.findings.push_back(std::move(f));
            }
        }
    }
    // The acceptances apply to every check alike.
    for (auto it = findings_.begin(); it != findings_.end();) {
        StringQuality& s = it->second;
        std::vector<QualityFinding> kept;
        for (QualityFinding& f : s.findings) {
            if (accepted_.accepts(s.id, f.check)) s.accepted.push_back(f.check);
            else kept.push_back(std::move(f));
        }
        s.findings = std::move(kept);
        // erase() gives the next iterator, as the erased one may not be advanced. A string whose
        // findings are all accepted disappears, so findingsOf() returns nullptr for it.
        it = s.findings.empty() ? findings_.erase(it) : std::next(it);
    }
    if (markedLines(findings_) != before) emit changed();
}

// Also checks the strings that share a default text with a changed one, as their findings can
// depend on it: if 7 changed and 12 and 30 have its text, all three are checked, each once.
void QualityState::recheckStrings(const StringDefTable& table, const std::set<uint16_t>& ids) {
    std::set<uint16_t> around;
    for (const uint16_t id : ids) {
        around.insert(id);
        const StringDef* def = table.find(id);
        // An id no longer in the table stays in the set, so the loop below still removes its old
        // findings.
        if (!def) continue;
        for (const uint16_t other : defaultTexts_.candidates(trimmed(def->defaultText))) around.insert(other);
    }
    bool differs = false;
    for (const uint16_t id : around) {
        const auto before = findings_.find(id);
        // Copied as text before erase(), which invalidates the iterator.
        std::vector<std::string> linesBefore;
        if (before != findings_.end())
            for (const QualityFinding& f : before->second.findings) linesBefore.push_back(findingLine(f));
        // Needed because checkOne() writes an entry only when findings remain; without it, old
        // ones would survive their correction.
        findings_.erase(id);
        if (const StringDef* def = table.find(id)) checkOne(*def, table);
        std::vector<std::string> linesAfter;
        if (const auto after = findings_.find(id); after != findings_.end())
            for (const QualityFinding& f : after->second.findings) linesAfter.push_back(findingLine(f));
        differs = differs || linesBefore != linesAfter;
    }
    if (differs) emit changed();
}

// The work of recheck() for one string, with the same filter of acceptances. The caller must have
// removed the old entry.
void QualityState::checkOne(const StringDef& def, const StringDefTable& table) {
    if (!isQualityChecked(def)) return;
    QualityOptions options;
    options.checks = QualityCheckSet::all().remove(QualityCheck::Spelling);
    options.defaultTexts = &defaultTexts_;
    options.glossary = glossary_;
    StringQuality s = checkStringQuality(def, table, options, tableContext_);
    // spellingOf() returns a copy, so moving the findings out leaves the cache intact.
    if (speller_)
        for (QualityFinding& f : spellingOf(def)) s.findings.push_back(std::move(f));
    std::vector<QualityFinding> kept;
    for (QualityFinding& f : s.findings) {
        if (accepted_.accepts(s.id, f.check)) s.accepted.push_back(f.check);
        else kept.push_back(std::move(f));
    }
    s.findings = std::move(kept);
    if (!s.findings.empty()) findings_[def.id] = std::move(s);
}

// The pointer holds only until the next recheck, which may erase or replace the entry.
const StringQuality* QualityState::findingsOf(uint16_t id) const {
    const auto it = findings_.find(id);
    return it == findings_.end() ? nullptr : &it->second;
}

// Stores nothing. The speller is used directly and not through spellingOf(), so half-typed text
// does not displace the cached result of the committed one.
StringQuality QualityState::checkEdited(const StringDef& def, const StringDefTable& table) {
    QualityOptions options;
    options.speller = speller_.get();
    options.accepted = &accepted_;
    options.defaultTexts = &defaultTexts_;
    options.glossary = glossary_;
    return checkStringQuality(def, table, options, tableContext_);
}

QString QualityState::accept(uint16_t id, QualityCheck check, const StringDefTable& table) {
    if (file_.isEmpty()) return tr("no file is open");
    return changeAccepted([&](AcceptedFindings& a) { return a.accept(id, check); }, &table);
}

QString QualityState::unaccept(uint16_t id, QualityCheck check, const StringDefTable& table) {
    if (file_.isEmpty()) return QStringLiteral("no file is open");
    return changeAccepted([&](AcceptedFindings& a) { return a.revoke(id, check); }, &table);
}

// Without a file there is nothing to revoke, which counts as success. No table is passed, so the
// caller has to recheck.
QString QualityState::revokeStrings(const std::vector<uint16_t>& ids) {
    if (file_.isEmpty()) return {};
    return changeAccepted([&](AcceptedFindings& a) { return a.revokeStrings(ids); }, nullptr);
}

QString QualityState::changeAccepted(const std::function<bool(AcceptedFindings&)>& change, const StringDefTable* table) {
    // The file as it is now: what another editor or a pull put into it since it was read stays.
    AcceptedFindings now;
    const std::string error = changeAcceptedFindings(acceptedFindingsPath(toPath(file_)), change, now);
    if (!error.empty()) return QString::fromStdString(error);
    // Reached only after the file was changed; on an error the acceptances in memory stay as they
    // were.
    accepted_ = std::move(now);
    if (table) recheck(*table);
    return {};
}

void QualityState::setLanguage(const QString& language, const StringDefTable& table) {
    // An empty language is stored as well, so "Off" is remembered for the file and not guessed
    // over at the next load.
    if (!file_.isEmpty() && settings_) settings_->setSpellingLanguage(file_, language);
    openSpeller(language);
    spelt_.clear();
    recheck(table);
    emit changed();  // the note, and the underlines of the box
}

// Only the pointer is kept, so the index must stay alive until another is set; every later check
// reads it.
void QualityState::setGlossary(const TermIndex* glossary, const StringDefTable& table) {
    glossary_ = glossary;
    recheck(table);
    emit changed();
}

// Shares note_ with the speller's message, so the error stands until the language is opened anew
// or another error replaces it.
void QualityState::showError(const QString& error) {
    note_ = error;
    emit changed();
}

QString QualityState::addToDictionary(const QString& word, const StringDefTable& table) {
    if (!speller_) return tr("spelling is off");
    const std::u16string w = word.toStdU16String();
    const std::string error = addPersonalWord(speller_->language(), w);
    if (!error.empty()) return QString::fromStdString(error);
    // The running speller learns the word only after the list was written. The cache goes too: its
    // findings are looked up by unchanged text and would go on reporting the word.
    speller_->addWord(w);
    spelt_.clear();
    recheck(table);
    return {};
}

QString QualityState::removeFromDictionary(const QString& language, const QString& word, const StringDefTable& table) {
    const std::u16string w = word.toStdU16String();
    const std::string error = removePersonalWord(language.toStdString(), w);
    if (!error.empty()) return QString::fromStdString(error);
    // The speller of another language than the one chosen since reads its list anew when chosen.
    if (speller_ && speller_->language() == language.toStdString()) speller_->removeWord(w);
    spelt_.clear();
    recheck(table);
    return {};
}

}  // namespace quorvel
