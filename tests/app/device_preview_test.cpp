// "Choose Font" and the preview, driven through the real dialog with the font dialog answered
// by the recording hooks: the picture is what the drawing function makes of the selected
// definition's stored text, and it follows selection, typing and the "Translated" box.
#include <QCheckBox>
#include <QFontInfo>
#include <QImage>
#include <QPlainTextEdit>

#include "DeviceTestSupport.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

class DevicePreviewTest : public QObject {
    Q_OBJECT
private slots:
    void choosingTheFontDrawsTheSelectedText();
    void theScreenShowsThePictureTopRowFirst();
    void pictureFollowsSelectionTypingAndTheCheckBox();
    void blockSelectionLeavesThePicture();
    void withoutGlyphsThePreviewStaysBlack();
    void translationBoxTakesTheChosenFace();
    void chooseFontWithoutAFileDoesNothing();
    void aChosenFontThatIsADeviceIsNamedAsOne();
};

void DevicePreviewTest::choosingTheFontDrawsTheSelectedText() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    e.clickItem(e.find({u"Errors", u"ERR"}));
    chooseFont(e);

    QCOMPARE(e.hooks.fontDialogs, 1);
    QVERIFY(e.hooks.messages.isEmpty());
    QVERIFY(e.dlg->renderedFont());
    QVERIFY(!e.dlg->isRenderRequested());
    QCOMPARE(e.dlg->chosenFont().faceName, std::string("DejaVu Sans"));

    const std::vector<uint32_t> shown = picture(e);
    QCOMPARE(shown, drawn(e, u"Fehler"));

    // Independently of the drawing function: light pixels, centred, inside the 22-row cell.
    CBitmapRect* preview = previewOf(e);
    const int w = preview->pictureWidth(), h = preview->pictureHeight();
    QCOMPARE(QSize(w, h), QSize(kPreviewFieldWidth, kPreviewFieldHeight));  // the device's field
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (shown[static_cast<size_t>(h - 1 - y) * w + x] != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    QVERIFY(right > left + 20);
    QVERIFY2(std::abs((left + right) - (w - 1)) <= 4, qPrintable(QStringLiteral("ink %1..%2 of %3").arg(left).arg(right).arg(w)));
    QVERIFY(top >= h / 2 - 11 && bottom < h / 2 - 11 + 22);
    for (uint32_t p : shown) QVERIFY((p & 0xFF) * 0x010101u == p);  // greys only
}

void DevicePreviewTest::theScreenShowsThePictureTopRowFirst() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    chooseFont(e);
    const std::vector<uint32_t> pixels = picture(e);
    QVERIFY(!allBlack(pixels));

    QCOMPARE(screenMismatch(e), QString());
}

void DevicePreviewTest::pictureFollowsSelectionTypingAndTheCheckBox() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    chooseFont(e);
    auto* translated = e.control<QCheckBox>(IDC_TRANSLATED);

    // Selection: HELLO is translated, BYE is not.
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    QCOMPARE(picture(e), drawn(e, u"Hallo"));
    e.clickItem(e.find({u"Menu", u"BYE"}));
    QCOMPARE(picture(e), drawn(e, u"Bye"));

    // The check box: cleared shows the default text, checked the translation again.
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    e.click(IDC_TRANSLATED);
    QVERIFY(!translated->isChecked());
    QCOMPARE(picture(e), drawn(e, u"Hello"));
    e.click(IDC_TRANSLATED);
    QVERIFY(translated->isChecked());
    QCOMPARE(picture(e), drawn(e, u"Hallo"));

    // Typing redraws the stored text: what is typed shows once it has been committed.
    e.box(IDC_TRANSLATION)->moveCursor(QTextCursor::End);
    e.type(IDC_TRANSLATION, QStringLiteral("!"));
    QCOMPARE(picture(e), drawn(e, u"Hallo"));
    e.dlg->treeView()->setFocus();  // commits "Hallo!"
    QCOMPARE(e.def(1)->translation, std::u16string(u"Hallo!"));
    QCOMPARE(picture(e), drawn(e, u"Hallo"));  // a commit does not redraw
    e.type(IDC_TRANSLATION, QStringLiteral("?"));
    QCOMPARE(picture(e), drawn(e, u"Hallo!"));
    QVERIFY(picture(e) != drawn(e, u"Hallo"));
}

void DevicePreviewTest::blockSelectionLeavesThePicture() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    chooseFont(e);
    e.clickItem(e.find({u"Errors", u"ERR"}));
    const std::vector<uint32_t> before = picture(e);
    QVERIFY(!allBlack(before));
    e.clickItem(e.find({u"Menu"}));
    QVERIFY(!e.dlg->currentDef());
    QCOMPARE(picture(e), before);

    // A render with no definition selected clears the picture.
    chooseFont(e);
    QVERIFY(allBlack(picture(e)));
}

void DevicePreviewTest::withoutGlyphsThePreviewStaysBlack() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    e.clickItem(e.find({u"Errors", u"ERR"}));
    QVERIFY(!e.dlg->renderedFont());
    const std::vector<uint32_t> shown = picture(e);
    QVERIFY(!shown.empty());
    QVERIFY(allBlack(shown));
}

void DevicePreviewTest::translationBoxTakesTheChosenFace() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    FontChoice bold = dejaVuSans();
    bold.weight = 700;
    chooseFont(e, bold);
    const int height = QFontInfo(e.box(IDC_DEFAULT_TEXT)->font()).pixelSize();
    QCOMPARE(e.dlg->chosenFont().height, height);
    const QFont font = e.box(IDC_TRANSLATION)->font();
    QCOMPARE(font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(font.weight(), QFont::Bold);
    QCOMPARE(font.pixelSize(), height);
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
}

void DevicePreviewTest::chooseFontWithoutAFileDoesNothing() {
    Editor e;
    chooseFont(e);
    QCOMPARE(e.hooks.fontDialogs, 0);
    QVERIFY(!e.dlg->renderedFont());
    QVERIFY(e.hooks.messages.isEmpty());
}

// The message says what the path is; the device is never read (it would never end).
void DevicePreviewTest::aChosenFontThatIsADeviceIsNamedAsOne() {
    QTemporaryDir dir;
    Editor e;
    openSample(e, dir);
    chooseFont(e, FontChoice{"/dev/zero", 400, false, 0});
    QCOMPARE(e.hooks.messages.size(), 1);
    QCOMPARE(e.hooks.messages.first().text, QStringLiteral("\"/dev/zero\" is not a font file: it is a device"));
    QVERIFY(!e.dlg->renderedFont());
}

QTEST_MAIN(DevicePreviewTest)
#include "device_preview_test.moc"
