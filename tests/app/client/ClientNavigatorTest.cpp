// The navigator as a user meets it, in this process under X over the
// virtual cameras: the program's own start-up; a colour camera opened by a
// double-click in the device list and started from its view's toolbar. The
// status bar keeps the navigator's button hidden, so no user path reaches
// it: the test clicks that hidden button with Qt Test. The navigator opens
// in its own window with the whole frame, the main view's part outlined,
// read back from the X server; its drag moves the main view's part and
// picture, its wheel zooms about the pointed spot; after a quarter turn of
// the view the navigator opened again shows the picture turned like the
// main view. Pictures of the view with the navigator open in each skin.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "GlxReadBack.h"
#include "QCameraTask.h"
#include "QPrevStatusBar.h"
#include "QPreviewWidget.h"
#include "QRenderToolBar.h"
#include "QRenderWidget.h"
#include "QSubPrevWidget.h"
#include "QVeskMainWindow.h"
#include "TempDataRoot.h"
#include "TextFit.h"
#include "VeskStartup.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");

QRenderWidget* viewOf(long id)
{
    return qobject_cast<QRenderWidget*>(COMMONINTERFACE::findRenderWidget(id));
}

tagZQRectF videoRect(QRenderWidget* view)
{
    tagZQRectF r {};
    view->GetDisplayRectVideo(r);
    return r;
}

void sendMouse(QWidget* w, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(at), Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void sendWheel(QWidget* w, QPoint at, int delta)
{
    QWheelEvent event(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// The outline's colour along a row, which the gradient never has.
bool hasOutlineRow(const QImage& image, int run)
{
    for (int y = 0; y < image.height(); ++y) {
        int n = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const bool outline = qRed(p) > 240 && qAbs(qGreen(p) - 214) < 14 && qBlue(p) < 30;
            n = outline ? n + 1 : 0;
            if (n >= run)
                return true;
        }
    }
    return false;
}

// The four corners of a picture, inset a little.
QVector<QRgb> corners(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    const int d = 6;
    return { image.pixel(d, d), image.pixel(w - 1 - d, d), image.pixel(d, h - 1 - d),
        image.pixel(w - 1 - d, h - 1 - d) };
}

bool sameColours(const QVector<QRgb>& a, const QVector<QRgb>& b, int tolerance)
{
    for (int i = 0; i < a.size(); ++i) {
        if (qAbs(qRed(a[i]) - qRed(b[i])) > tolerance || qAbs(qGreen(a[i]) - qGreen(b[i])) > tolerance
            || qAbs(qBlue(a[i]) - qBlue(b[i])) > tolerance)
            return false;
    }
    return true;
}

} // namespace

TEST(ClientNavigator, OpenedFromTheHiddenButtonItNavigatesTheZoomedView)
{
    struct {
        bool listed = false, opened = false, started = false, calibrated = false, stopped = false;
        bool navigatorShown = false, ownWindow = false, outlined = false;
        QString readBackFailure;
        bool dragged = false;
        float dragShift = 0.0f;
        bool pictureFollowed = false;
        QString pictureFailure;
        bool wheelZoomed = false;
        double spotDrift = 1.0;
        bool turnedClosedIt = false, reopened = false, turnedLikeMain = false;
        QStringList overflows;
        int pictures = 0;
    } seen;
    bool exitAsked = false;
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        Display* display = XOpenDisplay(nullptr);
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        seen.listed = tree != nullptr;
        seen.opened = seen.listed && doubleClickRow(tree, kColour)
            && QTest::qWaitFor([&] { return connected(id) && viewOf(id); }, 10000);
        QRenderWidget* view = seen.opened ? viewOf(id) : nullptr;
        // The still gradient tells where each pixel lies: red rises with the
        // frame's column, green with its row.
        if (view)
            cameraTask(id)->SetEnumerationNodePropertyValue(QStringLiteral("TestPattern"), 2);
        seen.started = view && clickViewButton(id, "VeskGrabbing")
            && QTest::qWaitFor([&] { return grabbing(id) && cameraTask(id)->IsRenderSucceed(); }, 10000);
        if (!seen.started || !display) {
            if (display)
                XCloseDisplay(display);
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        QPreviewWidget* preview = view->previewWidget();
        QTest::qWait(800);

        // Measured on the fitted frame, as the other read-back tests do.
        GlxReadBack::Decoder decoder;
        {
            const QSize surface = preview->displayWidget()->size();
            const int qx = surface.width() / 4, qy = surface.height() / 4;
            QImage fitted;
            seen.calibrated = QTest::qWaitFor(
                [&] {
                    fitted = GlxReadBack::grabSurface(display, preview);
                    return !fitted.isNull()
                        && qRed(fitted.pixel(3 * qx, 2 * qy)) > qRed(fitted.pixel(qx, 2 * qy)) + 60;
                },
                8000);
            decoder.r0 = qRed(fitted.pixel(qx, 2 * qy));
            decoder.r1 = qRed(fitted.pixel(3 * qx, 2 * qy));
            decoder.g0 = qGreen(fitted.pixel(2 * qx, qy));
            decoder.g1 = qGreen(fitted.pixel(2 * qx, 3 * qy));
        }

        // Zoomed in from the toolbar, then the navigator from the status
        // bar's button, which the bar keeps hidden.
        for (int i = 0; i < 4; ++i) {
            clickViewButton(id, "VeskZoomIn");
            QTest::qWait(120); // the click guard
        }
        CustomPushButton* navButton = view->statusBar()->subViewButton();
        QTest::mouseClick(navButton, Qt::LeftButton);
        QSubPrevWidget* nav = view->subPrevWidget();
        seen.navigatorShown = nav && nav->isVisible() && !navButton->isVisible();
        if (seen.navigatorShown) {
            QWidget* surface = nav->displayWidget();
            seen.ownWindow = surface->testAttribute(Qt::WA_NativeWindow) && surface->internalWinId()
                && surface->internalWinId() != preview->displayWidget()->internalWinId();
            QImage small;
            seen.outlined = QTest::qWaitFor(
                [&] {
                    small = GlxReadBack::grab(display, surface->winId(), surface->width(), surface->height());
                    if (small.isNull())
                        return false;
                    // The whole frame: blue at its top left, yellow at its
                    // bottom right; the main view's part outlined.
                    const QVector<QRgb> c = corners(small);
                    return qBlue(c[0]) > 150 && qRed(c[0]) < 100 && qRed(c[3]) > 150 && qGreen(c[3]) > 150
                        && qBlue(c[3]) < 100 && hasOutlineRow(small, 40);
                },
                8000);
            small.save(folder + QStringLiteral("/navigator.png"));

            // Dragged from the middle of its rectangle by 10 of its pixels to
            // the left, less than the rectangle's room on that side.
            const tagZQRectF before = videoRect(view);
            const QPoint middle(int((before.fX1 + before.fX2) / 2 * nav->width()),
                int((before.fY1 + before.fY2) / 2 * nav->height()));
            sendMouse(nav, QEvent::MouseButtonPress, middle);
            sendMouse(nav, QEvent::MouseMove, middle + QPoint(-10, 0));
            sendMouse(nav, QEvent::MouseButtonRelease, middle + QPoint(-10, 0));
            const tagZQRectF after = videoRect(view);
            seen.dragShift = after.fX1 - before.fX1;
            seen.dragged = before.fX1 > 10.0f / nav->width()
                && std::fabs(seen.dragShift + 10.0f / nav->width()) < 1e-3f
                && std::fabs((after.fX2 - after.fX1) - (before.fX2 - before.fX1)) < 1e-4f;
            seen.pictureFollowed
                = GlxReadBack::showsExpected(display, preview, decoder, 0, 0.04, &seen.pictureFailure);

            // The wheel over a spot of the rectangle: one step in, the spot
            // stays where it was in the main view.
            const tagZQRectF r = videoRect(view);
            const QPoint spot(int((r.fX1 + 0.3f * (r.fX2 - r.fX1)) * nav->width()),
                int((r.fY1 + 0.6f * (r.fY2 - r.fY1)) * nav->height()));
            const double fx = double(spot.x()) / nav->width();
            const double rx = (fx - r.fX1) / (r.fX2 - r.fX1);
            sendWheel(nav, spot, 120);
            const tagZQRectF z = videoRect(view);
            seen.wheelZoomed = (z.fX2 - z.fX1) < (r.fX2 - r.fX1) - 1e-3f;
            seen.spotDrift = std::fabs(z.fX1 + rx * (z.fX2 - z.fX1) - fx);

            // Pictures of the view with the navigator open, in each skin.
            QTest::qWait(300);
            const struct {
                int action;
                const char* name;
            } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                QTest::qWait(500);
                const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
                const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
                    0, area.x(), area.y(), area.width(), area.height());
                seen.pictures += shot.save(
                    folder + QStringLiteral("/view_navigator_%1.png").arg(QLatin1String(skin.name)));
                for (const QString& o : TextFit::overflows(view))
                    seen.overflows << QStringLiteral("%1: %2").arg(QLatin1String(skin.name), o);
            }

            // A quarter turn to the left through the view toolbar's command
            // (75, the id its buttons hand to the dispatcher) closes the
            // navigator; opened again it shows the picture turned.
            emit view->embeddedToolBar()->SigToolBarBtnClicked(QRenderWidget::CmdRotateLeft);
            seen.turnedClosedIt = !nav->isVisible() && cameraTask(id)->RotateDegree() == 90.0f;
            QTest::qWait(600);
            QTest::mouseClick(navButton, Qt::LeftButton);
            seen.reopened = nav->isVisible();
            QImage main;
            seen.turnedLikeMain = seen.reopened
                && QTest::qWaitFor(
                    [&] {
                        small = GlxReadBack::grab(
                            display, surface->winId(), surface->width(), surface->height());
                        main = GlxReadBack::grabSurface(display, preview);
                        if (small.isNull() || main.isNull())
                            return false;
                        // Turned left: the frame's top right (red) at the top left.
                        const QVector<QRgb> c = corners(small);
                        return qRed(c[0]) > 150 && qBlue(c[0]) < 100 && sameColours(c, corners(main), 70);
                    },
                    8000);
            small.save(folder + QStringLiteral("/navigator_turned.png"));
            main.save(folder + QStringLiteral("/main_turned.png"));
        }
        XCloseDisplay(display);
        seen.stopped
            = clickViewButton(id, "VeskGrabbing") && QTest::qWaitFor([&] { return !grabbing(id); }, 5000);
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.listed);
    ASSERT_TRUE(seen.opened);
    ASSERT_TRUE(seen.started);
    ASSERT_TRUE(seen.navigatorShown) << "the hidden button did not open it";
    EXPECT_TRUE(seen.calibrated) << "the fitted gradient was not read back";
    EXPECT_TRUE(seen.ownWindow);
    EXPECT_TRUE(seen.outlined) << "no outlined whole frame read back";
    EXPECT_TRUE(seen.dragged) << "shifted by " << seen.dragShift;
    EXPECT_TRUE(seen.pictureFollowed) << seen.pictureFailure.toStdString();
    EXPECT_TRUE(seen.wheelZoomed);
    EXPECT_LT(seen.spotDrift, 0.01);
    EXPECT_EQ(seen.pictures, 3);
    EXPECT_TRUE(seen.overflows.isEmpty()) << seen.overflows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(seen.turnedClosedIt);
    EXPECT_TRUE(seen.reopened);
    EXPECT_TRUE(seen.turnedLikeMain) << "the reopened navigator does not show the turned picture";
    EXPECT_TRUE(seen.stopped);
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
