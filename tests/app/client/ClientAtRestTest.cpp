// The program left alone, in this process under X over the virtual cameras:
// its own start-up, the device list filled and the pointer resting over the
// view area. Nothing polls then: no repeating timer of the GUI thread ticks.
// The polls that rest come back when they have something to follow: the main
// window's border poll once the window is restored, showing the stretch
// cursor over its right border, and the pixel sampling of a grabbing
// camera's image under the resting pointer, with the multi-view's pointer
// poll for the view's toolbar and overlays. Started where the X server offers
// GL, the program still makes raster windows: the main window is shown with
// no GL driver set up.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "QDevListWidget.h"
#include "QVeskMainWindow.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomTitleBar.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");

// The ticks of the GUI thread's timers per receiver (its class, and its
// parent's), single-shot ones aside.
class TickCounter : public QObject {
public:
    QMap<QString, int> ticks;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Timer || watched->thread() != thread()
            || watched->inherits("QSingleShotTimer"))
            return false;
        if (auto* timer = qobject_cast<QTimer*>(watched); timer && timer->isSingleShot())
            return false;
        QString name = QString::fromLatin1(watched->metaObject()->className());
        if (QObject* parent = watched->parent())
            name += QStringLiteral(" of ") + QString::fromLatin1(parent->metaObject()->className());
        ++ticks[name];
        return false;
    }
};

// The receivers whose timers ticked at least twice while the event loop ran
// for 1.5 s: the polls that run. A timer that fires once (a delay, a click
// guard) is no poll; any poll of 750 ms or less ticks twice.
QMap<QString, int> pollsOverAQuietSpell()
{
    TickCounter counter;
    qApp->installEventFilter(&counter);
    QEventLoop loop;
    QTimer::singleShot(1500, &loop, &QEventLoop::quit);
    loop.exec();
    qApp->removeEventFilter(&counter);
    QMap<QString, int> polls;
    for (auto it = counter.ticks.cbegin(); it != counter.ticks.cend(); ++it) {
        if (it.value() >= 2)
            polls.insert(it.key(), it.value());
    }
    return polls;
}

QString listed(const QMap<QString, int>& polls)
{
    QStringList lines;
    for (auto it = polls.cbegin(); it != polls.cend(); ++it)
        lines << QStringLiteral("%1: %2 ticks").arg(it.key()).arg(it.value());
    return lines.join(QStringLiteral("; "));
}

bool isPollOf(const QMap<QString, int>& polls, const QString& receiver)
{
    for (auto it = polls.cbegin(); it != polls.cend(); ++it) {
        if (it.key().contains(receiver))
            return true;
    }
    return false;
}

// The maximise button of the window's own title bar, and the bar.
QAbstractButton* maximiseButton(QWidget* window, CustomTitleBar** bar)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>(QStringLiteral("MaxBtn"))) {
        if (button->window() != window || !button->isVisible())
            continue;
        for (QWidget* p = button->parentWidget(); p; p = p->parentWidget()) {
            if ((*bar = qobject_cast<CustomTitleBar*>(p)))
                return button;
        }
    }
    return nullptr;
}

int overrideShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : -1;
}

// The GL drivers' own libraries (the vendor libraries of the GL dispatch, and
// the drivers they load) mapped into this process.
QStringList glDriversMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList found;
    if (!maps.open(QIODevice::ReadOnly))
        return { QStringLiteral("(maps unreadable)") };
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString path = QString::fromLocal8Bit(line.mid(slash));
        const QString name = path.section(QLatin1Char('/'), -1);
        if ((name.startsWith(QLatin1String("libGLX_")) || path.contains(QLatin1String("/dri/")))
            && !found.contains(path))
            found << path;
    }
    return found;
}
} // namespace

TEST(ClientAtRest, NothingPollsUntilThereIsSomethingToFollow)
{
    struct {
        bool listed = false;
        QMap<QString, int> atRest;
        bool restored = false;
        int cursorOverBorder = -1;
        int cursorInside = -2;
        QMap<QString, int> restoredPolls;
        bool maximisedAgain = false;
        int cursorMaximised = -2;
        QMap<QString, int> maximisedPolls;
        bool grabbing = false;
        bool locationItem = false;
        QMap<QString, int> overImage;
        QString location;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        seen.listed = tree && QTest::qWaitFor([&] { return deviceList(w)->IsEnumDeviceOnce(false); }, 10000);
        if (!seen.listed) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        // The pointer over the middle of the view area, as a user leaves it.
        QCursor::setPos(w->mapToGlobal(w->rect().center()));
        QTest::qWait(1500);
        seen.atRest = pollsOverAQuietSpell();

        // Restored from the title bar, the window offers its borders again:
        // the pointer resting over the right one shows the stretch cursor.
        CustomTitleBar* bar = nullptr;
        QAbstractButton* maximise = maximiseButton(w, &bar);
        if (maximise && bar->cIsMaximized()) {
            QTest::mouseClick(maximise, Qt::LeftButton);
            seen.restored = QTest::qWaitFor([&] { return !bar->cIsMaximized(); }, 3000);
        }
        if (seen.restored) {
            const QRect frame(w->mapToGlobal(QPoint(0, 0)), w->size());
            QCursor::setPos(frame.right() - 3, frame.center().y());
            QTest::qWaitFor([] { return overrideShape() == Qt::SizeHorCursor; }, 3000);
            seen.cursorOverBorder = overrideShape();
            QCursor::setPos(frame.center());
            QTest::qWaitFor([] { return overrideShape() == -1; }, 3000);
            seen.cursorInside = overrideShape();
            seen.restoredPolls = pollsOverAQuietSpell();
            // Maximised again over the stretch cursor: the cursor goes back
            // and the poll rests.
            QCursor::setPos(frame.right() - 3, frame.center().y());
            QTest::qWaitFor([] { return overrideShape() == Qt::SizeHorCursor; }, 3000);
            QTest::mouseClick(maximise, Qt::LeftButton);
            seen.maximisedAgain = QTest::qWaitFor([&] { return bar->cIsMaximized(); }, 3000);
            QApplication::processEvents();
            seen.cursorMaximised = overrideShape();
            QCursor::setPos(w->mapToGlobal(w->rect().center()));
            QTest::qWait(500);
            seen.maximisedPolls = pollsOverAQuietSpell();
        }

        // A grabbing camera's image under the resting pointer is sampled on.
        seen.grabbing = doubleClickRow(tree, kColour)
            && QTest::qWaitFor([&] { return connected(id) && viewButton(id, "VeskGrabbing"); }, 10000)
            && clickViewButton(id, "VeskGrabbing")
            && QTest::qWaitFor([&] { return grabbing(id) && framesOf(id) > 10; }, 5000);
        // Its status bar shows where the pointer is once the item is chosen.
        seen.locationItem = seen.grabbing && toggleStatusItem(id, QStringLiteral("Location"));
        if (QWidget* view = COMMONINTERFACE::findRenderWidget(id); seen.locationItem && view) {
            QCursor::setPos(view->mapToGlobal(view->rect().center()));
            QTest::qWaitFor(
                [&] {
                    seen.location = viewStatusText(id, QStringLiteral("Location: "));
                    return !seen.location.isEmpty() && !seen.location.contains(QLatin1String("--"));
                },
                3000);
            seen.overImage = pollsOverAQuietSpell();
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    const int code = VeskStartup::run(argc, argv);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(exitAsked);
    ASSERT_TRUE(seen.listed);
    EXPECT_TRUE(seen.atRest.isEmpty()) << "polls at rest: " << listed(seen.atRest).toStdString();

    ASSERT_TRUE(seen.restored);
    EXPECT_EQ(seen.cursorOverBorder, int(Qt::SizeHorCursor)) << "the border poll runs again";
    EXPECT_EQ(seen.cursorInside, -1);
    EXPECT_TRUE(isPollOf(seen.restoredPolls, QStringLiteral("QVeskMainWindow")))
        << listed(seen.restoredPolls).toStdString();
    EXPECT_TRUE(seen.maximisedAgain);
    EXPECT_EQ(seen.cursorMaximised, -1) << "the stretch cursor goes with the border";
    EXPECT_TRUE(seen.maximisedPolls.isEmpty())
        << "polls at rest: " << listed(seen.maximisedPolls).toStdString();

    ASSERT_TRUE(seen.grabbing);
    ASSERT_TRUE(seen.locationItem);
    EXPECT_TRUE(seen.location.startsWith(QStringLiteral("Location: "))) << seen.location.toStdString();
    EXPECT_FALSE(seen.location.contains(QLatin1String("--"))) << seen.location.toStdString();
    EXPECT_TRUE(isPollOf(seen.overImage, QStringLiteral("QTimer of QPreviewWidget")))
        << listed(seen.overImage).toStdString();
    // The multi-view follows the pointer for the view's toolbar and overlays.
    EXPECT_TRUE(isPollOf(seen.overImage, QStringLiteral("QTimer of VeskMultiRenderWidget")))
        << listed(seen.overImage).toStdString();
}

TEST(ClientAtRest, TheMainWindowIsShownWithoutSettingUpGL)
{
    // As a user's desktop starts it: Qt's GL integration as the X server
    // offers it.
    const QByteArray integration = qgetenv("QT_XCB_GL_INTEGRATION");
    const bool hadIntegration = qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
    qunsetenv("QT_XCB_GL_INTEGRATION");
    bool shown = false;
    int surface = -1;
    QStringList drivers;
    // What an earlier start in this process set up stays.
    const QStringList before = glDriversMapped();
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        shown = QTest::qWaitForWindowExposed(w, 5000);
        if (QWindow* window = w->windowHandle())
            surface = int(window->surfaceType());
        for (const QString& driver : glDriversMapped()) {
            if (!before.contains(driver))
                drivers << driver;
        }
        // Closed once its first pass has listed the cameras, as a user
        // first sees them.
        long id = -1;
        listedCamera(w, kColour, &id);
        QTest::qWaitFor([&] { return deviceList(w)->IsEnumDeviceOnce(false); }, 10000);
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    const int code = VeskStartup::run(argc, argv);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());
    if (hadIntegration)
        qputenv("QT_XCB_GL_INTEGRATION", integration);

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(exitAsked);
    EXPECT_TRUE(shown);
    EXPECT_EQ(surface, int(QSurface::RasterSurface));
    EXPECT_TRUE(drivers.isEmpty()) << drivers.join(QLatin1Char('\n')).toStdString();
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
