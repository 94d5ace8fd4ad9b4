#include "app/memory/MemoryDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/memory/MemoryAssistant.h"

namespace quorvel {

MemoryDialog::MemoryDialog(MemoryAssistant& assistant, QWidget* parent)
    : QDialog(parent), assistant_(assistant) {
    setWindowTitle(QStringLiteral("Translation memory"));
    auto* layout = new QVBoxLayout(this);

    auto* languageRow = new QHBoxLayout;
    languageRow->addWidget(new QLabel(QStringLiteral("Language of the translations:"), this));
    language_ = new QLineEdit(assistant.language(), this);
    language_->setObjectName(QStringLiteral("memoryLanguage"));
    language_->setPlaceholderText(QStringLiteral("e.g. de"));
    language_->setToolTip(QStringLiteral("Reference files are remembered per language. PO files that "
                                         "declare another language are not used."));
    languageRow->addWidget(language_);
    layout->addLayout(languageRow);

    layout->addWidget(new QLabel(QStringLiteral("Reference files (*.strdef, *.po):"), this));
    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("memoryFiles"));
    files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(files_);
    addFiles(assistant.referenceFiles());

    auto* fileButtons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add\u2026"), this);
    auto* remove = new QPushButton(QStringLiteral("Remove"), this);
    fileButtons->addWidget(add);
    fileButtons->addWidget(remove);
    fileButtons->addStretch();
    layout->addLayout(fileButtons);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("memorySummary"));
    summary_->setWordWrap(true);
    layout->addWidget(summary_);

    fill_ = new QPushButton(QStringLiteral("Fill untranslated strings from the memory"), this);
    fill_->setObjectName(QStringLiteral("memoryFill"));
    fill_->setToolTip(QStringLiteral("Strings that are not marked translated and have no translation get "
                                     "the translation of an identical text; none is marked translated."));
    layout->addWidget(fill_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    shownLanguage_ = assistant.language();
    connect(language_, &QLineEdit::textChanged, this, &MemoryDialog::languageChanged);
    connect(add, &QPushButton::clicked, this, &MemoryDialog::chooseFiles);
    connect(remove, &QPushButton::clicked, this, &MemoryDialog::removeSelected);
    connect(fill_, &QPushButton::clicked, this, &MemoryDialog::fillUntranslated);
    connect(buttons, &QDialogButtonBox::accepted, this, &MemoryDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &MemoryDialog::reject);
    showSummary();
}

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

void MemoryDialog::languageChanged(const QString& text) {
    const QStringList before = assistant_.rememberedFiles(shownLanguage_);
    QStringList addedHere;
    for (const QString& file : files())
        if (!before.contains(file)) addedHere.append(file);
    shownLanguage_ = text.trimmed();
    files_->clear();
    addFiles(assistant_.rememberedFiles(shownLanguage_));
    addFiles(addedHere);
}

void MemoryDialog::chooseFiles() {
    addFiles(QFileDialog::getOpenFileNames(this, QStringLiteral("Reference files"), QString(),
                                           QStringLiteral("Definition and PO files (*.strdef *.po);;All files (*)")));
}

void MemoryDialog::removeSelected() { qDeleteAll(files_->selectedItems()); }

void MemoryDialog::apply() {
    assistant_.configure(language_->text(), files());
    showSummary();
}

void MemoryDialog::fillUntranslated() {
    apply();
    const size_t filled = assistant_.fillUntranslated();
    showSummary(QStringLiteral("Filled %1 untranslated strings; they are not marked translated.").arg(filled));
}

void MemoryDialog::accept() {
    apply();
    QDialog::accept();
}

void MemoryDialog::showSummary(const QString& extra) {
    QStringList lines;
    lines.append(QStringLiteral("The memory holds %1 translations.").arg(assistant_.memory().size()));
    lines.append(assistant_.problems());
    if (!extra.isEmpty()) lines.append(extra);
    summary_->setText(lines.join(QLatin1Char('\n')));
}

}  // namespace quorvel
