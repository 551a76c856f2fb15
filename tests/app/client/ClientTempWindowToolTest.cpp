// The Features dock's "Temperature Window" page fed by what a user sets in
// the screening tool, in this process under X over the virtual cameras: the
// thermal camera opened by a double-click on its row and started from its
// view's toolbar, the tool opened with the toolbar's "TemperatureSet"
// button, a point region drawn on its still image, the region's alarm
// threshold set on the Alarm tab, display windows 0 and 4 switched on on
// the Display tab, "OK". The page chosen in the dock's navigator then shows
// the statistic the camera measures in the region, red above the threshold,
// and a growing curve.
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

#include "TempDataRoot.h"

#include <AlarmFeature.h>
#include <DisplayFeature.h>
#include <ROIEditItemWidget.h>
#include <SingleAlarmItemWidget.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomLineEdit.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomPushButton.h>
#include <viewpane/Viewpane.h>

#include <VeskCameraSim.h>

#include <qwt_plot_curve.h>

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>

using namespace ClientProgram;
using namespace ClientThermal;

namespace {

char g_programName[] = "Tarvo";
const QString kThermal = QStringLiteral("VKTH0005");
// Below every temperature the virtual camera measures (15 degrees and up).
constexpr float kThreshold = 10.0f;

} // namespace

TEST(ClientTempWindowTool, PageShowsWhatTheScreeningToolSet)
{
    const QString celsius = QString(QChar(0x2103));
    struct {
        bool grabbing = false;
        bool toolOpened = false;
        bool regionAdded = false;
        bool drawn = false;
        bool alarmSet = false;
        bool windowsSet = false;
        bool closed = false;
        int loaded = 0;
        bool rowClicked = false;
        QStringList rowsShown;
        QString alarm;
        QString value;
        int measured = INT_MIN;
        bool red = false;
        int curveBefore = 0, curveAfter = 0;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    // The walk begins from an empty region list.
    const QString config = configWithoutStartRegions(root);
    ASSERT_FALSE(config.isEmpty());
    qputenv("VESK_SIM_CONFIG", config.toLocal8Bit());
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        seen.grabbing = openAndGrab(w, &id);
        if (!seen.grabbing) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }

        whenTheToolShows([&](TestTemperatureWidget* tool) {
            seen.toolOpened = true;
            // Shapes are drawn once the view shows the still image.
            QTest::qWaitFor([&] { return !tool->viewpane()->GetQImage().isNull(); }, 10000);
            // A point region: the point button lists the first free point slot.
            QTest::mouseClick(tool->pointButton(), Qt::LeftButton);
            CustomListWidget* list = tool->regionList();
            seen.regionAdded = list->currentRow() == 0 && tool->currentRegion();
            auto* row = qobject_cast<ROIEditItemWidget*>(list->itemWidget(list->item(0)));
            if (seen.regionAdded && row && row->GetEditBtn()) {
                QTest::mouseClick(row->GetEditBtn(), Qt::LeftButton);
                // Drawn in the middle of the still image.
                Viewpane* pane = tool->viewpane();
                QWidget* target = pane->childAt(pane->rect().center());
                if (!target)
                    target = pane;
                const QPoint at = target->mapFrom(pane, pane->rect().center());
                QTest::mousePress(target, Qt::LeftButton, {}, at);
                QTest::mouseRelease(target, Qt::LeftButton, {}, at, 20);
                seen.drawn = QTest::qWaitFor(
                    [&] { return tool->currentRegion() && !tool->currentRegion()->listPoint.isEmpty(); },
                    3000);
            }

            // Its alarm: on, the maximum above the threshold.
            clickTabOf(tool->tabWidget(), 1);
            QTest::qWait(100);
            auto* alarm = qobject_cast<SingleAlarmItemWidget*>(
                tool->alarmFeature()->listWidget()->itemWidget(tool->alarmFeature()->listWidget()->item(1)));
            if (alarm && checkOn(alarm->findChild<CustomCheckBox*>(QStringLiteral("EnableCheckBox")))) {
                QTest::qWait(50);
                auto* reference = alarm->findChild<CustomLineEdit*>(QStringLiteral("ReferenceLineEdit"));
                if (reference && reference->isVisible()) {
                    QTest::mouseClick(reference, Qt::LeftButton);
                    reference->selectAll();
                    QTest::keyClicks(reference, QString::number(double(kThreshold)));
                    QTest::keyClick(reference, Qt::Key_Return);
                    seen.alarmSet = true;
                }
            }

            // Windows 0 and 4 on; the region in use is the one offered.
            clickTabOf(tool->tabWidget(), 2);
            QTest::qWait(100);
            seen.windowsSet = true;
            for (int n : { 0, 4 }) {
                TempWindowWidget* window = tool->displayFeature()->window(n);
                seen.windowsSet = seen.windowsSet && window
                    && checkOn(window->findChild<CustomCheckBox*>(QStringLiteral("EnableCheckBox")));
            }

            ModalWatcher boxes(tool, QStringLiteral("OK"));
            QTest::mouseClick(tool->okButton(), Qt::LeftButton);
            seen.closed = QTest::qWaitFor([&] { return !tool->isVisible(); }, 15000);
        });
        clickViewButton(id, "TemperatureSet");
        if (TestTemperatureWidget::instance() && TestTemperatureWidget::instance()->isVisible())
            TestTemperatureWidget::HideWindows(id);

        VESKSIM_THERMAL_REGION regions[22] = {};
        const int loaded = VeskSim_ThermalRegions(kThermal.toUtf8().constData(), regions, 22);
        for (int i = 0; i < loaded; ++i)
            seen.loaded += regions[i].nRegion == 0 && regions[i].bEnable ? 1 : 0;

        VeskMainFeatureWidget* panel = VeskMainFeatureWidget::existingInstance();
        auto* page = panel ? qobject_cast<TempWindowDisplayWidget*>(panel->GetTempWindowWidget()) : nullptr;
        QRenderWidget* view = thermalView(id);
        if (seen.closed && page && view) {
            // The page and the value the view handed on, at each hand-off.
            QString shown;
            int handed = INT_MIN;
            PageHandOffs handOffs(view, [&] {
                shown = labelOf(page->Item(0), "ValueLabel");
                handed = view->tempCurrentValues().value(0, INT_MIN);
            });
            seen.rowClicked = clickRow(w, QStringLiteral("Temperature Window"))
                && QTest::qWaitFor([&] { return page->isVisible(); }, 3000);
            for (int i = 0; i < TempWindowDisplayWidget::kWindows; ++i) {
                if (page->Item(i)->isVisible())
                    seen.rowsShown << QString::number(i);
            }
            if (handOffs.waitMore(2)) {
                WindowDisplayItemWidget* first = page->Item(0);
                seen.alarm = labelOf(first, "AlarmLabel");
                seen.value = shown;
                seen.measured = handed;
                seen.red = first->IsAlarm() && page->Item(4)->IsAlarm();
                seen.curveBefore = int(page->Item(4)->CurvePlot()->Curve()->dataSize());
            }
            if (handOffs.waitMore(2))
                seen.curveAfter = int(page->Item(4)->CurvePlot()->Curve()->dataSize());
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    qunsetenv("VESK_SIM_CONFIG");
    VeskInterface::setLanguage(QString());

    std::printf("region 0 measured %d tenths, shown '%s', alarm '%s', curve %d then %d samples\n",
        seen.measured, seen.value.toUtf8().constData(), seen.alarm.toUtf8().constData(), seen.curveBefore,
        seen.curveAfter);
    ASSERT_TRUE(seen.grabbing);
    ASSERT_TRUE(seen.toolOpened);
    EXPECT_TRUE(seen.regionAdded);
    EXPECT_TRUE(seen.drawn);
    EXPECT_TRUE(seen.alarmSet);
    EXPECT_TRUE(seen.windowsSet);
    ASSERT_TRUE(seen.closed);
    EXPECT_EQ(seen.loaded, 1) << "the camera measures the drawn region";
    EXPECT_TRUE(seen.rowClicked);
    EXPECT_EQ(seen.rowsShown, (QStringList { "0", "4" }));
    EXPECT_EQ(seen.alarm, QStringLiteral(" > 10") + celsius);
    // The camera's maximum in the region, as the view took it from the frame.
    ASSERT_GE(seen.measured, 150) << seen.value.toStdString();
    EXPECT_EQ(seen.value, QStringLiteral("%1 ").arg(seen.measured * 0.1, 0, 'f', 1) + celsius);
    EXPECT_TRUE(seen.red);
    EXPECT_GT(seen.curveBefore, 0);
    EXPECT_GT(seen.curveAfter, seen.curveBefore) << "the curve grows";
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
