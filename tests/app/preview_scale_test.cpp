// The preview on a high-DPI screen: at scale 2 one glyph pixel is still one device pixel of the
// screen, never smoothed, and the picture is the device's field, as at scale 1.
#include <QApplication>
#include <QTemporaryDir>

#include "DeviceTestSupport.h"
#include "app/controls/ControlIds.h"

using namespace quorvel;
using namespace quorvel::ids;
using namespace quorvel::testing;

class PreviewScaleTest : public QObject {
    Q_OBJECT
private slots:
    void onePicturePixelPerDevicePixel();
};

void PreviewScaleTest::onePicturePixelPerDevicePixel() {
    QTemporaryDir dir;
    Editor e;
    QCOMPARE(e.dlg->devicePixelRatioF(), 2.0);
    openSample(e, dir);
    e.clickItem(e.find({u"Menu", u"HELLO"}));
    chooseFont(e);
    QVERIFY(!allBlack(picture(e)));
    CBitmapRect* preview = previewOf(e);
    QCOMPARE(QSize(preview->pictureWidth(), preview->pictureHeight()), QSize(kPreviewFieldWidth, kPreviewFieldHeight));
    QCOMPARE(screenMismatch(e), QString());
}

int main(int argc, char* argv[]) {
    // Before the application exists: the whole window at twice the size in device pixels.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    PreviewScaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "preview_scale_test.moc"
