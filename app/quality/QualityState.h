#pragma once
// The editor's view of the quality checks: the findings of every string of the working file
// (kept up to date as translations are committed), the acceptances in the file beside it, and
// the spelling language chosen for the file with its dictionary.
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <unordered_map>
#include <set>
#include <memory>

#include "quality/TableQuality.h"

namespace quorvel {

class EditorSettings;

class QualityState : public QObject {
    Q_OBJECT
public:
    // `settings` remembers the language chosen for each file; nullptr: nothing is remembered.
    explicit QualityState(EditorSettings* settings, QObject* parent = nullptr);
    ~QualityState() override;

    // After a file was opened: its acceptances, its spelling language (the one chosen for it
    // before, else the one its name suggests) and the findings of all its strings.
    void load(const QString& file, const StringDefTable& table);
    // The findings of every string again, after the table changed (a default text included:
    // the check of a string as typed finds the others with its default text as they were here).
    void recheck(const StringDefTable& table);
    // The findings of these strings again, and of every string that shares a default text with
    // one of them (consistency), after their translations were committed: a commit costs the
    // strings it touches. A changed default text needs recheck().
    void recheckStrings(const StringDefTable& table, const std::set<uint16_t>& ids);

    // The findings of a string not accepted; nullptr when there are none.
    const StringQuality* findingsOf(uint16_t id) const;
    // The findings of a definition as it stands in the boxes (an edited copy).
    StringQuality checkEdited(const StringDef& def, const StringDefTable& table);

    // Accepts what a check finds in a string, keeps it in the file beside the working file and
    // checks again. Empty when done, else the error.
    QString accept(uint16_t id, QualityCheck check, const StringDefTable& table);
    // Takes an acceptance back (the finding shows again). Empty when done, else the error.
    QString unaccept(uint16_t id, QualityCheck check, const StringDefTable& table);
    // Revokes the acceptances of these strings (another string now, after a merge) and keeps
    // that in the file. Empty when done or nothing changed, else the error.
    QString revokeStrings(const std::vector<uint16_t>& ids);

    // The glossaries' terms, checked from now on (nullptr: none); the findings are made again.
    void setGlossary(const TermIndex* glossary, const StringDefTable& table);

    Speller* speller() const { return speller_.get(); }
    QString language() const { return language_; }
    // The one-line note when the file's language has no dictionary, or what went wrong last
    // (an acceptance or a word not written); empty otherwise.
    QString note() const { return note_; }
    void showError(const QString& error);
    // Chooses the spelling language of this file (empty: no spelling) and remembers it.
    void setLanguage(const QString& language, const StringDefTable& table);
    // Adds a word to the personal list of the current language. Empty when done, else the error.
    QString addToDictionary(const QString& word, const StringDefTable& table);
    // Takes a word added to the personal list of `language` out again.
    QString removeFromDictionary(const QString& language, const QString& word, const StringDefTable& table);

    // The words the translation box may use without the dictionary: the file's string names and
    // the default text of the selected string.
    SpellingContext& boxContext() { return boxContext_; }

signals:
    // The findings, the acceptances or the spelling changed.
    void changed();

private:
    EditorSettings* settings_ = nullptr;

    void openSpeller(const QString& language);
    // Changes the acceptance file as it is on disk now and takes its acceptances over; checks the
    // table again when given. Empty when done, else the error.
    QString changeAccepted(const std::function<bool(AcceptedFindings&)>& change, const StringDefTable* table);
    std::vector<QualityFinding> spellingOf(const StringDef& def);
    // The findings of one string as recheck() finds them, acceptances set apart.
    void checkOne(const StringDef& def, const StringDefTable& table);

    QString file_;
    AcceptedFindings accepted_;
    std::unique_ptr<Speller> speller_;
    const TermIndex* glossary_ = nullptr;
    QString language_;
    QString note_;
    SpellingContext tableContext_;
    SpellingContext boxContext_;
    std::map<uint16_t, StringQuality> findings_;
    DefaultTextIndex defaultTexts_;  // of the table at the last recheck: for strings as typed
    // Spelling is the slow check: its findings per string, kept while its texts stay the same.
    struct SpeltText {
        size_t texts = 0;  // a hash of the default text and the translation it was checked with
        std::vector<QualityFinding> findings;
    };
    std::unordered_map<uint16_t, SpeltText> spelt_;
};

}  // namespace quorvel
