#pragma once
// The editor's colours follow the desktop's choice of a dark or high-contrast look. Qt 6.4 has
// no colour scheme of its own to ask; the platform theme gives its palette where it has one
// (KDE's, or GTK's through Qt's GTK theme), and where it gives only the light default, the
// desktop's wish is read from what is there: QUORVEL_COLOR_SCHEME (the user's own choice),
// GTK_THEME's variant ("Adwaita:dark", "HighContrast", "HighContrastInverse") or GNOME's
// color-scheme setting ("prefer-dark"). The device preview keeps the device's own colours.
#include <QPalette>
#include <QString>

namespace quorvel {

enum class ColourScheme {
    Desktop,           // the platform theme's palette, as it is
    Light,             // Qt's light palette
    Dark,
    HighContrast,      // black on white
    HighContrastDark,  // white on black
};

// The scheme asked for by the user's choice (QUORVEL_COLOR_SCHEME: "light", "dark",
// "high-contrast", "high-contrast-dark"), else by the GTK theme's name, else by GNOME's
// color-scheme ("prefer-dark"); Desktop where nothing asks. Unknown values ask for nothing.
ColourScheme colourSchemeFrom(const QString& chosen, const QString& gtkTheme, const QString& gnomeScheme);

// The same from this process's environment (and GNOME's setting, asked of gsettings on GNOME).
ColourScheme desktopColourScheme();

QPalette paletteFor(ColourScheme scheme);

// Sets the application's palette (and the Fusion style, which draws every part from it) for
// the desktop's scheme. A platform theme whose palette is dark already is kept for Dark.
void followDesktopColourScheme();

}  // namespace quorvel
