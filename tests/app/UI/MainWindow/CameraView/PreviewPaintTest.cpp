// What the preview paints, rendered into images: the placeholder box with its
// soft frame, the neutral edition, "NO VIDEO" and its picture choice, the
// still frame of a rendered view, and the background of other views.
#include "PreviewTestSupport.h"

#include "CameraTaskFixture.h"
#include "TempDataRoot.h"

#include <COMMONINTERFACE.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QRenderManager.h>
#include <VeskListenTools.h>
#include <VeskPreviewBackground.h>

#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QResource>
#include <QSet>
#include <QTemporaryFile>
#include <QTest>

#include <gtest/gtest.h>

// The virtual cameras stream through GLib and Aravis, which are not built
// for the race checker; images are decoded through OpenCV, whose GDAL
// plug-in takes its two inner locks in either order.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n";
}

using Hook = QPreviewWidgetTestHook;

namespace {

const QRgb kSentinel = qRgb(1, 2, 3);

QImage paint(QPreviewWidget& preview)
{
    QImage image(preview.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(kSentinel);
    preview.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Overrides colours of the loaded skin; the next skin change restores them.
void setColours(const QMap<QString, QString>& colours)
{
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("preview-colours-XXXXXX.xml")));
    ASSERT_TRUE(file.open());
    QString xml = QStringLiteral("<ColorTables><Table Name=\"Test\">");
    for (auto it = colours.begin(); it != colours.end(); ++it)
        xml += QStringLiteral("<Color Id=\"%1\" Value=\"%2\"/>").arg(it.key(), it.value());
    xml += QStringLiteral("</Table></ColorTables>");
    file.write(xml.toUtf8());
    file.close();
    Custom::readSkinColorFile(file.fileName());
}

int countOtherThan(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) != colour ? 1 : 0;
    return n;
}

class PreviewPaint : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        PreviewTest::loadSkin("Default");
        CameraTaskFixture::resetSdk();
        s_camera = PreviewTest::connectCamera(kCameraId, SimCamera::kGigeSerial);
    }
    static void TearDownTestSuite()
    {
        PreviewTest::removeTask(kCameraId);
        PreviewTest::unloadSkin("Default");
    }
    void TearDown() override
    {
        Custom::changeSkin();
        COMMONINTERFACE::setRenderWidgetLayout(RENDER_WIDGET_LAYOUT_1X1, QString());
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
    }
    static QCameraTask* camera() { return s_camera ? s_camera->_CameraTak() : nullptr; }

    static constexpr long kCameraId = 41;
    static QCameraBasicTask* s_camera;
};
QCameraBasicTask* PreviewPaint::s_camera = nullptr;

} // namespace

TEST_F(PreviewPaint, PlaceholderBoxKeepsItsAspect)
{
    struct Case {
        QSize preview;
        QRect box;
    };
    const Case cases[] = {
        { { 1920, 1080 }, { 108, 0, 1704, 1080 } }, // height-limited by the aspect
        { { 2400, 1500 }, { 114, 62, 2172, 1376 } }, // at most its own size
        { { 2500, 1000 }, { 461, 0, 1578, 1000 } }, // wide and low
        { { 1000, 1600 }, { 0, 483, 1000, 633 } }, // narrow and high
        { { 1000, 1000 }, { 0, 183, 1000, 633 } }, // small, width-limited
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hook::placeholderBox(c.preview.width(), c.preview.height()), c.box)
            << c.preview.width() << "x" << c.preview.height();

    // Painted: the picture fills the box, the placeholder colour the rest.
    setColours({ { "QPreviewWidgetColor_Background_Default", "#ff00ff" } });
    const QRgb magenta = qRgb(255, 0, 255);
    QPreviewWidget wide(-1, nullptr);
    wide.resize(1920, 1080);
    QImage image = paint(wide);
    EXPECT_EQ(image.pixel(107, 540), magenta);
    EXPECT_NE(image.pixel(108, 540), magenta);
    EXPECT_NE(image.pixel(1811, 540), magenta);
    EXPECT_EQ(image.pixel(1812, 540), magenta);

    QPreviewWidget large(-1, nullptr);
    large.resize(2400, 1500);
    image = paint(large);
    EXPECT_EQ(image.pixel(113, 750), magenta);
    EXPECT_NE(image.pixel(114, 750), magenta);
    EXPECT_NE(image.pixel(2285, 750), magenta);
    EXPECT_EQ(image.pixel(2286, 750), magenta);
    EXPECT_EQ(image.pixel(1200, 61), magenta);
    EXPECT_NE(image.pixel(1200, 62), magenta);
    EXPECT_NE(image.pixel(1200, 1437), magenta);
    EXPECT_EQ(image.pixel(1200, 1438), magenta);
}

TEST_F(PreviewPaint, SoftFrameFadesInwards)
{
    setColours({ { "QPreviewWidgetColor_Background_Default", "#000000" },
        { "QPreviewWidgetColor_Border_Edge", "#ffffff" } });
    QPreviewWidget preview(-1, nullptr);
    const int alphas[] = { 106, 74, 53, 37, 26, 18, 13, 9, 6, 4 };
    for (const QSize size : { QSize(1920, 1080), QSize(1000, 600) }) {
        preview.resize(size);
        const QImage image = paint(preview);
        const int w = size.width();
        const int middle = size.height() / 2;
        for (int i = 0; i < 10; ++i) {
            EXPECT_NEAR(qRed(image.pixel(i, middle)), alphas[i], 1) << "left, outline " << i;
            if (i > 0) { // the first right edge lies beside the view
                EXPECT_NEAR(qRed(image.pixel(w - i, middle)), alphas[i], 1) << "right, outline " << i;
            }
        }
        EXPECT_EQ(qRed(image.pixel(10, middle)), 0);
        EXPECT_EQ(qRed(image.pixel(w - 10, middle)), 0);
        // The top edges fade the same way; the bottom outlines lie below
        // the view.
        EXPECT_NEAR(qRed(image.pixel(20, 3)), alphas[3], 1);
        EXPECT_EQ(qRed(image.pixel(20, size.height() - 1)), 0);
    }
    // Another edge colour is drawn at once.
    setColours({ { "QPreviewWidgetColor_Border_Edge", "#00ff00" } });
    const QImage green = paint(preview);
    EXPECT_EQ(qRed(green.pixel(0, 300)), 0);
    EXPECT_NEAR(qGreen(green.pixel(0, 300)), alphas[0], 1);
}

TEST_F(PreviewPaint, NeutralEditionPaintsNothing)
{
    TempDataRoot root;
    VeskInterface::setCustomConfig(QStringLiteral("Vision"), QStringLiteral("NEU"));
    ASSERT_TRUE(VeskInterface::isNeutralVision());
    QPreviewWidget preview(-1, nullptr);
    preview.resize(640, 480);
    EXPECT_EQ(countOtherThan(paint(preview), QRect(0, 0, 640, 480), kSentinel), 0);
}

TEST_F(PreviewPaint, PlaceholderThatFailedToLoadPaintsNothing)
{
    ASSERT_TRUE(QResource::unregisterResource(QStringLiteral(TARVO_OUTPUT_DIR "/rcc/Client_Default.rcc")));
    QPreviewWidget preview(-1, nullptr);
    ASSERT_TRUE(QResource::registerResource(QStringLiteral(TARVO_OUTPUT_DIR "/rcc/Client_Default.rcc")));
    preview.resize(640, 480);
    EXPECT_EQ(countOtherThan(paint(preview), QRect(0, 0, 640, 480), kSentinel), 0);
    // The picture comes back with the next skin change.
    Custom::changeSkin();
    EXPECT_GT(countOtherThan(paint(preview), QRect(0, 0, 640, 480), kSentinel), 0);
}

// The placeholder picture is large: at rest no view holds it whole, only at
// its own size. The whole picture is decoded (once for all views, ahead at
// start-up) when a view takes a new size or a new skin's picture, and let go
// after a while without such a request; what the views show stays the same
// picture for picture.
TEST_F(PreviewPaint, ViewsKeepOnlyThePlaceholderAtTheirSize)
{
    VeskPreviewBackground::prefetch();
    QPreviewWidget empty(-1, nullptr);
    empty.resize(640, 480);
    const QImage shown = paint(empty);
    ASSERT_GT(countOtherThan(shown, QRect(0, 0, 640, 480), kSentinel), 1000);
    EXPECT_TRUE(VeskPreviewBackground::isHeld());
    QTest::qWait(VeskPreviewBackground::kKeepMs + 200);
    ASSERT_FALSE(VeskPreviewBackground::isHeld());
    EXPECT_EQ(paint(empty), shown) << "a repaint needs only the view's copy";
    EXPECT_FALSE(VeskPreviewBackground::isHeld());

    // Another size decodes the picture again; back at the first size the view
    // shows what it showed from the picture decoded anew, and so does another
    // view of that size.
    empty.resize(500, 400);
    EXPECT_GT(countOtherThan(paint(empty), QRect(0, 0, 500, 400), kSentinel), 1000);
    EXPECT_TRUE(VeskPreviewBackground::isHeld());
    empty.resize(640, 480);
    EXPECT_EQ(paint(empty), shown);
    QPreviewWidget other(-1, nullptr);
    other.resize(640, 480);
    EXPECT_EQ(paint(other), shown);

    // A new skin: its picture, in every view and in a view made later.
    PreviewTest::unloadSkin("Default");
    PreviewTest::loadSkin("Blue");
    QApplication::processEvents();
    const QImage blue = paint(empty);
    EXPECT_NE(blue, shown);
    EXPECT_EQ(paint(other), blue);
    QPreviewWidget later(-1, nullptr);
    later.resize(640, 480);
    EXPECT_EQ(paint(later), blue);
    PreviewTest::unloadSkin("Blue");
    PreviewTest::loadSkin("Default");
}

TEST_F(PreviewPaint, ViewsWithoutTaskShowTheBackground)
{
    setColours({ { "QPreviewWidgetColor_Background", "#102030" } });
    QPreviewWidget local(-5, nullptr);
    local.resize(320, 240);
    EXPECT_EQ(countOtherThan(paint(local), QRect(0, 0, 320, 240), qRgb(0x10, 0x20, 0x30)), 0);
    // A camera identifier without a task shows the placeholder.
    QPreviewWidget unknown(777, nullptr);
    unknown.resize(320, 240);
    EXPECT_GT(countOtherThan(paint(unknown), QRect(0, 0, 320, 240), qRgb(0x10, 0x20, 0x30)), 1000);
}

TEST_F(PreviewPaint, CameraWithoutFrameShowsNoVideo)
{
    ASSERT_NE(camera(), nullptr);
    ASSERT_FALSE(camera()->IsHaveFrameData());
    setColours({ { "QPreviewWidgetColor_Background", "#000000" },
        { "QPreviewWidgetColor_Label_Font_NoVideo", "#00ff00" } });
    QPreviewWidget preview(kCameraId, nullptr);
    preview.resize(400, 300);
    const QSize picture = Hook::noVideoSize(preview);
    ASSERT_EQ(picture, QSize(96, 96)) << "one window: the big picture";
    for (bool rendering : { false, true }) {
        if (rendering)
            preview.OnStartRender();
        const QImage image = paint(preview);
        const int x0 = (400 - 1) / 2 - 96 / 2;
        const int y0 = (300 - 1) / 2 - (96 / 2 + 12);
        const QRect pictureBox(x0, y0, 96, 96);
        const QRect textBand(QPoint(0, y0 + 96 + 8), QPoint(399, y0 + 96 + 22));
        EXPECT_GT(countOtherThan(image, pictureBox, qRgb(0, 0, 0)), 100) << rendering;
        int green = 0;
        for (int y = textBand.top(); y <= textBand.bottom(); ++y)
            for (int x = 0; x < 400; ++x)
                green += qGreen(image.pixel(x, y)) > 128 && qRed(image.pixel(x, y)) < 64 ? 1 : 0;
        EXPECT_GT(green, 50) << "the text";
        // Nothing else.
        QRegion rest(QRect(0, 0, 400, 300));
        rest -= QRegion(pictureBox);
        rest -= QRegion(textBand.adjusted(0, -3, 0, 3)); // glyphs may reach past the box
        int others = 0;
        for (const QRect& r : rest)
            others += countOtherThan(image, r, qRgb(0, 0, 0));
        EXPECT_EQ(others, 0) << rendering;
    }
}

TEST_F(PreviewPaint, NoVideoPictureFollowsLayoutAndFullScreen)
{
    QPreviewWidget preview(kCameraId, nullptr);
    COMMONINTERFACE::setRenderWidgetLayout(RENDER_WIDGET_LAYOUT_3X3, QString());
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_5);
    VeskListenTools::instance()->notifyListeners(0, nullptr);
    EXPECT_EQ(Hook::noVideoSize(preview), QSize(56, 56)) << "event 0 looks at the layout only";
    long id = kCameraId;
    VeskListenTools::instance()->notifyListeners(9, &id);
    EXPECT_EQ(Hook::noVideoSize(preview), QSize(96, 96)) << "event 9: one view maximised in full screen";
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_2);
    VeskListenTools::instance()->notifyListeners(9, &id);
    EXPECT_EQ(Hook::noVideoSize(preview), QSize(56, 56));
    COMMONINTERFACE::setRenderWidgetLayout(RENDER_WIDGET_LAYOUT_2X2, QString());
    VeskListenTools::instance()->notifyListeners(0, nullptr);
    EXPECT_EQ(Hook::noVideoSize(preview), QSize(96, 96));
    // A new preview chooses the same way.
    COMMONINTERFACE::setRenderWidgetLayout(RENDER_WIDGET_LAYOUT_CUSTOM, QString());
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_3);
    EXPECT_EQ(Hook::noVideoSize(QPreviewWidget(kCameraId, nullptr)), QSize(96, 96));
    COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_4);
    EXPECT_EQ(Hook::noVideoSize(QPreviewWidget(kCameraId, nullptr)), QSize(56, 56));
}

TEST_F(PreviewPaint, PicturesOfEachSkin)
{
    ASSERT_NE(camera(), nullptr);
    ASSERT_FALSE(camera()->IsHaveFrameData());
    const QString folder = QStringLiteral(TARVO_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    QPreviewWidget empty(-1, nullptr);
    empty.resize(960, 540);
    QPreviewWidget waiting(kCameraId, nullptr);
    waiting.resize(480, 300);
    const char* previous = "Default";
    QSet<QRgb> corners;
    for (const char* skin : { "Default", "GrayWhite", "Blue" }) {
        if (qstrcmp(skin, previous) != 0) {
            PreviewTest::unloadSkin(previous);
            PreviewTest::loadSkin(skin);
            previous = skin;
        }
        const QImage placeholder = paint(empty);
        EXPECT_TRUE(
            placeholder.save(folder + QStringLiteral("/placeholder_%1.png").arg(QLatin1String(skin))));
        corners.insert(placeholder.pixel(50, 270));
        const QImage noVideo = paint(waiting);
        EXPECT_TRUE(noVideo.save(folder + QStringLiteral("/novideo_%1.png").arg(QLatin1String(skin))));
        EXPECT_GT(countOtherThan(noVideo, QRect(0, 0, 480, 300), noVideo.pixel(5, 5)), 100) << skin;
    }
    EXPECT_EQ(corners.size(), 3) << "each skin has its own placeholder colour";
    PreviewTest::unloadSkin(previous);
    PreviewTest::loadSkin("Default");
}

TEST_F(PreviewPaint, RenderedViewDrawsTheStillFrame)
{
    TempDataRoot root;
    ASSERT_NE(camera(), nullptr);
    camera()->RenderManager()->SetDisplayRectWaitMs(0);
    CameraTaskFixture::MadeFrame frame(VeskPixel::Mono8, 64, 48, 64 * 48);
    ASSERT_TRUE(camera()->ProcessFrameRecord(frame.record));
    ASSERT_TRUE(camera()->IsHaveFrameData());
    ASSERT_TRUE(camera()->IsDisplay());
    setColours({ { "QPreviewWidgetColor_Background", "#000000" } });

    QWidget holder;
    holder.resize(400, 300);
    QPreviewWidget preview(kCameraId, &holder);
    preview.resize(400, 300);
    holder.show();
    QApplication::processEvents();
    ASSERT_EQ(preview.displayWidget()->geometry(), QRect(0, 0, 400, 300));
    preview.setIsRenderImage(true);

    const QString folder = VeskInterface::userDataPath() + QStringLiteral("/TempImage");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString still = folder + QStringLiteral("/MultiFrameTemp_%1.bmp").arg(kCameraId);
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QRect all(0, 0, 400, 300);
    struct Case {
        const char* what;
        const char* format; // null: corrupt bytes; empty: no file
        bool drawn;
    };
    const Case cases[] = { { "a bitmap", "BMP", true }, { "a JPEG under the bitmap name", "JPEG", true },
        { "corrupt", nullptr, false }, { "missing", "", false } };
    for (const Case& c : cases) {
        QFile::remove(still);
        if (!c.format) {
            QFile file(still);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("BM not really a bitmap");
        } else if (*c.format) {
            ASSERT_TRUE(red.save(still, c.format));
        }
        const QImage image = paint(preview);
        const int reds = countOtherThan(image, all, qRgb(0, 0, 0));
        if (c.drawn) {
            EXPECT_EQ(reds, 400 * 300) << c.what;
            EXPECT_GT(qRed(image.pixel(200, 150)), 200) << c.what;
        } else {
            EXPECT_EQ(reds, 0) << c.what << ": background only";
        }
    }
    // Outside render-image mode the live picture is asked for instead.
    preview.setIsRenderImage(false);
    EXPECT_EQ(countOtherThan(paint(preview), all, qRgb(0, 0, 0)), 0);
    QFile::remove(still);
}

TEST_F(PreviewPaint, StillFrameIsCutToTheVisiblePartAndTurned)
{
    ASSERT_NE(camera(), nullptr);
    QPreviewWidget preview(kCameraId, nullptr);
    // Four quadrants: red, green / blue, white.
    QImage source(100, 50, QImage::Format_RGB32);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            source.setPixel(x, y,
                y < 25 ? (x < 50 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                       : (x < 50 ? qRgb(0, 0, 255) : qRgb(255, 255, 255)));
    tagZQRectF topRight { 0.0f, 0.5f, 0.5f, 1.0f };
    preview.UpdateRectVideoShow(&topRight);
    QImage cut = preview.getCutDisplayImage(QPixmap::fromImage(source)).toImage();
    EXPECT_EQ(cut.size(), QSize(50, 25));
    EXPECT_EQ(cut.pixel(10, 10), qRgb(0, 255, 0));
    camera()->RotateLeft();
    cut = preview.getCutDisplayImage(QPixmap::fromImage(source)).toImage();
    camera()->ResetRotateDegree();
    // A quarter turn; the turn's angle is not exactly a right one, so the
    // bounds may grow by a pixel.
    EXPECT_NEAR(cut.width(), 25, 1);
    EXPECT_NEAR(cut.height(), 50, 1);
    EXPECT_EQ(cut.pixel(12, 25), qRgb(0, 255, 0));
    // The still frame is painted from an image: it is cut and turned alike.
    camera()->RotateLeft();
    EXPECT_EQ(preview.getCutDisplayImage(source).convertToFormat(QImage::Format_RGB32),
        cut.convertToFormat(QImage::Format_RGB32));
    camera()->ResetRotateDegree();
    tagZQRectF whole { 0.0f, 1.0f, 0.0f, 1.0f };
    preview.UpdateRectVideoShow(&whole);
    EXPECT_EQ(preview.getCutDisplayImage(source), source);
    // A view without task keeps the whole picture.
    QPreviewWidget local(-6, nullptr);
    EXPECT_EQ(local.getCutDisplayImage(QPixmap::fromImage(source)).size(), QSize(100, 50));
}
