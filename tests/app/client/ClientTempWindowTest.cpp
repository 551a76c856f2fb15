// The Features dock's "Temperature Window" page over a grabbing thermal
// camera, in this process under X over the virtual cameras: the program's
// own start-up, the camera opened by a double-click on its row and started
// from its view's toolbar, the page chosen in the dock's navigator. The
// page shows the statistic the camera measures for the window's region,
// turns red once the region's alarm threshold is crossed, and its curve
// grows with the view's hand-offs. Pictures of the page in each skin are
// written for looking at.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "ClientThermal.h"
#include "DisplayWindowParam.h"
#include "QRenderWidget.h"
#include "QVeskMainWindow.h"
#include "TempCurvePlot.h"
#include "TempRegionRowParam.h"
#include "TempWindowDisplayTools.h"
#include "TempWindowDisplayWidget.h"
#include "VeskMainFeatureWidget.h"
#include "VeskStartup.h"
#include "WindowDisplayItemWidget.h"

#include "TempDataRoot.h"
#include "TextFit.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomLabel.h>

#include <qwt_plot_curve.h>

#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace ClientProgram;
using namespace ClientThermal;

namespace {

char g_programName[] = "Tarvo";
const QString kThermal = QStringLiteral("VKTH0005");
// The virtual camera's region 1 averages 220 to 269 tenths of a degree.
constexpr int kRegion = 1;
constexpr int kAverage = 2;

bool isRed(WindowDisplayItemWidget* row)
{
    auto* value = row->findChild<CustomLabel*>(QStringLiteral("ValueLabel"));
    return value && value->cFontColor() == QColor(QStringLiteral("#FF0000"));
}

// The region and the windows as the screening tool leaves them in the
// camera's view after saving, and its relabelling of the page.
void setAsTheToolSaves(QRenderWidget* view, float threshold)
{
    QMap<int, TempRegionRowParam*>& regions = *view->GetTempRegionParamMap();
    TempRegionRowParam* region = regions.value(kRegion, nullptr);
    if (!region) {
        region = new TempRegionRowParam;
        regions.insert(kRegion, region);
    }
    region->bEnable = true;
    region->nRegionID = kRegion;
    region->nROIType = ROI_ACTION_POINT;
    region->bAlarm = true;
    region->nAlarmSource = kAverage;
    region->nAlarmCondition = 0;
    region->stAlarmReference.fCurValue = threshold;
    DisplayWindowParam* windows = view->GetDisplayWindowParam();
    for (int i : { 0, 4 }) {
        windows[i].bEnable = true;
        windows[i].nRegionID = kRegion;
        windows[i].nValueType = kAverage;
    }
    TempWindowDisplayTools::updateLabelInfo(windows, regions);
}

} // namespace

// The view's records set as the screening tool leaves them when it saves,
// twice (a threshold above, then one below what the region reads), so that
// the page is seen white and then red; the walk through the tool itself is
// ClientTempWindowTool's.
TEST(ClientTempWindow, PageShowsTheWindowsTheViewRecordsAsTheToolLeavesThem)
{
    const QString celsius = QString(QChar(0x2103));
    struct {
        bool grabbing = false;
        bool rowClicked = false;
        bool pageShown = false;
        QStringList rowsShown;
        QString value;
        double degrees = -1;
        bool whiteBelow = false;
        int curveBefore = 0, curveAfter = 0;
        bool redAbove = false;
        QStringList pictures;
        QStringList cut;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        seen.grabbing = openAndGrab(w, &id);
        VeskMainFeatureWidget* panel = VeskMainFeatureWidget::existingInstance();
        auto* page = panel ? qobject_cast<TempWindowDisplayWidget*>(panel->GetTempWindowWidget()) : nullptr;
        QRenderWidget* view = thermalView(id);
        if (!seen.grabbing || !page || !view) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        PageHandOffs handOffs(view);
        setAsTheToolSaves(view, 30.0f);

        seen.rowClicked = clickRow(w, QStringLiteral("Temperature Window"));
        seen.pageShown = QTest::qWaitFor([&] { return page->isVisible(); }, 3000);
        for (int i = 0; i < TempWindowDisplayWidget::kWindows; ++i) {
            if (page->Item(i)->isVisible())
                seen.rowsShown << QString::number(i);
        }

        WindowDisplayItemWidget* value = page->Item(0);
        WindowDisplayItemWidget* curve = page->Item(4);
        if (handOffs.waitMore(2)) {
            seen.value = labelOf(value, "ValueLabel");
            seen.degrees = seen.value.section(QLatin1Char(' '), 0, 0).toDouble();
            seen.whiteBelow = !isRed(value) && !isRed(curve);
            seen.curveBefore = int(curve->CurvePlot()->Curve()->dataSize());
        }
        if (handOffs.waitMore(2))
            seen.curveAfter = int(curve->CurvePlot()->Curve()->dataSize());

        // The threshold lowered below everything the region reads.
        setAsTheToolSaves(view, 20.0f);
        seen.redAbove = handOffs.waitMore(2) && isRed(value) && isRed(curve);

        // The page in each skin, an alarm on.
        const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        const struct {
            int action;
            const char* name;
        } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
        for (const auto& skin : skins) {
            w->OnMenuActionTriggered(w->GetAction(skin.action));
            handOffs.waitMore(2);
            QTest::qWait(100);
            const QString file
                = folder + QStringLiteral("/temperature_window_%1.png").arg(QLatin1String(skin.name));
            if (panel->grab().save(file))
                seen.pictures << file;
            for (const QString& text : TextFit::overflows(page))
                seen.cut << QStringLiteral("%1: %2").arg(QLatin1String(skin.name), text);
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.grabbing);
    EXPECT_TRUE(seen.rowClicked);
    EXPECT_TRUE(seen.pageShown);
    EXPECT_EQ(seen.rowsShown, (QStringList { "0", "4" }));
    EXPECT_TRUE(seen.value.endsWith(QStringLiteral(" ") + celsius)) << seen.value.toStdString();
    EXPECT_GE(seen.degrees, 22.0) << seen.value.toStdString();
    EXPECT_LE(seen.degrees, 26.9) << seen.value.toStdString();
    EXPECT_TRUE(seen.whiteBelow);
    EXPECT_GT(seen.curveBefore, 1);
    EXPECT_GT(seen.curveAfter, seen.curveBefore) << "the curve grows";
    EXPECT_TRUE(seen.redAbove);
    EXPECT_EQ(seen.pictures.size(), 3);
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join("\n").toStdString();
    EXPECT_TRUE(exitAsked);

    // The page is in the program: neither start-up nor the panel says it
    // runs without it.
    QStringList without;
    for (const QString& name :
        QDir(VeskInterface::userDataPath() + "/Log").entryList({ "*.log" }, QDir::Files)) {
        QFile file(VeskInterface::userDataPath() + "/Log/" + name);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            without
                += QString::fromUtf8(file.readAll()).split('\n').filter(QStringLiteral("temperature window"));
    }
    EXPECT_TRUE(without.isEmpty()) << without.join("\n").toStdString();
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
