#pragma once
// "Translation memory…": the language of the open file, the reference files for that language
// (definition files and PO files), and "Fill untranslated strings from the memory".
#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvel {

class MemoryAssistant;

class MemoryDialog : public QDialog {
    Q_OBJECT
public:
    MemoryDialog(MemoryAssistant& assistant, QWidget* parent);

    // The field of the language: typed, or chosen from the language of the file's name and those
    // of the installed dictionaries.
    QLineEdit* languageBox() const;
    QComboBox* languageChoice() const { return language_; }
    QListWidget* fileList() const { return files_; }
    QPushButton* fillButton() const { return fill_; }
    QLabel* summary() const { return summary_; }

    // The files in the list, in order.
    QStringList files() const;
    // Adds files to the list (each once).
    void addFiles(const QStringList& files);

public slots:
    // Takes the language and the files over into the memory (and the settings).
    void apply();
    // Applies, then fills the untranslated strings from the memory and says how many.
    void fillUntranslated();
    void accept() override;
    // Cancel takes back what the dialog did: the fills, and the language and files it applied.
    void reject() override;

private:
    // Reference files are remembered per language: a language typed in shows its own list, with
    // the files added here since kept.
    void languageChanged(const QString& text);
    void chooseFiles();
    void removeSelected();
    void showSummary(const QString& extra = {});

    MemoryAssistant& assistant_;
    QString shownLanguage_;  // the language whose list the dialog shows
    // What the dialog found when it opened, and the translations its fills put in, for Cancel.
    QString languageAtOpen_;
    QStringList filesAtOpen_;
    struct Fill {
        uint16_t id;
        std::u16string translation;
    };
    std::vector<Fill> fills_;
    QComboBox* language_;
    QListWidget* files_;
    QPushButton* fill_;
    QLabel* summary_;
};

}  // namespace quorvel
