// The built program in a process of its own over the virtual cameras and the
// virtual GenTL producer, seen and driven only from outside: the X server's
// window tree, the program's log, and pointer and keys through XTest. The
// device list's first passes list the cameras and the producer's
// interfaces; a double-click on the colour camera's row connects it; the
// window closes through the X server.
#include "ProgramProcess.h"
#include "TempDataRoot.h"
#include "VirtualProducer.h"
#include "XcbDesktop.h"

#include "TestWait.h"

#include <QElapsedTimer>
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

} // namespace

TEST(ClientProcess, ListsTheCamerasConnectsTheDoubleClickedOneAndClosesThroughTheXServer)
{
    TempDataRoot root;
    ASSERT_TRUE(root.isValid());
    XcbDesktop x;
    ASSERT_TRUE(x.isConnected()) << "needs an X display (run the tests under Xvfb); connection error "
                                 << x.connectionError();
    ASSERT_TRUE(x.hasXTest()) << "needs the X server's XTest extension";
    placeVirtualProducer(root, QString::fromUtf8(kSimFolder));

    ProgramProcess tarvo(root);
    tarvo.setEnvironment(QStringLiteral("VESK_SIM_CONFIG"), QString::fromUtf8(kSimFolder) + "/default.ini");
    ASSERT_TRUE(tarvo.start(QStringLiteral(TARVO_OUTPUT_DIR "/Tarvo")));

    const xcb_window_t window = tarvo.waitForWindow(x, QByteArrayLiteral("Tarvo"), 30000);
    ASSERT_NE(window, XCB_NONE) << tarvo.log().toStdString();

    // 1. The first two passes of each engine list the GigE and USB cameras,
    // and the producer's interfaces are listed.
    std::map<std::string, long> ids;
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
        ids[camera.serial] = id;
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
    const bool alone = TestWait::until(
        [&] {
            tarvo.log();
            for (xcb_window_t w : x.windowsOf(tarvo.pid())) {
                if (w != window && !x.windowName(w).isEmpty())
                    return false;
            }
            return true;
        },
        20000, TestWait::WithEvents, kProgramPollMs);
    ASSERT_TRUE(alone) << tarvo.log().toStdString();

    // The main window: mapped with the program's title, and once it has
    // taken its place (it is shown first at its normal size, then
    // maximised) filling a sane part of the screen.
    const QRect frame = settledGeometry(x, tarvo, window);
    EXPECT_EQ(x.windowName(window), QByteArrayLiteral("Tarvo"));
    EXPECT_TRUE(x.screen().contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_GE(frame.width(), 1024);
    EXPECT_GE(frame.height(), 700);

    // 2. The colour camera's row, found from the top of the list down: the
    // row a click makes current is read from the log. The double-click goes
    // to the middle of the points that selected it.
    const QByteArray colour = QByteArray::number(static_cast<qlonglong>(ids["VKGC0002"]), 16);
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

    const std::vector<xcb_window_t> nativeBefore = x.mappedChildren(window);
    const int beforeOpen = tarvo.log().size();
    x.doubleClick(row);
    const QByteArray id = QByteArray::number(static_cast<qlonglong>(ids["VKGC0002"]));
    const int begun = tarvo.waitForLog("Connecting camera...begin. ID:" + id, beforeOpen, 20000);
    ASSERT_GE(begun, 0) << tarvo.log().toStdString();
    const int succeeded = tarvo.waitForLog("ConnectCamera succeed. [CameraID:" + id + "]", beforeOpen, 20000);
    const int ended = tarvo.waitForLog("Connecting camera...end. ID:" + id, beforeOpen, 20000);
    EXPECT_GT(succeeded, begun) << tarvo.log().toStdString();
    EXPECT_GT(ended, succeeded);
    // The camera's view goes into a cell of the multi-view and the feature
    // panel turns to the camera.
    EXPECT_GT(
        tarvo.waitForLog("Add The Render Widget Into Ceil [Camera ID : " + id + "]", ended, 20000), ended)
        << tarvo.log().toStdString();
    // In the X window tree the view shows as its drawing surface, a native
    // window of its own in the middle of the main window, right of the
    // device list.
    QRect surface;
    TestWait::until(
        [&] {
            tarvo.log();
            for (xcb_window_t w : x.mappedChildren(window)) {
                if (std::find(nativeBefore.begin(), nativeBefore.end(), w) == nativeBefore.end())
                    surface = x.geometry(w);
            }
            return !surface.isNull() || !tarvo.isRunning();
        },
        20000, TestWait::WithEvents, kProgramPollMs);
    EXPECT_TRUE(frame.contains(surface))
        << surface.x() << "," << surface.y() << " " << surface.width() << "x" << surface.height();
    EXPECT_GE(surface.left(), frame.left() + kListMinimumWidth);
    EXPECT_GE(surface.width(), 320);
    EXPECT_GE(surface.height(), 240);
    EXPECT_TRUE(currentCamerasSince(tarvo.log(), ended).contains(colour)) << tarvo.log().toStdString();
    // Only that camera was opened.
    EXPECT_EQ(tarvo.log().count("Connecting camera...begin."), 1) << tarvo.log().toStdString();

    ASSERT_TRUE(quitThroughXServer(x, tarvo, window)) << tarvo.log().toStdString();
    expectOrderlyExit(tarvo);
    // The shut-down closes the open camera before the tasks are released.
    const int closed = tarvo.log().indexOf("DisConnectCamera succeed. [CameraID:" + id + "]");
    EXPECT_GT(closed, ended) << tarvo.log().toStdString();
    EXPECT_LT(closed, tarvo.log().indexOf("Camera tasks released"));
}
