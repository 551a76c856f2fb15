// The cross line and the grid as the X server shows them over the live image
// when no compositing manager runs (this test's own server runs none): in this
// process, the program's own start-up, VKGC0002 opened from the device list
// and started from its view's toolbar, the cross line and then the grid
// switched on from the toolbar. Read back from the screen, the view must
// still show the camera's image everywhere the lines paint nothing, right
// beside them too, and the lines' own colours on them; the Help menu opened
// over them (in each skin), and again after they are hidden, must show its
// own picture. Pictures of the screen with both on, and with the menu over
// them, are written in each skin for looking at. The cross is then dragged by
// its centre with the server's own pointer, in window and in image
// coordinates, and read again in the four-window division and back in the
// one-window division.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "CrossHelperConfig.h"
#include "OverlayShape.h"
#include "QPreviewWidget.h"
#include "QRenderWidget.h"
#include "QVeskMainWindow.h"
#include "VeskCrossHelperWidget.h"
#include "VeskGridWidget.h"
#include "VeskMultiFrameSelectWidget.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"
#include "XcbDesktop.h"

#include <basekit/VeskFunction.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");

// The skins by their Settings menu actions, the one in force last.
const struct {
    int action;
    const char* name;
} kSkins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };

QImage screenAt(const QRect& globalRect)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, globalRect.x(), globalRect.y(), globalRect.width(), globalRect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// What the overlay's paint event draws, on a transparent image: nothing of
// its window's background.
QImage picture(QWidget* overlay)
{
    QImage image(overlay->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    overlay->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The overlay's colour bits as a server without compositor shows them: its
// own picture laid over black.
QImage colourBits(QWidget* overlay)
{
    QImage image(overlay->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.drawImage(0, 0, picture(overlay));
    return image;
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

bool dark(QRgb c)
{
    return qRed(c) + qGreen(c) + qBlue(c) < 24;
}

// What one reading of an overlay on the screen found: the share of the
// points away from the lines that are not black (against the same share
// before the overlay came up), the same for the points right beside the
// lines where the overlay paints nothing, and the share of the points on the
// lines that show the overlay's colour bits. Without a compositor the
// overlay's window is opaque: off its lines the screen must not show the
// window's own background either, which the share of those points showing
// the window's own pixels (against the same share before) tells.
struct Reading {
    QString what;
    bool shown = false;
    bool cut = false;
    int awayPoints = 0;
    double imageBefore = 0;
    double imageAfter = 0;
    int besidePoints = 0;
    double besideBefore = 0;
    double besideAfter = 0;
    int linePoints = 0;
    double onLines = 0;
    double windowBefore = 0;
    double windowAfter = 0;
};

// The points within `reach` of the lines where the overlay's own picture
// paints nothing: the pixels of the image closest to the lines.
QList<QPoint> besideLines(QWidget* overlay, const std::function<bool(const QPoint&)>& near)
{
    const QImage drawn = picture(overlay);
    QList<QPoint> points;
    for (int y = 0; y < overlay->height(); ++y)
        for (int x = 0; x < overlay->width(); ++x)
            if (near(QPoint(x, y)) && qAlpha(drawn.pixel(x, y)) == 0)
                points << QPoint(x, y);
    return points;
}

Reading readOverlay(const QString& what, QWidget* overlay, bool compositor, const QImage& before,
    const std::function<bool(const QPoint&)>& away, const QList<QPoint>& onLines, const QList<QPoint>& beside)
{
    Reading r;
    r.what = what;
    r.shown = overlay->isVisible();
    r.cut = !OverlayShape::cut(overlay).isEmpty();
    if (!r.shown)
        return r;
    // The overlay's window as it paints it, background and all: what the
    // screen would show of it where it were not cut.
    const QImage window = overlay->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The screen catches up with the overlay's paints and the engine's
    // frames; the reading is taken once it holds, or at the end of the wait.
    (void)QTest::qWaitFor(
        [&] {
            const QImage shown = screenAt(overlay->geometry());
            const QImage bits = colourBits(overlay);
            int awayCount = 0, litBefore = 0, litAfter = 0;
            for (int y = 4; y < overlay->height() - 4; y += 7)
                for (int x = 4; x < overlay->width() - 4; x += 7) {
                    if (!away(QPoint(x, y)))
                        continue;
                    ++awayCount;
                    litBefore += dark(before.pixel(x, y)) ? 0 : 1;
                    litAfter += dark(shown.pixel(x, y)) ? 0 : 1;
                }
            int same = 0;
            for (const QPoint& p : onLines)
                same += near(shown.pixel(p), bits.pixel(p), 24) ? 1 : 0;
            int besideBefore = 0, besideAfter = 0;
            int windowBefore = 0, windowAfter = 0, off = 0;
            const auto readWindow = [&](const QPoint& p) {
                ++off;
                windowBefore += near(before.pixel(p), window.pixel(p), 12) ? 1 : 0;
                windowAfter += near(shown.pixel(p), window.pixel(p), 12) ? 1 : 0;
            };
            for (const QPoint& p : beside) {
                besideBefore += dark(before.pixel(p)) ? 0 : 1;
                besideAfter += dark(shown.pixel(p)) ? 0 : 1;
                readWindow(p);
            }
            for (int y = 4; y < overlay->height() - 4; y += 7)
                for (int x = 4; x < overlay->width() - 4; x += 7)
                    if (away(QPoint(x, y)))
                        readWindow(QPoint(x, y));
            r.windowBefore = off ? double(windowBefore) / off : 0;
            r.windowAfter = off ? double(windowAfter) / off : 0;
            r.besidePoints = int(beside.size());
            r.besideBefore = beside.isEmpty() ? 0 : double(besideBefore) / beside.size();
            r.besideAfter = beside.isEmpty() ? 0 : double(besideAfter) / beside.size();
            r.awayPoints = awayCount;
            r.imageBefore = awayCount ? double(litBefore) / awayCount : 0;
            r.imageAfter = awayCount ? double(litAfter) / awayCount : 0;
            r.linePoints = int(onLines.size());
            r.onLines = onLines.isEmpty() ? 0 : double(same) / double(onLines.size());
            return r.imageAfter >= 0.9 * r.imageBefore && r.besideAfter >= 0.9 * r.besideBefore
                && (compositor || (r.onLines >= 0.9 && r.windowAfter <= r.windowBefore + 0.1));
        },
        5000);
    return r;
}

// The share of a shown window's pixels that the screen shows as the window
// paints them, read once they agree or at the end of the wait.
double shownAsPainted(QWidget* window)
{
    double share = 0;
    (void)QTest::qWaitFor(
        [&] {
            const QImage painted = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage shown = screenAt(window->geometry());
            if (painted.size() != shown.size())
                return false;
            long same = 0;
            for (int y = 0; y < painted.height(); ++y)
                for (int x = 0; x < painted.width(); ++x)
                    same += near(painted.pixel(x, y), shown.pixel(x, y), 12) ? 1 : 0;
            share = double(same) / double(painted.width() * painted.height());
            return share >= 0.95;
        },
        3000);
    return share;
}

// The main window's Help menu popped up below its title-bar button, read
// back from the screen against its own picture, the whole screen written to
// `picture` when one is named, and closed.
double helpMenuOnScreen(QVeskMainWindow* w, const QString& picture = QString())
{
    QMenu* menu = w->findChild<QMenu*>(QStringLiteral("HelpMenu"));
    QWidget* button = nullptr;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->menu() == menu)
            button = b;
    if (!menu || !button)
        return -1;
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    double share = 0;
    if (QTest::qWaitFor([&] { return menu->isVisible(); }, 3000))
        share = shownAsPainted(menu);
    if (!picture.isEmpty())
        screenAt(QGuiApplication::primaryScreen()->geometry()).save(picture);
    menu->hide();
    (void)QTest::qWaitFor([&] { return !menu->isVisible(); }, 3000);
    return share;
}

// Chooses a window division from the main window's "Window Division" pop-up
// as a user does; false when the pop-up did not come up or the grid kept its
// division.
bool chooseDivision(QVeskMainWindow* w, const char* buttonName, int cells)
{
    QAbstractButton* division = w->toolButtonGroup()->button(66);
    if (!division)
        return false;
    bool clicked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* chooser = qobject_cast<VeskMultiFrameSelectWidget*>(top);
            auto* b = chooser && chooser->isVisible()
                ? chooser->findChild<QAbstractButton*>(QLatin1String(buttonName))
                : nullptr;
            if (b && b->isVisible() && !clicked) {
                clicked = true;
                poll.stop();
                QTest::mouseClick(b, Qt::LeftButton);
            }
        }
    });
    poll.start(50);
    QTest::mouseClick(division, Qt::LeftButton);
    return QTest::qWaitFor([&] { return clicked; }, 5000)
        && QTest::qWaitFor(
            [&] { return COMMONINTERFACE::renderFullScreenMode() == (cells == 1 ? 0 : 2); }, 5000);
}

struct Drag {
    QString what;
    bool started = false;
    QPoint moved { 0, 0 };
    bool released = false;
};

// Drags the cross by its centre with the X server's pointer and button, in
// steps, and tells how far the cross point went in overlay pixels.
Drag dragCentre(XcbDesktop& x, VeskCrossHelperWidget* cross, const QString& what, const QPoint& by)
{
    Drag d;
    d.what = what;
    const QPoint start = cross->crossPoint();
    const QPoint from = cross->mapToGlobal(start);
    x.movePointer(from);
    x.pressLeft();
    d.started = QTest::qWaitFor([&] { return cross->isDragging(); }, 3000);
    for (int step = 1; step <= 4 && d.started; ++step) {
        const QPoint to = by * step / 4;
        x.movePointer(from + to);
        (void)QTest::qWaitFor(
            [&] { return (cross->crossPoint() - start - to).manhattanLength() <= 4; }, 2000);
    }
    x.releaseLeft();
    d.released = QTest::qWaitFor([&] { return !cross->isDragging(); }, 3000);
    d.moved = cross->crossPoint() - start;
    return d;
}

} // namespace

TEST(ClientCrossGridScreen, LinesLeaveTheLiveImageShowingWithoutCompositor)
{
    bool opened = false, exitAsked = false, compositor = true;
    double menuOverLines = 0, menuAfterLines = 0;
    QMap<QString, double> menuInSkins;
    QList<Reading> readings;
    QList<Drag> drags;
    const QPoint by(40, 24);
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        opened = tree && doubleClickRow(tree, kColour)
            && QTest::qWaitFor([&] { return connected(id); }, 10000)
            && QTest::qWaitFor([&] { return COMMONINTERFACE::findRenderWidget(id) != nullptr; }, 5000)
            && clickViewButton(id, "VeskGrabbing")
            && QTest::qWaitFor([&] { return grabbing(id) && framesOf(id) > 10; }, 5000);
        auto* view = qobject_cast<QRenderWidget*>(COMMONINTERFACE::findRenderWidget(id));
        VeskCrossHelperWidget* cross = view ? view->crossHelperWidget() : nullptr;
        VeskGridWidget* grid = view ? view->gridWidget() : nullptr;
        if (!opened || !cross || !grid) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        QPreviewWidget* preview = view->previewWidget();
        compositor = OverlayShape::compositorRunning();
        QTest::qWait(300);

        // ---- the cross line ----
        const QRect previewArea(preview->mapToGlobal(QPoint(0, 0)), preview->size());
        // Reads the shown cross against the screen before it came up.
        const auto readCross = [&](const QString& what, const QImage& screenBefore, const QRect& beforeArea) {
            const QImage before
                = screenBefore.copy(QRect(cross->geometry().topLeft() - beforeArea.topLeft(), cross->size()));
            const QPoint c = cross->crossPoint();
            const QRect tip = VeskCrossHelperWidget::tipRect(c, cross->width(), cross->height());
            const auto away = [&](const QPoint& p) {
                return std::abs(p.x() - c.x()) > 40 && std::abs(p.y() - c.y()) > 40 && !tip.contains(p);
            };
            QList<QPoint> onLines;
            for (int d : { 12, 20, 60, 120 }) {
                for (const QPoint& p : { QPoint(c.x(), c.y() + d), QPoint(c.x(), c.y() - d),
                         QPoint(c.x() + d, c.y()), QPoint(c.x() - d, c.y()) })
                    if (cross->rect().contains(p))
                        onLines << p;
            }
            const QList<QPoint> beside = besideLines(cross, [&](const QPoint& p) {
                const int dx = std::abs(p.x() - c.x()), dy = std::abs(p.y() - c.y());
                return (dx <= 14 && dy <= 14) || (dx <= 3 && dy <= 40) || (dy <= 3 && dx <= 40)
                    || ((dx <= 3 || dy <= 3) && (p.x() + p.y()) % 5 == 0);
            });
            return readOverlay(what, cross, compositor, before, away, onLines, beside);
        };
        QImage before = screenAt(previewArea);
        if (clickViewButton(id, "VeskCrossHelper")
            && QTest::qWaitFor([&] { return cross->isVisible(); }, 3000)) {
            // The cross lies over the preview in window coordinates.
            readings << readCross(QStringLiteral("cross line"), before, previewArea);
        } else {
            readings << Reading { QStringLiteral("cross line") };
        }

        // ---- the grid, with the cross line still on ----
        before = screenAt(previewArea);
        if (clickViewButton(id, "VeskGrid") && QTest::qWaitFor([&] { return grid->isVisible(); }, 3000)) {
            const int g = grid->spacing();
            const QPoint crossAt
                = cross->geometry().topLeft() - grid->geometry().topLeft() + cross->crossPoint();
            const auto offCross = [&](const QPoint& p) {
                return std::abs(p.x() - crossAt.x()) > 40 && std::abs(p.y() - crossAt.y()) > 40;
            };
            const auto away = [&](const QPoint& p) {
                const int dx = p.x() % g, dy = p.y() % g;
                return dx > 3 && dx < g - 3 && dy > 3 && dy < g - 3 && offCross(p);
            };
            QList<QPoint> onLines;
            for (int k = 1; k * g < grid->width() - 1 && k * g < grid->height() - 1; ++k)
                for (const QPoint& p : { QPoint(k * g, k * g + g / 2), QPoint(k * g + g / 2, k * g) })
                    if (offCross(p) && grid->rect().contains(p))
                        onLines << p;
            const QList<QPoint> beside = besideLines(grid, [&](const QPoint& p) {
                const int dx = p.x() % g, dy = p.y() % g;
                return (dx <= 3 || dx >= g - 3 || dy <= 3 || dy >= g - 3) && offCross(p) && p.x() > g / 2
                    && p.y() > g / 2;
            });
            readings << readOverlay(QStringLiteral("grid"), grid, compositor, before, away, onLines, beside);
            screenAt(QGuiApplication::primaryScreen()->geometry())
                .save(folder + QStringLiteral("/cross_and_grid_on_screen.png"));
        } else {
            readings << Reading { QStringLiteral("grid") };
        }
        menuOverLines = helpMenuOnScreen(w);
        // Pictures of both and of the menu over them in each skin.
        for (const auto& skin : kSkins) {
            w->OnMenuActionTriggered(w->GetAction(skin.action));
            QTest::qWait(300);
            screenAt(QGuiApplication::primaryScreen()->geometry())
                .save(folder
                    + QStringLiteral("/cross_and_grid_on_screen_%1.png").arg(QLatin1String(skin.name)));
            menuInSkins[QLatin1String(skin.name)] = helpMenuOnScreen(
                w, folder + QStringLiteral("/help_menu_over_lines_%1.png").arg(QLatin1String(skin.name)));
        }
        clickViewButton(id, "VeskGrid");
        (void)QTest::qWaitFor([&] { return !grid->isVisible(); }, 3000);

        // ---- the cross dragged by its centre ----
        XcbDesktop x;
        if (cross->isVisible() && x.isConnected() && x.hasXTest()) {
            drags << dragCentre(x, cross, QStringLiteral("window coordinates"), by);
            clickViewButton(id, "VeskCrossHelper");
            (void)QTest::qWaitFor([&] { return !cross->isVisible(); }, 3000);
            cross->config()->SetCrossIsImageCoor(true);
            if (clickViewButton(id, "VeskCrossHelper")
                && QTest::qWaitFor([&] { return cross->isVisible(); }, 3000) && cross->GetCrossIsImageCoor())
                drags << dragCentre(x, cross, QStringLiteral("image coordinates"), by);
        }
        clickViewButton(id, "VeskCrossHelper");
        (void)QTest::qWaitFor([&] { return !cross->isVisible(); }, 3000);
        menuAfterLines = helpMenuOnScreen(w);

        // ---- the cross through a change of division and back ----
        cross->config()->SetCrossIsImageCoor(false);
        QImage oneWindow = screenAt(previewArea);
        if (clickViewButton(id, "VeskCrossHelper")
            && QTest::qWaitFor([&] { return cross->isVisible(); }, 3000)
            && chooseDivision(w, "FourFrameBtn", 4)
            && QTest::qWaitFor(
                [&] { return cross->isVisible() && cross->width() < previewArea.width(); }, 3000)) {
            QTest::qWait(300);
            const QRect cell(preview->mapToGlobal(QPoint(0, 0)), preview->size());
            // The image below the cross as the view shows it without one: the
            // cross is hidden for that reading and shown again.
            cross->hide();
            QTest::qWait(300);
            const QImage bare = screenAt(cell);
            cross->show();
            readings << readCross(QStringLiteral("cross line, four windows"), bare, cell);
            if (chooseDivision(w, "SignalFrameBtn", 1)
                && QTest::qWaitFor([&] { return cross->isVisible(); }, 3000)) {
                QTest::qWait(300);
                readings << readCross(QStringLiteral("cross line, one window again"), oneWindow, previewArea);
            }
        }
        clickViewButton(id, "VeskCrossHelper");
        QTest::qWait(200);
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(opened) << "VKGC0002 opened and grabbing";
    ASSERT_EQ(readings.size(), 4) << "the cross, the grid, the cross in four windows and back in one";
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.what.toStdString());
        ASSERT_TRUE(r.shown) << "its toolbar button shows the overlay";
        EXPECT_EQ(r.cut, !compositor) << "cut to its lines only where no compositor blends it";
        EXPECT_GT(r.awayPoints, 100);
        EXPECT_GE(r.imageBefore, 0.5) << "the camera's image fills the view before";
        EXPECT_GE(r.imageAfter, 0.9 * r.imageBefore) << "the image still shows away from the lines";
        EXPECT_GT(r.besidePoints, 20);
        EXPECT_GE(r.besideBefore, 0.5) << "the camera's image fills the view beside the lines before";
        EXPECT_GE(r.besideAfter, 0.9 * r.besideBefore) << "the image shows right beside the lines";
        EXPECT_GT(r.linePoints, 4);
        // A compositor blends the lines' translucent edges over the image;
        // without one the screen shows their colour bits as painted.
        if (!compositor) {
            EXPECT_GE(r.onLines, 0.9) << "the lines show in their own colours";
            EXPECT_LE(r.windowAfter, r.windowBefore + 0.1)
                << "off the lines the screen shows what lies below, not the overlay's window";
        }
    }
    EXPECT_GE(menuOverLines, 0.95) << "the Help menu opened over the lines shows its own picture";
    EXPECT_GE(menuAfterLines, 0.95) << "the Help menu opened after them shows its own picture";
    EXPECT_EQ(menuInSkins.size(), 3);
    for (auto it = menuInSkins.constBegin(); it != menuInSkins.constEnd(); ++it)
        EXPECT_GE(it.value(), 0.95) << "the Help menu over the lines in the skin " << it.key().toStdString();
    ASSERT_EQ(drags.size(), 2) << "the server's pointer reached both crosses";
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.what.toStdString());
        EXPECT_TRUE(d.started) << "a press on the centre takes the cross";
        EXPECT_TRUE(d.released);
        EXPECT_LE((d.moved - by).manhattanLength(), 4) << d.moved.x() << "," << d.moved.y();
    }
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
