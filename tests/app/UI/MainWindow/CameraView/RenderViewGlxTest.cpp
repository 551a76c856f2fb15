// The camera view over the real render engine: a virtual colour camera
// connected through the operation worker and started from the view's
// toolbar draws its moving pattern into the view's native window; zoom
// steps, a drag and the turns show the parts of the frame the view chose,
// turned, read back from the X window; the status bar follows the task. Also
// the pictures of the view in each skin, written for looking at.
#include "RenderViewTestSupport.h"

#include "CameraTaskFixture.h"
#include "GlxReadBack.h"
#include "PreviewTestSupport.h"
#include "TempDataRoot.h"
#include "TextFit.h"

#include <COMMONINTERFACE.h>
#include <CTreeIntergerItemValue.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QLocalCfg.h>
#include <QPrevStatusBar.h>
#include <QPreviewWidget.h>
#include <QRenderToolBar.h>
#include <QRenderWidget.h>
#include <QSubPrevWidget.h>
#include <QTaskManager.h>
#include <VeskCommonTypes.h>
#include <VeskHookInstaller.h>
#include <VeskListenTools.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QResource>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

// The virtual cameras stream through GLib and Aravis, which are not built
// for the race checker.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\ndeadlock:libgdal.so\n";
}

namespace {

using Hook = QPreviewWidgetTestHook;
using Worker = VeskOperateCameraThread;
using Items = VeskStatusItems;

constexpr long kCameraId = 61;
constexpr int kFrameW = 640;
constexpr int kFrameH = 400;

using GlxReadBack::Decoder;
using GlxReadBack::dragBy;
using GlxReadBack::grab;

int distinctColours(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            seen.insert(image.pixel(x, y));
    return seen.size();
}

// The skin files of one skin, as the program loads them at start-up.
QString rcc(const char* name, const char* skin)
{
    return QStringLiteral(TARVO_OUTPUT_DIR "/rcc/%1_%2.rcc").arg(QLatin1String(name), QLatin1String(skin));
}

bool loadSkin(const char* skin)
{
    for (const char* name : { "Skinkit", "Client", "ToolBarBtn" })
        if (!QResource::registerResource(rcc(name, skin)))
            return false;
    Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
    Custom::changeSkin();
    return true;
}

void unloadSkin(const char* skin)
{
    for (const char* name : { "Skinkit", "Client", "ToolBarBtn" })
        QResource::unregisterResource(rcc(name, skin));
}

double number(const QString& text, const QString& prefix, const QString& unit)
{
    return text.mid(prefix.size(), text.size() - prefix.size() - unit.size()).toDouble();
}

class RenderViewGlx : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!getenv("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X display";
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QLocalCfg::Instance());
        ASSERT_TRUE(loadSkin("Default"));
        CameraTaskFixture::resetSdk();
        VeskHookInstaller::Install();
        m_central = std::make_unique<ViewTest::CentralStandIn>();
        ASSERT_TRUE(m_central->addCamera(kCameraId, LUMO_INTERFACE_GIGE, serial()));
        ASSERT_TRUE(m_central->run(Worker::OPERATE_CONNECT_CAMERA, kCameraId));
        m_view = ViewTest::CentralStandIn::viewOf(kCameraId);
        ASSERT_NE(m_view, nullptr);
        camera()->SetIntegerNodePropertyValue(QStringLiteral("Width"), kFrameW);
        camera()->SetIntegerNodePropertyValue(QStringLiteral("Height"), kFrameH);
        camera()->SetBooleanNodePropertyValue(QStringLiteral("AcquisitionFrameRateEnable"), true);
        camera()->SetFloatNodePropertyValue(QStringLiteral("AcquisitionFrameRate"), 25.0f);
        m_view->setWindowTitle(QStringLiteral("Camera view"));
        m_view->move(0, 0);
        m_view->resize(800, 600);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view));
        // Other tests map windows on the same screen: with its own storage
        // this window's pixels stay its own.
        XCompositeRedirectWindow(m_display, Window(m_view->winId()), CompositeRedirectManual);
        XSync(m_display, False);
        m_view->resetCameraWinId();
    }
    void TearDown() override
    {
        if (m_view && camera() && camera()->IsShotting())
            m_central->run(Worker::OPERATE_STOP_GRABBING, kCameraId);
        if (m_view)
            m_central->run(Worker::OPERATE_DISCONNECT_CAMERA, kCameraId);
        COMMONINTERFACE::clearRenderWidget();
        m_central.reset();
        QTaskManager* tasks = QTaskManager::Instance();
        while (tasks->GetTaskCount(false) > 0)
            tasks->DelTaskByIndex(0, false);
        COMMONINTERFACE::setRenderWidgetFactory(nullptr);
        COMMONINTERFACE::setCameraViews(nullptr);
        COMMONINTERFACE::setTaskProbe(nullptr);
        if (m_display) {
            unloadSkin("Default");
            XCloseDisplay(m_display);
        }
    }
    // The virtual camera the view shows.
    virtual const char* serial() const { return "VKGC0002"; }
    QCameraTask* camera() const
    {
        QCameraBasicTask* basic = QTaskManager::Instance()->GetTaskByID(kCameraId, false, false);
        return basic ? basic->_CameraTak() : nullptr;
    }
    QPreviewWidget* preview() const { return m_view->previewWidget(); }
    QString item(int index) const { return m_view->statusBar()->itemLabel(index)->text(); }
    void command46()
    {
        m_view->embeddedToolBar()->button(QRenderToolBar::BtnGrabbing)->click();
        VeskOperateCameraThread::waitForEnding(true);
        QApplication::processEvents();
    }
    // The fitted frame's region about a point lands where the turn puts it.
    bool showsFramePointAt(const Decoder& decoder, QPointF surfaceAt, QPointF framePoint, QString* failure)
    {
        return GlxReadBack::showsAt(m_display, preview(), decoder, surfaceAt, framePoint, 0.04, failure);
    }
    QImage grabSurface() { return GlxReadBack::grabSurface(m_display, preview()); }
    QImage grabView() { return grab(m_display, m_view->winId(), m_view->width(), m_view->height()); }
    bool showsExpected(const Decoder& decoder, double tolerance, QString* failure)
    {
        const int left = GlxReadBack::leftQuarters(camera()->RotateDegree());
        return GlxReadBack::showsExpected(m_display, preview(), decoder, left, tolerance, failure);
    }
    // The "Zoom:" text the preview's shown size gives.
    QString zoomText() const
    {
        const double percent
            = double(Hook::shown(*preview()).width()) / Hook::video(*preview()).width() * 100.0;
        return QStringLiteral("Zoom: %1%").arg(QString::number(percent + 0.05, 'f', 1));
    }

    TempDataRoot m_root;
    Display* m_display = nullptr;
    std::unique_ptr<ViewTest::CentralStandIn> m_central;
    QRenderWidget* m_view = nullptr;
};

} // namespace

TEST_F(RenderViewGlx, LiveImageZoomDragAndTurnsThroughTheView)
{
    const QString folder = QStringLiteral(TARVO_SCREENSHOT_DIR);
    QDir().mkpath(folder);

    // The moving pattern: the engine draws it, and it changes.
    command46();
    ASSERT_TRUE(camera()->IsShotting());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            preview()->update();
            return camera()->IsRenderSucceed() && !preview()->displayWidget()->updatesEnabled();
        },
        10000))
        << "Qt leaves the surface to the engine";
    QImage first;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            first = grabSurface();
            return !first.isNull() && distinctColours(first) > 20;
        },
        10000))
        << "not the placeholder";
    QImage second;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            second = grabSurface();
            return !second.isNull() && second != first;
        },
        5000))
        << "the picture moves";
    // The status bar follows the task.
    QTest::qWait(1200);
    const QString rate = item(Items::AcquisitionRate);
    EXPECT_NEAR(number(rate, QStringLiteral("Acquisition Rate: "), QStringLiteral("fps")),
        camera()->GetActualFrameRate(), camera()->GetActualFrameRate() * 0.08 + 1.0)
        << rate.toStdString();
    EXPECT_TRUE(rate.contains(QRegExp(QStringLiteral("\\.\\d\\dfps$")))) << "two decimals";
    const QString bandwidth = item(Items::Bandwidth);
    EXPECT_NEAR(number(bandwidth, QStringLiteral("BW: "), QStringLiteral("Mbps")),
        camera()->GetActualBandWidth(), camera()->GetActualBandWidth() * 0.1 + 1.0)
        << bandwidth.toStdString();
    grabView().save(folder + QStringLiteral("/view_live_Default.png"));
    command46();
    ASSERT_FALSE(camera()->IsShotting());
    EXPECT_EQ(item(Items::ImageNumber), QStringLiteral("Image Number: %1").arg(camera()->GetRecvFrameNum()));

    // The still gradient tells where each pixel lies.
    ASSERT_TRUE(camera()->SetEnumerationNodePropertyValue(QStringLiteral("TestPattern"), 2));
    command46();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Hook::video(*preview()) == QSize(kFrameW, kFrameH); }, 10000));
    Decoder decoder;
    QImage fitted;
    const QSize surface = preview()->displayWidget()->size();
    const int qx = surface.width() / 4, qy = surface.height() / 4;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            fitted = grabSurface();
            return !fitted.isNull()
                && qRed(fitted.pixel(3 * qx, 2 * qy)) > qRed(fitted.pixel(qx, 2 * qy)) + 60;
        },
        10000));
    decoder.r0 = qRed(fitted.pixel(qx, 2 * qy));
    decoder.r1 = qRed(fitted.pixel(3 * qx, 2 * qy));
    decoder.g0 = qGreen(fitted.pixel(2 * qx, qy));
    decoder.g1 = qGreen(fitted.pixel(2 * qx, 3 * qy));
    ASSERT_GT(decoder.g1 - decoder.g0, 60);
    QString failure;
    EXPECT_TRUE(showsExpected(decoder, 0.03, &failure)) << "fitted: " << failure.toStdString();
    EXPECT_EQ(item(Items::Zoom), zoomText());

    // Two zoom-in steps from the toolbar: the centre stays, the "Zoom:"
    // text follows.
    const QString fittedZoom = item(Items::Zoom);
    QRenderToolBar* bar = m_view->embeddedToolBar();
    bar->button(QRenderToolBar::BtnZoomIn)->click();
    QTest::qWait(120); // the click guard takes a second click within 100 ms for a double
    bar->button(QRenderToolBar::BtnZoomIn)->click();
    EXPECT_FALSE(Hook::fitted(*preview()));
    EXPECT_NE(item(Items::Zoom), fittedZoom);
    EXPECT_EQ(item(Items::Zoom), zoomText());
    EXPECT_TRUE(showsExpected(decoder, 0.03, &failure)) << "zoomed: " << failure.toStdString();
    {
        const QImage image = grabSurface();
        const QSize size = preview()->displayWidget()->size();
        const QPointF centre = decoder.frameAt(image.pixel(size.width() / 2, size.height() / 2));
        EXPECT_NEAR(centre.x(), 0.5, 0.03);
        EXPECT_NEAR(centre.y(), 0.5, 0.03);
    }

    // A drag that keeps the frame over the whole surface: the part of the
    // frame under the mouse goes with it.
    tagZQRectF before, display;
    preview()->GetDisplayRect(before, display);
    dragBy(preview(), QPoint(400, 250), QPoint(-20, -12));
    tagZQRectF after;
    preview()->GetDisplayRect(after, display);
    EXPECT_GT(after.fX1, before.fX1);
    EXPECT_GT(after.fY1, before.fY1);
    EXPECT_TRUE(showsExpected(decoder, 0.03, &failure)) << "dragged: " << failure.toStdString();
    grabView().save(folder + QStringLiteral("/view_zoomed_dragged.png"));

    // A left turn: the turned picture fitted again into a surface of the
    // turned shape.
    m_view->RotateLeft();
    EXPECT_FLOAT_EQ(camera()->RotateDegree(), 90.0f);
    EXPECT_EQ(Hook::video(*preview()), QSize(kFrameH, kFrameW));
    const QRect turned = preview()->displayWidget()->geometry();
    EXPECT_NEAR(double(turned.width()) / turned.height(), double(kFrameH) / kFrameW, 0.02);
    EXPECT_TRUE(showsExpected(decoder, 0.04, &failure)) << "left turn: " << failure.toStdString();
    // The frame's top-left corner goes to the bottom-left, its top-right to
    // the top-left.
    EXPECT_TRUE(showsFramePointAt(decoder, QPointF(0.15, 0.85), QPointF(0.15, 0.15), &failure))
        << "left turn: " << failure.toStdString();
    EXPECT_TRUE(showsFramePointAt(decoder, QPointF(0.15, 0.15), QPointF(0.85, 0.15), &failure))
        << "left turn: " << failure.toStdString();
    EXPECT_EQ(item(Items::Zoom), zoomText());
    grabView().save(folder + QStringLiteral("/view_turned_left.png"));

    // A second left turn: upside down in the frame's own shape.
    m_view->RotateLeft();
    EXPECT_FLOAT_EQ(camera()->RotateDegree(), 180.0f);
    EXPECT_EQ(Hook::video(*preview()), QSize(kFrameW, kFrameH));
    EXPECT_TRUE(showsExpected(decoder, 0.04, &failure)) << "half turn: " << failure.toStdString();
    EXPECT_TRUE(showsFramePointAt(decoder, QPointF(0.85, 0.85), QPointF(0.15, 0.15), &failure))
        << "half turn: " << failure.toStdString();
    EXPECT_TRUE(showsFramePointAt(decoder, QPointF(0.15, 0.85), QPointF(0.85, 0.15), &failure))
        << "half turn: " << failure.toStdString();
    grabView().save(folder + QStringLiteral("/view_turned_half.png"));
    m_view->RotateRight();
    EXPECT_FLOAT_EQ(camera()->RotateDegree(), 90.0f);
    EXPECT_TRUE(showsExpected(decoder, 0.04, &failure)) << "left turn again: " << failure.toStdString();

    // The right turn back: the whole frame fitted as at the start.
    m_view->RotateRight();
    EXPECT_FLOAT_EQ(camera()->RotateDegree(), 0.0f);
    EXPECT_EQ(Hook::video(*preview()), QSize(kFrameW, kFrameH));
    EXPECT_EQ(item(Items::Zoom), fittedZoom);
    EXPECT_TRUE(showsExpected(decoder, 0.03, &failure)) << "turned back: " << failure.toStdString();

    // The pixel under the cursor, read from the screen.
    const QSize size = preview()->displayWidget()->size();
    const QPoint inSurface(size.width() / 3, size.height() / 2);
    QCursor::setPos(preview()->displayWidget()->mapToGlobal(inSurface));
    QTest::qWait(50);
    m_view->OnPreviewWidgetMouseMove(preview()->mapFromGlobal(QCursor::pos()));
    EXPECT_TRUE(item(Items::Rgb).startsWith(QStringLiteral("RGB: "))) << item(Items::Rgb).toStdString();
    EXPECT_NE(item(Items::Rgb), QStringLiteral("RGB: --"));
    EXPECT_TRUE(item(Items::Location).startsWith(QStringLiteral("Location: "))) << "inside the image";
    EXPECT_NE(item(Items::Location), QStringLiteral("Location: --, --"));
    command46();
}

// The view in each skin, with the last frame of the camera, for looking at.
TEST_F(RenderViewGlx, PicturesInEachSkin)
{
    const QString folder = QStringLiteral(TARVO_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    ASSERT_TRUE(camera()->SetEnumerationNodePropertyValue(QStringLiteral("TestPattern"), 2));
    command46();
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera()->IsRenderSucceed(); }, 10000));
    QTest::qWait(600);
    command46();
    unloadSkin("Default");
    for (const char* skin : { "Default", "GrayWhite", "Blue" }) {
        ASSERT_TRUE(loadSkin(skin));
        QTest::qWait(300);
        const QImage shot = grabView();
        unloadSkin(skin);
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/view_%1.png").arg(QLatin1String(skin))));
    }
    ASSERT_TRUE(loadSkin("Default"));
}

namespace {

// The outline the render side draws over the navigator's picture: a run of
// its one colour along a row, which the picture's gradient never has.
bool isOutline(QRgb p)
{
    return qRed(p) > 240 && qAbs(qGreen(p) - 214) < 14 && qBlue(p) < 30;
}

bool hasOutlineRow(const QImage& image, int run)
{
    for (int y = 0; y < image.height(); ++y) {
        int n = 0;
        for (int x = 0; x < image.width(); ++x) {
            n = isOutline(image.pixel(x, y)) ? n + 1 : 0;
            if (n >= run)
                return true;
        }
    }
    return false;
}

// The whole frame small: the gradient's blue corner at the top left, its
// yellow one at the bottom right.
bool showsWholeFrame(const QImage& image)
{
    const QRgb tl = image.pixel(3, 3);
    const QRgb br = image.pixel(image.width() - 4, image.height() - 4);
    return qBlue(tl) > 150 && qRed(tl) < 100 && qRed(br) > 150 && qGreen(br) > 150 && qBlue(br) < 100;
}

} // namespace

// A ROI being edited over the live picture, with the bar under it, and the
// navigator open over a zoomed view, in each skin: the view's window with
// the region dialog's and the bar's windows laid over it where they are on
// the screen, for looking at; every text fits.
TEST_F(RenderViewGlx, RegionAndNavigatorPicturesInEachSkin)
{
    const QString folder = QStringLiteral(TARVO_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    ASSERT_TRUE(camera()->SetEnumerationNodePropertyValue(QStringLiteral("TestPattern"), 2));
    command46();
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera()->IsRenderSucceed(); }, 10000));
    QTest::qWait(600);

    PreviewTest::RegionPanel panel;
    panel.addRoiItems(0, 0, kFrameW, kFrameH, kFrameW, kFrameH);
    COMMONINTERFACE::setCurrentCameraID(kCameraId);
    COMMONINTERFACE::setDrawingMode(COMMONINTERFACE::DrawingMode_ROI);
    auto event8 = [](int request) {
        _DRAW_MODE_CHANGE_INFO_ info;
        info.nDrawKind = 1;
        info.nRequest = request;
        info.lCameraID = kCameraId;
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_DRAW_MODE_CHANGED, &info);
    };
    event8(1);
    CustomDrawRectDialog* dialog = Hook::drawDialog(*preview());
    CustomMainWindow* bar = Hook::bar(*preview());
    dialog->cSetVirtualRect(160, 80, 320, 200);
    emit dialog->cSigDrawRectChange();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 2000));
    EXPECT_EQ(panel.value(QStringLiteral("Custom_OffsetX"))->m_nValue, 160);
    EXPECT_EQ(panel.value(QStringLiteral("Custom_Width"))->m_nValue, 320);

    auto composed = [&](std::initializer_list<QWidget*> windows) {
        QImage shot = grabView();
        QPainter painter(&shot);
        for (QWidget* w : windows)
            if (w->isVisible())
                painter.drawPixmap(m_view->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->grab());
        return shot;
    };
    unloadSkin("Default");
    for (const char* skin : { "Default", "GrayWhite", "Blue" }) {
        SCOPED_TRACE(skin);
        ASSERT_TRUE(loadSkin(skin));
        QTest::qWait(300);
        const QImage shot = composed({ dialog, bar });
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/view_roi_%1.png").arg(QLatin1String(skin))));
        for (QWidget* w : { static_cast<QWidget*>(m_view), static_cast<QWidget*>(bar) })
            EXPECT_TRUE(TextFit::overflows(w).isEmpty()) << TextFit::overflows(w).join("\n").toStdString();
        unloadSkin(skin);
    }
    ASSERT_TRUE(loadSkin("Default"));
    preview()->DrawRectFinish(true);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(bar->isVisible());

    // The navigator over a zoomed view: the whole frame small, the part the
    // view shows outlined.
    for (int i = 0; i < 6; ++i)
        m_view->DisplayZoomIn();
    QTest::mouseClick(m_view->statusBar()->subViewButton(), Qt::LeftButton);
    QSubPrevWidget* nav = m_view->subPrevWidget();
    ASSERT_TRUE(nav->isVisible());
    QImage small;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QSize size = nav->displayWidget()->size();
            small = grab(m_display, nav->displayWidget()->winId(), size.width(), size.height());
            return !small.isNull() && showsWholeFrame(small) && hasOutlineRow(small, 60);
        },
        8000))
        << "no outlined picture of the whole frame in the navigator";
    small.save(folder + QStringLiteral("/navigator_surface.png"));
    unloadSkin("Default");
    for (const char* skin : { "Default", "GrayWhite", "Blue" }) {
        SCOPED_TRACE(skin);
        ASSERT_TRUE(loadSkin(skin));
        QTest::qWait(300);
        const QImage shot = grabView();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/view_navigator_%1.png").arg(QLatin1String(skin))));
        EXPECT_TRUE(TextFit::overflows(m_view).isEmpty())
            << TextFit::overflows(m_view).join("\n").toStdString();
        unloadSkin(skin);
    }
    ASSERT_TRUE(loadSkin("Default"));
    command46();
}

namespace {

class RenderViewGlxMono : public RenderViewGlx {
protected:
    const char* serial() const override { return "VKGM0001"; }
};

} // namespace

// The mono camera switched to its wide formats draws its still gradient as
// it draws it in Mono8: each value's high 8 bits, left to right over the
// whole grey range. Mono12 frames whose values ran past 4095 came out almost
// white.
TEST_F(RenderViewGlxMono, WideMonoFormatsShowTheGradientAsMono8Does)
{
    ASSERT_TRUE(camera()->SetEnumerationNodePropertyValue(QStringLiteral("TestPattern"), 2));
    const QSize surface = preview()->displayWidget()->size();
    const double columns[] = { 0.2, 0.4, 0.6, 0.8 };
    // The greys of the surface's middle row at those columns once the
    // gradient is up (its right side brighter than its left).
    auto greys = [&](const char* format) {
        std::vector<int> out;
        const bool shown = QTest::qWaitFor(
            [&] {
                const QImage image = grabSurface();
                if (image.isNull())
                    return false;
                out.clear();
                for (double fx : columns)
                    out.push_back(qRed(image.pixel(int(fx * surface.width()), surface.height() / 2)));
                return out.back() > out.front() + 60;
            },
            8000);
        EXPECT_TRUE(shown) << format;
        return out;
    };
    const struct {
        const char* name;
        VeskGvspPixelType type;
    } formats[] = {
        { "Mono8", VeskPixel::Mono8 },
        { "Mono10", VeskPixel::Mono10 },
        { "Mono12", VeskPixel::Mono12 },
        { "Mono12_Packed", VeskPixel::Mono12_Packed },
        { "Mono16", VeskPixel::Mono16 },
    };
    std::vector<int> mono8;
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        ASSERT_TRUE(
            camera()->SetEnumerationNodePropertyValue(QStringLiteral("PixelFormat"), unsigned(format.type)));
        // The surface keeps the last picture until a frame of the new
        // format is drawn: two frames of this run are waited for.
        unsigned last = camera()->GetLastDisplayedFrameNum();
        command46();
        ASSERT_TRUE(camera()->IsShotting());
        for (int frame = 0; frame < 2; ++frame) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return camera()->GetLastDisplayedFrameNum() != last; }, 10000));
            last = camera()->GetLastDisplayedFrameNum();
        }
        ASSERT_TRUE(camera()->IsRenderSucceed());
        const std::vector<int> shown = greys(format.name);
        command46();
        ASSERT_EQ(shown.size(), std::size(columns));
        if (mono8.empty()) {
            mono8 = shown;
            continue;
        }
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_NEAR(shown[i], mono8[i], 3) << "column " << columns[i];
    }
}
