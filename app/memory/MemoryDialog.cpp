/*
 * Keeps the language and the reference file list in widgets and hands them to the MemoryAssistant
 * only through apply(), on OK or just before a fill, so typing and list edits alone change nothing
 * outside the dialog. The constructor notes the language and files it finds, and a fill notes the
 * texts it put in. reject() uses both to undo: first the fills in the string table, then the
 * settings. shownLanguage_ has to follow the language box, because languageChanged() works out
 * from it which files were added here.
 */
#include "app/memory/MemoryDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/controls/PanelContext.h"
#include "app/document/FilePaths.h"
#include "app/document/WorkingFile.h"
#include "app/memory/MemoryAssistant.h"
#include "model/StringDefTable.h"
#include "quality/Spelling.h"

namespace quorvel {

MemoryDialog::MemoryDialog(MemoryAssistant& assistant, QWidget* parent)
    : QDialog(parent), assistant_(assistant) {
    setWindowTitle(tr("Translation memory"));
    auto* layout = new QVBoxLayout(this);

    auto* languageRow = new QHBoxLayout;
    languageRow->addWidget(new QLabel(tr("Language of the translations:"), this));
    language_ = new QComboBox(this);
    language_->setEditable(true);
    language_->setInsertPolicy(QComboBox::NoInsert);
    language_->lineEdit()->setObjectName(QStringLiteral("memoryLanguage"));
    // The language the file's name carries first, then those of the installed dictionaries.
    const QString guessed = QString::fromStdString(guessLanguage(toPath(assistant.fileName())));
    QStringList offered;
    if (!guessed.isEmpty()) offered.append(guessed);
    // The guessed language may also have a dictionary installed; the check keeps it from being
    // offered twice.
    for (const std::string& installed : installedDictionaries())
        if (!offered.contains(QString::fromStdString(installed))) offered.append(QString::fromStdString(installed));
    language_->addItems(offered);
    // Filling an empty combo box makes its first item current, so the assistant's language has to
    // be set after the items or the guess would replace it.
    language_->setEditText(assistant.language());
    // A language name, as the settings and the PO headers write it: "de", "de_DE", "pt-BR".
    language_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("([A-Za-z]{2,3}([_-][A-Za-z0-9]{2,8})?)?")), language_));
    language_->lineEdit()->setPlaceholderText(guessed.isEmpty() ? tr("e.g. de") : guessed);
    language_->setAccessibleName(tr("Language of the translations"));
    language_->setToolTip(tr("Reference files are remembered per language. PO files that "
                                         "declare another language are not used."));
    languageRow->addWidget(language_);
    layout->addLayout(languageRow);

    layout->addWidget(new QLabel(tr("Reference files (*.strdef, *.po, *.tmx):"), this));
    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("memoryFiles"));
    files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(files_);
    addFiles(assistant.referenceFiles());

    auto* fileButtons = new QHBoxLayout;
    auto* add = new QPushButton(tr("&Add\u2026"), this);
    auto* remove = new QPushButton(tr("&Remove"), this);
    fileButtons->addWidget(add);
    fileButtons->addWidget(remove);
    fileButtons->addStretch();
    layout->addLayout(fileButtons);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("memorySummary"));
    summary_->setWordWrap(true);
    layout->addWidget(summary_);

    fill_ = new QPushButton(tr("&Fill untranslated strings from the memory"), this);
    fill_->setObjectName(QStringLiteral("memoryFill"));
    fill_->setToolTip(tr("Strings that are not marked translated and have no translation get "
                                     "the translation of an identical text; none is marked translated."));
    layout->addWidget(fill_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    // These values are set before the signals are connected. Filling the box above would otherwise
    // already run languageChanged(), which reads shownLanguage_ and the file list.
    shownLanguage_ = assistant.language();
    languageAtOpen_ = assistant.language();
    filesAtOpen_ = assistant.referenceFiles();
    connect(language_, &QComboBox::editTextChanged, this, &MemoryDialog::languageChanged);
    connect(add, &QPushButton::clicked, this, &MemoryDialog::chooseFiles);
    connect(remove, &QPushButton::clicked, this, &MemoryDialog::removeSelected);
    connect(fill_, &QPushButton::clicked, this, &MemoryDialog::fillUntranslated);
    connect(buttons, &QDialogButtonBox::accepted, this, &MemoryDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &MemoryDialog::reject);
    showSummary();
}

QLineEdit* MemoryDialog::languageBox() const { return language_->lineEdit(); }

// The list widget is the only place where the pending files are kept; the text of an item is the
// path itself.
QStringList MemoryDialog::files() const {
    QStringList list;
    for (int i = 0; i < files_->count(); ++i) list.append(files_->item(i)->text());
    return list;
}

void MemoryDialog::addFiles(const QStringList& files) {
    const QStringList present = this->files();
    for (const QString& file : files)
        if (!present.contains(file)) files_->addItem(file);
}

// Runs on each edit of the language box, not only when a choice is complete. Example: "de"
// remembers a.po and c.po was added here; switching to "fr", which remembers b.po, lists b.po and
// c.po.
void MemoryDialog::languageChanged(const QString& text) {
    // Has to be asked for the old language, before shownLanguage_ changes below: a file counts as
    // added here only when the old language did not remember it.
    const QStringList before = assistant_.rememberedFiles(shownLanguage_);
    QStringList addedHere;
    for (const QString& file : files())
        if (!before.contains(file)) addedHere.append(file);
    shownLanguage_ = text.trimmed();
    files_->clear();
    // The remembered files go in first; addFiles() then skips a carried file that the new language
    // already remembers.
    addFiles(assistant_.rememberedFiles(shownLanguage_));
    addFiles(addedHere);
}

// Cancelling the file dialog yields an empty list, which adds nothing.
void MemoryDialog::chooseFiles() {
    addFiles(QFileDialog::getOpenFileNames(this, tr("Reference files"), QString(),
                                           tr("Definition, PO and TMX files (*.strdef *.po *.pot *.tmx);;All files (*)")));
}

// Deleting a list item also takes it out of its QListWidget, so no separate removal is needed.
void MemoryDialog::removeSelected() { qDeleteAll(files_->selectedItems()); }

// The summary comes after configure(), so that its count and problems belong to the settings just
// applied.
void MemoryDialog::apply() {
    assistant_.configure(language_->currentText(), files());
    showSummary();
}

void MemoryDialog::fillUntranslated() {
    // The fill has to use the language and files on screen, not those last applied. They stay
    // applied when the fill is cancelled; only reject() takes them back.
    apply();
    bool cancelled = false;
    const std::vector<uint16_t> filledIds = assistant_.fillUntranslated(&cancelled);
    // A cancelled fill has changed no string, so there is nothing to note for reject().
    if (cancelled) {
        showSummary(tr("Cancelled: nothing was filled."));
        return;
    }
    // The text is read back from the table and copied, so that reject() can later tell an
    // untouched fill from an edited one. Entries are appended, since the button can be pressed
    // several times before the dialog closes.
    for (uint16_t id : filledIds)
        if (const StringDef* def = assistant_.context().doc->table().find(id)) fills_.push_back(Fill{id, std::u16string(def->translation)});
    const size_t filled = filledIds.size();
    showSummary(tr("Filled %1 untranslated strings; they are not marked translated.").arg(filled));
}

void MemoryDialog::accept() {
    apply();
    QDialog::accept();
}

// Escape and closing the window end up here too, as QDialog routes both to reject().
void MemoryDialog::reject() {
    if (!fills_.empty()) {
        // The fills go back to the untranslated strings they were; a string edited since keeps
        // that edit.
        assistant_.context().panel->editTable([&](StringDefTable& table) {
            for (const Fill& fill : fills_) {
                StringDef* def = table.find(fill.id);
                // Both conditions guard later work: after a fill with "Speichern", a string since
                // changed to "Sichern" or marked translated keeps its text. An id no longer in the
                // table is skipped.
                if (def && def->translated == 0 && std::u16string_view(def->translation) == fill.translation) def->translation.clear();
            }
        });
        fills_.clear();
    }
    // configure() builds the memory again, so it is called only if something was really applied
    // since the dialog opened.
    if (assistant_.language() != languageAtOpen_ || assistant_.referenceFiles() != filesAtOpen_)
        assistant_.configure(languageAtOpen_, filesAtOpen_);
    QDialog::reject();
}

void MemoryDialog::showSummary(const QString& extra) {
    QStringList lines;
    lines.append(tr("The memory holds %1 translations.").arg(assistant_.memory().size()));
    lines.append(assistant_.problems());
    if (!extra.isEmpty()) lines.append(extra);
    summary_->setText(lines.join(QLatin1Char('\n')));
}

}  // namespace quorvel
