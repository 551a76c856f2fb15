// The built program in a process of its own over the virtual cameras and the
// virtual GenTL producer, seen and driven only from outside: the X server's
// window tree, the program's log, and pointer and keys through XTest. The
// device list's first passes list the cameras and the producer's
// interfaces; a double-click on the colour camera's row connects it; the
// window closes through the X server. On the connected camera the view's
// toolbar starts the acquisition and opens the histogram, the title bar's
// Settings menu opens the Settings dialog, and each closes as a user
// closes it.
#include "ProgramProcess.h"
#include "TempDataRoot.h"
#include "VirtualProducer.h"
#include "XcbDesktop.h"

#include "TestWait.h"

#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

const char kSimFolder[] = TARVO_OUTPUT_DIR "/vesksim";

// The device list's dock holds the window's left edge and is never
// narrower than this; 100 pixels in, the pointer is on every row's text and
// clear of the row buttons at the right end.
constexpr int kListMinimumWidth = 280;
constexpr int kListColumn = 100;
// Above this the title bar, the main toolbar, the dock's title and the
// list's own toolbar (40 pixels) lie; the search for a row stays below
// them, so it never presses one of their buttons.
constexpr int kListTop = 150;
// Less than half a row of the list, so that no row is stepped over.
constexpr int kRowSearchStep = 8;

const QByteArray kNoCamera = QByteArrayLiteral("ffffffffffffffff");

// Where a line matching pattern first shows in the log, with its first
// captured part; -1 when none does yet.
int findInLog(const QByteArray& log, const QString& pattern, QString* captured)
{
    const QString text = QString::fromUtf8(log);
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    if (!m.hasMatch())
        return -1;
    *captured = m.captured(1);
    return text.left(m.capturedStart()).toUtf8().size();
}

// Where the device list first listed a camera ("CameraName:<text>   To
// CameraID:<id>", the text ending in the serial number in brackets), with
// the identifier it gave it; -1 when it has not.
int listed(const QByteArray& log, const char* serial, long* id)
{
    QString captured;
    const int at = findInLog(log,
        QStringLiteral("CameraName:[^\\n]*\\(%1\\)   To   CameraID:(\\d+)").arg(QLatin1String(serial)),
        &captured);
    *id = captured.toLong();
    return at;
}

// The passes of one transport's engine begun before a place in the log.
int passesBegunBefore(const QByteArray& log, int transport, int at)
{
    const QRegularExpression begin(
        QStringLiteral("Begin Enum Devices; CameraType: %1(?!\\d)").arg(transport));
    return QString::fromUtf8(log.left(at)).count(begin);
}

// The cameras the central window made current since a place in the log,
// in order: hexadecimal identifiers, kNoCamera for the list's groups.
QList<QByteArray> currentCamerasSince(const QByteArray& log, int from)
{
    static const QRegularExpression change(
        QStringLiteral("change Feature Widget \\[CameraID : ([0-9a-f]+)\\]"));
    QList<QByteArray> ids;
    auto it = change.globalMatch(QString::fromUtf8(log.mid(from)));
    while (it.hasNext())
        ids << it.next().captured(1).toUtf8();
    return ids;
}

// Clicks the device list at a point and says which camera the click made
// current, read from the log; empty when the click changed nothing (a row
// already current, or no row). Each click on a row changes the current
// camera and logs it, a click elsewhere logs nothing, so End and Home
// follow: they always move the current row (to the last row, a producer's
// interface, then to the first, the GigE group), and the Home's line tells
// the test the program has taken the click. False when the program did not
// answer in time.
bool probeRow(XcbDesktop& x, ProgramProcess& tarvo, const QPoint& at, QByteArray* selected)
{
    const int from = tarvo.log().size();
    x.click(at);
    x.pressKey(0xff57); // End
    x.pressKey(0xff50); // Home
    QList<QByteArray> ids;
    const bool answered = TestWait::until(
        [&] {
            ids = currentCamerasSince(tarvo.log(), from);
            return (ids.size() >= 2 && ids.last() == kNoCamera && ids[ids.size() - 2] != kNoCamera)
                || !tarvo.isRunning();
        },
        5000, TestWait::WithEvents, kProgramPollMs);
    if (!answered || !tarvo.isRunning())
        return false;
    *selected = ids.size() == 3 ? ids.first() : QByteArray();
    return true;
}

// The window's rectangle once it has stayed the same for a second.
QRect settledGeometry(XcbDesktop& x, ProgramProcess& tarvo, xcb_window_t window)
{
    QRect last = x.geometry(window);
    QElapsedTimer unchanged;
    unchanged.start();
    TestWait::until(
        [&] {
            tarvo.log();
            const QRect now = x.geometry(window);
            if (now != last) {
                last = now;
                unchanged.restart();
            }
            return unchanged.elapsed() >= 1000 || !tarvo.isRunning();
        },
        20000, TestWait::WithEvents, kProgramPollMs);
    return last;
}

// The program's mapped top-level windows other than the main window.
std::vector<xcb_window_t> othersOf(XcbDesktop& x, ProgramProcess& tarvo, xcb_window_t mainWindow)
{
    std::vector<xcb_window_t> others;
    for (xcb_window_t w : x.windowsOf(tarvo.pid())) {
        if (w != mainWindow)
            others.push_back(w);
    }
    return others;
}

// Until no window of the program but the main window carries a title: a
// loading dialog (its text is its title) holds the input while it is up.
bool waitUntilAlone(XcbDesktop& x, ProgramProcess& tarvo, xcb_window_t mainWindow)
{
    return TestWait::until(
        [&] {
            tarvo.log();
            for (xcb_window_t w : othersOf(x, tarvo, mainWindow)) {
                if (!x.windowName(w).isEmpty())
                    return false;
            }
            return true;
        },
        20000, TestWait::WithEvents, kProgramPollMs);
}

// Until the window is no longer mapped.
bool waitUntilGone(XcbDesktop& x, ProgramProcess& tarvo, xcb_window_t w)
{
    return TestWait::until(
        [&] {
            tarvo.log();
            const std::vector<xcb_window_t> mapped = x.windowsOf(tarvo.pid());
            return std::find(mapped.begin(), mapped.end(), w) == mapped.end() || !tarvo.isRunning();
        },
        20000, TestWait::WithEvents, kProgramPollMs);
}

std::string describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// The view's toolbar in the one-window layout is a plain child of the view,
// 40 pixels high, directly above the image; until the first frame the
// drawing surface fills the image area, so the toolbar is the band of its
// width above it. Its buttons are laid out from the left: a 6-pixel gap,
// four 34-pixel buttons each followed by 5 pixels, then the record button
// (34), its mode button (16), the cross line (34) and its configurator (16),
// the grid (34) and its configurator (16), and the histogram (34).
constexpr int kViewToolBarHeight = 40;
constexpr int kAcquisitionButtonCentre = 6 + 34 / 2;
constexpr int kHistogramButtonCentre = 6 + 4 * (34 + 5) + (34 + 16) * 3 + 34 / 2;

// The main window's title bar carries its menus as buttons 31 pixels high
// along its top edge, from the left after the program's icon and title, in
// the order File, View, Settings, Tool, Help; the min, max and close
// buttons sit at the right end.
constexpr int kMenuRowCentre = 15;
constexpr int kMenuSearchStep = 12;
constexpr int kMenuSearchWidth = 640;
// A click this far right of a menu button's left edge lands on the button.
constexpr int kMenuButtonInset = 8;
// A menu comes up on the button's press; a point that opens none is left
// after this long.
constexpr int kMenuWaitMs = 600;

// A tool window's title bar (the skinned one drawn by the window itself)
// has its close button at the right end; the search for it walks its
// middle row from the right.
constexpr int kToolTitleRow = 16;
constexpr int kCloseSearchStep = 4;
constexpr int kCloseSearchWidth = 80;

// The program's mapped top-level windows, for a failure's message.
std::string windowsOfProgram(XcbDesktop& x, ProgramProcess& tarvo)
{
    std::string text;
    for (xcb_window_t w : x.windowsOf(tarvo.pid()))
        text += "\n  \"" + x.windowName(w).toStdString() + "\" " + x.windowType(w).toStdString() + " "
            + describe(x.geometry(w));
    return text;
}

bool isMenu(XcbDesktop& x, xcb_window_t w)
{
    const QByteArray type = x.windowType(w);
    return type == "_NET_WM_WINDOW_TYPE_POPUP_MENU" || type == "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU";
}

// The popup menu of the program that is mapped now, XCB_NONE when none is.
xcb_window_t openMenu(XcbDesktop& x, ProgramProcess& tarvo)
{
    for (xcb_window_t w : x.windowsOf(tarvo.pid())) {
        if (isMenu(x, w))
            return w;
    }
    return XCB_NONE;
}

// Closes the menu that is open, if one is, with Escape.
void closeOpenMenu(XcbDesktop& x, ProgramProcess& tarvo)
{
    const xcb_window_t menu = openMenu(x, tarvo);
    if (menu == XCB_NONE)
        return;
    x.pressKey(0xff1b); // Escape
    waitUntilGone(x, tarvo, menu);
}

// The menu that a click at that point of the title bar opens; XCB_NONE
// when none comes up.
xcb_window_t openMenuAt(XcbDesktop& x, ProgramProcess& tarvo, const QPoint& at)
{
    x.click(at);
    xcb_window_t menu = XCB_NONE;
    TestWait::until(
        [&] {
            tarvo.log();
            return (menu = openMenu(x, tarvo)) != XCB_NONE || !tarvo.isRunning();
        },
        20000, TestWait::WithEvents, kProgramPollMs);
    return menu;
}

// Opens the title bar's menu of that place in the order (0 the first) as a
// user looks for it, clicking along the title bar from the left: each menu
// that comes up shows where one button is, as a menu comes up under its
// button's left edge. The server tells of every menu mapped, so one that
// comes up late, or is closed by the next click before it is looked at,
// still counts. The menus of the buttons before the wanted one are closed
// again. The wanted menu, left open, or XCB_NONE; *opener is where a click
// opens it.
xcb_window_t openTitleBarMenu(
    XcbDesktop& x, ProgramProcess& tarvo, const QRect& frame, int place, QPoint* opener)
{
    std::vector<int> menuLefts;
    x.takeTopLevelChanges();
    for (int dx = 0; dx < kMenuSearchWidth && tarvo.isRunning(); dx += kMenuSearchStep) {
        x.click(QPoint(frame.left() + dx, frame.top() + kMenuRowCentre));
        TestWait::until(
            [&] {
                tarvo.log();
                return openMenu(x, tarvo) != XCB_NONE || !tarvo.isRunning();
            },
            kMenuWaitMs, TestWait::WithEvents, kProgramPollMs);
        for (const XcbDesktop::MapChange& change : x.takeTopLevelChanges()) {
            if (!change.mapped || !isMenu(x, change.window))
                continue;
            const int left = x.geometry(change.window).left();
            if (std::find(menuLefts.begin(), menuLefts.end(), left) == menuLefts.end())
                menuLefts.push_back(left);
        }
        std::sort(menuLefts.begin(), menuLefts.end());
        if (static_cast<int>(menuLefts.size()) > place)
            break;
        closeOpenMenu(x, tarvo);
    }
    if (static_cast<int>(menuLefts.size()) <= place)
        return XCB_NONE;
    *opener = QPoint(menuLefts[place] + kMenuButtonInset, frame.top() + kMenuRowCentre);
    const xcb_window_t open = openMenu(x, tarvo);
    if (open != XCB_NONE && x.geometry(open).left() == menuLefts[place])
        return open;
    closeOpenMenu(x, tarvo);
    return openMenuAt(x, tarvo, *opener);
}

// Clicks along the title row of a tool window from its right end until the
// window goes, as its close button closes it; false when no click did.
bool closeByTitleBarButton(XcbDesktop& x, ProgramProcess& tarvo, xcb_window_t w)
{
    const QRect outline = x.geometry(w);
    for (int dx = 1; dx < kCloseSearchWidth && tarvo.isRunning(); dx += kCloseSearchStep) {
        x.click(QPoint(outline.right() - dx, outline.top() + kToolTitleRow));
        const bool gone = TestWait::until(
            [&] {
                tarvo.log();
                const std::vector<xcb_window_t> mapped = x.windowsOf(tarvo.pid());
                return std::find(mapped.begin(), mapped.end(), w) == mapped.end() || !tarvo.isRunning();
            },
            kMenuWaitMs, TestWait::WithEvents, kProgramPollMs);
        if (gone)
            return tarvo.isRunning();
    }
    return false;
}

// The program's one new top-level window named name since before, once
// mapped; XCB_NONE when none came in time.
xcb_window_t waitForNewWindow(XcbDesktop& x, ProgramProcess& tarvo, const QByteArray& name,
    const std::vector<xcb_window_t>& before, int timeoutMs)
{
    xcb_window_t found = XCB_NONE;
    TestWait::until(
        [&] {
            tarvo.log();
            for (xcb_window_t w : x.windowsOf(tarvo.pid())) {
                if (std::find(before.begin(), before.end(), w) == before.end() && x.windowName(w) == name)
                    found = w;
            }
            return found != XCB_NONE || !tarvo.isRunning();
        },
        timeoutMs, TestWait::WithEvents, kProgramPollMs);
    return found;
}

// The built program started over the virtual cameras and the virtual
// producer, with a data root of its own.
class ClientProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(m_x.isConnected())
            << "needs an X display (run the tests under Xvfb); connection error " << m_x.connectionError();
        ASSERT_TRUE(m_x.hasXTest()) << "needs the X server's XTest extension";
        placeVirtualProducer(m_root, QString::fromUtf8(kSimFolder));
        m_x.watchTopLevels();
        m_started = QDateTime::currentDateTime();
        m_tarvo.setEnvironment(
            QStringLiteral("VESK_SIM_CONFIG"), QString::fromUtf8(kSimFolder) + "/default.ini");
        ASSERT_TRUE(m_tarvo.start(QStringLiteral(TARVO_OUTPUT_DIR "/Tarvo")));
        m_window = m_tarvo.waitForWindow(m_x, QByteArrayLiteral("Tarvo"), 30000);
        ASSERT_NE(m_window, XCB_NONE) << m_tarvo.log().toStdString();
    }

    // The first two passes of each engine list the GigE and USB cameras,
    // and the producer's interfaces are listed; then the window takes input
    // and has taken its place.
    void waitForTheLists();
    // The colour camera's row found in the device list and double-clicked;
    // the camera connected and its view's drawing surface mapped.
    void connectTheColourCamera();
    // Forgets the windows mapped and unmapped so far.
    void forgetTopLevelChanges() { m_x.takeTopLevelChanges(); }
    // Until the loading dialog of that title, which holds the input while
    // an operation runs, has been unmapped since the changes were last
    // forgotten, and no other titled window of the program is up: the
    // operation's batch has ended and the window takes input again.
    bool waitForLoadingToEnd(const QByteArray& title);

    TempDataRoot m_root;
    XcbDesktop m_x;
    ProgramProcess m_tarvo { m_root };
    QDateTime m_started;
    xcb_window_t m_window = XCB_NONE;
    std::map<std::string, long> m_ids;
    QRect m_frame;
    // The connected camera: its identifier (decimal, as the log writes it),
    // where the log tells its connection ended, and its drawing surface.
    QByteArray m_id;
    int m_connected = -1;
    QRect m_surface;
};

bool ClientProcess::waitForLoadingToEnd(const QByteArray& title)
{
    bool ended = false;
    const bool seen = TestWait::until(
        [&] {
            m_tarvo.log();
            for (const XcbDesktop::MapChange& change : m_x.takeTopLevelChanges())
                ended = ended || (!change.mapped && m_x.windowName(change.window) == title);
            return ended || !m_tarvo.isRunning();
        },
        20000, TestWait::WithEvents, kProgramPollMs);
    return seen && ended && waitUntilAlone(m_x, m_tarvo, m_window);
}

void ClientProcess::waitForTheLists()
{
    XcbDesktop& x = m_x;
    ProgramProcess& tarvo = m_tarvo;
    const struct {
        const char* serial;
        int transport;
    } cameras[] = { { "VKGM0001", 1 }, { "VKGC0002", 1 }, { "VKUC0003", 4 } };
    for (const auto& camera : cameras) {
        long id = -1;
        int at = -1;
        TestWait::until(
            [&] { return (at = listed(tarvo.log(), camera.serial, &id)) >= 0 || !tarvo.isRunning(); }, 20000,
            TestWait::WithEvents, kProgramPollMs);
        ASSERT_GE(at, 0) << camera.serial << "\n" << tarvo.log().toStdString();
        EXPECT_LE(passesBegunBefore(tarvo.log(), camera.transport, at), 2) << camera.serial;
        m_ids[camera.serial] = id;
    }
    QString count;
    int interfaces = -1;
    TestWait::until(
        [&] {
            interfaces = findInLog(tarvo.log(), QStringLiteral("EnumGenTLInterface count : (\\d+)"), &count);
            return interfaces >= 0 || !tarvo.isRunning();
        },
        20000, TestWait::WithEvents, kProgramPollMs);
    ASSERT_GE(interfaces, 0) << tarvo.log().toStdString();
    EXPECT_GE(count.toInt(), 1) << tarvo.log().toStdString();
    EXPECT_LE(passesBegunBefore(tarvo.log(), 16, interfaces), 2);

    // While the first GenTL pass's loading dialog is up the window takes no
    // input; the search for the row starts when the pass has ended and the
    // dialog has gone.
    ASSERT_GT(tarvo.waitForLog("End Enum Devices; CameraType: 16", interfaces, 20000), interfaces)
        << tarvo.log().toStdString();
    ASSERT_TRUE(waitUntilAlone(x, tarvo, m_window)) << tarvo.log().toStdString();

    // The main window: mapped with the program's title, and once it has
    // taken its place (it is shown first at its normal size, then
    // maximised) filling a sane part of the screen.
    m_frame = settledGeometry(x, tarvo, m_window);
    EXPECT_EQ(x.windowName(m_window), QByteArrayLiteral("Tarvo"));
    EXPECT_TRUE(x.screen().contains(m_frame)) << describe(m_frame);
    EXPECT_GE(m_frame.width(), 1024);
    EXPECT_GE(m_frame.height(), 700);
}

void ClientProcess::connectTheColourCamera()
{
    XcbDesktop& x = m_x;
    ProgramProcess& tarvo = m_tarvo;
    const QRect frame = m_frame;
    // The colour camera's row, found from the top of the list down: the
    // row a click makes current is read from the log. The double-click goes
    // to the middle of the points that selected it.
    const QByteArray colour = QByteArray::number(static_cast<qlonglong>(m_ids["VKGC0002"]), 16);
    int first = -1, last = -1;
    for (int y = frame.top() + kListTop; y < frame.top() + frame.height() / 2; y += kRowSearchStep) {
        QByteArray selected;
        const QPoint at(frame.left() + kListColumn, y);
        // Another test's window may have taken the input focus meanwhile
        // (the click takes it back), or a loading dialog of the program may
        // hold the input: the point is asked again.
        bool answered = false;
        for (int attempt = 0; attempt < 3 && !answered; ++attempt)
            answered = probeRow(x, tarvo, at, &selected);
        ASSERT_TRUE(answered) << "the device list did not answer a click at " << y << "\n"
                              << tarvo.log().toStdString();
        if (selected == colour) {
            if (first < 0)
                first = y;
            last = y;
        } else if (first >= 0) {
            break;
        }
    }
    ASSERT_GE(first, 0) << "no row of the device list selects VKGC0002\n" << tarvo.log().toStdString();
    const QPoint row(frame.left() + kListColumn, (first + last) / 2);

    const std::vector<xcb_window_t> nativeBefore = x.mappedChildren(m_window);
    const int beforeOpen = tarvo.log().size();
    forgetTopLevelChanges();
    x.doubleClick(row);
    m_id = QByteArray::number(static_cast<qlonglong>(m_ids["VKGC0002"]));
    const int begun = tarvo.waitForLog("Connecting camera...begin. ID:" + m_id, beforeOpen, 20000);
    ASSERT_GE(begun, 0) << tarvo.log().toStdString();
    const int succeeded
        = tarvo.waitForLog("ConnectCamera succeed. [CameraID:" + m_id + "]", beforeOpen, 20000);
    m_connected = tarvo.waitForLog("Connecting camera...end. ID:" + m_id, beforeOpen, 20000);
    EXPECT_GT(succeeded, begun) << tarvo.log().toStdString();
    EXPECT_GT(m_connected, succeeded);
    // The camera's view goes into a cell of the multi-view and the feature
    // panel turns to the camera.
    EXPECT_GT(
        tarvo.waitForLog("Add The Render Widget Into Ceil [Camera ID : " + m_id + "]", m_connected, 20000),
        m_connected)
        << tarvo.log().toStdString();
    // In the X window tree the view shows as its drawing surface, a native
    // window of its own in the middle of the main window, right of the
    // device list.
    xcb_window_t surface = XCB_NONE;
    TestWait::until(
        [&] {
            tarvo.log();
            for (xcb_window_t w : x.mappedChildren(m_window)) {
                if (std::find(nativeBefore.begin(), nativeBefore.end(), w) == nativeBefore.end())
                    surface = w;
            }
            return surface != XCB_NONE || !tarvo.isRunning();
        },
        20000, TestWait::WithEvents, kProgramPollMs);
    ASSERT_NE(surface, XCB_NONE) << tarvo.log().toStdString();
    m_surface = settledGeometry(x, tarvo, surface);
    EXPECT_TRUE(frame.contains(m_surface)) << describe(m_surface);
    EXPECT_GE(m_surface.left(), frame.left() + kListMinimumWidth);
    EXPECT_GE(m_surface.width(), 320);
    EXPECT_GE(m_surface.height(), 240);
    EXPECT_TRUE(currentCamerasSince(tarvo.log(), m_connected).contains(colour)) << tarvo.log().toStdString();
    EXPECT_TRUE(waitForLoadingToEnd(QByteArrayLiteral("Connecting camera..."))) << windowsOfProgram(
        x, tarvo) << "\n" << tarvo.log().toStdString();
}

} // namespace

TEST_F(ClientProcess, ListsTheCamerasConnectsTheDoubleClickedOneAndClosesThroughTheXServer)
{
    ASSERT_NO_FATAL_FAILURE(waitForTheLists());
    ASSERT_NO_FATAL_FAILURE(connectTheColourCamera());
    // Only that camera was opened.
    EXPECT_EQ(m_tarvo.log().count("Connecting camera...begin."), 1) << m_tarvo.log().toStdString();

    ASSERT_TRUE(quitThroughXServer(m_x, m_tarvo, m_window)) << m_tarvo.log().toStdString();
    expectOrderlyExit(m_tarvo);
    // The shut-down closes the open camera before the tasks are released.
    const int closed = m_tarvo.log().indexOf("DisConnectCamera succeed. [CameraID:" + m_id + "]");
    EXPECT_GT(closed, m_connected) << m_tarvo.log().toStdString();
    EXPECT_LT(closed, m_tarvo.log().indexOf("Camera tasks released"));
}

TEST_F(ClientProcess, OpensTheHistogramAndTheSettingsThroughTheXServerAndClosesCleanly)
{
    XcbDesktop& x = m_x;
    ProgramProcess& tarvo = m_tarvo;
    ASSERT_NO_FATAL_FAILURE(waitForTheLists());
    ASSERT_NO_FATAL_FAILURE(connectTheColourCamera());

    // 1. The view's toolbar starts the acquisition.
    const QRect toolBar(
        m_surface.left(), m_surface.top() - kViewToolBarHeight, m_surface.width(), kViewToolBarHeight);
    ASSERT_TRUE(m_frame.contains(toolBar)) << describe(toolBar);
    const int beforeStart = tarvo.log().size();
    forgetTopLevelChanges();
    x.click(QPoint(toolBar.left() + kAcquisitionButtonCentre, toolBar.center().y()));
    ASSERT_GE(tarvo.waitForLog("StartGrabbing Succeed. [CameraID:" + m_id + "]", beforeStart, 20000), 0)
        << tarvo.log().toStdString();
    // The toolbar's buttons follow the grabbing camera once the start's
    // batch has ended.
    ASSERT_TRUE(waitForLoadingToEnd(QByteArrayLiteral("Start Grabbing..."))) << windowsOfProgram(
        x, tarvo) << "\n" << tarvo.log().toStdString();

    // 2. The histogram button opens the tool, a window of its own; its
    // close button closes it, and the button, turned off by that, opens it
    // again; the window manager's close message closes it the second time.
    const QPoint histogramButton(toolBar.left() + kHistogramButtonCentre, toolBar.center().y());
    for (const bool byCloseButton : { true, false }) {
        SCOPED_TRACE(byCloseButton ? "closed by its close button" : "closed by the close message");
        const std::vector<xcb_window_t> before = x.windowsOf(tarvo.pid());
        x.click(histogramButton);
        const xcb_window_t histogram
            = waitForNewWindow(x, tarvo, QByteArrayLiteral("Histogram"), before, 20000);
        ASSERT_NE(histogram, XCB_NONE) << windowsOfProgram(x, tarvo) << "\n" << tarvo.log().toStdString();
        const QRect outline = settledGeometry(x, tarvo, histogram);
        EXPECT_GE(outline.width(), 1366) << describe(outline);
        EXPECT_GE(outline.height(), 768) << describe(outline);
        EXPECT_FALSE(x.isModal(histogram));
        if (byCloseButton) {
            ASSERT_TRUE(closeByTitleBarButton(x, tarvo, histogram)) << tarvo.log().toStdString();
        } else {
            x.askToClose(histogram);
            ASSERT_TRUE(waitUntilGone(x, tarvo, histogram)) << tarvo.log().toStdString();
        }
        ASSERT_TRUE(tarvo.isRunning()) << tarvo.log().toStdString();
    }

    // 3. The title bar's Settings menu, its first entry "General" chosen
    // with the keyboard, opens the Settings dialog, modal; it closes by its
    // close button, and by the close message when opened once more.
    QPoint settingsMenu;
    for (const bool byCloseButton : { true, false }) {
        SCOPED_TRACE(byCloseButton ? "closed by its close button" : "closed by the close message");
        // Once found, the menu's button is clicked straight away.
        const xcb_window_t menu = settingsMenu.isNull()
            ? openTitleBarMenu(x, tarvo, m_frame, 2, &settingsMenu)
            : openMenuAt(x, tarvo, settingsMenu);
        ASSERT_NE(menu, XCB_NONE) << "no third menu in the title bar\n" << tarvo.log().toStdString();
        const std::vector<xcb_window_t> before = x.windowsOf(tarvo.pid());
        x.pressKey(0xff54); // Down: the first entry
        x.pressKey(0xff0d); // Return
        const xcb_window_t settings
            = waitForNewWindow(x, tarvo, QByteArrayLiteral("Settings"), before, 20000);
        ASSERT_NE(settings, XCB_NONE) << windowsOfProgram(x, tarvo) << "\n" << tarvo.log().toStdString();
        EXPECT_TRUE(x.isModal(settings));
        EXPECT_EQ(openMenu(x, tarvo), static_cast<xcb_window_t>(XCB_NONE));
        settledGeometry(x, tarvo, settings);
        if (byCloseButton) {
            ASSERT_TRUE(closeByTitleBarButton(x, tarvo, settings)) << tarvo.log().toStdString();
        } else {
            x.askToClose(settings);
            ASSERT_TRUE(waitUntilGone(x, tarvo, settings)) << tarvo.log().toStdString();
        }
        ASSERT_TRUE(tarvo.isRunning()) << tarvo.log().toStdString();
    }

    // 4. The program closes through the X server with the camera grabbing:
    // the acquisition stops and the camera closes before the tasks go, and
    // the settings file is written.
    ASSERT_TRUE(quitThroughXServer(x, tarvo, m_window)) << tarvo.log().toStdString();
    expectOrderlyExit(tarvo);
    const QByteArray& log = tarvo.log();
    const int closed = log.indexOf("DisConnectCamera succeed. [CameraID:" + m_id + "]");
    EXPECT_GT(closed, m_connected) << log.toStdString();
    EXPECT_LT(closed, log.indexOf("Camera tasks released"));
    // Nothing on the way failed: no error was logged, the close of the
    // grabbing camera included.
    EXPECT_LT(log.indexOf("[ERROR]"), 0) << log.toStdString();
    QStringList written;
    QDirIterator it(
        m_root.path(), { QStringLiteral("LocalConfig.ini") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if (file.size() > 0 && file.lastModified() >= m_started.addSecs(-1))
            written << file.filePath();
    }
    EXPECT_EQ(written.size(), 1) << written.join(' ').toStdString();
}
