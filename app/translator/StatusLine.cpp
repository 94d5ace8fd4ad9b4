/*
 * Keeps the parts of the status line apart (device checks, budget, quality findings, the note
 * about the file) and builds one text from them. showChecks, showQuality and showBudget each store
 * their part and call compose, which sets text, icon, colour and tooltip anew, so one part can
 * change without the others being given again. compose ends in elide, which cuts the text to the
 * label's width. Progress and notice have labels of their own and do not pass through compose.
 */
#include "app/translator/StatusLine.h"

#include <QLocale>

#include <QCoreApplication>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStringList>
#include <QStyle>

#include "font/PreviewField.h"
#include "app/controls/MarkColours.h"

namespace quorvel {

namespace {

const QString kSeparator = QStringLiteral(" \u00B7 ");

QString capitalised(const std::string& text) {
    QString s = QString::fromStdString(text);
    if (!s.isEmpty()) s[0] = s[0].toUpper();
    return s;
}

}  // namespace

// The result is not empty even without findings: the first part is either the width or the note
// that no font is chosen. compose relies on this and takes an empty device text to mean that no
// string is selected.
QString checksLine(const TextCheck& check) {
    QStringList parts;
    parts.append(check.fontChecked ? QCoreApplication::translate("quorvel::StatusLine", "Width %1 px").arg(check.width)
                                   : QCoreApplication::translate("quorvel::StatusLine", "No font chosen"));
    for (const std::string& text : problemTexts(check)) parts.append(capitalised(text));
    for (const std::string& text : informationTexts(check)) parts.append(capitalised(text));
    // The width counts only where a font was checked. A text exactly as wide as the field is not
    // reported.
    if (check.fontChecked && check.width > kPreviewFieldWidth)
        parts.append(QCoreApplication::translate("quorvel::StatusLine", "Wider than the preview field (%1 px): cut off").arg(kPreviewFieldWidth));
    return parts.join(kSeparator);
}

StatusLine::StatusLine(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("statusLine"));
    setAccessibleName(tr("Status"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(6);
    progress_ = new QLabel(this);
    // A label says its text to a screen reader, and that a text changed, while it has no name of
    // its own: what the label is goes into the description.
    progress_->setAccessibleDescription(tr("Progress"));
    progress_->setObjectName(QStringLiteral("progress"));
    notice_ = new QLabel(this);
    notice_->setAccessibleDescription(tr("Notice"));
    notice_->setObjectName(QStringLiteral("notice"));
    // Plain text, so that a < in a notice is shown and not read as markup.
    notice_->setTextFormat(Qt::PlainText);
    notice_->hide();
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("problemIcon"));
    // The icon has no text to be read out, so here the name itself is set.
    icon_->setAccessibleName(tr("Problem"));
    const int side = QFontMetrics(font()).height();
    icon_->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(side, side));
    icon_->hide();
    checks_ = new QLabel(this);
    checks_->setAccessibleDescription(tr("Checks of the selected string"));
    checks_->setObjectName(QStringLiteral("checks"));
    checks_->setTextFormat(Qt::PlainText);
    checks_->setMinimumWidth(1);  // the text is shortened to the room there is
    // The label's width also changes when the icon or the notice beside it comes or goes, so the
    // label is watched and not this widget.
    checks_->installEventFilter(this);
    layout->addWidget(progress_);
    layout->addSpacing(12);
    layout->addWidget(notice_);
    layout->addWidget(icon_);
    layout->addWidget(checks_, 1);
    // Measured once all labels are in the layout; from then on the height stays the same whatever
    // is shown.
    setFixedHeight(sizeHint().height());
}

void StatusLine::showProgress(const TranslationProgress& progress) {
    // The batch tool's `info` writes the same line in English for scripts; here it is the user's.
    const QLocale english(QLocale::English);  // "12,345", as the batch tool groups the figures
    // The first arg fills %1 and %2 in one go, the second the %3 that is left.
    progress_->setText(tr("%1 of %2 translated (%3%)")
                           .arg(english.toString(static_cast<qulonglong>(progress.translated)),
                                english.toString(static_cast<qulonglong>(progress.total)))
                           .arg(progress.percent()));
}

// Without a check the findings go too, as they belong to the string, while the note about the file
// stays. The budget text is kept, but compose leaves it out.
void StatusLine::showChecks(const std::optional<TextCheck>& check) {
    deviceText_ = check ? checksLine(*check) : QString();
    problem_ = check && check->hasProblem();
    if (!check) quality_.clear();
    compose();
}

void StatusLine::showQuality(const QStringList& findings, const QString& note) {
    quality_ = findings;
    note_ = note;
    compose();
}

void StatusLine::showBudget(const QString& text, bool over) {
    budgetText_ = text;
    overBudget_ = over;
    compose();
}

void StatusLine::compose() {
    QStringList parts;
    if (!deviceText_.isEmpty()) parts.append(deviceText_);
    if (!deviceText_.isEmpty() && !budgetText_.isEmpty()) parts.append(budgetText_);
    parts += quality_;
    if (!note_.isEmpty()) parts.append(note_);
    checksText_ = parts.join(kSeparator);
    // The same condition as showsProblem in the header; the two have to stay alike.
    const bool problem = problem_ || (!deviceText_.isEmpty() && overBudget_);
    icon_->setVisible(problem);
    // A device problem in red; quality findings alone in the amber of their tree mark.
    if (problem) checks_->setStyleSheet(QStringLiteral("color: %1;").arg(problemColour().name()));
    else if (!quality_.isEmpty()) checks_->setStyleSheet(QStringLiteral("color: %1;").arg(findingColour().name()));
    else checks_->setStyleSheet(QString());
    checks_->setToolTip(checksText_);
    elide();
}

void StatusLine::showNotice(const QString& text) {
    notice_->setText(text);
    notice_->setToolTip(text);
    notice_->setVisible(!text.isEmpty());
}

QString StatusLine::noticeText() const { return notice_->text(); }

QString StatusLine::progressText() const { return progress_->text(); }
QString StatusLine::checksText() const { return checksText_; }

void StatusLine::paintEvent(QPaintEvent*) {
    // A rule between the dialog's controls and the line.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    const QMargins m = contentsMargins() + layout()->contentsMargins();
    painter.drawLine(m.left(), 0, width() - 1 - m.right(), 0);
}

bool StatusLine::eventFilter(QObject* watched, QEvent* event) {
    if (watched == checks_ && event->type() == QEvent::Resize) elide();
    return QWidget::eventFilter(watched, event);
}

void StatusLine::elide() {
    // Cut from the full text and not from what the label shows, so a wider label gets the words
    // back.
    checks_->setText(QFontMetrics(checks_->font()).elidedText(checksText_, Qt::ElideRight, checks_->width()));
}

}  // namespace quorvel
