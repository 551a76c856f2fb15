// The temperature screening tool over the program's own wiring, in this
// process under X: thermal cameras at 1280 x 1024 opened by a double-click in
// the device list, the tool opened from the view's toolbar ("TemperatureSet",
// command 89), the real camera tasks, feature trees and camera views. What
// the tool wrote is read back from the virtual camera's node-write log and
// from the regions the camera took over.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "QCameraTask.h"
#include "QRenderWidget.h"
#include "QVeskMainWindow.h"
#include "VeskStartup.h"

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
#include <QListWidgetItem>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kThermal = QStringLiteral("VKTH0005");
// A second thermal camera whose description lacks the multi-region rules.
const QString kNoRules = QStringLiteral("VKTH0009");
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

QRenderWidget* viewOf(long id)
{
    return qobject_cast<QRenderWidget*>(COMMONINTERFACE::findRenderWidget(id));
}

// The shipped set with both thermal cameras at 1280 x 1024; the second one
// runs the thermal description without "MultiRegionAlarmRuleSelector".
QString writeConfig(const TempDataRoot& root)
{
    const QString sim
        = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/vesksim");
    QFile shipped(sim + QStringLiteral("/default.ini"));
    QFile model(sim + QStringLiteral("/models/thermal.xml"));
    if (!shipped.open(QIODevice::ReadOnly) || !model.open(QIODevice::ReadOnly))
        return QString();
    QString xml = QString::fromUtf8(model.readAll());
    xml.remove(QRegularExpression(
        QStringLiteral("<Enumeration Name=\"MultiRegionAlarmRuleSelector\".*?</Enumeration>")));
    xml.remove(QStringLiteral("<pFeature>MultiRegionAlarmRuleSelector</pFeature>"));
    const QString xmlPath = root.filePath(QStringLiteral("thermal_norules.xml"));
    QFile norules(xmlPath);
    if (!norules.open(QIODevice::WriteOnly))
        return QString();
    norules.write(xml.toUtf8());
    norules.close();

    QString text = QString::fromUtf8(shipped.readAll());
    text.replace(QStringLiteral("XML=models/"), QStringLiteral("XML=%1/models/").arg(sim));
    text.replace(
        QStringLiteral("Dictionary=dictionaries/"), QStringLiteral("Dictionary=%1/dictionaries/").arg(sim));
    const QString section = QStringLiteral("[Device.%1]\n").arg(kThermal);
    const int at = text.indexOf(section);
    if (at < 0)
        return QString();
    const int end = text.indexOf(QStringLiteral("\n["), at + 1);
    QString body = text.mid(at, end < 0 ? -1 : end + 1 - at);
    QString big = body;
    big.replace(QStringLiteral("Width=640"), QStringLiteral("Width=%1").arg(kWidth));
    big.replace(QStringLiteral("Height=512"), QStringLiteral("Height=%1").arg(kHeight));
    text.replace(body, big);
    QString second = big;
    second.replace(section, QStringLiteral("[Device.%1]\n").arg(kNoRules));
    second.replace(QStringLiteral("MAC=00:1c:2d:10:00:05"), QStringLiteral("MAC=00:1c:2d:10:00:09"));
    second.replace(QStringLiteral("IP=192.168.20.15"), QStringLiteral("IP=192.168.20.19"));
    second.replace(QStringLiteral("UserName=Thermal"), QStringLiteral("UserName=ThermalNoRules"));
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
        || !QTest::qWaitFor([&] { return viewOf(*id) != nullptr; }, 5000))
        return false;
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
    QPointer<QTimer> poll = new QTimer;
    poll->setInterval(50);
    QObject::connect(poll.data(), &QTimer::timeout, [&ran, &body, poll] {
        TestTemperatureWidget* tool = TestTemperatureWidget::instance();
        if (!tool || !tool->isVisible() || !poll)
            return;
        poll->stop();
        poll->deleteLater();
        ran = true;
        body(tool);
        if (tool->isVisible())
            tool->reject();
    });
    poll->start();
    const bool clicked = clickViewButton(id, "TemperatureSet");
    if (poll)
        delete poll.data();
    return clicked && ran;
}

// The same through the registered tool, for a camera without a view.
bool withToolOf(long id, const std::function<void(TestTemperatureWidget*)>& body)
{
    bool ran = false;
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
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<CustomMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == m_last)
                return;
            QAbstractButton* ok = nullptr;
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
                if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QLatin1String("OK"))
                    ok = b;
            }
            const QString texts = textsOf(box);
            if (!ok || texts.isEmpty())
                return;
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
    QTimer m_timer;
    QPointer<QWidget> m_last;
    QStringList m_seen;
};

ROIEditItemWidget* rowWidget(TestTemperatureWidget* tool, int row)
{
    CustomListWidget* list = tool->regionList();
    return qobject_cast<ROIEditItemWidget*>(list->itemWidget(list->item(row)));
}

QVector<int> shownRows(TestTemperatureWidget* tool)
{
    QVector<int> rows;
    for (int r = 0; r < tool->regionList()->count(); ++r) {
        if (!tool->regionList()->isRowHidden(r))
            rows.append(r);
    }
    return rows;
}

struct Write {
    QString node, value;
    int status;
};

QVector<Write> writesOf(const QString& serial)
{
    QVector<Write> out;
    const QByteArray s = serial.toLatin1();
    const uint32_t n = VeskSim_NodeWriteCount(s.constData());
    for (uint32_t i = 0; i < n; ++i) {
        VESKSIM_NODE_WRITE w {};
        if (VeskSim_NodeWriteEntry(s.constData(), i, &w) == 0)
            out.append({ QString::fromLatin1(w.strNode), QString::fromLatin1(w.strValue), w.nStatus });
    }
    return out;
}

QStringList logLines(const QVector<Write>& writes)
{
    QStringList lines;
    for (const Write& w : writes)
        lines << QStringLiteral("%1=%2%3").arg(w.node, w.value, w.status ? QStringLiteral(" !") : QString());
    return lines;
}

int countOf(const QVector<Write>& writes, const QString& node)
{
    int n = 0;
    for (const Write& w : writes)
        n += w.node == node ? 1 : 0;
    return n;
}

// The region records the tool holds for its camera.
TempRegionRowParam* record(TestTemperatureWidget* tool, int region)
{
    return tool->GetTempRegionParamMap().value(region, nullptr);
}

// Hands the image view a shape of the kind as if the user had drawn it.
void drawn(TestTemperatureWidget* tool, int kind, const std::function<void(Viewpane*)>& put)
{
    Viewpane* view = tool->viewpane();
    view->ClearPoints(0x1001);
    view->ClearLines(0x1001);
    view->ClearPolygons(0x1001);
    view->ClearCircles(0x1001);
    put(view);
    emit view->SigShapeChanged(kind, 0);
}

void select(TestTemperatureWidget* tool, int row)
{
    tool->regionList()->setCurrentRow(-1);
    tool->regionList()->setCurrentRow(row);
}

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
    qputenv("VESK_SIM_CONFIG", config.toLocal8Bit());
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    const int rc = runProgram([&](QVeskMainWindow* w) {
        long id = -1;
        seen.opened = openCamera(w, kThermal, &id, true);
        if (seen.opened) {
            seen.toolRan = withTool(id, [&](TestTemperatureWidget* tool) {
                BoxAnswerer boxes;
                // Ten point regions, then an eleventh.
                for (int i = 0; i < 10; ++i)
                    QTest::mouseClick(tool->pointButton(), Qt::LeftButton);
                seen.tenPoints = shownRows(tool);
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
                seen.reused = tool->regionList()->currentRow();

                // A point drawn at (0.5, 0.25), then one at x 101 (snapped to 100 on writing).
                select(tool, 0);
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
                seen.lineBefore = record(tool, 20) ? record(tool, 20)->listPoint.size() : -1;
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
                drawn(tool, 1, [](Viewpane* v) {
                    PointShape p;
                    p.dX = 101.5 / kWidth;
                    p.dY = 0.25;
                    v->AddPoint(p, false, 0x1001);
                });
                VeskSim_ClearNodeWrites(kThermal.toLatin1().constData());
                QTest::mouseClick(tool->applyButton(), Qt::LeftButton);
                QTest::qWaitFor(
                    [&] { return countOf(writesOf(kThermal), QStringLiteral("TempControlLoad")) > 0; },
                    10000);
                QTest::qWait(300);
                const QVector<Write> log = writesOf(kThermal);
                bool inRegion0 = false, inRegion21 = false;
                for (const Write& wr : log) {
                    if (wr.node == QLatin1String("TempRegionSelector")) {
                        inRegion0 = wr.value == QLatin1String("0");
                        inRegion21 = wr.value == QLatin1String("21");
                    }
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
                seen.stillOpen = tool->isVisible();
            });
        }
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

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
