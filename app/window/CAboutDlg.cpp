/*
 * Builds a small fixed-size dialog from dialog units and translates its texts as it is made, so a
 * box already open keeps its language.
 */
#include "app/window/CAboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "app/controls/AppIcon.h"
#include "app/controls/DialogUnits.h"
#include "QuorvelVersion.h"

namespace quorvel {

// The macro only marks the text for translation; the constant holds the source text, and each use
// must pass it through tr() of this class, whose context is the one named here.
const char* const CAboutDlg::kCaption = QT_TRANSLATE_NOOP("quorvel::CAboutDlg", "About Quorvel");
const char* const CAboutDlg::kCopyrightLine = QT_TRANSLATE_NOOP("quorvel::CAboutDlg", "Copyright (C) the makers of Vard-5");

QString CAboutDlg::versionLine() {
    return tr("Quorvel, Version %1").arg(QString::fromLatin1(kQuorvelShortVersion));
}

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(tr(kCaption));
    setFont(QFont(QStringLiteral("MS Shell Dlg"), 8));
    // The units are measured from the font, so the font is set first; otherwise every rectangle
    // below would be scaled for another one.
    const DialogUnits du(font());
    setFixedSize(du.size(170, 62));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    QRect iconRect = du.rect(14, 14, 21, 20);
    icon->setGeometry(iconRect);
    // The shorter side sets the icon's size, so a square icon fits the label even where 21 by 20
    // units do not come out square in pixels.
    icon->setPixmap(applicationIcon().pixmap(qMin(iconRect.width(), iconRect.height())));

    auto* version = new QLabel(versionLine(), this);
    version->setObjectName(QStringLiteral("version"));
    version->setGeometry(du.rect(42, 14, 114, 8));

    auto* copyright = new QLabel(tr(kCopyrightLine), this);
    copyright->setObjectName(QStringLiteral("copyright"));
    copyright->setGeometry(du.rect(42, 26, 114, 8));

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setGeometry(du.rect(113, 41, 50, 14));
    // As the default button, OK also takes Enter, which closes the box through accept().
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace quorvel
