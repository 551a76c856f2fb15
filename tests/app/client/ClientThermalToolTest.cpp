// The temperature screening tool over the program's own wiring, in this
// process under X: thermal cameras at 1280 x 1024 opened by a double-click in
// the device list, the tool opened from the view's toolbar ("TemperatureSet",
// command 89), the real camera tasks, feature trees and camera views. What
// the tool wrote is read back from the virtual camera's node-write log and
// from the regions the camera took over.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "ClientThermal.h"
#include "QCameraTask.h"
#include "QRenderWidget.h"
#include "QVeskMainWindow.h"
#include "VeskStartup.h"

#include "LogKeeper.h"
#include "TempDataRoot.h"
#include "TextFit.h"

#include <AlarmFeature.h>
#include <DisplayWindowParam.h>
#include <ROIEditItemWidget.h>
#include <SingleAlarmItemWidget.h>
#include <TestTemperatureWidget.h>

#include <VeskCameraSim.h>
#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>
#include <viewpane/Viewpane.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QListWidgetItem>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace ClientProgram;
using namespace ClientThermal;

// Readable texts in the failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
// Both printers stand outside the unnamed namespace, because googletest finds PrintTo by
// argument-dependent lookup. One entry per line makes the long write lists below comparable by
// eye.
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << "\n  " << texts.join(QStringLiteral("\n  ")).toStdString();
}

namespace {

// argv takes a pointer to writable characters, so the name is an array and not a literal.
char g_programName[] = "Tarvo";
const QString kThermal = QStringLiteral("VKTH0005");
// A second thermal camera whose description lacks the multi-region rules.
const QString kNoRules = QStringLiteral("VKTH0009");
// The size goes into the cameras' configuration and into the expected pixels alike. A shape at
// (0.5, 0.25) of the image stands for pixel (640, 256) at this size, so changing it means changing
// the literal pixels in the checks too.
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

// The shipped set with both thermal cameras at 1280 x 1024, shipped without
// regions of their own; the second one runs the thermal description without
// "MultiRegionAlarmRuleSelector".
QString writeConfig(const TempDataRoot& root)
{
    const QString sim
        = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/vesksim");
    QFile shipped(sim + QStringLiteral("/default.ini"));
    QFile model(sim + QStringLiteral("/models/thermal.xml"));
    if (!shipped.open(QIODevice::ReadOnly) || !model.open(QIODevice::ReadOnly))
        return QString();
    QString xml = QString::fromUtf8(model.readAll());
    // The dot does not match a newline here, so the element is found only where it stands on a
    // single line of the model.
    xml.remove(QRegularExpression(
        QStringLiteral("<Enumeration Name=\"MultiRegionAlarmRuleSelector\".*?</Enumeration>")));
    // The reference goes together with the element; left behind, it would name a feature the
    // description no longer defines.
    xml.remove(QStringLiteral("<pFeature>MultiRegionAlarmRuleSelector</pFeature>"));
    const QString xmlPath = root.filePath(QStringLiteral("thermal_norules.xml"));
    QFile norules(xmlPath);
    if (!norules.open(QIODevice::WriteOnly))
        return QString();
    norules.write(xml.toUtf8());
    // Closing flushes the edited description to disk before the camera set that names this path is
    // loaded.
    norules.close();

    QString text = QString::fromUtf8(shipped.readAll());
    text.replace(QStringLiteral("XML=models/"), QStringLiteral("XML=%1/models/").arg(sim));
    text.replace(
        QStringLiteral("Dictionary=dictionaries/"), QStringLiteral("Dictionary=%1/dictionaries/").arg(sim));
    const QString section = QStringLiteral("[Device.%1]\n").arg(kThermal);
    const int at = text.indexOf(section);
    if (at < 0)
        return QString();
    // The section reaches to the next header, and end + 1 keeps the newline that closes its last
    // line. When no header follows, end is -1 and mid with length -1 takes the rest of the text.
    const int end = text.indexOf(QStringLiteral("\n["), at + 1);
    QString body = text.mid(at, end < 0 ? -1 : end + 1 - at);
    QString big = body;
    // The walks begin from an empty region list.
    big.replace(QStringLiteral("Thermal=1\n"), QStringLiteral("Thermal=1\nStartRegions=0\n"));
    // These are plain text replacements that do nothing when the text is not found. The 640, 512,
    // MAC, IP and user name literals therefore have to agree with the shipped default.ini, or the
    // cameras keep their old size or share an identity.
    big.replace(QStringLiteral("Width=640"), QStringLiteral("Width=%1").arg(kWidth));
    big.replace(QStringLiteral("Height=512"), QStringLiteral("Height=%1").arg(kHeight));
    text.replace(body, big);
    // Copied after the enlargement, so the second camera inherits the image size and the empty
    // region list. Its serial, MAC, IP and user name are then changed to tell it apart from the
    // first in the device list.
    QString second = big;
    second.replace(section, QStringLiteral("[Device.%1]\n").arg(kNoRules));
    second.replace(QStringLiteral("MAC=00:1c:2d:10:00:05"), QStringLiteral("MAC=00:1c:2d:10:00:09"));
    second.replace(QStringLiteral("IP=192.168.20.15"), QStringLiteral("IP=192.168.20.19"));
    second.replace(QStringLiteral("UserName=Thermal"), QStringLiteral("UserName=ThermalNoRules"));
    // Replaces the value up to the end of the line, whatever path the earlier replacement put
    // there, with the description that lacks the rules.
    second.replace(QRegularExpression(QStringLiteral("XML=[^\n]*")), QStringLiteral("XML=") + xmlPath);
    text += QStringLiteral("\n") + second;
    const QString path = root.filePath(QStringLiteral("thermal.ini"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    out.write(text.toUtf8());
    return path;
}

// Opens the camera with a double-click; with grab, starts it from its view.
bool openCamera(QVeskMainWindow* w, const QString& serial, long* id, bool grab)
{
    QTreeWidget* tree = listedCamera(w, serial, id);
    if (!tree || !doubleClickRow(tree, serial) || !QTest::qWaitFor([&] { return connected(*id); }, 10000)
        || !QTest::qWaitFor([&] { return thermalView(*id) != nullptr; }, 5000))
        return false;
    // Opened this way, the camera has a view and a connection but has not been told to send
    // frames, which is the state the settings case wants for the second camera.
    if (!grab)
        return true;
    return clickViewButton(*id, "VeskGrabbing") && QTest::qWaitFor([&] { return framesOf(*id) > 5; }, 5000);
}

// Runs body while the tool is open for the camera, inside the dialog's own
// loop; the dialog is opened from the view's toolbar and, unless the body
// closed it, rejected afterwards.
bool withTool(long id, const std::function<void(TestTemperatureWidget*)>& body)
{
    bool ran = false;
    // The guarded pointer turns null once the deferred deletion has gone through. That lets the
    // end of this function tell a timer already deleted from one still there, either because the
    // tool never showed or because the deletion is still pending.
    QPointer<QTimer> poll = new QTimer;
    poll->setInterval(50);
    // ran and body are held by reference, which works because this function stays on the stack,
    // inside clickViewButton, while the dialog's loop delivers the timeouts.
    QObject::connect(poll.data(), &QTimer::timeout, [&ran, &body, poll] {
        TestTemperatureWidget* tool = TestTemperatureWidget::instance();
        if (!tool || !tool->isVisible() || !poll)
            return;
        // Stopped before body runs, since the waits in body turn the event loop and a live timer
        // would start body again within itself.
        poll->stop();
        poll->deleteLater();
        ran = true;
        body(tool);
        // Ends the dialog's loop, on which the toolbar click is still waiting. A body that closed
        // the tool with "OK" has already ended it.
        if (tool->isVisible())
            tool->reject();
    });
    poll->start();
    const bool clicked = clickViewButton(id, "TemperatureSet");
    // If the tool never showed, the timer is still running and would fire later with references to
    // locals that are gone. Deleting an object with a deferred deletion pending is allowed; Qt
    // drops the events posted to it.
    if (poll)
        delete poll.data();
    return clicked && ran;
}

// The same through the registered tool, for a camera without a view.
bool withToolOf(long id, const std::function<void(TestTemperatureWidget*)>& body)
{
    bool ran = false;
    // Queued before StartWindows, which holds this function while the dialog is open. There is a
    // single try: a tool not visible at 300 ms leaves body unrun and the result false, and the
    // captured references rely on the dialog being closed before this function returns.
    QTimer::singleShot(300, [&] {
        TestTemperatureWidget* tool = TestTemperatureWidget::instance();
        if (!tool || !tool->isVisible())
            return;
        ran = true;
        body(tool);
        if (tool->isVisible())
            tool->reject();
    });
    TestTemperatureWidget::StartWindows(id);
    return ran;
}

// Answers the message boxes over the tool with OK, keeping their texts; the
// tool itself, modal too and with an "OK" of its own, is left alone.
class BoxAnswerer {
public:
    BoxAnswerer()
    {
        // Runs inside whatever modal loop is active, so a box is answered even while the click
        // that raised it has not returned. The cast lets through nothing but the program's own
        // message box class.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<CustomMessageBox*>(QApplication::activeModalWidget());
            // Keeps a box that is still closing from being answered and recorded twice. As a
            // QPointer, m_last clears itself when the box is destroyed, so a later box at the same
            // address is not mistaken for it.
            if (!box || box == m_last)
                return;
            QAbstractButton* ok = nullptr;
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
                // The ampersand marks the keyboard mnemonic and may stand anywhere in the label,
                // so "&OK" has to count as "OK".
                if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QLatin1String("OK"))
                    ok = b;
            }
            const QString texts = textsOf(box);
            // A box whose button or text is not showing yet is left for the next tick, 50 ms
            // later, and is not marked as seen.
            if (!ok || texts.isEmpty())
                return;
            // Noted before the click, since the click may close and destroy the box.
            m_last = box;
            m_seen << texts;
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        m_timer.start(50);
    }
    bool saw(const QString& text) const
    {
        for (const QString& box : m_seen) {
            if (box.contains(text))
                return true;
        }
        return false;
    }
    const QStringList& seen() const { return m_seen; }

private:
    // Being a member, the timer stops with the object: boxes are answered for as long as the
    // BoxAnswerer is in scope and no longer.
    QTimer m_timer;
    QPointer<QWidget> m_last;
    QStringList m_seen;
};

// Gives a line such as "TempRegionSelector=3", with " !" added when the camera returned a non-zero
// status. A refused write thus never equals a line of expectedSave, even when node and value are
// right.
QStringList logLines(const QVector<NodeWrite>& writes)
{
    QStringList lines;
    for (const NodeWrite& w : writes)
        lines << QStringLiteral("%1=%2%3").arg(w.node, w.value, w.status ? QStringLiteral(" !") : QString());
    return lines;
}

int countOf(const QVector<NodeWrite>& writes, const QString& node)
{
    int n = 0;
    for (const NodeWrite& w : writes)
        n += w.node == node ? 1 : 0;
    return n;
}

// The region records the tool holds for its camera.
TempRegionRowParam* record(TestTemperatureWidget* tool, int region)
{
    // Null when the map has no entry for the region. The keys are region numbers: 0 to 9 for
    // points, 10 to 19 for polygons, 20 for the line and 21 for the circle.
    return tool->GetTempRegionParamMap().value(region, nullptr);
}

// Hands the image view a shape of the kind as if the user had drawn it.
void drawn(TestTemperatureWidget* tool, int kind, const std::function<void(Viewpane*)>& put)
{
    Viewpane* view = tool->viewpane();
    // Emptying the group first makes the shape from put the only one in it. A put that adds
    // nothing leaves the group empty, which is how the cases imitate the Delete key.
    view->ClearPoints(0x1001);
    view->ClearLines(0x1001);
    view->ClearPolygons(0x1001);
    view->ClearCircles(0x1001);
    put(view);
    // Adding a shape by code is not a user's stroke, so the change is announced by hand. The
    // callers pair kind 1 with a point, 3 with a line, 4 with a circle and 7 with a polygon; a
    // wrong pairing would have the tool look for the wrong shape.
    emit view->SigShapeChanged(kind, 0);
}

void select(TestTemperatureWidget* tool, int row)
{
    // Deselecting first makes the next call a real change even when the row is already current; Qt
    // sends no change signal for selecting the same row again.
    tool->regionList()->setCurrentRow(-1);
    tool->regionList()->setCurrentRow(row);
}

// Returns when the program quits, so each hook has to end in quitFromTitleBar on all its paths.
// The hook is emptied afterwards because it refers to locals of the test that set it.
int runProgram(std::function<void(QVeskMainWindow*)> hook)
{
    VeskStartup::setStartedHook(std::move(hook));
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    const int rc = VeskStartup::run(argc, argv);
    VeskStartup::setStartedHook({});
    return rc;
}

} // namespace

// Adding, deleting, selecting and drawing regions, and the conversion of
// drawn shapes into camera pixels.
TEST(ClientThermalTool, RegionListAddsDeletesAndConvertsDrawnShapes)
{
    // The hook only collects; the checks follow once the program has ended. An ASSERT inside the
    // hook would merely return from the lambda and skip the quit. The starting values differ from
    // the expected ones, so a step that never ran fails its check.
    struct {
        bool opened = false, toolRan = false;
        QVector<int> tenPoints;
        bool limitShown = false;
        int reused = -1;
        QList<QPoint> point;
        QString pointX, pointY;
        int circleKind = -2, circleRadius = -2;
        QList<QPoint> circleCentre;
        bool circleWritten = false;
        QString radiusWritten;
        int lineBefore = -1, lineAfter = -1, polygonBefore = -1, polygonAfter = -1;
        bool stillOpen = false;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    const QString config = writeConfig(root);
    ASSERT_FALSE(config.isEmpty());
    // Has to be set before the program starts, which is when the virtual cameras are configured.
    // It is unset after the run so that it does not reach the next case.
    qputenv("VESK_SIM_CONFIG", config.toLocal8Bit());
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    const int rc = runProgram([&](QVeskMainWindow* w) {
        long id = -1;
        seen.opened = openCamera(w, kThermal, &id, true);
        if (seen.opened) {
            seen.toolRan = withTool(id, [&](TestTemperatureWidget* tool) {
                // Lives for the whole body, so that a modal box raised by any of the clicks gets
                // its "OK" and lets the click return.
                BoxAnswerer boxes;
                // Ten point regions, then an eleventh.
                for (int i = 0; i < 10; ++i)
                    QTest::mouseClick(tool->pointButton(), Qt::LeftButton);
                // The eleventh click must not add a row, so the list is taken before it: ten
                // points fill rows 0 to 9, the whole range for points.
                seen.tenPoints = shownRegionRows(tool);
                QTest::mouseClick(tool->pointButton(), Qt::LeftButton);
                QTest::qWaitFor(
                    [&] {
                        return boxes.saw(QStringLiteral(
                            "The number of this type has reached the upper limit. Delete it first."));
                    },
                    3000);
                seen.limitShown = boxes.saw(
                    QStringLiteral("The number of this type has reached the upper limit. Delete it first."));
                // A deletion frees the lowest row for the next region.
                emit rowWidget(tool, 3)->SigDeleteROI(ROI_ACTION_POINT, 3);
                QTest::qWait(200);
                QTest::mouseClick(tool->pointButton(), Qt::LeftButton);
                // With rows 0 to 2 and 4 to 9 still in use, the new point has to take the freed
                // row 3, and the tool makes a new region's row current.
                seen.reused = tool->regionList()->currentRow();

                // A point drawn at (0.5, 0.25), then one at x 101 (snapped to 100 on writing).
                select(tool, 0);
                // Shapes carry fractions of the image, records whole pixels: 0.5 * 1280 = 640 and
                // 0.25 * 1024 = 256.
                drawn(tool, 1, [](Viewpane* v) {
                    PointShape p;
                    p.dX = 0.5;
                    p.dY = 0.25;
                    v->AddPoint(p, false, 0x1001);
                });
                if (TempRegionRowParam* p = record(tool, 0))
                    seen.point = p->listPoint;

                // A circle on a slot the camera reported without points.
                QTest::mouseClick(tool->circleButton(), Qt::LeftButton);
                drawn(tool, 4, [](Viewpane* v) {
                    CircleShape c;
                    c.dCenterX = 0.5;
                    c.dCenterY = 0.5;
                    c.fRadius = 0.1f;
                    v->AddCircle(c, false, 0x1001);
                });
                // The centre (0.5, 0.5) becomes (640, 512). The radius is a fraction of the width:
                // 0.1 * 1280 = 128, where the height would have given 102.
                if (TempRegionRowParam* c = record(tool, 21)) {
                    seen.circleKind = c->nROIType;
                    seen.circleRadius = c->nRadius;
                    seen.circleCentre = c->listPoint;
                }

                // The only line and the only polygon deleted with the Delete key.
                QTest::mouseClick(tool->lineButton(), Qt::LeftButton);
                drawn(tool, 3, [](Viewpane* v) {
                    LineShape l;
                    l.dX1 = 0.1;
                    l.dY1 = 0.1;
                    l.dX2 = 0.6;
                    l.dY2 = 0.6;
                    v->AddLine(l, false, 0x1001);
                });
                // -1 means the record is missing, 0 that it is there without points. After the
                // deletion the check wants 0, so the record has to survive the loss of its shape.
                seen.lineBefore = record(tool, 20) ? record(tool, 20)->listPoint.size() : -1;
                // The line has been cleared and none put back, so the change signal finds an empty
                // view and the record must drop its two end points.
                drawn(tool, 3, [](Viewpane*) {});
                seen.lineAfter = record(tool, 20) ? record(tool, 20)->listPoint.size() : -1;
                QTest::mouseClick(tool->polygonButton(), Qt::LeftButton);
                drawn(tool, 7, [](Viewpane* v) {
                    PolygonShape g;
                    g.vecPoints = { { 0.1, 0.1 }, { 0.3, 0.1 }, { 0.2, 0.3 } };
                    v->AddPolygon(g, false, 0x1001);
                });
                seen.polygonBefore = record(tool, 10) ? record(tool, 10)->listPoint.size() : -1;
                drawn(tool, 7, [](Viewpane*) {});
                seen.polygonAfter = record(tool, 10) ? record(tool, 10)->listPoint.size() : -1;

                // Point 0 moved to x 101 and everything applied.
                select(tool, 0);
                // 101.5 / 1280 lies in the middle of pixel column 101, so rounding in the division
                // cannot push the point into a neighbouring column.
                drawn(tool, 1, [](Viewpane* v) {
                    PointShape p;
                    p.dX = 101.5 / kWidth;
                    p.dY = 0.25;
                    v->AddPoint(p, false, 0x1001);
                });
                // Drops the writes made so far, so that the log read below holds what "Apply"
                // sends and nothing older.
                VeskSim_ClearNodeWrites(kThermal.toLatin1().constData());
                QTest::mouseClick(tool->applyButton(), Qt::LeftButton);
                // The load command closes a save, so once it is in the log the region writes
                // before it are there as well.
                QTest::qWaitFor(
                    [&] { return countOf(nodeWritesOf(kThermal), QStringLiteral("TempControlLoad")) > 0; },
                    10000);
                QTest::qWait(300);
                const QVector<NodeWrite> log = nodeWritesOf(kThermal);
                // The log is flat: a position write does not say which region it belongs to. The
                // last TempRegionSelector before it does, so these flags follow the selector.
                // After "TempRegionSelector=21", inRegion0 is false and later positions no longer
                // count for the point.
                bool inRegion0 = false, inRegion21 = false;
                for (const NodeWrite& wr : log) {
                    if (wr.node == QLatin1String("TempRegionSelector")) {
                        inRegion0 = wr.value == QLatin1String("0");
                        inRegion21 = wr.value == QLatin1String("21");
                    }
                    // The first value is kept, so a later write to region 0 cannot replace the one
                    // under test.
                    if (inRegion0 && wr.node == QLatin1String("TempRegionPointPositionX")
                        && seen.pointX.isEmpty())
                        seen.pointX = wr.value;
                    if (inRegion0 && wr.node == QLatin1String("TempRegionPointPositionY")
                        && seen.pointY.isEmpty())
                        seen.pointY = wr.value;
                    if (inRegion21 && wr.node == QLatin1String("TempRegionCenterPointPositionX"))
                        seen.circleWritten = true;
                    if (inRegion21 && wr.node == QLatin1String("TempRegionRadius"))
                        seen.radiusWritten = wr.value;
                }
                // Read before withTool rejects the dialog, so it tells whether applying alone left
                // the tool open.
                seen.stillOpen = tool->isVisible();
            });
        }
        // Runs on failure too; without it the program would stay up and runProgram would not
        // return.
        quitFromTitleBar(w, &exitAsked);
    });
    qunsetenv("VESK_SIM_CONFIG");
    VeskInterface::setLanguage(QString());
    EXPECT_EQ(rc, 0);

    ASSERT_TRUE(seen.opened);
    ASSERT_TRUE(seen.toolRan);
    EXPECT_EQ(seen.tenPoints, (QVector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_TRUE(seen.limitShown);
    EXPECT_EQ(seen.reused, 3);
    EXPECT_EQ(seen.point, (QList<QPoint> { QPoint(640, 256) }));
    EXPECT_EQ(seen.circleKind, int(ROI_ACTION_CIRCLE));
    EXPECT_EQ(seen.circleRadius, 128);
    EXPECT_EQ(seen.circleCentre, (QList<QPoint> { QPoint(640, 512) }));
    EXPECT_TRUE(seen.circleWritten);
    EXPECT_EQ(seen.radiusWritten, QStringLiteral("128"));
    EXPECT_EQ(seen.lineBefore, 2);
    EXPECT_EQ(seen.lineAfter, 0);
    EXPECT_EQ(seen.polygonBefore, 3);
    EXPECT_EQ(seen.polygonAfter, 0);
    // x 101 on a grid of 4 from 0.
    EXPECT_EQ(seen.pointX, QStringLiteral("100"));
    EXPECT_EQ(seen.pointY, QStringLiteral("256"));
    EXPECT_TRUE(seen.stillOpen);
    EXPECT_TRUE(exitAsked);
}

namespace {

// The settings a case writes into a camera through its task before the
// tool reads them: one row per region slot.
struct RegionSetting {
    bool enable;
    QList<QPoint> points; // a circle: its centre
    int radius;
    bool alarm;
    int source, condition;
    float reference, recovery;
    bool max, min, avg;
};

// Builds 22 rows: ten points, ten triangles, the line and the circle. The flags follow different
// remainders of the slot number, so swapped fields or shifted rows show up. Slot 4, for example,
// is enabled at (360, 180), with its alarm off, source 0, condition 0, reference 34, and maximum
// and minimum both on.
QVector<RegionSetting> regionTable()
{
    QVector<RegionSetting> t;
    for (int slot = 0; slot < 22; ++slot) {
        RegionSetting r {};
        // Every x in this table is a multiple of 4 and every y a multiple of 2. The camera's grid
        // therefore leaves them as they are, and what is read back can be compared without
        // snapping.
        if (slot < 10) {
            r.enable = slot % 2 == 0;
            r.points = { QPoint(40 + 80 * slot, 100 + 20 * slot) };
        } else if (slot < 20) {
            const int k = slot - 10;
            // Enabled on odd k where points use even slots, so the shown rows jump from 8 to 11
            // and a list filtered by position instead of by record is noticed.
            r.enable = k % 2 == 1;
            r.points = { QPoint(100 + 40 * k, 600), QPoint(140 + 40 * k, 600), QPoint(120 + 40 * k, 640) };
        } else if (slot == 20) {
            r.enable = true;
            r.points = { QPoint(200, 800), QPoint(600, 800) };
        } else {
            r.enable = true;
            r.points = { QPoint(640, 512) };
            r.radius = 36;
        }
        r.alarm = slot % 3 == 0;
        r.source = slot % 4;
        r.condition = slot % 2;
        r.reference = 30.0f + slot;
        r.recovery = 2.0f;
        r.max = slot % 2 == 0;
        r.min = slot % 3 != 0;
        r.avg = true;
        t.append(r);
    }
    return t;
}

struct RuleSetting {
    bool enable;
    int one, two, source, condition;
    float reference;
};

// one and two are region numbers counted from 0, while the camera's enumerations count them one
// higher. The first rule, regions 0 and 11, is written as 1 and 12 and must come back from the
// tool as 0 and 11.
const RuleSetting kRules[4] = {
    { true, 0, 11, 0, 0, 40.0f },
    { false, 2, 13, 1, 1, 41.0f },
    { true, 4, 20, 2, 0, 42.0f },
    { false, 6, 21, 3, 1, 43.0f },
};

bool writeSettings(QCameraTask* task, const QVector<RegionSetting>& regions)
{
    // Since ok stands on the left of each &&, the first refused write stops all later ones, and
    // the caller gets false instead of a half-written table.
    bool ok = true;
    for (int v = 0; v < regions.size(); ++v) {
        const RegionSetting& r = regions[v];
        // The selector goes first, as the region nodes after it act on the region it names.
        ok = ok && task->SetEnumerationNodePropertyValue(QStringLiteral("TempRegionSelector"), unsigned(v));
        ok = ok && task->SetBooleanNodePropertyValue(QStringLiteral("TempRegionEnable"), r.enable);
        // Region 21 is described by centre and radius and not by a point list, so with no points
        // it is passed over where the others get a point count of 0.
        if (r.points.isEmpty()) {
            ok = ok
                && (v == 21 || task->SetIntegerNodePropertyValue(QStringLiteral("TempRegionPointNum"), 0));
        } else if (v == 21) {
            ok = ok
                && task->SetIntegerNodePropertyValue(
                    QStringLiteral("TempRegionCenterPointPositionX"), r.points[0].x());
            ok = ok
                && task->SetIntegerNodePropertyValue(
                    QStringLiteral("TempRegionCenterPointPositionY"), r.points[0].y());
            ok = ok && task->SetIntegerNodePropertyValue(QStringLiteral("TempRegionRadius"), r.radius);
        } else {
            // The count goes before the points, and each point is selected by index before its x
            // and y are written.
            ok = ok
                && task->SetIntegerNodePropertyValue(QStringLiteral("TempRegionPointNum"), r.points.size());
            for (int i = 0; i < r.points.size(); ++i) {
                ok = ok
                    && task->SetEnumerationNodePropertyValue(
                        QStringLiteral("TempRegionPointSelector"), unsigned(i));
                ok = ok
                    && task->SetIntegerNodePropertyValue(
                        QStringLiteral("TempRegionPointPositionX"), r.points[i].x());
                ok = ok
                    && task->SetIntegerNodePropertyValue(
                        QStringLiteral("TempRegionPointPositionY"), r.points[i].y());
            }
        }
        // Alarm rules and display switches have selectors of their own; moving TempRegionSelector
        // does not stand in for them, so both are set to the same region number.
        ok = ok
            && task->SetEnumerationNodePropertyValue(
                QStringLiteral("TempRegionAlarmRuleSelector"), unsigned(v));
        ok = ok && task->SetBooleanNodePropertyValue(QStringLiteral("TempRegionAlarmRuleEnable"), r.alarm);
        ok = ok
            && task->SetEnumerationNodePropertyValue(
                QStringLiteral("TempRegionAlarmRuleSource"), unsigned(r.source));
        ok = ok
            && task->SetEnumerationNodePropertyValue(
                QStringLiteral("TempRegionAlarmRuleCondition"), unsigned(r.condition));
        ok = ok
            && task->SetFloatNodePropertyValue(QStringLiteral("TempRegionAlarmReferenceValue"), r.reference);
        ok = ok
            && task->SetFloatNodePropertyValue(QStringLiteral("TempRegionAlarmRecoveryABSValue"), r.recovery);
        ok = ok
            && task->SetEnumerationNodePropertyValue(QStringLiteral("RegionDisplaySelector"), unsigned(v));
        ok = ok && task->SetBooleanNodePropertyValue(QStringLiteral("RegionDisplayMaxTempEnable"), r.max);
        ok = ok && task->SetBooleanNodePropertyValue(QStringLiteral("RegionDisplayMinTempEnable"), r.min);
        ok = ok && task->SetBooleanNodePropertyValue(QStringLiteral("RegionDisplayAvgTempEnable"), r.avg);
    }
    // These end values reappear near the end of expectedSave, as the tool has to write back the
    // legend flag and overlay choice it read here. Change them in both places.
    ok = ok && task->SetEnumerationNodePropertyValue(QStringLiteral("TempRegionSelector"), 0);
    ok = ok && task->SetBooleanNodePropertyValue(QStringLiteral("LegendDisplayEnable"), false);
    ok = ok && task->SetEnumerationNodePropertyValue(QStringLiteral("OverScreenDisplayProcessor"), 2);
    return ok;
}

bool writeRules(QCameraTask* task)
{
    bool ok = true;
    for (unsigned r = 0; r < 4; ++r) {
        const RuleSetting& s = kRules[r];
        // Works like the region walk: select a rule, then write its fields. The region indices go
        // out one higher than in kRules.
        ok = ok && task->SetEnumerationNodePropertyValue(QStringLiteral("MultiRegionAlarmRuleSelector"), r);
        ok = ok && task->SetBooleanNodePropertyValue(QStringLiteral("MultiRegionAlarmRuleEnable"), s.enable);
        ok = ok
            && task->SetEnumerationNodePropertyValue(
                QStringLiteral("MultiRegionIndexOne"), unsigned(s.one + 1));
        ok = ok
            && task->SetEnumerationNodePropertyValue(
                QStringLiteral("MultiRegionIndexTwo"), unsigned(s.two + 1));
        ok = ok
            && task->SetEnumerationNodePropertyValue(
                QStringLiteral("MultiRegionAlarmRuleSource"), unsigned(s.source));
        ok = ok
            && task->SetEnumerationNodePropertyValue(
                QStringLiteral("MultiRegionAlarmRuleCondition"), unsigned(s.condition));
        ok = ok
            && task->SetFloatNodePropertyValue(
                QStringLiteral("MultiRegionAlarmRuleReferenceValue"), s.reference);
    }
    // Puts the selector back to the first rule, which also is how a save ends its rule walk.
    return ok && task->SetEnumerationNodePropertyValue(QStringLiteral("MultiRegionAlarmRuleSelector"), 0);
}

QString floatText(float v)
{
    // Nine significant digits tell any two float values apart, and %g drops trailing zeros, so
    // 40.0f reads "40". The text has to have the form the camera's log uses, as the lines are
    // compared as strings.
    return QString::asprintf("%.9g", double(v));
}

QString flag(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// The writes of a save in the order the tool makes them: per region its
// enable flag, its geometry and, in use, its alarm and display; the region
// selector put back, legend, overlay; the rule walk; one load command.
QStringList expectedSave(const QVector<RegionSetting>& regions, bool withRules)
{
    // Must mirror the tool's save step by step, since the comparison covers order as well as
    // content. An extra, missing or swapped write in the tool fails the whole list.
    QStringList w;
    auto put = [&](const char* node, const QString& value) {
        w << QStringLiteral("%1=%2").arg(QLatin1String(node), value);
    };
    for (int v = 0; v < regions.size(); ++v) {
        const RegionSetting& r = regions[v];
        put("TempRegionSelector", QString::number(v));
        put("TempRegionEnable", flag(r.enable));
        // A region without points contributes no geometry, not even a point count. This differs
        // from writeSettings, which sends a count of 0.
        if (!r.points.isEmpty()) {
            if (v == 21) {
                put("TempRegionCenterPointPositionX", QString::number(r.points[0].x()));
                put("TempRegionCenterPointPositionY", QString::number(r.points[0].y()));
                put("TempRegionRadius", QString::number(r.radius));
            } else {
                put("TempRegionPointNum", QString::number(r.points.size()));
                for (int i = 0; i < r.points.size(); ++i) {
                    put("TempRegionPointSelector", QString::number(i));
                    put("TempRegionPointPositionX", QString::number(r.points[i].x()));
                    put("TempRegionPointPositionY", QString::number(r.points[i].y()));
                }
            }
        }
        // A region not in use ends after its geometry. Slot 1 of the table gives six lines:
        // selector 1, enable 0, point count 1, point selector 0, x 120, y 120.
        if (!r.enable)
            continue;
        put("TempRegionAlarmRuleSelector", QString::number(v));
        put("TempRegionAlarmRuleEnable", flag(r.alarm));
        put("TempRegionAlarmRuleSource", QString::number(r.source));
        put("TempRegionAlarmRuleCondition", QString::number(r.condition));
        put("TempRegionAlarmReferenceValue", floatText(r.reference));
        put("TempRegionAlarmRecoveryABSValue", floatText(r.recovery));
        put("RegionDisplaySelector", QString::number(v));
        // Always 1 at this point, because disabled regions have left the loop above.
        put("RegionDisplayEnable", flag(true));
        // Point regions, slots 0 to 9, get the average switch only, so for them the maximum and
        // minimum of the table do not show up in a save.
        if (v >= 10) {
            put("RegionDisplayMaxTempEnable", flag(r.max));
            put("RegionDisplayMinTempEnable", flag(r.min));
        }
        put("RegionDisplayAvgTempEnable", flag(r.avg));
        put("RegionDisplayAlarmEnable", flag(r.alarm));
    }
    // The closing part is written once, after the last region: the selector back to 0, then legend
    // and overlay with the values writeSettings left in the camera.
    put("TempRegionSelector", QStringLiteral("0"));
    put("LegendDisplayEnable", flag(false));
    put("OverScreenDisplayProcessor", QStringLiteral("2"));
    // The rule walk falls away entirely for a camera without the rules; its regions and the load
    // command still go out.
    if (withRules) {
        for (int r = 0; r < 4; ++r) {
            const RuleSetting& s = kRules[r];
            put("MultiRegionAlarmRuleSelector", QString::number(r));
            put("MultiRegionAlarmRuleEnable", flag(s.enable));
            put("MultiRegionIndexOne", QString::number(s.one + 1));
            put("MultiRegionIndexTwo", QString::number(s.two + 1));
            put("MultiRegionAlarmRuleSource", QString::number(s.source));
            put("MultiRegionAlarmRuleCondition", QString::number(s.condition));
            put("MultiRegionAlarmRuleReferenceValue", floatText(s.reference));
        }
        put("MultiRegionAlarmRuleSelector", QStringLiteral("0"));
    }
    // A command carries no value, so the line ends in "=", just as logLines writes an empty value.
    put("TempControlLoad", QString());
    return w;
}

// What the tool read into its records, as the table states it (the display
// switches only for regions in use, maximum and minimum only for kinds
// other than points).
QStringList readBack(TestTemperatureWidget* tool)
{
    QStringList out;
    for (int v = 0; v < 22; ++v) {
        const TempRegionRowParam* p = record(tool, v);
        // A missing record gives a line that cannot match the table, so the failure names the
        // region and the rest is still compared.
        if (!p) {
            out << QStringLiteral("%1: none").arg(v);
            continue;
        }
        QStringList pts;
        for (const QPoint& q : p->listPoint)
            pts << QStringLiteral("%1,%2").arg(q.x()).arg(q.y());
        // Format and masks have to stay the same as in tableText. The radius is reported for
        // region 21 alone, and the switches are cut to 0 where the tool does not hold them to the
        // camera's value. Region 21 of the table reads "21: on 1 kind 3 pts 640,512 r 36 alarm 1 1
        // 1 51 2 show 0 0 1".
        out << QStringLiteral("%1: on %2 kind %3 pts %4 r %5 alarm %6 %7 %8 %9 %10 show %11 %12 %13")
                   .arg(v)
                   .arg(p->bEnable)
                   .arg(p->nROIType)
                   .arg(pts.join(' '))
                   .arg(v == 21 ? p->nRadius : 0)
                   .arg(p->bAlarm)
                   .arg(p->nAlarmSource)
                   .arg(p->nAlarmCondition)
                   .arg(double(p->stAlarmReference.fCurValue))
                   .arg(double(p->stAlarmRecovery.fCurValue))
                   .arg(p->bEnable && v >= 10 && p->bMaxTemp)
                   .arg(p->bEnable && v >= 10 && p->bMinTemp)
                   .arg(p->bEnable && p->bAvgTemp);
    }
    return out;
}

QStringList tableText(const QVector<RegionSetting>& t)
{
    QStringList out;
    for (int v = 0; v < t.size(); ++v) {
        const RegionSetting& r = t[v];
        QStringList pts;
        for (const QPoint& q : r.points)
            pts << QStringLiteral("%1,%2").arg(q.x()).arg(q.y());
        // The kind follows from the slot alone: 0 for a point, 1 for a polygon, 2 for the line, 3
        // for the circle. It is compared with the record's nROIType.
        const int kind = v < 10 ? 0 : v < 20 ? 1 : v == 20 ? 2 : 3;
        out << QStringLiteral("%1: on %2 kind %3 pts %4 r %5 alarm %6 %7 %8 %9 %10 show %11 %12 %13")
                   .arg(v)
                   .arg(r.enable)
                   .arg(kind)
                   .arg(pts.join(' '))
                   .arg(v == 21 ? r.radius : 0)
                   .arg(r.alarm)
                   .arg(r.source)
                   .arg(r.condition)
                   .arg(double(r.reference))
                   .arg(double(r.recovery))
                   .arg(r.enable && v >= 10 && r.max)
                   .arg(r.enable && v >= 10 && r.min)
                   .arg(r.enable && r.avg);
    }
    return out;
}

// The tool hides the rows of regions not in use, so this is what shownRegionRows should give. For
// the table it is 0, 2, 4, 6, 8, 11, 13, 15, 17, 19, 20 and 21.
QVector<int> enabledSlots(const QVector<RegionSetting>& t)
{
    QVector<int> s;
    for (int v = 0; v < t.size(); ++v) {
        if (t[v].enable)
            s.append(v);
    }
    return s;
}

} // namespace

// The camera's settings read, shown and written back: 22 regions, 4 rules
// and the view's 5 windows, records paired with rows by key, the writes of
// "OK" in order, a camera without a frame, without the rules, without a
// view.
TEST(ClientThermalTool, SettingsAreReadShownAndWrittenInOrder)
{
    // The starting values fail their checks, which is why unreadRecords starts at -1 and
    // unreadWrites at 1. secondBoxes is the exception, as an empty list is what is expected; the
    // ASSERT on secondRan keeps it from passing unseen.
    struct {
        bool opened = false, written = false, ran = false;
        QStringList read;
        QVector<int> shown;
        int rules = 0;
        QStringList ruleText;
        bool windowsOfView = false;
        int windowRegion = -1;
        bool closedByOK = false;
        QStringList saveLog;
        QStringList pointLines;
        QStringList reread;
        bool unreadRan = false, unreadBox = false, unreadOpen = false;
        int unreadRecords = -1;
        uint32_t unreadWrites = 1;
        bool secondOpened = false, secondRan = false;
        QVector<int> secondShown;
        int secondImageWidth = -1;
        bool secondOpen = false, secondClosedByOK = false;
        QStringList secondBoxes;
        int endSignals = 0;
        int secondLoads = 0;
        int secondTaken = -1;
    } seen;
    bool exitAsked = false;
    QVector<RegionSetting> table = regionTable();
    // table is what the camera is given. saved starts out the same and is changed along with the
    // tool's records, so that it describes what "OK" should send.
    QVector<RegionSetting> saved = table;

    TempDataRoot root;
    placeVirtualProducer(root);
    const QString config = writeConfig(root);
    ASSERT_FALSE(config.isEmpty());
    qputenv("VESK_SIM_CONFIG", config.toLocal8Bit());
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    const int rc = runProgram([&](QVeskMainWindow* w) {
        long id = -1;
        seen.opened = openCamera(w, kThermal, &id, true);
        QCameraTask* task = seen.opened ? cameraTask(id) : nullptr;
        // The settings go into the camera before the tool opens, because the tool reads them as it
        // opens. A failed write leaves written false and skips the tool altogether.
        seen.written = task && writeSettings(task, table) && writeRules(task);
        if (seen.written) {
            DisplayWindowParam* windows = thermalView(id)->GetDisplayWindowParam();
            // Gives the five windows regions 0, 2, 4, 6 and 8 and value types 0, 1, 2, 3 and 0.
            // Window 3 with region 6 is the one looked up through the tool below.
            for (int i = 0; i < 5; ++i) {
                windows[i].bEnable = true;
                windows[i].nRegionID = 2 * i;
                windows[i].nValueType = i % 4;
            }
            seen.ran = withTool(id, [&](TestTemperatureWidget* tool) {
                seen.read = readBack(tool);
                seen.shown = shownRegionRows(tool);
                seen.rules = tool->multiAlarms().size();
                for (MultiAlarmRowParam* r : tool->multiAlarms())
                    seen.ruleText << QStringLiteral("%1 %2 %3 %4 %5 %6")
                                         .arg(r->bEnable)
                                         .arg(r->nRegionOne)
                                         .arg(r->nRegionTwo)
                                         .arg(r->nAlarmSource)
                                         .arg(r->nAlarmCondition)
                                         .arg(double(r->stAlarmReference.fCurValue));
                // Compares addresses, not contents: the tool has to work on the view's own windows
                // and not on a copy.
                seen.windowsOfView = tool->displayWindows() == thermalView(id)->GetDisplayWindowParam();
                seen.windowRegion = tool->displayWindows() ? tool->displayWindows()[3].nRegionID : -1;

                // A record missing from the view's map (a read that failed
                // half way) must not shift the rows after it.
                delete tool->GetTempRegionParamMap().take(3);
                // Region 4 comes right after the missing record. Were rows and records paired by
                // position, this change would end up at another region and the save log would show
                // it.
                rowWidget(tool, 4)->SetTempCheckState(false, false, false);
                saved[4].avg = false;
                // With no points and not enabled, region 3 gives two lines in expectedSave: its
                // selector and an enable flag of 0. The alarm values set below do not reach the
                // log while it is disabled.
                saved[3] = RegionSetting {};
                saved[3].source = 0;
                saved[3].reference = 0.0f;
                saved[3].recovery = 1.0f;

                // Removes the writes of writeSettings and writeRules, which used the same nodes
                // and would otherwise come before the save in the log.
                VeskSim_ClearNodeWrites(kThermal.toLatin1().constData());
                // Has to be in place before the click, as the lines logged during the save are
                // looked through below.
                LogKeeper log;
                QTest::mouseClick(tool->okButton(), Qt::LeftButton);
                seen.closedByOK = QTest::qWaitFor([&] { return !tool->isVisible(); }, 15000);
                seen.saveLog = logLines(nodeWritesOf(kThermal));
                for (const QString& line : LogKeeper::lines()) {
                    // The prefix leaves out the program's other log lines, so the rest can be
                    // compared as one ordered list.
                    if (line.startsWith(QLatin1String("RegionPointPosition")))
                        seen.pointLines << line;
                }
            });
            // A new load reads back what the dialog showed.
            withTool(id, [&](TestTemperatureWidget* tool) { seen.reread = readBack(tool); });
        }

        // A camera listed but neither opened nor with a view: nothing read, nothing written.
        long second = -1;
        // Finds the camera in the list without opening it, which gives an id that has no view. The
        // tool is therefore started by id and not from a toolbar.
        listedCamera(w, kNoRules, &second);
        if (second >= 0) {
            seen.unreadRan = withToolOf(second, [&](TestTemperatureWidget* tool) {
                BoxAnswerer boxes;
                seen.unreadRecords = tool->GetTempRegionParamMap().size();
                QTest::mouseClick(tool->okButton(), Qt::LeftButton);
                seen.unreadBox = QTest::qWaitFor(
                    [&] { return boxes.saw(QStringLiteral("have not been read, so nothing was written")); },
                    5000);
                seen.unreadOpen = tool->isVisible();
                // This camera's log has not been cleared and nothing has written to it yet, so a
                // count of 0 shows that opening the tool and pressing "OK" sent nothing.
                seen.unreadWrites = VeskSim_NodeWriteCount(kNoRules.toLatin1().constData());
            });
        }

        // The second camera opened without grabbing: no frame; its settings,
        // not the first camera's, are shown; it has no multi-region rules.
        seen.secondOpened = second >= 0 && openCamera(w, kNoRules, &second, false);
        QCameraTask* secondTask = seen.secondOpened ? cameraTask(second) : nullptr;
        // Starts from 22 unused regions, so whatever the tool shows for this camera beyond region
        // 1 can only have come from elsewhere.
        QVector<RegionSetting> only(22, RegionSetting {});
        for (RegionSetting& r : only) {
            r.recovery = 1.0f;
        }
        // Region 1 is disabled in the first camera's table. If row 1 alone is shown, the tool has
        // read this camera and kept nothing of the other.
        only[1].enable = true;
        only[1].points = { QPoint(400, 300) };
        only[1].avg = true;
        if (secondTask && writeSettings(secondTask, only)) {
            seen.secondRan = withToolOf(second, [&](TestTemperatureWidget* tool) {
                BoxAnswerer boxes;
                int ends = 0;
                // Counts the end signals where a flag would do for one, so that a save reporting
                // its end twice is caught.
                QObject::connect(tool, &TestTemperatureWidget::SigEndSaveResult, tool, [&ends] { ++ends; });
                seen.secondShown = shownRegionRows(tool);
                seen.secondImageWidth = tool->imageWidth();
                // Without the rules there are none to write: "Apply Param"
                // saves the regions and leaves the tool open, "OK" closes it,
                // and neither shows a box.
                QTest::mouseClick(tool->applyButton(), Qt::LeftButton);
                QTest::qWaitFor([&] { return ends > 0; }, 10000);
                // Leaves time for a second end signal or a message box to turn up before the
                // counts are taken.
                QTest::qWait(500);
                seen.endSignals = ends;
                seen.secondOpen = tool->isVisible();
                // writeSettings sends no load command, so the one counted here comes from "Apply
                // Param". It is taken before "OK", which saves again.
                seen.secondLoads = countOf(nodeWritesOf(kNoRules), QStringLiteral("TempControlLoad"));
                VESKSIM_THERMAL_REGION taken[22] {};
                // Packs two facts into one number: enabled counts 1000 and the x of the first
                // point is added, so region 1 at x 400 gives 1400. Not enabled it would give 400,
                // and -1 means the camera did not hand over 22 regions.
                seen.secondTaken = VeskSim_ThermalRegions(kNoRules.toLatin1().constData(), taken, 22) == 22
                    ? int(taken[1].bEnable) * 1000 + taken[1].nX[0]
                    : -1;
                if (seen.secondOpen) {
                    QTest::mouseClick(tool->okButton(), Qt::LeftButton);
                    seen.secondClosedByOK = QTest::qWaitFor([&] { return !tool->isVisible(); }, 15000);
                }
                seen.secondBoxes = boxes.seen();
            });
        }
        quitFromTitleBar(w, &exitAsked);
    });
    qunsetenv("VESK_SIM_CONFIG");
    VeskInterface::setLanguage(QString());
    EXPECT_EQ(rc, 0);

    ASSERT_TRUE(seen.opened);
    ASSERT_TRUE(seen.written);
    ASSERT_TRUE(seen.ran);
    EXPECT_EQ(seen.read, tableText(table));
    EXPECT_EQ(seen.shown, enabledSlots(table));
    EXPECT_EQ(seen.rules, 4);
    EXPECT_EQ(
        seen.ruleText, (QStringList { "1 0 11 0 0 40", "0 2 13 1 1 41", "1 4 20 2 0 42", "0 6 21 3 1 43" }));
    EXPECT_TRUE(seen.windowsOfView);
    EXPECT_EQ(seen.windowRegion, 6);
    EXPECT_TRUE(seen.closedByOK);
    EXPECT_EQ(seen.saveLog, expectedSave(saved, true));
    // Every point position written is logged after it, with the value sent.
    QStringList pointLines;
    // Derives the log lines from the expected writes: "TempRegionPointPositionX=40" becomes
    // "RegionPointPositionX : 40". The circle's centre uses other node names and so adds no line.
    for (const QString& write : expectedSave(saved, true)) {
        for (const char* axis : { "X", "Y" }) {
            const QString node = QStringLiteral("TempRegionPointPosition%1=").arg(QLatin1String(axis));
            if (write.startsWith(node))
                pointLines << QStringLiteral("RegionPointPosition%1 : %2")
                                  .arg(QLatin1String(axis), write.mid(node.size()));
        }
    }
    // Keeps the next check from passing on two empty lists.
    EXPECT_FALSE(pointLines.isEmpty());
    EXPECT_EQ(seen.pointLines, pointLines);
    // Region 3 went out with its enable flag only: the camera keeps the rest.
    QVector<RegionSetting> camera = table;
    // The camera's state after the save differs from the table in region 4's average switch alone,
    // as region 3 was disabled from the start.
    camera[4].avg = false;
    EXPECT_EQ(seen.reread, tableText(camera));

    EXPECT_TRUE(seen.unreadRan);
    EXPECT_EQ(seen.unreadRecords, 0);
    EXPECT_TRUE(seen.unreadBox);
    EXPECT_TRUE(seen.unreadOpen);
    EXPECT_EQ(seen.unreadWrites, 0u);

    ASSERT_TRUE(seen.secondOpened);
    ASSERT_TRUE(seen.secondRan);
    EXPECT_EQ(seen.secondShown, (QVector<int> { 1 }));
    EXPECT_EQ(seen.endSignals, 1);
    EXPECT_TRUE(seen.secondOpen);
    EXPECT_EQ(seen.secondLoads, 1);
    EXPECT_EQ(seen.secondTaken, 1400);
    EXPECT_TRUE(seen.secondClosedByOK);
    EXPECT_EQ(seen.secondBoxes, QStringList());
    EXPECT_TRUE(exitAsked);
}

namespace {

bool regionTaken(const QString& serial, int slot, VESKSIM_THERMAL_REGION* out)
{
    VESKSIM_THERMAL_REGION taken[22] {};
    // Anything but the full 22 regions gives false and leaves out as it was. A region that was
    // fetched but is disabled gives false too, with out filled.
    if (VeskSim_ThermalRegions(serial.toLatin1().constData(), taken, 22) != 22)
        return false;
    *out = taken[slot];
    return taken[slot].bEnable != 0;
}

} // namespace

// A user's pass: a point and a polygon added with the region buttons and
// drawn with the mouse on the image, an alarm switched on on the Alarm tab,
// "OK"; the camera measures those regions from then on, and the tool shows
// them when opened again, pictured in each skin.
TEST(ClientThermalTool, UserDrawsRegionsSetsAnAlarmAndTheCameraMeasuresThem)
{
    struct {
        bool opened = false, ran = false, again = false;
        bool drawing = false;
        QList<QPoint> point, polygon;
        bool alarmOn = false;
        bool closed = false;
        int alarmWrites = 0, loads = 0;
        bool pointTaken = false, polygonTaken = false;
        uint32_t polygonPoints = 0;
        bool measured = false;
        QVector<int> shownAgain;
        QList<QPoint> pointAgain;
        QStringList pictures, cut;
    } seen;
    bool exitAsked = false;
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);

    TempDataRoot root;
    placeVirtualProducer(root);
    const QString config = writeConfig(root);
    ASSERT_FALSE(config.isEmpty());
    qputenv("VESK_SIM_CONFIG", config.toLocal8Bit());
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    const int rc = runProgram([&](QVeskMainWindow* w) {
        long id = -1;
        seen.opened = openCamera(w, kThermal, &id, true);
        if (!seen.opened) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        seen.ran = withTool(id, [&](TestTemperatureWidget* tool) {
            Viewpane* view = tool->viewpane();
            // Shapes are drawn once the view shows the still image.
            QTest::qWaitFor([&] { return view->GetQImage().size() == QSize(kWidth, kHeight); }, 10000);
            // The clicks are placed relative to the view's middle, which is also the middle of the
            // fitted image, so the point should come out near pixel (640, 512) whatever size the
            // view has.
            const QPoint c = view->rect().center();

            QTest::mouseClick(tool->pointButton(), Qt::LeftButton);
            // Adding a row does not yet draw. The row's edit button arms the image for drawing,
            // and activeEditButton tells whether it took.
            QTest::mouseClick(rowWidget(tool, 0)->GetEditBtn(), Qt::LeftButton);
            seen.drawing = tool->activeEditButton() == rowWidget(tool, 0)->GetEditBtn();
            clickAt(view, c);
            // Waits for the drawn shape to arrive in the record. If it does not, point stays empty
            // and the size check after the run reports it.
            QTest::qWaitFor(
                [&] {
                    TempRegionRowParam* p = record(tool, 0);
                    return p && !p->listPoint.isEmpty();
                },
                3000);
            if (TempRegionRowParam* p = record(tool, 0))
                seen.point = p->listPoint;

            QTest::mouseClick(tool->polygonButton(), Qt::LeftButton);
            QTest::mouseClick(rowWidget(tool, 10)->GetEditBtn(), Qt::LeftButton);
            const QPoint a = c + QPoint(-120, -80), b = c + QPoint(120, -80), d = c + QPoint(0, 100);
            // The fourth click repeats the first corner to close the triangle. The record is
            // expected to hold three points, not four.
            for (const QPoint& q : { a, b, d, a })
                clickAt(view, q);
            if (TempRegionRowParam* p = record(tool, 10))
                seen.polygon = p->listPoint;

            // The point region's own alarm, on the Alarm tab.
            QTabBar* tabs = tool->tabWidget()->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
            QListWidget* alarms = tool->alarmFeature()->listWidget();
            // Row 1 of the alarm list belongs to point region 0; the log is searched below for the
            // alarm of that region.
            QWidget* row = alarms->itemWidget(alarms->item(1));
            auto* enable = row ? row->findChild<CustomCheckBox*>(QStringLiteral("EnableCheckBox")) : nullptr;
            if (enable && QTest::qWaitFor([&] { return enable->isVisible(); }, 2000)) {
                // Aims at the left end, where the indicator sits. A check box in Qt reacts on its
                // indicator and text, so the middle of a wide one may miss.
                QTest::mouseClick(enable, Qt::LeftButton, Qt::NoModifier, QPoint(8, enable->height() / 2));
                seen.alarmOn = enable->isChecked();
            }

            VeskSim_ClearNodeWrites(kThermal.toLatin1().constData());
            QTest::mouseClick(tool->okButton(), Qt::LeftButton);
            seen.closed = QTest::qWaitFor([&] { return !tool->isVisible(); }, 15000);
            const QVector<NodeWrite> log = nodeWritesOf(kThermal);
            seen.loads = countOf(log, QStringLiteral("TempControlLoad"));
            // An enable write names no region, so it counts only directly after the alarm selector
            // was set to 0. Stopping one entry early keeps log[i + 1] inside the list.
            for (int i = 0; i + 1 < log.size(); ++i) {
                if (log[i].node == QLatin1String("TempRegionAlarmRuleSelector")
                    && log[i].value == QLatin1String("0")
                    && log[i + 1].node == QLatin1String("TempRegionAlarmRuleEnable")
                    && log[i + 1].value == QLatin1String("1"))
                    ++seen.alarmWrites;
            }
        });
        VESKSIM_THERMAL_REGION taken {};
        // The size is tested before the point is used. The camera holds x in steps of 4 and y in
        // steps of 2, and the integer division brings the drawn point down to that grid: (643,
        // 511) becomes (640, 510).
        seen.pointTaken = regionTaken(kThermal, 0, &taken) && seen.point.size() == 1
            && QPoint(taken.nX[0], taken.nY[0])
                == QPoint(seen.point[0].x() / 4 * 4, seen.point[0].y() / 2 * 2);
        seen.polygonTaken = regionTaken(kThermal, 10, &taken);
        // taken now holds region 10, as the second call overwrote the point region.
        seen.polygonPoints = taken.nPoints;
        // The camera's measurement of the polygon reaches the view's window.
        if (QRenderWidget* v = thermalView(id)) {
            DisplayWindowParam* windows = v->GetDisplayWindowParam();
            // Window 0 is pointed at the polygon by hand. A value under key 0 then means that a
            // measurement of that region has come through the frames to the view.
            windows[0].bEnable = true;
            windows[0].nRegionID = 10;
            windows[0].nValueType = 2;
            seen.measured = QTest::qWaitFor([&] { return v->tempCurrentValues().contains(0); }, 5000);
        }

        // Opens the tool anew, so rows and points come from what the camera kept and not from the
        // records of the first dialog.
        seen.again = withTool(id, [&](TestTemperatureWidget* tool) {
            seen.shownAgain = shownRegionRows(tool);
            if (TempRegionRowParam* p = record(tool, 0))
                seen.pointAgain = p->listPoint;
            QTest::qWaitFor([&] { return !tool->currentImage().isNull(); }, 5000);
            QTest::mouseClick(tool->showAllButton(), Qt::LeftButton);
            const struct {
                int action;
                const char* name;
            } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
            // The list ends with "Default", so the program is left in that skin.
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                QTest::qWait(700);
                const QString file
                    = folder + QStringLiteral("/screening_tool_%1.png").arg(QLatin1String(skin.name));
                // The picture is cut out of the whole screen, so it shows the tool as it really
                // appears there, including anything lying over it.
                const QRect area(tool->mapToGlobal(QPoint(0, 0)), tool->size());
                if (QGuiApplication::primaryScreen()->grabWindow(0).copy(area).save(file))
                    seen.pictures << file;
                for (const QString& text : TextFit::overflows(tool))
                    seen.cut << QStringLiteral("%1: %2").arg(QLatin1String(skin.name), text);
            }
        });
        quitFromTitleBar(w, &exitAsked);
    });
    qunsetenv("VESK_SIM_CONFIG");
    VeskInterface::setLanguage(QString());
    EXPECT_EQ(rc, 0);

    ASSERT_TRUE(seen.opened);
    ASSERT_TRUE(seen.ran);
    EXPECT_TRUE(seen.drawing);
    ASSERT_EQ(seen.point.size(), 1);
    // The middle of the view is the middle of the fitted image.
    EXPECT_NEAR(seen.point[0].x(), kWidth / 2, 8);
    EXPECT_NEAR(seen.point[0].y(), kHeight / 2, 8);
    EXPECT_EQ(seen.polygon.size(), 3);
    EXPECT_TRUE(seen.alarmOn);
    EXPECT_TRUE(seen.closed);
    EXPECT_EQ(seen.loads, 1);
    EXPECT_EQ(seen.alarmWrites, 1);
    EXPECT_TRUE(seen.pointTaken);
    EXPECT_TRUE(seen.polygonTaken);
    EXPECT_EQ(seen.polygonPoints, 3u);
    EXPECT_TRUE(seen.measured);
    EXPECT_TRUE(seen.again);
    EXPECT_EQ(seen.shownAgain, (QVector<int> { 0, 10 }));
    ASSERT_EQ(seen.pointAgain.size(), 1);
    // The point comes back on the camera's grid, not as drawn, so the same snapping is applied to
    // the expected value.
    EXPECT_EQ(seen.pointAgain[0], QPoint(seen.point[0].x() / 4 * 4, seen.point[0].y() / 2 * 2));
    EXPECT_EQ(seen.pictures.size(), 3);
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join("\n").toStdString();
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The cases run one after another in this process and each starts the whole program anew. That
    // is why they put the hook, the configuration variable and the language back at their end.
    return RUN_ALL_TESTS();
}
