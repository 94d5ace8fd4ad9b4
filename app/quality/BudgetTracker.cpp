/*
 * Keeps the set of string ids whose text is over its pixel budget in step with the document.
 * Loaded or replaced content goes through reload(), which reads the budget file, builds the lookup
 * from it and then measures the strings, in that order. New glyphs need only the measuring, and a
 * changed string only its own check. Budget edits go to the file first and come back through
 * reload().
 */
#include "app/quality/BudgetTracker.h"
#include "app/document/FilePaths.h"

#include <QFile>
#include <QStringList>

#include "app/document/WorkingFile.h"

namespace quorvel {

namespace {


}  // namespace

BudgetTracker::BudgetTracker(WorkingFile& doc, QObject* parent) : QObject(parent), doc_(doc) {
    connect(&doc, &WorkingFile::fileLoaded, this, &BudgetTracker::reload);
    connect(&doc, &WorkingFile::contentReplaced, this, &BudgetTracker::reload);
    connect(&doc, &WorkingFile::glyphsRendered, this, [this] {
        checkAll();
        emit changed();
    });
    connect(&doc, &WorkingFile::stringChanged, this, [this](uint16_t id) {
        // The old state has to be read before checkOne() updates the set. A string that goes from
        // 130 to 120 pixels with a budget of 100 stays over, so no signal is sent.
        const bool was = isOver(id);
        checkOne(id);
        if (was != isOver(id)) emit changed();
    });
    // Covers a document that was already open before the signals were connected.
    reload();
}

void BudgetTracker::reload() {
    file_ = doc_.isLoaded() ? readBudgets(budgetsPath(toPath(doc_.fileName()))) : BudgetsFile{};
    // A budget file with errors gives an empty lookup, while file_ keeps the errors for
    // problems().
    lookup_ = file_.ok() ? BudgetLookup(file_.budgets, doc_.tree(), doc_.table()) : BudgetLookup();
    checkAll();
    emit changed();
}

void BudgetTracker::checkAll() {
    // Cleared before the early return: without glyphs nothing can be measured, and isOver() then
    // answers false for any id.
    over_.clear();
    const RenderedFont* font = doc_.glyphs();
    if (!font || !doc_.isLoaded()) return;
    for (const BudgetFinding& f : checkTableBudgets(doc_.table(), lookup_, *font)) over_.insert(f.id);
}

void BudgetTracker::checkOne(uint16_t id) {
    // Taken out first, so that an id that now fits, or is no longer in the table, does not stay in
    // the set.
    over_.erase(id);
    const RenderedFont* font = doc_.glyphs();
    const StringDef* def = doc_.table().find(id);
    if (!font || !def) return;
    if (!checkBudget(*font, def->effectiveText(), lookup_.of(id)).fits()) over_.insert(id);
}

std::optional<BudgetUse> BudgetTracker::check(uint16_t id, std::u16string_view text) const {
    const RenderedFont* font = doc_.glyphs();
    if (!font) return std::nullopt;
    return checkBudget(*font, text, lookup_.of(id));
}

QStringList BudgetTracker::problems() const {
    QStringList lines;
    for (const std::string& e : file_.errors) lines.append(QString::fromStdString(e));
    for (const std::string& u : lookup_.unknown()) lines.append(QString::fromStdString(u));
    return lines;
}

QString BudgetTracker::change(const std::function<bool(Budgets&)>& edit) {
    if (!doc_.isLoaded()) return tr("no file is open");
    Budgets now;
    // On errors the text is returned and the state in memory stays as it was; an empty result
    // means success.
    const std::vector<std::string> errors = changeBudgets(budgetsPath(toPath(doc_.fileName())), edit, now);
    if (!errors.empty()) {
        QStringList lines;
        for (const std::string& e : errors) lines.append(QString::fromStdString(e));
        return lines.join(QLatin1Char('\n'));
    }
    reload();
    return {};
}

// A string's budget is keyed by its id with an empty path, a block's by its path with id 0.
QString BudgetTracker::setStringBudget(uint16_t id, std::optional<TextBudget> budget) {
    return change([&](Budgets& b) {
        return budget ? b.set(BudgetScope::String, id, {}, *budget) : b.remove(BudgetScope::String, id, {});
    });
}

QString BudgetTracker::setBlockBudget(const std::string& path, std::optional<TextBudget> budget) {
    return change([&](Budgets& b) {
        return budget ? b.set(BudgetScope::Block, 0, path, *budget) : b.remove(BudgetScope::Block, 0, path);
    });
}

}  // namespace quorvel
