// The editor's colours for a dark or high-contrast desktop: which scheme the environment asks
// for, palettes whose texts, selections and marks are readable on their background, and the
// device preview in the device's own colours whatever the palette.
#include <QApplication>
#include <QPalette>

#include "EditorTestSupport.h"
#include "app/controls/ControlIds.h"
#include "app/controls/MarkColours.h"
#include "app/shell/DesktopPalette.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

namespace {

// The contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
double contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

Q_DECLARE_METATYPE(quorvel::ColourScheme)

class DesktopPaletteTest : public QObject {
    Q_OBJECT
private slots:
    void schemeAskedFor_data();
    void schemeAskedFor();
    void palettesAreReadable_data();
    void palettesAreReadable();
};

void DesktopPaletteTest::schemeAskedFor_data() {
    QTest::addColumn<QString>("chosen");  // QUORVEL_COLOR_SCHEME
    QTest::addColumn<QString>("gtkTheme");
    QTest::addColumn<QString>("gnome");  // gsettings' answer
    QTest::addColumn<ColourScheme>("scheme");
    QTest::newRow("nothing") << "" << "" << "" << ColourScheme::Desktop;
    QTest::newRow("own choice over GTK") << "high-contrast" << "Adwaita:dark" << "" << ColourScheme::HighContrast;
    QTest::newRow("own choice, any case") << " Dark " << "" << "" << ColourScheme::Dark;
    QTest::newRow("unknown choice asks nothing") << "purple" << "" << "" << ColourScheme::Desktop;
    QTest::newRow("GTK variant") << "" << "Adwaita:dark" << "" << ColourScheme::Dark;
    QTest::newRow("GTK dark theme") << "" << "Arc-Dark" << "" << ColourScheme::Dark;
    QTest::newRow("GTK high contrast") << "" << "HighContrast" << "" << ColourScheme::HighContrast;
    QTest::newRow("GTK high contrast inverse") << "" << "HighContrastInverse" << "" << ColourScheme::HighContrastDark;
    QTest::newRow("GTK light theme over GNOME") << "" << "Adwaita" << "'prefer-dark'\n" << ColourScheme::Desktop;
    QTest::newRow("GNOME prefers dark") << "" << "" << "'prefer-dark'\n" << ColourScheme::Dark;
    QTest::newRow("GNOME default") << "" << "" << "'default'\n" << ColourScheme::Desktop;
}

void DesktopPaletteTest::schemeAskedFor() {
    QFETCH(QString, chosen);
    QFETCH(QString, gtkTheme);
    QFETCH(QString, gnome);
    QTEST(colourSchemeFrom(chosen, gtkTheme, gnome), "scheme");
}

void DesktopPaletteTest::palettesAreReadable_data() {
    QTest::addColumn<ColourScheme>("scheme");
    QTest::addColumn<double>("least");  // the contrast the texts need at least
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << ColourScheme::Light << 4.5 << false;
    QTest::newRow("dark") << ColourScheme::Dark << 4.5 << true;
    QTest::newRow("high contrast") << ColourScheme::HighContrast << 7.0 << false;
    QTest::newRow("high contrast dark") << ColourScheme::HighContrastDark << 7.0 << true;
}

void DesktopPaletteTest::palettesAreReadable() {
    QFETCH(ColourScheme, scheme);
    QFETCH(double, least);
    QFETCH(bool, dark);
    const QPalette before = QApplication::palette();
    const QPalette p = paletteFor(scheme);
    QCOMPARE(isDarkPalette(p), dark);
    QVERIFY(contrast(p.color(QPalette::Text), p.color(QPalette::Base)) >= least);
    QVERIFY(contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)) >= least);
    QVERIFY(contrast(p.color(QPalette::ButtonText), p.color(QPalette::Button)) >= least);
    QVERIFY(contrast(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)) >= 4.5);
    // Greyed texts need no contrast, except where the user asked for high contrast.
    if (least >= 7.0) QVERIFY(contrast(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Base)) >= 3.0);
    QApplication::setPalette(p);
    // The marks of problems and findings, and the underlines, against the boxes and the window.
    for (const QColor& mark : {problemColour(), findingColour(), glossaryColour(), spellingColour()}) {
        QVERIFY2(contrast(mark, p.color(QPalette::Base)) >= 3.0, qPrintable(mark.name()));
        QVERIFY2(contrast(mark, p.color(QPalette::Window)) >= 3.0, qPrintable(mark.name()));
    }
    {
        Editor e;
        QCOMPARE(e.control(IDC_PREVIEW)->palette().color(QPalette::Window), QColor(Qt::black));  // the device's
        QCOMPARE(e.control(IDC_TRANSLATION)->palette().color(QPalette::Base), p.color(QPalette::Base));
    }
    QApplication::setPalette(before);
}

QTEST_MAIN(DesktopPaletteTest)
#include "desktop_palette_test.moc"
