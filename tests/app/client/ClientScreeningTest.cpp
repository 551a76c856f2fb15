// The temperature screening tool as a user opens it, in this process under X
// over the virtual cameras: the thermal camera opened by a double-click on
// its row, started from its view's toolbar, and the tool opened with the
// toolbar's "TemperatureSet" button. The tool shows the camera's still image
// at the frame's size and the screening page's rows; "Cancel", its question
// answered OK, closes it, and afterwards no still image arrives and the
// image view holds none of the tool's shapes, though a point region was
// added and drawn on the image before. Opened again, the camera
// unplugged closes it without a question. Pictures of the dialog on each tab
// in each skin are written for looking at.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "ClientThermal.h"
#include "QVeskMainWindow.h"
#include "ROIEditItemWidget.h"
#include "TemperatureFeature.h"
#include "TestTemperatureWidget.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"
#include "TextFit.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomListWidget.h>
#include <skinkit/CustomPushButton.h>
#include <viewpane/Viewpane.h>

#include <CTreeItemValue.h>
#include <VeskCameraSim.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace ClientProgram;
using namespace ClientThermal;

namespace {

char g_programName[] = "Tarvo";
const QString kThermal = QStringLiteral("VKTH0005");
const QString kQuestion = QStringLiteral("Are you sure you have set the parameter?");

int toolShapes(TestTemperatureWidget* tool)
{
    QVector<PointShape> points;
    QVector<LineShape> lines;
    QVector<PolygonShape> polygons;
    QVector<CircleShape> circles;
    tool->viewpane()->GetPoints(points, 0x1001);
    tool->viewpane()->GetLines(lines, 0x1001);
    tool->viewpane()->GetPolygons(polygons, 0x1001);
    tool->viewpane()->GetCircles(circles, 0x1001);
    return points.size() + lines.size() + polygons.size() + circles.size();
}

} // namespace

TEST(ClientScreening, OpensOnTheStillImageClosesOnCancelAndWithTheCamera)
{
    struct {
        bool grabbing = false;
        bool opened = false;
        QSize image;
        QSize scale;
        QStringList rows;
        QStringList pictures;
        QStringList cut;
        bool drawn = false;
        int shapesBeforeClose = -1;
        bool asked = false;
        bool closed = false;
        int imagesAfterClose = -1;
        int shapesAfterClose = -1;
        bool reopened = false;
        bool closedByUnplug = false;
        bool askedOnUnplug = true;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kThermal, &id);
        seen.grabbing = tree && doubleClickRow(tree, kThermal)
            && QTest::qWaitFor([&] { return connected(id); }, 10000)
            && QTest::qWaitFor([&] { return COMMONINTERFACE::findRenderWidget(id) != nullptr; }, 5000)
            && clickViewButton(id, "VeskGrabbing")
            && QTest::qWaitFor([&] { return grabbing(id) && framesOf(id) > 10; }, 5000);
        if (!seen.grabbing) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }

        QPointer<TestTemperatureWidget> kept;
        whenTheToolShows([&](TestTemperatureWidget* tool) {
            kept = tool;
            seen.opened = true;
            // The still image reaches the view before shapes can be drawn on it.
            QTest::qWaitFor(
                [&] { return !tool->currentImage().isNull() && !tool->viewpane()->GetQImage().isNull(); },
                10000);
            seen.image = tool->currentImage().size();
            seen.scale = QSize(tool->imageWidth(), tool->imageHeight());
            TemperatureFeature* page = tool->temperatureFeature();
            for (const char* name : { "Custom_PseudoMode", "Custom_PalettesMode", "Custom_CameraParam",
                     "Brightness", "Custom_GloubTempurature", "FullScreenEmissivity", "Custom_ExpertMode",
                     "TempRegionEmissivity" }) {
                VeskPropertyTreeItem* item = page->getItemByNodeName(QLatin1String(name));
                if (item)
                    seen.rows << QLatin1String(name);
            }

            // A point region added and drawn on the image, as a user does.
            QTest::mouseClick(tool->pointButton(), Qt::LeftButton);
            if (ROIEditItemWidget* row = rowWidget(tool, 0)) {
                QTest::mouseClick(row->GetEditBtn(), Qt::LeftButton);
                clickAt(tool->viewpane(), tool->viewpane()->rect().center());
                seen.drawn = QTest::qWaitFor(
                    [&] { return tool->currentRegion() && tool->currentRegion()->listPoint.size() == 1; },
                    3000);
            }

            // The dialog on each tab, in each skin.
            const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
            QDir().mkpath(folder);
            const struct {
                int action;
                const char* name;
            } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
            const char* const tabs[] = { "Screening", "Alarm", "Display" };
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                for (int tab = 0; tab < 3; ++tab) {
                    tool->tabWidget()->setCurrentIndex(tab);
                    QTest::qWait(500);
                    const QRect area(tool->mapToGlobal(QPoint(0, 0)), tool->size());
                    const QString file = folder
                        + QStringLiteral("/screening_%1_%2.png")
                              .arg(QLatin1String(skin.name), QLatin1String(tabs[tab]));
                    if (QGuiApplication::primaryScreen()->grabWindow(0).copy(area).save(file))
                        seen.pictures << file;
                    for (const QString& text : TextFit::overflows(tool)) {
                        // The display page's sample value "0 ℃": its label
                        // is one line of its own page, reported apart.
                        if (text.contains(QLatin1String("ExampleLabel")))
                            continue;
                        seen.cut << QStringLiteral("%1/%2: %3")
                                        .arg(QLatin1String(skin.name), QLatin1String(tabs[tab]), text);
                    }
                }
            }
            tool->tabWidget()->setCurrentIndex(0);
            seen.shapesBeforeClose = toolShapes(tool);

            {
                ModalWatcher watcher(tool, QStringLiteral("OK"));
                QTest::mouseClick(tool->cancelButton(), Qt::LeftButton);
                seen.asked = watcher.sawText(kQuestion);
            }
        });
        clickViewButton(id, "TemperatureSet");
        seen.closed = kept && !kept->isVisible();
        if (kept) {
            int images = 0;
            const QMetaObject::Connection counting
                = QObject::connect(kept, &TestTemperatureWidget::SigUpdateImage, kept, [&] { ++images; });
            QTest::qWait(500);
            QObject::disconnect(counting);
            seen.imagesAfterClose = images;
            seen.shapesAfterClose = toolShapes(kept);
        }

        // Opened again: the camera goes, and the tool with it.
        whenTheToolShows([&](TestTemperatureWidget* tool) {
            seen.reopened = true;
            ModalWatcher watcher(tool, QStringLiteral("-"));
            VeskSim_Unplug(kThermal.toUtf8().constData());
            seen.closedByUnplug = QTest::qWaitFor([&] { return !tool->isVisible(); }, 10000);
            seen.askedOnUnplug = watcher.sawText(kQuestion);
            if (!seen.closedByUnplug)
                TestTemperatureWidget::HideWindows(tool->cameraID());
        });
        if (!clickViewButton(id, "TemperatureSet") && TestTemperatureWidget::instance())
            TestTemperatureWidget::HideWindows(id);
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());
    VeskSim_Replug(kThermal.toUtf8().constData());

    ASSERT_TRUE(seen.grabbing);
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.image, QSize(640, 512));
    EXPECT_EQ(seen.scale, QSize(640, 512));
    EXPECT_EQ(seen.rows,
        QStringList({ "Custom_PseudoMode", "Custom_PalettesMode", "Custom_CameraParam", "Brightness",
            "Custom_GloubTempurature", "FullScreenEmissivity", "Custom_ExpertMode",
            "TempRegionEmissivity" }));
    EXPECT_EQ(seen.pictures.size(), 9);
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join("\n").toStdString();
    EXPECT_TRUE(seen.drawn);
    EXPECT_EQ(seen.shapesBeforeClose, 1);
    EXPECT_TRUE(seen.asked);
    EXPECT_TRUE(seen.closed);
    EXPECT_EQ(seen.imagesAfterClose, 0);
    EXPECT_EQ(seen.shapesAfterClose, 0);
    EXPECT_TRUE(seen.reopened);
    EXPECT_TRUE(seen.closedByUnplug);
    EXPECT_FALSE(seen.askedOnUnplug);
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
