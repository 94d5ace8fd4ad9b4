#pragma once
// The translation memory in the editor: built when a file is read from its translated strings
// and the reference files chosen for its language, kept up to date as strings are committed,
// shown as suggestions below the status line (Alt+1 to Alt+3 take one into the translation
// box), and set up in the "Translation memory…" dialog, which can also fill the untranslated
// strings from it.
//
// The reference files are remembered per language in the user's settings; the language is
// remembered per working file. Without settings (--no-settings) they hold for the session.
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <thread>

#include "app/memory/SuggestionPanel.h"
#include "tm/TranslationMemory.h"

class QAction;
class QCheckBox;

#include "app/controls/PanelContext.h"

namespace quorvel {

class MultiLineBox;
class ConcordanceWindow;
class TranslatorTools;
struct StringDef;

class MemoryAssistant : public QObject {
    Q_OBJECT
public:
    // `extraFiles`: reference files from the command line (--tm), used in this session besides
    // the ones in the settings.
    MemoryAssistant(const PanelContext& context, TranslatorTools& tools, const QStringList& extraFiles);
    ~MemoryAssistant() override;
    // Whether the index of a large memory is still being built beside the window.
    bool indexing() const { return indexer_.joinable(); }

    SuggestionPanel* panel() const { return panel_; }
    const TranslationMemory& memory() const { return memory_; }
    // Every string of the file and the memory that holds the words asked for (Ctrl+Shift+F:
    // the words selected where the focus is).
    ConcordanceWindow* concordance() const { return concordance_; }
    void showConcordance(const QString& phrase);
    // The suggestions shown for the selected string, copied: the memory changes on commits.
    struct Shown {
        int score = 0;
        MemoryEntry entry;
    };
    const std::vector<Shown>& suggestions() const { return suggestions_; }

    QString language() const { return language_; }
    QStringList referenceFiles() const { return referenceFiles_; }
    // The reference files remembered for a language (without settings: those of the session's).
    QStringList rememberedFiles(const QString& language) const;
    // What went wrong with reference files at the last build, one line each.
    QStringList problems() const { return problems_; }

    // Uses these settings from now on, remembers them and builds the memory again.
    void configure(const QString& language, const QStringList& referenceFiles);

    // Puts suggestion k (0-based) into the translation box as one undoable edit, not marked
    // translated. Does nothing when there is no such suggestion.
    void applySuggestion(int k);

    // Fills the untranslated strings of the open file from the memory (identical default texts
    // only), as one step; nothing gets marked translated. Returns the strings filled. A long
    // fill shows its progress and can be cancelled, which fills nothing (`cancelled` is set).
    std::vector<uint16_t> fillUntranslated(bool* cancelled = nullptr);

    const PanelContext& context() const { return ctx_; }
    // The working file's name (empty when none is open).
    QString fileName() const;

    // The "Translation memory…" dialog.
    void openDialog();

private:
    void rebuild();
    // A large memory's index is built on a thread of its own after the window has shown the file;
    // until it is done the window neither asks the memory nor changes it: the strings committed
    // meanwhile are put in when it is done, and every other use waits for it.
    void startIndexing();
    void finishIndexing();
    void onIndexReady();
    void onFileLoaded();
    void onMerged(const StringDefTable& before);
    void onSelectionChanged();
    void commitCurrent();
    void refreshSuggestions();
    void relayout();

    PanelContext ctx_;
    TranslatorTools& tools_;
    MultiLineBox* translation_;
    QCheckBox* translated_;
    SuggestionPanel* panel_;
    QStringList extraFiles_;
    QString language_;
    QStringList referenceFiles_;
    QStringList problems_;
    TranslationMemory memory_;
    uint32_t ownOrigin_ = 0;
    std::optional<uint16_t> shownId_;  // the string whose suggestions are shown
    std::vector<Shown> suggestions_;
    bool built_ = false;  // the reference files have been read
    ConcordanceWindow* concordance_ = nullptr;
    std::thread indexer_;
    std::vector<uint16_t> putWhenIndexed_;  // strings committed while the index was being built
    std::vector<uint16_t> editedOutsidePanel_;  // changed since the last commit of the panel
};

}  // namespace quorvel
