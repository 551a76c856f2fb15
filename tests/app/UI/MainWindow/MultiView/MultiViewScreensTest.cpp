// The multi-view in the program's main window under X, over the real stack:
// four virtual cameras opened and started through the camera operation
// worker, the wrapper and the camera tasks, each drawn by the render engine
// into its view's native window, four views bound into a 2 x 2 division; then
// an empty 3 x 3 division. Screenshots of both in each skin are read back
// from the X server and written for looking at.
//
// The multi-view is created the way the central window creates it: as the
// only child of the main window's centre, filling it, with the stored
// division in COMMONINTERFACE followed by message 0.
//
// The sessions' hooks, the view registry's factory of camera views and the
// views' operations are the ones start-up installs: each cell holds the
// program's own camera view, which the central window opens and starts as the
// worker reports its steps. In the multi-window layout a view shows its title
// bar and, under the pointer, its floating toolbar; its status bar waits for
// the single-window layout or a maximised view.

#include "CameraTaskFixture.h"
#include "TempDataRoot.h"
#include "TextFit.h"

#include <COMMONINTERFACE.h>
#include <IVeskCameraViews.h>
#include <IVeskDeviceList.h>
#include <QCameraBasicTask.h>
#include <QCameraTask.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QPrevStatusBar.h>
#include <QPrevTitleBar.h>
#include <QPreviewWidget.h>
#include <QRenderToolBar.h>
#include <QRenderWidget.h>
#include <QTaskManager.h>
#include <QVeskCentralWindow.h>
#include <QVeskMainWindow.h>
#include <VeskHookInstaller.h>
#include <VeskListenTools.h>
#include <VeskMultiRenderWidget.h>
#include <VeskOperateCameraThread.h>
#include <VeskStatusItems.h>

#include <skinkit/Custom.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>

#include <VeskCameraSim.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#undef None
#undef Bool
#undef Status
#undef Success
#undef KeyPress
#undef KeyRelease

#include <memory>

namespace {

using Worker = VeskOperateCameraThread;

struct Camera {
    long id;
    unsigned type;
    const char* serial;
};

const Camera kCameras[] = {
    { 1, LUMO_INTERFACE_GIGE, "VKGM0001" },
    { 2, LUMO_INTERFACE_GIGE, "VKGC0002" },
    { 3, LUMO_INTERFACE_USB3, "VKUC0003" },
    { 6, LUMO_INTERFACE_GIGE, "VKGJ0006" },
};

const char* const kSkins[] = { "Default", "GrayWhite", "Blue" };

// The device list's part for the worker: the records of the four cameras.
class DeviceList : public QWidget, public IVeskDeviceList {
public:
    bool add(const Camera& c)
    {
        _LUMO_STRUCT_DEVICE_INFO_ record {};
        record.nDeviceID = int32_t(c.id);
        record.nDevState = 1;
        if (!CameraTaskFixture::findDevice(c.type, c.serial, &record.stDevInfo))
            return false;
        m_records.insert(c.id, record);
        return true;
    }
    bool GetDeviceInfo(long id, _LUMO_STRUCT_DEVICE_INFO_& out) override
    {
        if (!m_records.contains(id))
            return false;
        out = m_records.value(id);
        return true;
    }
    QString GetCameraName(long id) override
    {
        return QString::fromLatin1(m_records.value(id).stDevInfo.chSerialNumber);
    }
    bool IsCameraReceiveMode(long) override { return false; }
    void ChangeCameraMulticastInfo(long, _STRUCT_MULTICAST_& out) override { out = _STRUCT_MULTICAST_(); }
    _VESK_TRANSMISSION_TYPE_T GetTransmissionType(const _STRUCT_MULTICAST_&) override { return {}; }
    void UpdaterMulticast(long, _STRUCT_MULTICAST_) override { }
    bool GetGenTLInterfaceInfo(long, _LUMO_GENTL_IF_INFO_&) override { return false; }
    QString GetInterfaceName(long) override { return QString(); }
    bool IsOpenByVirtualPort(long) override { return false; }

private:
    QMap<long, _LUMO_STRUCT_DEVICE_INFO_> m_records;
};

QCameraTask* cameraOf(long id)
{
    QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(id, false, false);
    return task ? task->_CameraTak() : nullptr;
}

QString rcc(const char* library, const char* skin)
{
    return QStringLiteral(TARVO_OUTPUT_DIR "/rcc/%1_%2.rcc").arg(QLatin1String(library), QLatin1String(skin));
}

class MultiViewScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
        CameraTaskFixture::resetSdk();
        m_folder = QStringLiteral(TARVO_SCREENSHOT_DIR);
        QDir().mkpath(m_folder);
        loadSkin("Default");
        QFunction::setMessageBoxRunner(
            [this](QWidget*, const QString& content, const QString&, const QString&, int) {
                m_boxes.append(content);
                return 1;
            });

        for (const Camera& c : kCameras)
            ASSERT_TRUE(m_list.add(c)) << c.serial;
        COMMONINTERFACE::setDevListWidget(&m_list);
        // The sessions' hooks and the registry's view of the open cameras,
        // as start-up installs them.
        VeskHookInstaller::Install();

        m_main = std::make_unique<QVeskMainWindow>();
        ASSERT_TRUE(m_main->InitWidget());
        m_main->resize(1280, 840);
        m_main->move(0, 0);
        // The grid the central window holds in its centre.
        ASSERT_NE(m_main->centralWindow(), nullptr);
        m_grid = qobject_cast<VeskMultiRenderWidget*>(m_main->centralWindow()->multiRenderWidget());
        ASSERT_NE(m_grid, nullptr);
        m_main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
    }

    void TearDown() override
    {
        QList<long> ids;
        for (const Camera& c : kCameras) {
            if (cameraOf(c.id))
                ids.append(c.id);
        }
        if (!ids.isEmpty()) {
            quietBatch();
            Worker::addOperateCamera(Worker::OPERATE_STOP_GRABBING, ids);
            Worker::waitForEnding(true);
        }
        for (const Camera& c : kCameras)
            COMMONINTERFACE::removeRenderWidget(c.id);
        if (!ids.isEmpty()) {
            quietBatch();
            Worker::addOperateCamera(Worker::OPERATE_DISCONNECT_CAMERA, ids);
            Worker::waitForEnding(true);
        }
        m_main.reset();
        COMMONINTERFACE::clearRenderWidget();
        COMMONINTERFACE::setCameraViews(nullptr);
        COMMONINTERFACE::setRenderWidgetFactory(nullptr);
        COMMONINTERFACE::setTaskProbe(nullptr);
        COMMONINTERFACE::setDevListWidget(nullptr);
        QFunction::setMessageBoxRunner({});
        unloadSkin();
        QLocalCfg::ReleaseInstance();
        if (m_display)
            XCloseDisplay(m_display);
    }

    void loadSkin(const char* skin)
    {
        unloadSkin();
        for (const char* library : { "Skinkit", "Client", "ToolBarBtn" })
            ASSERT_TRUE(QResource::registerResource(rcc(library, skin))) << library << skin;
        m_skin = skin;
        Custom::addXmlPath(QStringLiteral(":/Vesk/QSS/CustomStyleSheet_Vesk.xml"));
        Custom::changeSkin();
        QTest::qWait(50);
    }
    void unloadSkin()
    {
        if (!m_skin)
            return;
        for (const char* library : { "Skinkit", "Client", "ToolBarBtn" })
            QResource::unregisterResource(rcc(library, m_skin));
        m_skin = nullptr;
    }

    static void quietBatch()
    {
        Worker::OperateConfig config;
        config.bShowLoading = false;
        Worker::setConfig(config);
    }

    // As the central window applies a division: stored, then message 0.
    static void applyDivision(_RENDER_WIDGET_LAYOUT_ layout)
    {
        COMMONINTERFACE::setRenderWidgetLayout(layout, QString());
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_LAYOUT_CHANGED, nullptr);
    }

    // As the device list selects a camera: the identifier stored, then the
    // current-camera notice with its item type.
    static void makeCurrent(long id)
    {
        COMMONINTERFACE::setCurrentCameraID(id);
        int itemType = COMMONINTERFACE::deviceTreeItemType(id);
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_CURRENT_CAMERA, &itemType);
    }

    // Whether a window of another program lies over the main window now.
    bool obscured()
    {
        const Window mine = Window(m_main->winId());
        XWindowAttributes own {};
        if (!XGetWindowAttributes(m_display, mine, &own))
            return true;
        const QRect area(own.x, own.y, own.width, own.height);
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return true;
        bool above = false;
        bool covered = false;
        for (unsigned i = 0; i < count && !covered; ++i) {
            if (children[i] == mine) {
                above = true;
                continue;
            }
            XWindowAttributes a {};
            if (above && XGetWindowAttributes(m_display, children[i], &a) && a.map_state == IsViewable
                && area.intersects(QRect(a.x, a.y, a.width, a.height)))
                covered = true;
        }
        if (children)
            XFree(children);
        return covered;
    }

    // The main window as the X server shows it, the views' GL windows
    // included. Other tests share the screen: the picture is taken while no
    // window of theirs lies over this one.
    QImage screenshot()
    {
        QImage shot;
        const bool clear = QTest::qWaitFor(
            [&] {
                XRaiseWindow(m_display, Window(m_main->winId()));
                XSync(m_display, False);
                QApplication::processEvents();
                if (obscured())
                    return false;
                shot = QGuiApplication::primaryScreen()->grabWindow(m_main->winId()).toImage();
                return !obscured();
            },
            20000);
        if (!clear)
            ADD_FAILURE() << "another window stayed over the main window";
        return shot;
    }
    // The grid's area in a screenshot of the main window.
    QRect gridRect() const { return QRect(m_grid->mapTo(m_main.get(), QPoint(0, 0)), m_grid->size()); }
    QRect cellRect(int row, int column) const
    {
        QWidget* view = m_grid->renderWidget(row, column);
        return view ? QRect(view->mapTo(m_main.get(), QPoint(0, 0)), view->size()) : QRect();
    }

    Display* m_display = nullptr;
    QString m_folder;
    const char* m_skin = nullptr;
    DeviceList m_list;
    QStringList m_boxes;
    std::unique_ptr<QVeskMainWindow> m_main;
    VeskMultiRenderWidget* m_grid = nullptr;
};

// How much of a region differs between two pictures, as a share of its
// pixels (a moving pattern changes most of them between two looks).
double changedShare(const QImage& a, const QImage& b, const QRect& region)
{
    int changed = 0;
    int total = 0;
    for (int y = region.top() + 4; y < region.bottom() - 4; y += 3) {
        for (int x = region.left() + 4; x < region.right() - 4; x += 3) {
            ++total;
            if (a.pixel(x, y) != b.pixel(x, y))
                ++changed;
        }
    }
    return total ? double(changed) / total : 0.0;
}

// Share of a region's pixels that are not of the one most common colour.
double busyShare(const QImage& image, const QRect& region)
{
    QMap<QRgb, int> counts;
    int total = 0;
    for (int y = region.top() + 4; y < region.bottom() - 4; y += 3) {
        for (int x = region.left() + 4; x < region.right() - 4; x += 3) {
            ++counts[image.pixel(x, y)];
            ++total;
        }
    }
    int most = 0;
    for (int n : counts)
        most = qMax(most, n);
    return total ? 1.0 - double(most) / total : 0.0;
}

// The image number a view's status bar shows; -1 when it shows none.
long imageNumber(QRenderWidget* view)
{
    const QString text = view->statusBar()->itemLabel(VeskStatusItems::ImageNumber)->text();
    const QString prefix = QStringLiteral("Image Number: ");
    bool ok = false;
    const long n = text.startsWith(prefix) ? text.mid(prefix.size()).toLong(&ok) : -1;
    return ok ? n : -1;
}

TEST_F(MultiViewScreens, FourGrabbingCamerasInTwoByTwoAndAnEmptyThreeByThree)
{
    QList<long> ids;
    for (const Camera& c : kCameras)
        ids.append(c.id);
    quietBatch();
    Worker::addOperateCamera(Worker::OPERATE_CONNECT_CAMERA, ids);
    Worker::waitForEnding(true);
    for (const Camera& c : kCameras) {
        QCameraTask* camera = cameraOf(c.id);
        ASSERT_NE(camera, nullptr) << c.serial;
        // Smaller frames keep four software-rendered views light.
        camera->SetIntegerNodePropertyValue(QStringLiteral("Width"), 640);
        camera->SetIntegerNodePropertyValue(QStringLiteral("Height"), 480);
    }

    applyDivision(RENDER_WIDGET_LAYOUT_2X2);
    ASSERT_EQ(m_grid->ceilIndexs().size(), 4);
    const QPoint cells[] = { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };
    for (int i = 0; i < 4; ++i)
        m_grid->addRenderWidget(cells[i].x(), cells[i].y(), COMMONINTERFACE::renderWidgetInstance(ids.at(i)));
    ASSERT_EQ(m_grid->renderWidgetCount(), 4);
    for (long id : ids)
        EXPECT_TRUE(m_grid->IsContainRenderWidget(COMMONINTERFACE::findRenderWidget(id))) << id;
    // Each cell holds the program's own view of its camera, the one the
    // registry keeps for it.
    QList<QRenderWidget*> views;
    for (int i = 0; i < 4; ++i) {
        auto* view = qobject_cast<QRenderWidget*>(m_grid->renderWidget(cells[i].x(), cells[i].y()));
        ASSERT_NE(view, nullptr) << ids.at(i);
        EXPECT_EQ(view, COMMONINTERFACE::findRenderWidget(ids.at(i)));
        EXPECT_EQ(view->GetCameraID(), ids.at(i));
        views.append(view);
    }

    quietBatch();
    Worker::addOperateCamera(Worker::OPERATE_START_GRABBING, ids);
    Worker::waitForEnding(true);
    for (long id : ids)
        ASSERT_TRUE(cameraOf(id)->IsShotting()) << id;

    // Every view's camera displays frames, and keeps doing so.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (long id : ids) {
                if (cameraOf(id)->GetProcessedFrameCount() < 5 || !cameraOf(id)->IsRenderSucceed())
                    return false;
            }
            return true;
        },
        20000));
    QMap<long, unsigned> before;
    for (long id : ids)
        before.insert(id, cameraOf(id)->GetProcessedFrameCount());
    QTest::qWait(1000);
    for (long id : ids)
        EXPECT_GT(cameraOf(id)->GetProcessedFrameCount(), before.value(id) + 5) << id;
    // In the multi-window layout each view shows its camera's name over the
    // image; its status bar and embedded toolbar stay hidden, the status
    // bar's image number following the frames all the same.
    EXPECT_EQ(COMMONINTERFACE::renderFullScreenMode(), COMMONINTERFACE::RenderMode_2);
    QList<long> numbers;
    for (int i = 0; i < 4; ++i) {
        QRenderWidget* view = views.at(i);
        ASSERT_NE(view->titleBar(), nullptr);
        EXPECT_TRUE(view->titleBar()->isVisible()) << ids.at(i);
        EXPECT_EQ(view->titleBar()->title(), QLatin1String(kCameras[i].serial));
        ASSERT_NE(view->embeddedToolBar(), nullptr) << ids.at(i);
        EXPECT_FALSE(view->embeddedToolBar()->isVisible()) << ids.at(i);
        ASSERT_NE(view->statusBar(), nullptr);
        EXPECT_FALSE(view->statusBar()->isVisible()) << ids.at(i);
        numbers.append(imageNumber(view));
    }
    QTest::qWait(1000);
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(imageNumber(views.at(i)), numbers.at(i) + 5) << ids.at(i);

    // The pointer poll reaches every bound view: the current camera's view
    // shows its floating toolbar while the pointer is in the band about two
    // thirds down, the others keep theirs hidden; the pointer on the title
    // bar hides it again.
    m_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    for (int i = 0; i < 4; ++i) {
        QRenderWidget* view = views.at(i);
        makeCurrent(ids.at(i));
        QCursor::setPos(view->mapToGlobal(QPoint(view->width() / 2, 2 * view->height() / 3 + 10)));
        const bool shown = QTest::qWaitFor(
            [&] {
                for (QRenderWidget* other : views) {
                    if (other->floatToolBar()->isVisible() != (other == view))
                        return false;
                }
                return true;
            },
            3000);
        EXPECT_TRUE(shown) << "floating toolbar over view " << ids.at(i);
        QCursor::setPos(view->mapToGlobal(QPoint(view->width() / 2, 4)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view->floatToolBar()->isVisible(); }, 3000))
            << "floating toolbar of view " << ids.at(i) << " stays";
    }

    // Maximised from its title bar, a view fills the grid with its embedded
    // toolbar and status bar, whose image number counts on; the same button
    // gives the four cells back.
    {
        QRenderWidget* view = views.at(0);
        QTest::mouseClick(view->titleBar()->maximumButton(), Qt::LeftButton);
        EXPECT_EQ(COMMONINTERFACE::renderFullScreenMode(), COMMONINTERFACE::RenderMode_3);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return view->statusBar()->isVisible() && view->embeddedToolBar()->isVisible()
                    && view->width() > m_grid->width() * 3 / 4;
            },
            3000));
        for (int i = 1; i < 4; ++i)
            EXPECT_FALSE(views.at(i)->isVisible()) << ids.at(i);
        const long shown = imageNumber(view);
        QTest::qWait(600);
        EXPECT_GT(imageNumber(view), shown + 3);
        const QImage shot = screenshot();
        shot.save(m_folder + QStringLiteral("/multiview_2x2_maximised_Default.png"));
        // The maximised view is a narrow one in this window: its bars keep
        // their texts whole or elide them with the whole text at hand.
        EXPECT_TRUE(TextFit::overflows(m_grid).isEmpty())
            << TextFit::overflows(m_grid).join("\n").toStdString();
        EXPECT_GT(changedShare(shot, screenshot(),
                      QRect(view->previewWidget()->mapTo(m_main.get(), QPoint(0, 0)),
                          view->previewWidget()->size())),
            0.2);
        QTest::mouseClick(view->titleBar()->maximumButton(), Qt::LeftButton);
        EXPECT_EQ(COMMONINTERFACE::renderFullScreenMode(), COMMONINTERFACE::RenderMode_2);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (QRenderWidget* v : views) {
                    if (!v->isVisible() || v->statusBar()->isVisible())
                        return false;
                }
                return true;
            },
            3000));
    }

    for (const char* skin : kSkins) {
        loadSkin(skin);
        QTest::qWait(300);
        const QImage first = screenshot();
        QTest::qWait(400);
        const QImage second = screenshot();
        ASSERT_FALSE(second.isNull());
        second.save(m_folder + QStringLiteral("/multiview_2x2_%1.png").arg(QLatin1String(skin)));
        EXPECT_TRUE(TextFit::overflows(m_grid).isEmpty())
            << skin << ":\n"
            << TextFit::overflows(m_grid).join("\n").toStdString();
        for (int i = 0; i < 4; ++i) {
            const QRect cell = cellRect(cells[i].x(), cells[i].y());
            ASSERT_TRUE(cell.isValid());
            EXPECT_GT(busyShare(second, cell), 0.2) << skin << " view " << ids.at(i) << " shows no pattern";
            EXPECT_GT(changedShare(first, second, cell), 0.2)
                << skin << " view " << ids.at(i) << " stands still";
        }
    }

    // Stopped and closed, the views deleted by the registry: nine empty cells.
    quietBatch();
    Worker::addOperateCamera(Worker::OPERATE_STOP_GRABBING, ids);
    Worker::waitForEnding(true);
    for (long id : ids)
        COMMONINTERFACE::removeRenderWidget(id);
    EXPECT_EQ(m_grid->renderWidgetCount(), 0);
    applyDivision(RENDER_WIDGET_LAYOUT_3X3);
    ASSERT_EQ(m_grid->ceilIndexs().size(), 9);
    EXPECT_EQ(m_grid->renderWidgetCount(), 0);
    for (const char* skin : kSkins) {
        loadSkin(skin);
        QTest::qWait(200);
        const QImage shot = screenshot();
        shot.save(m_folder + QStringLiteral("/multiview_3x3_empty_%1.png").arg(QLatin1String(skin)));
        EXPECT_TRUE(TextFit::overflows(m_grid).isEmpty())
            << skin << ":\n"
            << TextFit::overflows(m_grid).join("\n").toStdString();
        // Each empty cell carries its picture and caption in its middle.
        const QRect grid = gridRect();
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                const QRect cell(grid.left() + c * grid.width() / 3, grid.top() + r * grid.height() / 3,
                    grid.width() / 3, grid.height() / 3);
                const QRect middle = cell.adjusted(
                    cell.width() / 4, cell.height() / 4, -cell.width() / 4, -cell.height() / 4);
                EXPECT_GT(busyShare(shot, middle), 0.02) << skin << " cell " << r << "," << c;
            }
        }
    }
    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join(QStringLiteral("; ")).toStdString();
}

} // namespace
