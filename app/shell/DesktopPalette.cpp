/*
 * Finds out which look the desktop asks for and gives the application matching colours.
 * desktopColourScheme() gathers the environment and GNOME's setting, colourSchemeFrom() decides
 * from those strings alone, and paletteFor() turns the decision into a palette.
 * followDesktopColourScheme() runs these steps and applies the result to the whole application, so
 * it needs a QApplication to exist. The Desktop scheme means that nothing is changed.
 */
#include "app/shell/DesktopPalette.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <memory>

#include "app/controls/MarkColours.h"

namespace quorvel {

namespace {

// Fills all three colour groups from nine colours. They share one type, so the compiler does not
// notice two arguments in the wrong order.
QPalette paletteOf(QColor window, QColor text, QColor base, QColor button, QColor highlight, QColor highlighted,
                   QColor disabled, QColor link, QColor frame) {
    QPalette p(button, window);  // the shades (light, mid, dark) from the button colour
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, off ? disabled : text);
        // Disabled boxes take the window's colour, so they look flat beside those that can be
        // edited.
        p.setColor(group, QPalette::Base, off ? window : base);
        // Alternate rows move away from the base in the direction that has room: a base of 0x1E
        // (lightness 30) is lightened to about 39, white is darkened to about 240.
        p.setColor(group, QPalette::AlternateBase, base.lightness() < 128 ? base.lighter(130) : base.darker(106));
        p.setColor(group, QPalette::Text, off ? disabled : text);
        p.setColor(group, QPalette::Button, button);
        p.setColor(group, QPalette::ButtonText, off ? disabled : text);
        p.setColor(group, QPalette::BrightText, Qt::red);
        p.setColor(group, QPalette::Highlight, off ? disabled : highlight);
        p.setColor(group, QPalette::HighlightedText, highlighted);
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, disabled);
        p.setColor(group, QPalette::Link, link);
        p.setColor(group, QPalette::LinkVisited, link);
        // Replaces the darker shades the constructor derived from the button colour; Light and
        // Midlight keep the derived values.
        p.setColor(group, QPalette::Mid, frame);
        p.setColor(group, QPalette::Dark, frame);
        p.setColor(group, QPalette::Shadow, frame);
    }
    return p;
}

}  // namespace

ColourScheme colourSchemeFrom(const QString& chosen, const QString& gtkTheme, const QString& gnomeScheme) {
    // Case and outer blanks do not count, so " Dark " is Dark. A word not listed below falls
    // through to the theme.
    const QString c = chosen.trimmed().toLower();
    if (c == QLatin1String("light")) return ColourScheme::Light;
    if (c == QLatin1String("dark")) return ColourScheme::Dark;
    if (c == QLatin1String("high-contrast")) return ColourScheme::HighContrast;
    if (c == QLatin1String("high-contrast-dark")) return ColourScheme::HighContrastDark;
    // "Name" or "Name:variant", as GTK reads it.
    const QString theme = gtkTheme.section(QLatin1Char(':'), 0, 0).toLower();
    // Takes all after the first colon: "Adwaita:dark" gives the theme "adwaita" and the variant
    // "dark", while a name without a colon gives an empty variant.
    const QString variant = gtkTheme.section(QLatin1Char(':'), 1).toLower();
    // Must come before the next test, because "highcontrastinverse" contains "highcontrast" too.
    if (theme.contains(QLatin1String("highcontrastinverse"))) return ColourScheme::HighContrastDark;
    if (theme.contains(QLatin1String("highcontrast"))) return variant == QLatin1String("dark") ? ColourScheme::HighContrastDark
                                                                                             : ColourScheme::HighContrast;
    if (variant == QLatin1String("dark") || theme.endsWith(QLatin1String("-dark"))) return ColourScheme::Dark;
    // A named theme that is neither dark nor high contrast settles the matter: with "Adwaita",
    // GNOME's "prefer-dark" is not looked at.
    if (!gtkTheme.isEmpty()) return ColourScheme::Desktop;
    // gsettings prints the value in quotes with a line end, so the word is searched for, not
    // compared.
    if (gnomeScheme.contains(QLatin1String("prefer-dark"))) return ColourScheme::Dark;
    return ColourScheme::Desktop;
}

ColourScheme desktopColourScheme() {
    QString gnome;
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    // The program is started only where both variables are empty, which saves the wait when they
    // decide. XDG_CURRENT_DESKTOP can be a list such as "ubuntu:GNOME", hence the search within
    // it.
    if (qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("GNOME"), Qt::CaseInsensitive) &&
        !gsettings.isEmpty() && qEnvironmentVariableIsEmpty("QUORVEL_COLOR_SCHEME") && qEnvironmentVariableIsEmpty("GTK_THEME")) {
        QProcess ask;
        ask.start(gsettings, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme")});
        // Start-up waits here for one second at most. After a timeout or a failed start the text
        // stays empty and so asks for nothing.
        if (ask.waitForFinished(1000)) gnome = QString::fromUtf8(ask.readAllStandardOutput());
        else ask.kill();
    }
    return colourSchemeFrom(qEnvironmentVariable("QUORVEL_COLOR_SCHEME"), qEnvironmentVariable("GTK_THEME"), gnome);
}

QPalette paletteFor(ColourScheme scheme) {
    switch (scheme) {
    case ColourScheme::Desktop: return QApplication::palette();
    case ColourScheme::Light: {
        // The style object is made only to read its palette and is freed on return; where Fusion
        // cannot be created, the current palette serves instead.
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette light = fusion ? fusion->standardPalette() : QApplication::palette();
        // Fusion's blue is too light under white text for the contrast a selection needs.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            light.setColor(group, QPalette::Highlight, QColor(0x1F, 0x6A, 0xA8));
        return light;
    }
    case ColourScheme::Dark:
        return paletteOf(QColor(0x2B, 0x2B, 0x2B), QColor(0xE8, 0xE8, 0xE8), QColor(0x1E, 0x1E, 0x1E), QColor(0x38, 0x38, 0x38),
                         QColor(0x3D, 0x6F, 0xB0), Qt::white, QColor(0x8C, 0x8C, 0x8C), QColor(0x7A, 0xB0, 0xFF),
                         QColor(0x18, 0x18, 0x18));
    case ColourScheme::HighContrast:
        // Window, boxes and buttons are all white here, so only the black frame colour sets them
        // apart.
        return paletteOf(Qt::white, Qt::black, Qt::white, Qt::white, QColor(0x00, 0x00, 0xB0), Qt::white,
                         QColor(0x5A, 0x5A, 0x5A), QColor(0x00, 0x00, 0xEE), Qt::black);
    case ColourScheme::HighContrastDark:
        return paletteOf(Qt::black, Qt::white, Qt::black, Qt::black, QColor(0xFF, 0xFF, 0x00), Qt::black,
                         QColor(0xA8, 0xA8, 0xA8), QColor(0x00, 0xFF, 0xFF), Qt::white);
    }
    return QApplication::palette();
}

void followDesktopColourScheme() {
    const ColourScheme scheme = desktopColourScheme();
    if (scheme == ColourScheme::Desktop) return;
    // Only Dark yields to a palette that is dark already; the high-contrast schemes are applied
    // over any theme.
    if (scheme == ColourScheme::Dark && isDarkPalette(QApplication::palette())) return;  // the theme's own dark
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QPalette palette = paletteFor(scheme);
    QApplication::setPalette(palette);
    // Fusion draws the frames of boxes and check boxes a shade darker than the window, which
    // black has not: in high contrast they are drawn in the text's colour.
    if (scheme == ColourScheme::HighContrast || scheme == ColourScheme::HighContrastDark) {
        const QString text = palette.color(QPalette::Text).name();
        const QString base = palette.color(QPalette::Base).name();
        // name() gives "#rrggbb", so HighContrastDark gets borders in #ffffff on #000000. A
        // checked box is filled with the text colour, as the sheet draws no tick.
        qApp->setStyleSheet(QStringLiteral("QAbstractScrollArea, QLineEdit { border: 1px solid %1; }"
                                           "QCheckBox::indicator { width: 11px; height: 11px; border: 1px solid %1;"
                                           " background: %2; }"
                                           "QCheckBox::indicator:checked { background: %1; }")
                                .arg(text, base));
    }
}

}  // namespace quorvel
