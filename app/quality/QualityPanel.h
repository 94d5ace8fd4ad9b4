#pragma once
// The quality checks in the editor: the lighter tree mark of strings with a finding (a device
// problem keeps its own, stronger mark), the findings of the text being typed for the status
// line, "Ignore this finding" in the context menu of a tree item, and spelling in the
// translation box (underlined words, suggestions, "Add to my dictionary", the file's language).
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <set>

#include "app/quality/QualityState.h"

class QCheckBox;
class QMenu;
class QPoint;

#include "app/controls/PanelContext.h"

namespace quorvel {

class MultiLineBox;
class SpellHighlighter;

class QualityPanel : public QObject {
    Q_OBJECT
public:
    explicit QualityPanel(const PanelContext& context);

    QualityState& state() { return state_; }

    // The mark of a tree item whose item data is `itemData`; invalid where there is none.
    QVariant markData(uint32_t itemData, int role) const;
    bool hasFinding(uint32_t itemData) const;

    // The findings of the selected string as it stands in the boxes, one line each; none when no
    // string is selected.
    QStringList editedFindings();

    // The context menus, made for the given position (for tests to trigger their entries);
    // nullptr where there is nothing to offer. The caller owns the menu.
    QMenu* treeMenu(const QPoint& viewportPos);
    QMenu* translationMenu(const QPoint& pos);

public slots:
    void fileLoaded();
    // The strings committed since the last check, and those sharing their default texts.
    void recheck();
    // Every string (a default text changed, a merge).
    void recheckAll();
    // After a merge: the acceptances of strings that are other strings now no longer hold.
    void revokeAcceptances(const std::vector<uint16_t>& ids);
    void selectionChanged();

    // Takes back the last "Ignore this finding" or "Add to my dictionary"; false when there is
    // nothing to take back.
    bool undoLast();
    // What undoLast() would take back, for menus and the status line; empty when nothing.
    QString undoText() const;

signals:
    void findingsChanged();
    // A line for the status line: what was done, or what went wrong.
    void notice(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addSpellingEntries(QMenu* menu, const QPoint& pos);
    void addLanguageMenu(QMenu* menu);
    void ignore(uint16_t id, QualityCheck check);
    void addToDictionary(const QString& word);

    // The last acceptance or added word, which Ctrl+Alt+Z takes back.
    struct Undoable {
        enum class Kind { None, Ignored, WordAdded } kind = Kind::None;
        uint16_t id = 0;
        QualityCheck check{};
        QString language;
        QString word;
        QString what;  // what was done, for "Undo …" in menus and the status line
    } undoable_;

    PanelContext ctx_;
    std::set<uint16_t> committed_;  // changed in the working file since the last check
    MultiLineBox* translation_;
    QCheckBox* translated_;
    QualityState state_;
    SpellHighlighter* highlighter_;
};

// The lighter mark: an information icon, dark amber text and the findings as the tooltip.
QVariant qualityMarkData(const StringQuality& quality, int role);

}  // namespace quorvel
