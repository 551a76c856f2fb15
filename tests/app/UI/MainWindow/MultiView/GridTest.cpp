// The multi-view grid over the view registry's light views and the camera
// tasks of the SDK stand-in's virtual cameras: divisions and the carrying
// over of views, binding and its refusals, the listener messages and the
// full-screen states.

#include "MultiViewFixture.h"

#include "TempDataRoot.h"

#include <COMMONINTERFACE.h>
#include <IVeskMultiView.h>
#include <QCameraBasicTask.h>
#include <QFunction.h>
#include <QLocalCfg.h>
#include <QTaskManager.h>
#include <VeskListenTools.h>
#include <VeskMultiRenderWidget.h>

#include <basekit/VeskFunction.h>

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>

#include <QDir>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The main window as the grid sees it: the program's main window class and
// the operations it calls by name.
class QVeskMainWindow : public QWidget {
    Q_OBJECT
public:
    QList<bool> fullScreenCalls;
    QList<bool> openLocalEnabled;

public slots:
    void DoFullScreen(bool full) { fullScreenCalls.append(full); }
    void SetFileOpenLocalActionEnable(bool enable) { openLocalEnabled.append(enable); }
    void UpdateMenuActions() { }

signals:
    void SigOpenLocal();
};

namespace {

using namespace MultiViewFixture;
using Cell = CustomMultiSquare::CeilIndex;
using Mode = COMMONINTERFACE::RenderFullScreenMode;

// Messages of the bus as a listener of level 0 hears them.
class BusRecorder : public IVeskListen {
public:
    struct Message {
        int message;
        bool withData;
        long value;
    };
    void notify(int message, void* data) override
    {
        long value = 0;
        if (data && message == VESK_EVENT_CURRENT_CAMERA)
            value = *static_cast<int*>(data);
        else if (data)
            value = *static_cast<long*>(data);
        messages.push_back({ message, data != nullptr, value });
    }
    int count(int message) const
    {
        int n = 0;
        for (const Message& m : messages)
            n += m.message == message;
        return n;
    }
    QList<long> values(int message) const
    {
        QList<long> out;
        for (const Message& m : messages) {
            if (m.message == message)
                out.append(m.value);
        }
        return out;
    }
    std::vector<Message> messages;
};

struct Shown {
    int icon;
    QString content;
};

class MultiViewGrid : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_camerasOpen = openCameras(); }
    static void TearDownTestSuite() { closeCameras(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_camerasOpen);
        m_root = std::make_unique<TempDataRoot>();
        installViews();
        COMMONINTERFACE::setRenderFullScreenMode(COMMONINTERFACE::RenderMode_Normal);
        COMMONINTERFACE::setCurrentCameraID(-1);
        COMMONINTERFACE::setRenderWidgetLayout(RENDER_WIDGET_LAYOUT_1X1, QString());
        VeskListenTools::instance()->addListener(&m_bus, VeskListenTools::PriorityLevel0);
        QFunction::setMessageBoxRunner(
            [this](QWidget*, const QString& content, const QString&, const QString&, int icon) {
                m_shown.append({ icon, content });
                return 1;
            });
        VeskSim_ClearFaults();
        m_holder = std::make_unique<QWidget>();
        m_holder->resize(900, 600);
        m_grid = new VeskMultiRenderWidget(m_holder.get());
        m_grid->resize(900, 600);
        m_holder->show();
    }

    void TearDown() override
    {
        m_holder.reset();
        VeskListenTools::instance()->removeListener(&m_bus);
        uninstallViews();
        QFunction::setMessageBoxRunner({});
        COMMONINTERFACE::setMainWindow(nullptr);
        QLocalCfg::ReleaseInstance();
        VeskSim_ClearFaults();
        m_root.reset();
    }

    // As the central window changes the division: stored, then message 0.
    void apply(_RENDER_WIDGET_LAYOUT_ layout, const QString& name = QString())
    {
        COMMONINTERFACE::setRenderWidgetLayout(layout, name);
        VeskListenTools::instance()->notifyListeners(VESK_EVENT_LAYOUT_CHANGED, nullptr);
    }
    void storeCustom(const QString& name, const QString& cells)
    {
        QList<QPair<QString, QString>> layouts;
        QLocalCfg::Instance()->GetCustomLayout(layouts);
        layouts.append(qMakePair(name, cells));
        QLocalCfg::Instance()->SetCustomLayout(layouts);
    }
    void bind(int row, int column, long id) { m_grid->addRenderWidget(row, column, view(id)); }
    // Identifier of the view bound at each cell's top-left corner.
    QMap<QPair<int, int>, long> bound() const
    {
        QMap<QPair<int, int>, long> out;
        for (const Cell& c : m_grid->ceilIndexs()) {
            if (auto* v = dynamic_cast<LightView*>(m_grid->renderWidget(c.row, c.column)))
                out.insert(qMakePair(c.row, c.column), v->id());
        }
        return out;
    }
    static Mode mode() { return COMMONINTERFACE::renderFullScreenMode(); }
    static void setMode(int code) { COMMONINTERFACE::setRenderFullScreenMode(Mode(code)); }
    void send(int message, void* data) { VeskListenTools::instance()->notifyListeners(message, data); }
    void sendFullScreen(long id) { send(VESK_EVENT_FULLSCREEN_CHANGED, &id); }

    static bool s_camerasOpen;
    std::unique_ptr<TempDataRoot> m_root;
    BusRecorder m_bus;
    QList<Shown> m_shown;
    std::unique_ptr<QWidget> m_holder;
    VeskMultiRenderWidget* m_grid = nullptr;
};

bool MultiViewGrid::s_camerasOpen = false;

using Bindings = QMap<QPair<int, int>, long>;

QPair<int, int> at(int r, int c)
{
    return qMakePair(r, c);
}

TEST_F(MultiViewGrid, RegistersItselfAndLeavesNoTempImageFolder)
{
    EXPECT_EQ(COMMONINTERFACE::multiRenderWidget(), m_grid);
    EXPECT_EQ(COMMONINTERFACE::multiView(), static_cast<IVeskMultiView*>(m_grid));
    const QString folder = VeskInterface::userDataPath() + QStringLiteral("/TempImage");
    ASSERT_TRUE(QDir(folder).exists());
    QFile snapshot(folder + QStringLiteral("/MultiFrameTemp_11.bmp"));
    ASSERT_TRUE(snapshot.open(QIODevice::WriteOnly));
    snapshot.write("BM");
    snapshot.close();
    apply(RENDER_WIDGET_LAYOUT_2X2);
    bind(0, 1, kMono);
    QPointer<QWidget> shown = view(kMono);

    m_holder.reset();
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_EQ(COMMONINTERFACE::multiRenderWidget(), nullptr);
    EXPECT_EQ(COMMONINTERFACE::multiView(), nullptr);
    // The view stays with the registry.
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(COMMONINTERFACE::findRenderWidget(kMono), shown.data());
    // No longer listening: a division change reaches nobody.
    apply(RENDER_WIDGET_LAYOUT_3X3);
}

// Every division from message 0: its cells, the picture of empty cells, the
// full-screen code and message 9 with -1.
TEST_F(MultiViewGrid, DivisionsFromMessageZero)
{
    storeCustom(QStringLiteral("Wide"), QStringLiteral("2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)"));
    QVeskMainWindow main;
    COMMONINTERFACE::setMainWindow(&main);
    struct Case {
        _RENDER_WIDGET_LAYOUT_ layout;
        const char* name;
        int cells;
        Mode code;
        const char* cellText;
    };
    const Case cases[] = {
        { RENDER_WIDGET_LAYOUT_2X2, "", 4, COMMONINTERFACE::RenderMode_2, "" },
        { RENDER_WIDGET_LAYOUT_3X3, "", 9, COMMONINTERFACE::RenderMode_2, "" },
        { RENDER_WIDGET_LAYOUT_CUSTOM, "Wide", 3, COMMONINTERFACE::RenderMode_2,
            "2;2;(0,0,0,1)*(1,0,1,0)*(1,1,1,1)" },
        { RENDER_WIDGET_LAYOUT_1X1, "", 1, COMMONINTERFACE::RenderMode_Normal, "" },
    };
    for (const Case& c : cases) {
        setMode(4);
        m_bus.messages.clear();
        main.openLocalEnabled.clear();
        apply(c.layout, QString::fromLatin1(c.name));
        EXPECT_EQ(m_grid->ceilIndexs().size(), c.cells) << c.layout;
        // The File menu's Open Image follows the selected cell, then waits
        // for a cell to be chosen.
        EXPECT_EQ(main.openLocalEnabled,
            c.layout == RENDER_WIDGET_LAYOUT_1X1 ? QList<bool>({ true }) : QList<bool>({ true, false }));
        EXPECT_EQ(mode(), c.code) << c.layout;
        EXPECT_EQ(m_bus.values(VESK_EVENT_FULLSCREEN_CHANGED), QList<long>({ -1 })) << c.layout;
        EXPECT_EQ(m_grid->currentCeilInfo(), QString::fromLatin1(c.cellText));
        EXPECT_EQ(m_grid->appliedLayout(), c.layout);
    }
}

// A custom name without stored cells, cells the grid cannot read, and a kind
// outside 0 to 3 change nothing: cells, views, code, messages.
TEST_F(MultiViewGrid, UnusableDivisionsChangeNothing)
{
    storeCustom(QStringLiteral("Broken"), QStringLiteral("2;2;(0,0,0"));
    apply(RENDER_WIDGET_LAYOUT_2X2);
    bind(1, 1, kMono);
    setMode(4);
    struct Case {
        _RENDER_WIDGET_LAYOUT_ layout;
        const char* name;
    };
    const Case cases[] = {
        { RENDER_WIDGET_LAYOUT_CUSTOM, "Missing" },
        { RENDER_WIDGET_LAYOUT_CUSTOM, "Broken" },
        { _RENDER_WIDGET_LAYOUT_(7), "" },
    };
    for (const Case& c : cases) {
        m_bus.messages.clear();
        apply(c.layout, QString::fromLatin1(c.name));
        EXPECT_EQ(m_grid->ceilIndexs().size(), 4) << c.name;
        EXPECT_EQ(bound(), Bindings({ { at(1, 1), kMono } })) << c.name;
        EXPECT_EQ(mode(), COMMONINTERFACE::RenderMode_4) << c.name;
        EXPECT_EQ(m_bus.count(VESK_EVENT_FULLSCREEN_CHANGED), 0) << c.name;
        EXPECT_EQ(m_grid->appliedLayout(), RENDER_WIDGET_LAYOUT_2X2);
    }
}

// Views carried over into a new division, in binding order.
TEST_F(MultiViewGrid, CarryOverTable)
{
    struct Case {
        const char* what;
        _RENDER_WIDGET_LAYOUT_ from;
        std::vector<std::pair<QPair<int, int>, long>> views;
        _RENDER_WIDGET_LAYOUT_ to;
        Bindings expected;
        long currentCamera;
        Cell currentCell;
        std::vector<long> deleted; // local-file views closed on the way
        std::vector<long> crossHidden; // views that found no cell
    };
    const std::vector<Case> cases = {
        { "nine to four", RENDER_WIDGET_LAYOUT_3X3,
            { { at(0, 0), kMono }, { at(0, 2), -2 }, { at(1, 1), kColour }, { at(2, 0), kUsb },
                { at(2, 1), -3 }, { at(2, 2), kThermal } },
            RENDER_WIDGET_LAYOUT_2X2,
            { { at(0, 0), kMono }, { at(0, 1), -2 }, { at(1, 0), kColour }, { at(1, 1), kUsb } }, kMono,
            Cell(0, 0, 0, 0), { -3 }, { -3, kThermal } },
        { "four to one", RENDER_WIDGET_LAYOUT_2X2, { { at(0, 1), kColour }, { at(1, 0), kMono } },
            RENDER_WIDGET_LAYOUT_1X1, { { at(0, 0), kColour } }, kColour, Cell(0, 0, 0, 0), {}, { kMono } },
        { "placeholder not carried", RENDER_WIDGET_LAYOUT_1X1, { { at(0, 0), -1 } }, RENDER_WIDGET_LAYOUT_2X2,
            {}, -1, Cell(), {}, {} },
        { "empty grid", RENDER_WIDGET_LAYOUT_3X3, {}, RENDER_WIDGET_LAYOUT_1X1, {}, -1, Cell(), {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        apply(c.from);
        for (const auto& v : c.views)
            bind(v.first.first, v.first.second, v.second);
        ASSERT_EQ(int(c.views.size()), m_grid->renderWidgetCount());
        std::vector<QPointer<LightView>> all;
        for (const auto& v : c.views) {
            view(v.second)->crossCalls.clear();
            view(v.second)->subViewClosed = 0;
            all.push_back(view(v.second));
        }
        COMMONINTERFACE::setCurrentCameraID(99);

        apply(c.to);
        EXPECT_EQ(bound(), c.expected);
        EXPECT_EQ(COMMONINTERFACE::currentCameraID(), c.currentCamera);
        EXPECT_EQ(m_grid->currentIndex(), c.currentCell);
        for (long id : c.deleted)
            EXPECT_EQ(COMMONINTERFACE::findRenderWidget(id), nullptr) << id;
        for (const QPointer<LightView>& v : all) {
            if (!v)
                continue;
            const bool found = c.expected.values().contains(v->id());
            const bool hidden
                = std::find(c.crossHidden.begin(), c.crossHidden.end(), v->id()) != c.crossHidden.end();
            EXPECT_EQ(v->crossCalls, hidden ? QList<bool>({ false }) : QList<bool>()) << v->id();
            EXPECT_EQ(v->subViewClosed, found ? 1 : 0) << v->id();
            // A camera without a cell stays open and its view exists, shown nowhere.
            if (!found && v->id() >= 0) {
                EXPECT_FALSE(m_grid->IsContainRenderWidget(v));
                EXPECT_FALSE(v->isVisibleTo(m_holder.get()));
                EXPECT_NE(
                    QTaskManager::Instance()->GetTaskByID(v->id(), false, false)->_CameraTak(), nullptr);
            }
        }
        // The next case starts from an empty grid.
        for (const auto& v : c.expected)
            m_grid->removeRenderWidget(v);
        COMMONINTERFACE::clearRenderWidget();
    }
}

// Binding refusals and the Camera Link notice.
TEST_F(MultiViewGrid, BindingRefusals)
{
    apply(RENDER_WIDGET_LAYOUT_2X2);
    m_grid->addRenderWidget(Cell(0, 0, 1, 1), view(kMono));
    m_grid->addRenderWidget(2, 0, view(kMono));
    bind(0, 0, -1);
    bind(0, 1, kNotConnected);
    bind(1, 0, 77);
    QWidget stranger;
    m_grid->addRenderWidget(1, 1, &stranger);
    EXPECT_TRUE(bound().isEmpty());
    EXPECT_EQ(m_grid->renderWidgetCount(), 0);
    // Cameras without task or connection are refused silently.
    EXPECT_TRUE(m_shown.isEmpty());

    // The placeholder is welcome in one window only.
    apply(RENDER_WIDGET_LAYOUT_1X1);
    bind(0, 0, -1);
    EXPECT_EQ(bound(), Bindings({ { at(0, 0), -1 } }));
}

TEST_F(MultiViewGrid, CameraLinkIsNeverBoundWritesNothingAndWarnsOnce)
{
    apply(RENDER_WIDGET_LAYOUT_2X2);
    const QByteArray serial("VKCL0004"); // kCameraLink's virtual camera
    VeskSim_ClearNodeWrites(serial.constData());
    for (int drop = 0; drop < 3; ++drop) {
        VeskSim_ResetCallCounts();
        bind(drop % 2, drop / 2, kCameraLink);
        EXPECT_EQ(VeskSim_CallCount("VESK_CC_GetBoolValue"), 0u);
        EXPECT_EQ(VeskSim_NodeWriteCount(serial.constData()), 0u);
        EXPECT_TRUE(bound().isEmpty());
        EXPECT_EQ(m_shown.size(), 1);
    }
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_EQ(m_shown.at(0).icon, 2);
    EXPECT_TRUE(m_shown.at(0).content.startsWith(
        QStringLiteral("For CameraLink devices, acquisition and live view are not supported.")));
}

TEST_F(MultiViewGrid, SecondViewOnABoundCellHidesTheFirst)
{
    apply(RENDER_WIDGET_LAYOUT_2X2);
    bind(1, 0, kMono);
    ASSERT_TRUE(view(kMono)->isVisibleTo(m_holder.get()));
    bind(1, 0, kColour);
    EXPECT_EQ(bound(), Bindings({ { at(1, 0), kColour } }));
    EXPECT_FALSE(m_grid->IsContainRenderWidget(view(kMono)));
    EXPECT_FALSE(view(kMono)->isVisibleTo(m_holder.get()));
    EXPECT_EQ(m_grid->currentRenderWidget(), view(kColour));
    EXPECT_EQ(m_grid->selectedCell(), Cell(1, 0, 1, 0));
    // Bound again elsewhere, a view moves.
    bind(0, 1, kColour);
    EXPECT_EQ(bound(), Bindings({ { at(0, 1), kColour } }));
}

// The registry's deletion of a view (message 2) in both kinds of division.
TEST_F(MultiViewGrid, ViewsTheRegistryDeletes)
{
    apply(RENDER_WIDGET_LAYOUT_1X1);
    bind(0, 0, kMono);
    ASSERT_EQ(m_grid->currentRenderWidget(), view(kMono));
    COMMONINTERFACE::removeRenderWidget(kMono);
    EXPECT_EQ(bound(), Bindings({ { at(0, 0), -1 } }));
    EXPECT_EQ(m_grid->currentRenderWidget(), COMMONINTERFACE::findRenderWidget(-1));

    // Another camera than the one shown only leaves its (absent) cell.
    view(kColour);
    COMMONINTERFACE::removeRenderWidget(kColour);
    EXPECT_EQ(bound(), Bindings({ { at(0, 0), -1 } }));

    apply(RENDER_WIDGET_LAYOUT_2X2);
    bind(0, 0, kMono);
    bind(1, 1, -2);
    COMMONINTERFACE::removeRenderWidget(-2);
    EXPECT_EQ(bound(), Bindings({ { at(0, 0), kMono } }));
    // The deleted view is never touched again.
    m_grid->on_ToolBarTimer();
    sendFullScreen(-1);
    apply(RENDER_WIDGET_LAYOUT_3X3);
    EXPECT_EQ(bound(), Bindings({ { at(0, 0), kMono } }));

    // The placeholder's own deletion leaves one window empty.
    apply(RENDER_WIDGET_LAYOUT_1X1);
    bind(0, 0, -1);
    COMMONINTERFACE::removeRenderWidget(-1);
    EXPECT_EQ(m_grid->renderWidgetCount(), 0);
    EXPECT_EQ(m_grid->currentRenderWidget(), nullptr);
    apply(RENDER_WIDGET_LAYOUT_2X2);
    bind(0, 0, kMono);

    // Without data nothing happens; an unknown camera unbinds nothing.
    send(VESK_EVENT_RENDER_WIDGET_REMOVE, nullptr);
    m_grid->removeRenderWidget(77);
    m_grid->removeRenderWidget(-9);
    EXPECT_EQ(bound(), Bindings({ { at(0, 0), kMono } }));
    EXPECT_EQ(COMMONINTERFACE::findRenderWidget(-9), nullptr);
}

// The grid's own exchange of two cell frames: the bindings follow the
// frames; a bound cell is dragged only while every cell is shown (codes 2
// and 4).
TEST_F(MultiViewGrid, CellExchangeKeepsTheBindingsWithTheFrames)
{
    apply(RENDER_WIDGET_LAYOUT_2X2);
    bind(0, 0, kMono);
    bind(1, 1, kColour);
    m_grid->doAfterExchangeCell(Cell(0, 0, 0, 0), Cell(1, 1, 1, 1));
    EXPECT_EQ(bound(), Bindings({ { at(0, 0), kColour }, { at(1, 1), kMono } }));
    m_grid->doAfterExchangeCell(Cell(1, 1, 1, 1), Cell(0, 1, 0, 1));
    EXPECT_EQ(bound(), Bindings({ { at(0, 0), kColour }, { at(0, 1), kMono } }));
    // A drag that went nowhere changes nothing.
    m_grid->doAfterExchangeCell(Cell(0, 1, 0, 1), Cell());
    m_grid->doAfterExchangeCell(Cell(0, 1, 0, 1), Cell(0, 1, 0, 1));
    EXPECT_EQ(bound(), Bindings({ { at(0, 0), kColour }, { at(0, 1), kMono } }));

    QImage image(8, 8, QImage::Format_ARGB32);
    for (int code = 0; code <= 5; ++code) {
        setMode(code);
        bool painted = true;
        EXPECT_EQ(m_grid->doBeforeExchangeCell(Cell(0, 0, 0, 0), &image, painted), code == 2 || code == 4)
            << code;
        // A camera's cell that may be dragged is drawn by its view.
        EXPECT_EQ(painted, code == 2 || code == 4) << code;
        EXPECT_TRUE(m_grid->doBeforeExchangeCell(Cell(1, 0, 1, 0), &image, painted)) << code;
    }
}

TEST_F(MultiViewGrid, UnbindingACameraThatIsNotBoundOnlyClearsTheCurrentView)
{
    apply(RENDER_WIDGET_LAYOUT_2X2);
    bind(0, 0, kMono);
    long id = kColour;
    view(kColour);
    send(VESK_EVENT_FULLSCREEN_CHANGED, &id); // code 2: current view stays
    setMode(0);
    send(VESK_EVENT_FULLSCREEN_CHANGED, &id);
    ASSERT_EQ(m_grid->currentRenderWidget(), view(kColour));
    setMode(2);
    m_grid->removeRenderWidget(kColour);
    EXPECT_EQ(m_grid->currentRenderWidget(), nullptr);
    EXPECT_EQ(bound(), Bindings({ { at(0, 0), kMono } }));
}

// Entering and leaving full screen from every code, with the main window.
TEST_F(MultiViewGrid, FullScreenToggleTable)
{
    QVeskMainWindow main;
    main.setGeometry(10, 20, 640, 480);
    COMMONINTERFACE::setMainWindow(&main);
    apply(RENDER_WIDGET_LAYOUT_2X2);
    bind(0, 0, kMono);
    struct Case {
        int from;
        int to;
        bool enters;
    };
    const Case cases[] = { { 0, 1, true }, { 1, 0, false }, { 2, 4, true }, { 3, 5, true }, { 4, 2, false },
        { 5, 3, false } };
    for (const Case& c : cases) {
        setMode(c.from);
        main.fullScreenCalls.clear();
        m_bus.messages.clear();
        m_grid->InOrOutFullScreen();
        EXPECT_EQ(mode(), c.to) << c.from;
        EXPECT_EQ(m_grid->IsFullScreen(), c.to == 1 || c.to == 4 || c.to == 5) << c.from;
        EXPECT_EQ(main.fullScreenCalls, QList<bool>({ c.enters })) << c.from;
        if (c.enters) {
            EXPECT_EQ(m_grid->geometry(), main.geometry()) << c.from;
        }
        // Message 9 with the current view's camera.
        EXPECT_EQ(m_bus.values(VESK_EVENT_FULLSCREEN_CHANGED).value(0), kMono) << c.from;
    }
    // Twice returns to the start.
    setMode(3);
    m_grid->InOrOutFullScreen();
    m_grid->InOrOutFullScreen();
    EXPECT_EQ(mode(), COMMONINTERFACE::RenderMode_3);
}

// The codes that double clicks, the view's maximise button and unbinding
// reach, each announced by message 9 as their senders do.
TEST_F(MultiViewGrid, FullScreenTransitions)
{
    QVeskMainWindow main;
    COMMONINTERFACE::setMainWindow(&main);
    apply(RENDER_WIDGET_LAYOUT_2X2);
    bind(0, 0, kMono);
    bind(0, 1, kColour);
    LightView* mono = view(kMono);

    struct Double {
        int from;
        int to;
    };
    for (const Double& d : { Double { 0, 1 }, Double { 1, 0 }, Double { 2, 3 }, Double { 3, 2 },
             Double { 4, 5 }, Double { 5, 4 } }) {
        setMode(d.from);
        m_grid->doMouseDoubleClick(mono);
        EXPECT_EQ(mode(), d.to) << "double click from " << d.from;
    }
    // Not on the view's toolbar, not outside a view.
    setMode(2);
    mono->pointerOnToolBar = true;
    m_grid->doMouseDoubleClick(mono);
    mono->pointerOnToolBar = false;
    m_grid->doMouseDoubleClick(nullptr);
    EXPECT_EQ(mode(), COMMONINTERFACE::RenderMode_2);

    // The view's maximise button sets the code and sends message 9.
    struct Maximise {
        int from;
        int to;
    };
    for (const Maximise& m : { Maximise { 3, 2 }, Maximise { 4, 5 }, Maximise { 5, 4 }, Maximise { 2, 3 } }) {
        setMode(m.to);
        sendFullScreen(kMono);
        const bool over = m.to == 3 || m.to == 5;
        EXPECT_EQ(view(kColour)->isVisibleTo(m_holder.get()), !over) << "maximise to " << m.to;
        EXPECT_EQ(m_grid->currentRenderWidget(), mono);
    }

    // Unbinding the current view: 5 becomes 4 with message 9(-1), 4 stays.
    setMode(5);
    sendFullScreen(kMono);
    m_bus.messages.clear();
    m_grid->removeRenderWidget(kMono);
    EXPECT_EQ(mode(), COMMONINTERFACE::RenderMode_4);
    EXPECT_EQ(m_bus.values(VESK_EVENT_FULLSCREEN_CHANGED), QList<long>({ -1 }));
    bind(0, 0, kMono);
    m_bus.messages.clear();
    m_grid->removeRenderWidget(kMono);
    EXPECT_EQ(mode(), COMMONINTERFACE::RenderMode_4);
    EXPECT_EQ(m_bus.count(VESK_EVENT_FULLSCREEN_CHANGED), 0);
}

// Message 9 by code, with a camera and without data or with -1.
TEST_F(MultiViewGrid, MessageNineTable)
{
    apply(RENDER_WIDGET_LAYOUT_2X2);
    bind(0, 0, kMono);
    bind(1, 1, kColour);
    bind(1, 0, kUsb);
    LightView* mono = view(kMono);
    LightView* colour = view(kColour);
    LightView* usb = view(kUsb);
    usb->crossButtonOn = true;
    colour->cross->show();
    for (int code = 0; code <= 5; ++code) {
        SCOPED_TRACE(code);
        for (bool withCamera : { true, false }) {
            setMode(code);
            sendFullScreen(-1);
            setMode(code == 3 || code == 5 ? code - 1 : code);
            sendFullScreen(-1); // all cells shown again
            COMMONINTERFACE::setCurrentCameraID(kUsb);
            colour->cross->show();
            usb->crossCalls.clear();
            setMode(code);
            m_bus.messages.clear();
            if (withCamera)
                sendFullScreen(kColour);
            else
                send(VESK_EVENT_FULLSCREEN_CHANGED, nullptr);
            if (code == 2 || code == 4) {
                // Restoring: frames on, the current camera's cell current,
                // the others' cross lines shown again.
                EXPECT_EQ(m_grid->currentIndex(), Cell(1, 0, 1, 0));
                EXPECT_EQ(usb->crossCalls, QList<bool>({ true }));
                continue;
            }
            EXPECT_EQ(m_grid->currentRenderWidget(), withCamera ? colour : nullptr);
            const bool closing = withCamera && code != 0;
            EXPECT_EQ(m_bus.values(VESK_EVENT_CURRENT_CAMERA), closing ? QList<long>({ 11 }) : QList<long>());
            if (closing) {
                EXPECT_EQ(COMMONINTERFACE::currentCameraID(), kColour);
                EXPECT_EQ(m_grid->currentIndex(), Cell(1, 1, 1, 1));
            }
            const bool over = withCamera && (code == 3 || code == 5);
            EXPECT_EQ(mono->isVisibleTo(m_holder.get()), !over);
            EXPECT_TRUE(colour->isVisibleTo(m_holder.get()));
            EXPECT_EQ(colour->cross->isVisible(), true);
            if (over) {
                EXPECT_FALSE(usb->cross->isVisible());
            }
        }
    }
}

// Message 1: ignored while pressing a cell, without data, in one window and
// in codes 1, 3 and 5; else the current camera's cell becomes current.
TEST_F(MultiViewGrid, MessageOneTable)
{
    apply(RENDER_WIDGET_LAYOUT_2X2);
    bind(0, 1, kMono);
    bind(1, 1, kColour);
    COMMONINTERFACE::setCurrentCameraID(kMono);
    for (int code = 0; code <= 5; ++code) {
        setMode(code);
        m_grid->setCurrentIndex(1, 1);
        int camera = 11;
        send(VESK_EVENT_CURRENT_CAMERA, &camera);
        const bool handled = code == 2 || code == 4;
        EXPECT_EQ(m_grid->currentIndex(), handled ? Cell(0, 1, 0, 1) : Cell(1, 1, 1, 1)) << code;
        if (handled) {
            EXPECT_EQ(m_grid->currentRenderWidget(), view(kMono));
        }
        // A tree item that is no camera clears the current cell.
        int other = 3;
        send(VESK_EVENT_CURRENT_CAMERA, &other);
        EXPECT_EQ(m_grid->currentIndex().isValid(), !handled) << code;
    }
    setMode(2);
    m_grid->setCurrentIndex(1, 1);
    send(VESK_EVENT_CURRENT_CAMERA, nullptr);
    EXPECT_EQ(m_grid->currentIndex(), Cell(1, 1, 1, 1));
    // A press on a cell sends message 1 that the grid itself ignores.
    m_bus.messages.clear();
    EXPECT_TRUE(m_grid->doBeforeCheckCellMousePress(view(kColour), QPoint()));
    EXPECT_EQ(m_bus.values(VESK_EVENT_CURRENT_CAMERA), QList<long>({ 11 }));
    EXPECT_EQ(COMMONINTERFACE::currentCameraID(), kColour);
    EXPECT_EQ(m_grid->currentIndex(), Cell(1, 1, 1, 1));

    apply(RENDER_WIDGET_LAYOUT_1X1);
    EXPECT_FALSE(m_grid->doBeforeCheckCellMousePress(nullptr, QPoint()));
}

// Stepping through the views with frames, in cell order with wrap-around.
TEST_F(MultiViewGrid, NextAndPreviousViewWithFrames)
{
    ASSERT_TRUE(giveFrame(kMono));
    ASSERT_TRUE(giveFrame(kColour));
    ASSERT_TRUE(giveFrame(kUsb));
    apply(RENDER_WIDGET_LAYOUT_2X2);
    bind(0, 0, kMono);
    bind(0, 1, kColour);
    bind(1, 0, kUsb);
    bind(1, 1, kThermal); // no frames
    bind(1, 1, kThermal);
    setMode(5);
    sendFullScreen(kUsb);
    ASSERT_EQ(m_grid->currentRenderWidget(), view(kUsb));
    EXPECT_EQ(m_grid->getNextRenderWidget(), view(kMono));
    EXPECT_EQ(m_grid->getPreRenderWidget(), view(kColour));

    m_grid->nextFullScreen(false);
    EXPECT_EQ(m_grid->currentRenderWidget(), view(kMono));
    EXPECT_FALSE(view(kUsb)->isVisibleTo(m_holder.get()));
    EXPECT_TRUE(view(kMono)->isVisibleTo(m_holder.get()));
    m_grid->nextFullScreen(true);
    EXPECT_EQ(m_grid->currentRenderWidget(), view(kUsb));

    // Alone with frames: nothing to step to.
    m_grid->removeRenderWidget(kMono);
    m_grid->removeRenderWidget(kColour);
    setMode(5);
    sendFullScreen(kUsb);
    m_bus.messages.clear();
    m_grid->nextFullScreen(false);
    EXPECT_EQ(m_grid->getNextRenderWidget(), nullptr);
    EXPECT_EQ(m_bus.count(VESK_EVENT_FULLSCREEN_CHANGED), 0);
}

TEST_F(MultiViewGrid, CustomCellSpanningFourUnitsIsFoundByItsCorner)
{
    storeCustom(QStringLiteral("Big"),
        QStringLiteral("3;3;(0,0,1,1)*(0,2,0,2)*(1,2,1,2)*(2,0,2,0)*(2,1,2,1)*(2,2,2,2)"));
    apply(RENDER_WIDGET_LAYOUT_CUSTOM, QStringLiteral("Big"));
    bind(0, 0, kMono);
    EXPECT_EQ(m_grid->renderWidget(0, 0), view(kMono));
    EXPECT_EQ(m_grid->renderWidget(1, 1), nullptr);
    m_grid->addRenderWidget(1, 1, view(kColour));
    m_grid->addRenderWidget(0, 0, 0, 0, view(kColour));
    EXPECT_EQ(bound(), Bindings({ { at(0, 0), kMono } }));
    m_grid->addRenderWidget(0, 0, 1, 1, view(kColour));
    EXPECT_EQ(bound(), Bindings({ { at(0, 0), kColour } }));
}

// Every 100 ms each bound view gets the pointer, from the first message 9 on.
TEST_F(MultiViewGrid, PointerPoll)
{
    apply(RENDER_WIDGET_LAYOUT_2X2);
    bind(0, 0, kMono);
    bind(1, 1, -2);
    LightView* mono = view(kMono);
    LightView* local = view(-2);
    view(kColour); // not bound
    mono->cursorReports = 0;
    local->cursorReports = 0;
    QTest::qWait(450);
    EXPECT_GE(mono->cursorReports, 3);
    EXPECT_LE(mono->cursorReports, 6);
    EXPECT_GE(local->cursorReports, 3);
    EXPECT_EQ(view(kColour)->cursorReports, 0);
}

// The signals of a view are connected once, however often it is bound.
TEST_F(MultiViewGrid, LocalFileCountFollowsTheViewsRelease)
{
    apply(RENDER_WIDGET_LAYOUT_2X2);
    for (int i = 0; i < 3; ++i)
        bind(0, 0, -2);
    m_grid->removeRenderWidget(-2);
    EXPECT_EQ(m_grid->GetLocalFileNumber(), 0);
    view(-2)->releaseLocalTask();
    EXPECT_EQ(m_grid->GetLocalFileNumber(), -1);
}

} // namespace

#include "GridTest.moc"
