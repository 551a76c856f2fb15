// The thermal tools of the walk, as a user reaches them over the thermal
// virtual camera VKTH0005: opened by a double-click on its device-list row and
// started from its view's toolbar, the screening tool opened with the view
// toolbar's temperature button, a point region drawn on its still image with
// the mouse, its alarm and two display windows set on the tool's tabs and
// written with "OK"; the camera's node-write log and the regions it took over
// say what reached it, and the tool opened again shows the region read back.
// The Features dock's "Temperature Window" page, chosen in the dock's
// navigator, then shows the windows the tool set, the camera's measurement
// of the drawn point and a curve growing with the frames.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "ClientThermal.h"
#include "QRenderWidget.h"
#include "QVeskMainWindow.h"
#include "TempCurvePlot.h"
#include "TempWindowDisplayWidget.h"
#include "TempWindowWidget.h"
#include "TestTemperatureWidget.h"
#include "VeskMainFeatureWidget.h"
#include "VeskStartup.h"
#include "WindowDisplayItemWidget.h"

#include "LogKeeper.h"
#include "TempDataRoot.h"
#include "TextFit.h"

#include <AlarmFeature.h>
#include <DisplayFeature.h>
#include <ROIEditItemWidget.h>
#include <SingleAlarmItemWidget.h>

#include <VeskCameraSim.h>
#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomLoadingDialog.h>
#include <skinkit/CustomPushButton.h>
#include <viewpane/Viewpane.h>

#include <qwt_plot_curve.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

using namespace ClientProgram;
using namespace ClientThermal;

namespace {

char g_thermalProgramName[] = "Tarvo";
const QString kThermalCamera = QStringLiteral("VKTH0005");
const QString kCloseQuestion = QStringLiteral("Are you sure you have set the parameter?");
// The virtual camera's frame, which the still image shows at its size.
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 512;
// Where the point is drawn, as fractions of the still image.
constexpr double kAtX = 0.25;
constexpr double kAtY = 0.75;
// Below every temperature the virtual camera measures (15 degrees and up).
constexpr int kThreshold = 10;
constexpr int kToolShapes = 0x1001;

// Picks the entry of a combo as a user does: its list opened with a click,
// the entry reached with the arrow keys and taken with Return.
bool pickEntry(QComboBox* combo, int wanted)
{
    if (!combo || !combo->isVisible() || wanted < 0 || wanted >= combo->count())
        return false;
    QTest::mouseClick(combo, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return combo->view() && combo->view()->isVisible(); }, 3000))
        return false;
    const int steps = wanted - combo->currentIndex();
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(combo->view(), steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    return QTest::qWaitFor([&] { return combo->currentIndex() == wanted; }, 2000);
}

// The widget of the still image that takes the mouse, and the image's
// fraction (fx, fy) in it: the label shows the image fitted to its size.
QWidget* imageUnderMouse(Viewpane* pane, double fx, double fy, QPoint* at)
{
    QWidget* target = pane->childAt(pane->rect().center());
    if (!target)
        target = pane;
    *at = QPoint(int(target->width() * fx), int(target->height() * fy));
    return target;
}

QVector<PointShape> toolPoints(TestTemperatureWidget* tool)
{
    QVector<PointShape> points;
    tool->viewpane()->GetPoints(points, kToolShapes);
    return points;
}

// The writes made while the region selector stood at the slot, as
// "node=value" (refused ones marked "!"), and whether the load command came
// after them.
QStringList writesForSlot(const QVector<NodeWrite>& log, int slot, bool* loadedAfter)
{
    QStringList lines;
    bool in = false;
    *loadedAfter = false;
    for (const NodeWrite& w : log) {
        if (w.node == QLatin1String("TempRegionSelector")) {
            in = w.value == QString::number(slot);
            continue;
        }
        if (w.node == QLatin1String("TempControlLoad")) {
            *loadedAfter = !lines.isEmpty();
            continue;
        }
        const bool regionNode = w.node.startsWith(QLatin1String("TempRegion"))
            || w.node.startsWith(QLatin1String("RegionDisplay"));
        if (in && regionNode)
            lines << QStringLiteral("%1=%2%3").arg(
                w.node, w.value, w.status ? QStringLiteral(" !") : QString());
    }
    return lines;
}

// A position as the camera takes it: on its increment from its minimum.
int onIncrement(int value, int64_t minimum, int64_t increment)
{
    return increment < 1 ? value : int((value - minimum) / increment * increment + minimum);
}

} // namespace

TEST(ClientEveryEntry, ThermalToolsOverTheThermalCamera)
{
    const QString celsius = QString(QChar(0x2103));
    struct {
        bool grabbing = false;
        // The tool, first run.
        bool toolOpened = false;
        QSize still;
        bool regionAdded = false;
        bool drawing = false;
        QList<QPoint> drawnAt;
        QPoint taken;
        int shapesDrawn = -1;
        bool alarmSet = false;
        QString averageChosen;
        bool windowsSet = false;
        bool closedByOK = false;
        QStringList boxesOnOK;
        // What the camera got.
        QStringList slotWrites;
        bool loadedAfter = false;
        int regionsTaken = -1;
        VESKSIM_THERMAL_REGION region {};
        // The tool, second run.
        bool reopened = false;
        QVector<int> rowsShown;
        QList<QPoint> readBack;
        QVector<PointShape> shapesShown;
        bool alarmRowShown = false;
        int curveBeforeApply = -1, curveAfterApply = -1;
        bool openAfterApply = false;
        int imagesAfterApply = 0;
        bool askedOnCancel = false;
        bool closedByCancel = false;
        // The page.
        bool rowClicked = false;
        bool pageShown = false;
        QStringList pageRows;
        QStringList pageCut = { QStringLiteral("not looked at") };
        QStringList navigatorCut = { QStringLiteral("not looked at") };
        QString names[2], sources[2], alarms[2];
        bool alarmLabelShown[2] = { true, false };
        int handed = INT_MIN;
        QString shownValue;
        QString curveValue;
        float lastSample = -1;
        double lastPlotted = -1;
        bool red[2] = { true, false };
        int curveBefore = 0, curveAfter = 0;
        unsigned framesBefore = 0, framesAfter = 0;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    // The walk begins from an empty region list.
    const QString config = configWithoutStartRegions(root);
    ASSERT_FALSE(config.isEmpty());
    qputenv("VESK_SIM_CONFIG", config.toLocal8Bit());
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    std::optional<LogKeeper> log;
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        log.emplace();
        w->activateWindow();
        QTest::qWaitForWindowActive(w);
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kThermalCamera, &id);
        seen.grabbing = tree && doubleClickRow(tree, kThermalCamera)
            && QTest::qWaitFor([&] { return connected(id); }, 10000)
            && QTest::qWaitFor([&] { return thermalView(id) != nullptr; }, 5000)
            && clickViewButton(id, "VeskGrabbing")
            && QTest::qWaitFor([&] { return grabbing(id) && framesOf(id) > 10; }, 5000);
        QRenderWidget* view = thermalView(id);
        if (!seen.grabbing || !view) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }

        // The tool from the view toolbar's temperature button: a point region
        // drawn with the mouse, its alarm, windows 0 and 4, then "OK".
        whenTheToolShows([&](TestTemperatureWidget* tool) {
            seen.toolOpened = true;
            Viewpane* pane = tool->viewpane();
            QTest::qWaitFor(
                [&] { return !tool->currentImage().isNull() && !pane->GetQImage().isNull(); }, 10000);
            seen.still = tool->currentImage().size();

            QTest::mouseClick(tool->pointButton(), Qt::LeftButton);
            CustomListWidget* list = tool->regionList();
            seen.regionAdded = list->currentRow() == 0 && tool->currentRegion();
            auto* row = qobject_cast<ROIEditItemWidget*>(list->itemWidget(list->item(0)));
            if (seen.regionAdded && row && row->GetEditBtn() && row->GetEditBtn()->isVisible()) {
                QTest::mouseClick(row->GetEditBtn(), Qt::LeftButton);
                seen.drawing = tool->activeEditButton() == row->GetEditBtn();
                QPoint at;
                QWidget* target = imageUnderMouse(pane, kAtX, kAtY, &at);
                QTest::mousePress(target, Qt::LeftButton, {}, at);
                QTest::mouseRelease(target, Qt::LeftButton, {}, at, 20);
                QTest::qWaitFor(
                    [&] { return tool->currentRegion() && !tool->currentRegion()->listPoint.isEmpty(); },
                    3000);
                if (tool->currentRegion())
                    seen.drawnAt = tool->currentRegion()->listPoint;
                if (!seen.drawnAt.isEmpty())
                    seen.taken = QPoint(
                        onIncrement(seen.drawnAt[0].x(), tool->pointXRange().nMin, tool->pointXRange().nInc),
                        onIncrement(seen.drawnAt[0].y(), tool->pointYRange().nMin, tool->pointYRange().nInc));
                seen.shapesDrawn = toolPoints(tool).size();
            }

            // The region's alarm: on, above the threshold.
            clickTabOf(tool->tabWidget(), 1);
            QListWidget* alarms = tool->alarmFeature()->listWidget();
            auto* alarm = qobject_cast<SingleAlarmItemWidget*>(alarms->itemWidget(alarms->item(1)));
            if (alarm && checkOn(alarm->findChild<CustomCheckBox*>(QStringLiteral("EnableCheckBox")))) {
                auto* reference = alarm->findChild<CustomLineEdit*>(QStringLiteral("ReferenceLineEdit"));
                if (QTest::qWaitFor([&] { return reference && reference->isVisible(); }, 2000)) {
                    QTest::mouseClick(reference, Qt::LeftButton);
                    reference->selectAll();
                    QTest::keyClicks(reference, QString::number(kThreshold));
                    QTest::keyClick(reference, Qt::Key_Return);
                    seen.alarmSet = true;
                }
            }

            // Window 0 on with the average, window 4 (the curve) on as
            // offered: the region in use, the maximum.
            clickTabOf(tool->tabWidget(), 2);
            TempWindowWidget* first = tool->displayFeature()->window(0);
            TempWindowWidget* curve = tool->displayFeature()->window(4);
            seen.windowsSet = first && curve
                && checkOn(first->findChild<CustomCheckBox*>(QStringLiteral("EnableCheckBox")))
                && checkOn(curve->findChild<CustomCheckBox*>(QStringLiteral("EnableCheckBox")));
            if (seen.windowsSet) {
                auto* source = first->findChild<QComboBox*>(QStringLiteral("SourceComboBox"));
                if (pickEntry(source, 2))
                    seen.averageChosen = source->currentText();
            }

            VeskSim_ClearNodeWrites(kThermalCamera.toLatin1().constData());
            // Any box that comes up over the saving tool is kept and closed.
            QTimer boxes;
            QObject::connect(&boxes, &QTimer::timeout, [&] {
                QWidget* box = QApplication::activeModalWidget();
                if (box && box != tool && box->inherits("CustomMessageBox")) {
                    seen.boxesOnOK << textsOf(box).simplified();
                    box->close();
                }
            });
            boxes.start(50);
            QTest::mouseClick(tool->okButton(), Qt::LeftButton);
            seen.closedByOK = QTest::qWaitFor([&] { return !tool->isVisible(); }, 15000);
        });
        clickViewButton(id, "TemperatureSet");
        if (TestTemperatureWidget* tool = TestTemperatureWidget::instance(); tool && tool->isVisible())
            TestTemperatureWidget::HideWindows(id);

        seen.slotWrites = writesForSlot(nodeWritesOf(kThermalCamera), 0, &seen.loadedAfter);
        VESKSIM_THERMAL_REGION regions[22] = {};
        seen.regionsTaken = VeskSim_ThermalRegions(kThermalCamera.toUtf8().constData(), regions, 22);
        for (int i = 0; i < seen.regionsTaken && i < 22; ++i) {
            if (regions[i].nRegion == 0)
                seen.region = regions[i];
        }

        // Opened again, the tool reads the region back from the camera:
        // its row listed, its point on the image; "Cencel" asks first.
        whenTheToolShows([&](TestTemperatureWidget* tool) {
            seen.reopened = true;
            QTest::qWaitFor([&] { return !tool->viewpane()->GetQImage().isNull(); }, 10000);
            seen.rowsShown = shownRegionRows(tool);
            if (TempRegionRowParam* record = tool->GetTempRegionParamMap().value(0, nullptr))
                seen.readBack = record->listPoint;
            seen.shapesShown = toolPoints(tool);
            clickTabOf(tool->tabWidget(), 1);
            QListWidget* alarms = tool->alarmFeature()->listWidget();
            seen.alarmRowShown = alarms->item(1) && !alarms->item(1)->isHidden();

            // "Apply Param" writes again and keeps the tool open on a
            // refreshing image; the save empties the curve, which the
            // frames have filled since the first save.
            QTest::qWaitFor([&] { return view->tempCurve().size() > 10; }, 5000);
            seen.curveBeforeApply = view->tempCurve().size();
            QTest::mouseClick(tool->applyButton(), Qt::LeftButton);
            QTest::qWaitFor(
                [&] {
                    return !tool->isSaveJobRunning()
                        && !qobject_cast<CustomLoadingDialog*>(QApplication::activeModalWidget());
                },
                10000);
            seen.curveAfterApply = view->tempCurve().size();
            seen.openAfterApply = tool->isVisible();
            const QMetaObject::Connection counting = QObject::connect(
                tool, &TestTemperatureWidget::SigUpdateImage, tool, [&] { ++seen.imagesAfterApply; });
            QTest::qWaitFor([&] { return seen.imagesAfterApply > 2; }, 3000);
            QObject::disconnect(counting);

            ModalWatcher watcher(tool, QStringLiteral("OK"));
            QTest::mouseClick(tool->cancelButton(), Qt::LeftButton);
            seen.askedOnCancel = watcher.sawText(kCloseQuestion);
            seen.closedByCancel = QTest::qWaitFor([&] { return !tool->isVisible(); }, 5000);
        });
        clickViewButton(id, "TemperatureSet");
        if (TestTemperatureWidget* tool = TestTemperatureWidget::instance(); tool && tool->isVisible())
            TestTemperatureWidget::HideWindows(id);

        // The page from the dock's navigator, read right after each hand-off.
        VeskMainFeatureWidget* panel = VeskMainFeatureWidget::existingInstance();
        auto* page = panel ? qobject_cast<TempWindowDisplayWidget*>(panel->GetTempWindowWidget()) : nullptr;
        if (page) {
            PageHandOffs handOffs(view, [&] {
                seen.shownValue = labelOf(page->Item(0), "ValueLabel");
                seen.handed = view->tempCurrentValues().value(0, INT_MIN);
                seen.curveValue = labelOf(page->Item(4), "ValueLabel");
                const QVector<float> history = view->tempCurve();
                seen.lastSample = history.isEmpty() ? -1 : history.last();
                QwtPlotCurve* plotted = page->Item(4)->CurvePlot()->Curve();
                seen.lastPlotted = plotted->dataSize() ? plotted->sample(plotted->dataSize() - 1).y() : -1;
            });
            seen.rowClicked = clickRow(w, QStringLiteral("Temperature Window"));
            seen.pageShown = QTest::qWaitFor([&] { return page->isVisible(); }, 3000);
            for (int i = 0; i < TempWindowDisplayWidget::kWindows; ++i) {
                if (page->Item(i)->isVisible())
                    seen.pageRows << QString::number(i);
            }
            // The navigator's rows at the dock's default width.
            if (QWidget* navigator = panel->groupStack() ? panel->groupStack()->currentWidget() : nullptr)
                seen.navigatorCut = TextFit::overflows(navigator);
            if (handOffs.waitMore(2)) {
                for (int i = 0; i < 2; ++i) {
                    WindowDisplayItemWidget* item = page->Item(i == 0 ? 0 : 4);
                    seen.names[i] = labelOf(item, "NameLabel");
                    seen.sources[i] = labelOf(item, "SourceLabel");
                    seen.alarms[i] = labelOf(item, "AlarmLabel");
                    auto* alarmLabel = item->findChild<CustomLabel*>(QStringLiteral("AlarmLabel"));
                    seen.alarmLabelShown[i] = alarmLabel && alarmLabel->isVisible();
                    seen.red[i] = item->IsAlarm();
                }
                seen.curveBefore = int(page->Item(4)->CurvePlot()->Curve()->dataSize());
                seen.framesBefore = framesOf(id);
                seen.pageCut = TextFit::overflows(page);
                // The dock with the page as the walk leaves it, for looking at.
                QDir().mkpath(QStringLiteral(TARVO_TEST_OUTPUT_DIR));
                panel->grab().save(QStringLiteral(TARVO_TEST_OUTPUT_DIR "/thermal_walk_panel.png"));
            }
            if (handOffs.waitMore(2)) {
                seen.curveAfter = int(page->Item(4)->CurvePlot()->Curve()->dataSize());
                seen.framesAfter = framesOf(id);
            }
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_thermalProgramName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    log.reset();
    VeskStartup::setStartedHook({});
    qunsetenv("VESK_SIM_CONFIG");
    VeskInterface::setLanguage(QString());

    std::printf("drawn at %s, curve %d samples before Apply, %d after; page curve %d then %d samples over "
                "%u frames; region 0 measured %d tenths, shown '%s'\n",
        seen.drawnAt.isEmpty() ? "nowhere"
                               : QStringLiteral("(%1, %2)")
                                     .arg(seen.drawnAt[0].x())
                                     .arg(seen.drawnAt[0].y())
                                     .toUtf8()
                                     .constData(),
        seen.curveBeforeApply, seen.curveAfterApply, seen.curveBefore, seen.curveAfter,
        seen.framesAfter - seen.framesBefore, seen.handed, seen.shownValue.toUtf8().constData());

    ASSERT_TRUE(seen.grabbing);
    ASSERT_TRUE(seen.toolOpened);
    EXPECT_EQ(seen.still, QSize(kFrameWidth, kFrameHeight));
    // The point is where the mouse put it on the image, in camera pixels.
    ASSERT_TRUE(seen.regionAdded);
    EXPECT_TRUE(seen.drawing);
    ASSERT_EQ(seen.drawnAt.size(), 1);
    const QPoint expected(int(kFrameWidth * kAtX), int(kFrameHeight * kAtY));
    EXPECT_LE((seen.drawnAt[0] - expected).manhattanLength(), 4)
        << seen.drawnAt[0].x() << ", " << seen.drawnAt[0].y();
    EXPECT_EQ(seen.shapesDrawn, 1);
    EXPECT_TRUE(seen.alarmSet);
    EXPECT_TRUE(seen.windowsSet);
    EXPECT_EQ(seen.averageChosen, QStringLiteral("Avg"));
    ASSERT_TRUE(seen.closedByOK);
    EXPECT_TRUE(seen.boxesOnOK.isEmpty()) << seen.boxesOnOK.join(" | ").toStdString();

    // The camera got the region on its increments and took it over with the
    // load command.
    const QPoint p = seen.taken;
    EXPECT_LT(std::abs(p.x() - seen.drawnAt[0].x()), 8);
    EXPECT_LT(std::abs(p.y() - seen.drawnAt[0].y()), 8);
    for (const QString& line : { QStringLiteral("TempRegionEnable=1"), QStringLiteral("TempRegionPointNum=1"),
             QStringLiteral("TempRegionPointPositionX=%1").arg(p.x()),
             QStringLiteral("TempRegionPointPositionY=%1").arg(p.y()),
             QStringLiteral("TempRegionAlarmRuleEnable=1"), QStringLiteral("TempRegionAlarmRuleSource=0"),
             QStringLiteral("TempRegionAlarmRuleCondition=0"),
             QStringLiteral("TempRegionAlarmReferenceValue=%1").arg(kThreshold),
             QStringLiteral("RegionDisplayEnable=1") })
        EXPECT_TRUE(seen.slotWrites.contains(line))
            << line.toStdString() << " not in\n  " << seen.slotWrites.join("\n  ").toStdString();
    EXPECT_TRUE(seen.loadedAfter);
    ASSERT_GE(seen.regionsTaken, 1);
    EXPECT_EQ(seen.region.nRegion, 0u);
    EXPECT_TRUE(seen.region.bEnable);
    ASSERT_EQ(seen.region.nPoints, 1u);
    EXPECT_EQ(QPoint(seen.region.nX[0], seen.region.nY[0]), p);

    // The tool opened again shows what the camera holds.
    ASSERT_TRUE(seen.reopened);
    EXPECT_EQ(seen.rowsShown, QVector<int> { 0 });
    EXPECT_EQ(seen.readBack, QList<QPoint> { p });
    ASSERT_EQ(seen.shapesShown.size(), 1);
    EXPECT_NEAR(seen.shapesShown[0].dX, double(float(p.x()) / kFrameWidth), 1e-6);
    EXPECT_NEAR(seen.shapesShown[0].dY, double(float(p.y()) / kFrameHeight), 1e-6);
    EXPECT_TRUE(seen.alarmRowShown);
    EXPECT_GT(seen.curveBeforeApply, 10);
    EXPECT_LT(seen.curveAfterApply, seen.curveBeforeApply) << "the save empties the curve";
    EXPECT_TRUE(seen.openAfterApply);
    EXPECT_GT(seen.imagesAfterApply, 2) << "the still image refreshes after Apply";
    EXPECT_TRUE(seen.askedOnCancel);
    EXPECT_TRUE(seen.closedByCancel);

    // The page: window 0 the region's average (another value than the
    // alarm's, so without alarm), window 4 its maximum with the alarm.
    EXPECT_TRUE(seen.rowClicked);
    EXPECT_TRUE(seen.pageShown);
    EXPECT_EQ(seen.pageRows, (QStringList { "0", "4" }));
    EXPECT_TRUE(seen.pageCut.isEmpty()) << seen.pageCut.join("\n").toStdString();
    EXPECT_TRUE(seen.navigatorCut.isEmpty()) << seen.navigatorCut.join("\n").toStdString();
    EXPECT_EQ(seen.names[0], QStringLiteral("0.Point"));
    EXPECT_EQ(seen.names[1], QStringLiteral("0.Point"));
    EXPECT_EQ(seen.sources[0], QStringLiteral("Average"));
    EXPECT_EQ(seen.sources[1], QStringLiteral("Maximum"));
    EXPECT_FALSE(seen.alarmLabelShown[0]) << seen.alarms[0].toStdString();
    EXPECT_TRUE(seen.alarmLabelShown[1]);
    EXPECT_EQ(seen.alarms[1], QStringLiteral(" > %1").arg(kThreshold) + celsius);
    EXPECT_FALSE(seen.red[0]);
    EXPECT_TRUE(seen.red[1]);
    // The camera's measurement of the point, as the view took it from the
    // frame and the page shows it.
    ASSERT_GE(seen.handed, 150) << seen.shownValue.toStdString();
    EXPECT_EQ(seen.shownValue, QStringLiteral("%1 ").arg(seen.handed * 0.1, 0, 'f', 1) + celsius);
    // The curve grows with the frames, its last sample the value of its row.
    EXPECT_GT(seen.curveBefore, 0);
    EXPECT_GT(seen.curveAfter, seen.curveBefore) << "the curve grows with the frames";
    EXPECT_GT(seen.framesAfter, seen.framesBefore);
    // At most a sample a frame: the view takes them from the frames' results.
    EXPECT_LE(seen.curveAfter - seen.curveBefore, int(seen.framesAfter - seen.framesBefore) + 3);
    EXPECT_NEAR(seen.lastPlotted, seen.lastSample, 1e-4);
    EXPECT_EQ(seen.curveValue, QStringLiteral("%1 ").arg(double(seen.lastSample), 0, 'f', 1) + celsius);
    EXPECT_TRUE(exitAsked);
    // Nothing on the way passed over a part of the program as missing.
    QStringList missing;
    EXPECT_FALSE(LogKeeper::lines().isEmpty());
    for (const QString& line : LogKeeper::lines()) {
        if (line.contains(QStringLiteral("not in the program yet"))
            || line.contains(QStringLiteral("it was not installed")))
            missing << line;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral("\n")).toStdString();
}
