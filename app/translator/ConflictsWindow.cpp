/*
 * Keeps a vector of conflicts, the rows of a list and the conflict file on disk in step with each
 * other. load() fills the vector from the file, and fill() builds the rows from the vector, each
 * row carrying its index there. Both ways of settling a conflict end in resolve(), which drops the
 * entry, rewrites or removes the file and builds the rows again. Taking the other version first
 * commits an edited string definition to the open document, so it works for conflicts about
 * strings alone. Choosing such a row also selects its string through the shared panel context.
 */
#include "app/translator/ConflictsWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/document/WorkingFile.h"
#include "app/translator/MergeReportWindow.h"
#include "files/ConflictFile.h"
#include "io/DurableWriter.h"

namespace quorvel {

namespace {

// Data role under which a row holds its index in conflicts_, stored in ColumnWhat. Counting from
// Qt::UserRole keeps it clear of the roles Qt uses itself.
constexpr int kIndexRole = Qt::UserRole + 1;

// Joins the labels from the outermost inwards: {"Menus", "File"} gives "Menus/File". An empty path
// gets a text of its own, so the cell is never blank.
QString pathText(const std::vector<std::u16string>& path) {
    QStringList labels;
    for (const std::u16string& l : path) labels.append(QString::fromStdU16String(l));
    return labels.isEmpty() ? QCoreApplication::translate("quorvel::ConflictsWindow", "(top level)") : labels.join(QLatin1Char('/'));
}

// One cell of the list. Which member of the value counts depends on the field: `number`, `def`,
// `list` or `text`. An absent value is answered first, so "(none)" stays distinct from a text that
// is present but empty.
QString valueText(const MergeConflict& c, const ConflictValue& v) {
    if (!v.present) return QCoreApplication::translate("quorvel::ConflictsWindow", "(none)");
    switch (c.field) {
    case ConflictField::Format:
    case ConflictField::Ver:
    case ConflictField::Translated: return QString::number(v.number);
    // Whether something exists has no text of its own, so a string is shown by its translation, or
    // by its default text while untranslated, and anything else by its path.
    case ConflictField::Presence:
        return c.subject == ConflictSubject::String ? oneLine(v.def.translation.empty() ? std::u16string(v.def.defaultText)
                                                                                      : std::u16string(v.def.translation))
                                                    : pathText(v.list);
    case ConflictField::Place:
    case ConflictField::Order: return pathText(v.list);
    default: return oneLine(v.text);
    }
}

// The first column: what the conflict is about, then the field. A string's name comes from the
// document's table as it is now, so a string missing there shows its id with no name.
QString whatText(const MergeConflict& c, const StringDefTable& table) {
    const QString field = QString::fromLatin1(conflictFieldName(c.field).data(), static_cast<int>(conflictFieldName(c.field).size()));
    switch (c.subject) {
    case ConflictSubject::Header: return QCoreApplication::translate("quorvel::ConflictsWindow", "header: %1").arg(field);
    case ConflictSubject::String: {
        const StringDef* def = table.find(static_cast<uint16_t>(c.id));
        const QString name = def ? QString::fromStdU16String(std::u16string(def->name)) : QString();
        // Name and field go in with one arg() call, which replaces both markers in a single pass;
        // in two calls, a name containing "%3" would be filled with the field.
        return QStringLiteral("%1 %2: %3").arg(c.id).arg(name, field);
    }
    case ConflictSubject::Tree: return QCoreApplication::translate("quorvel::ConflictsWindow", "tree %1: %2").arg(pathText(c.path), field);
    }
    return field;
}

}  // namespace

ConflictsWindow::ConflictsWindow(const PanelContext& context, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), ctx_(context) {
    setObjectName(QStringLiteral("mergeConflicts"));
    setWindowTitle(tr("Merge conflicts"));
    // Not modal, so the tree and the panel stay usable while a conflict is compared or changed by
    // hand.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("conflictList"));
    list_->setColumnCount(ColumnCount);
    list_->setHeaderLabels({tr("Conflict"), tr("Base"), tr("Ours"),
                            tr("Theirs")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->header()->setStretchLastSection(true);
    keep_ = new QPushButton(tr("&Keep the file's version"), this);
    useOther_ = new QPushButton(tr("&Use the other version"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(keep_);
    buttons->addWidget(useOther_);
    layout->addWidget(summary_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    // Also fires when fill() sets the current row, so the string of the first conflict is selected
    // without a click.
    connect(list_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { onCurrentChanged(current); });
    connect(keep_, &QPushButton::clicked, this, [this] { keepSelected(); });
    connect(useOther_, &QPushButton::clicked, this, [this] {
        if (const QString error = useOtherOfSelected(); !error.isEmpty()) summary_->setText(error);
    });
    resize(820, 360);
}

// Starts from an empty state, so nothing of an earlier document remains. No document or no
// conflict file returns false with `problem` untouched; a file that cannot be opened or parsed
// returns false with `problem` set.
bool ConflictsWindow::load(QString& problem) {
    conflicts_.clear();
    file_.clear();
    if (ctx_.doc->isLoaded()) {
        const QString file = ctx_.doc->fileName() + QStringLiteral(".conflicts");
        QFile in(file);
        if (in.exists()) {
            file_ = file;
            if (!in.open(QIODevice::ReadOnly)) {
                problem = QStringLiteral("%1: %2").arg(file, in.errorString());
            } else {
                const QByteArray text = in.readAll();
                const ConflictFileRead read = readConflictFile(std::string_view(text.constData(), text.size()));
                if (read.ok()) conflicts_ = read.conflicts;
                else problem = tr("%1: %2 (at byte %3)").arg(file, QString::fromStdString(read.error)).arg(read.offset);
            }
        }
    }
    // Runs for every outcome, so rows of an earlier load do not stay on show.
    fill();
    return !conflicts_.empty();
}

// Rebuilds all rows from conflicts_. The indexes stored in the rows hold only until the vector
// changes, so this has to follow each change to it.
void ConflictsWindow::fill() {
    list_->clear();
    for (size_t i = 0; i < conflicts_.size(); ++i) {
        const MergeConflict& c = conflicts_[i];
        auto* item = new QTreeWidgetItem(list_);
        item->setText(ColumnWhat, whatText(c, ctx_.doc->table()));
        item->setText(ColumnBase, valueText(c, c.base));
        item->setText(ColumnOurs, valueText(c, c.ours));
        item->setText(ColumnTheirs, valueText(c, c.theirs));
        // The version the file holds now, in bold.
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(c.kept == MergeSide::Ours ? ColumnOurs : ColumnTheirs, bold);
        item->setData(ColumnWhat, kIndexRole, static_cast<int>(i));
    }
    summary_->setText(conflicts_.empty()
                          ? tr("No merge conflicts are left.")
                          : tr("%1 conflict(s) of the last merge in \"%2\". The version in bold is the one "
                                           "the file holds; choose one and keep it or use the other.")
                                .arg(conflicts_.size())
                                .arg(QFileInfo(file_).fileName()));
    keep_->setEnabled(!conflicts_.empty());
    useOther_->setEnabled(!conflicts_.empty());
    // Gives the buttons a row to work on straight away; after a conflict is resolved, the
    // selection returns to the top of the list.
    if (!conflicts_.empty()) list_->setCurrentItem(list_->topLevelItem(0));
}

// Index into conflicts_ of the current row, or -1 when there is none; callers test for the
// negative value before indexing.
int ConflictsWindow::selectedIndex() const {
    const QTreeWidgetItem* item = list_->currentItem();
    return item ? item->data(ColumnWhat, kIndexRole).toInt() : -1;
}

void ConflictsWindow::onCurrentChanged(QTreeWidgetItem* current) {
    // Clearing the list can report a null current item.
    if (!current) return;
    const int index = current->data(ColumnWhat, kIndexRole).toInt();
    if (index < 0 || static_cast<size_t>(index) >= conflicts_.size()) return;
    const MergeConflict& c = conflicts_[index];
    // Tree and header conflicts have no string to select, so the panel's selection stays where it
    // is.
    if (c.subject != ConflictSubject::String) return;
    // The string in the tree, so both versions can be compared with what the panel shows.
    ctx_.selectString(static_cast<uint16_t>(c.id));
}

QString ConflictsWindow::keepSelected() {
    const int index = selectedIndex();
    return index < 0 ? tr("no conflict is chosen") : resolve(index);
}

// Puts the version not kept into the document, then resolves the conflict. Each refusal returns
// its reason before the document is touched, and the conflict stays listed.
QString ConflictsWindow::useOtherOfSelected() {
    const int index = selectedIndex();
    if (index < 0) return tr("no conflict is chosen");
    const MergeConflict& c = conflicts_[index];
    // With Ours kept the other one is Theirs, and the reverse. Both references point into
    // conflicts_, so they must not be used once resolve() has erased the entry.
    const ConflictValue& other = c.kept == MergeSide::Ours ? c.theirs : c.ours;
    if (c.subject != ConflictSubject::String)
        return tr("Only a string's version can be taken here; change the tree or the header by hand and keep "
                              "the file's version.");
    const StringDef* now = ctx_.doc->table().find(static_cast<uint16_t>(c.id));
    // A string missing from the table is accepted in one case: the conflict is about its presence
    // and the other side has it. It is then added from that side's definition, starting from an
    // empty one.
    if (!now && !(c.field == ConflictField::Presence && other.present))
        return tr("String %1 is not in the file.").arg(c.id);
    StringDef edited = now ? *now : StringDef();
    switch (c.field) {
    case ConflictField::Name: edited.name = other.text; break;
    case ConflictField::DefaultText: edited.defaultText = other.text; break;
    case ConflictField::Translation: edited.translation = other.text; break;
    case ConflictField::Description: edited.description = other.text; break;
    case ConflictField::Translated: edited.translated = static_cast<int32_t>(other.number); break;
    case ConflictField::Presence:
        if (!other.present) return tr("A string is removed in the tree: remove its item by hand and keep the file's version.");
        // Takes the whole definition, not one field; the id is set from the conflict afterwards.
        edited = other.def;
        break;
    // Reached by string conflicts over any field not listed above; nothing has been committed at
    // this point.
    default: return tr("This conflict can only be kept.");
    }
    edited.id = static_cast<uint16_t>(c.id);
    // What the panel holds is kept first, so it does not overwrite the version taken.
    ctx_.panel->commitTranslation();
    ctx_.doc->commitString(edited);
    if (ctx_.panel->currentDef() && ctx_.panel->currentDef()->id == edited.id) {
        const BlockTree::Item item = ctx_.panel->selectedItem();
        // Dropping the selection first makes the second call a real change of selection, not a
        // repeat of the item already shown.
        ctx_.panel->selectItem(BlockTree::NONE);
        ctx_.panel->selectItem(item);  // shown afresh from the definition
    }
    return resolve(index);
}

// Expects a valid index. Erasing moves later entries down: with three conflicts, resolving index 1
// turns the old index 2 into 1, which is why the rows are built again at the end.
QString ConflictsWindow::resolve(int index) {
    conflicts_.erase(conflicts_.begin() + index);
    const std::filesystem::path file(QFile::encodeName(file_).toStdString());
    if (conflicts_.empty()) {
        // Resolved whole: nothing to show next time.
        if (!QFile::remove(file_) && QFile::exists(file_)) return tr("%1 could not be removed").arg(file_);
    } else {
        // The file is written anew from the remaining conflicts, not edited in place, so it holds
        // exactly the entries still to be resolved.
        const std::string text = conflictFileText(conflicts_);
        const WriteResult written = writeFileDurably(file, text);
        if (!written.ok()) return QString::fromStdString(written.message());
    }
    fill();
    return {};
}

}  // namespace quorvel
