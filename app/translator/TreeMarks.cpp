/*
 * Answers a tree item's questions about its mark, role by role. One path checks the string's
 * definition against the font, the other takes a tooltip its caller has already made; both give
 * the same icon and colour, and an invalid QVariant leaves the item unmarked.
 */
#include "app/translator/TreeMarks.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QStringList>
#include <QStyle>

#include "font/StringChecks.h"
#include "app/controls/MarkColours.h"

namespace quorvel {

namespace {

QString problemTooltip(const TextCheck& check) {
    QStringList lines;
    for (const std::string& text : problemTexts(check)) lines.append(QString::fromStdString(text));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Only the low 16 bits of the item data name the string: 0x00010005 looks up 5. No result is kept,
// so each answer follows the definition and font as they are at the call.
QVariant treeMarkData(const StringDefTable& table, const RenderedFont* font, uint32_t itemData, int role) {
    if (itemData == 0) return {};
    // Other roles leave before the lookup and the check, which would otherwise run for everything
    // a view asks while painting.
    if (role != Qt::DecorationRole && role != Qt::ToolTipRole && role != Qt::ForegroundRole) return {};
    // The same id the selection resolves an item to; an item without a definition has no text.
    const StringDef* def = table.find(static_cast<uint16_t>(itemData & 0xFFFF));
    if (!def) return {};
    const TextCheck check = checkString(*def, font);
    if (!check.hasProblem()) return {};
    switch (role) {
    case Qt::DecorationRole: return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    case Qt::ForegroundRole: return QBrush(problemColour());
    // Only the tooltip role gets here; a role added to the filter above needs its own case, or it
    // would be answered with this text.
    default: return problemTooltip(check);
    }
}

QVariant budgetMarkData(const QString& tooltip, int role) {
    switch (role) {
    case Qt::DecorationRole: return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    case Qt::ForegroundRole: return QBrush(problemColour());
    case Qt::ToolTipRole: return tooltip;
    default: return {};
    }
}

}  // namespace quorvel
