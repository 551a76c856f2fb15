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
#include "QCameraTask.h"
#include "QPreviewWidget.h"
#include "QRenderWidget.h"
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
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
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
        seen.grabbing = openAndGrab(w, &id);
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

            // A point region added (the first free point row) and drawn on
            // the image, as a user does.
            QTest::mouseClick(tool->pointButton(), Qt::LeftButton);
            if (ROIEditItemWidget* row = rowWidget(tool, tool->regionList()->currentRow())) {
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

namespace {

QImage screenAt(QWidget* widget)
{
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The points of a picture in a colour: the live view's region outlines are
// green, the tool's shapes blue (their default colour 53, 133, 253).
int greenPoints(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            n += qGreen(c) > 180 && qRed(c) < 100 && qBlue(c) < 100 ? 1 : 0;
        }
    return n;
}

int bluePoints(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            n += qBlue(c) > 200 && qRed(c) < 110 && qGreen(c) > 100 && qGreen(c) < 170 ? 1 : 0;
        }
    return n;
}

// The most green points the live view shows over a few frames (the labels
// beside the outlines follow the readings), in all of it and in a square of
// 30 pixels about its middle.
struct LiveGreen {
    int all = 0, middle = 0;
};
LiveGreen liveGreen(QWidget* preview)
{
    LiveGreen most;
    for (int i = 0; i < 6; ++i) {
        QTest::qWait(120);
        const QImage image = screenAt(preview);
        most.all = std::max(most.all, greenPoints(image));
        const QRect middle(image.width() / 2 - 15, image.height() / 2 - 15, 30, 30);
        most.middle = std::max(most.middle, greenPoints(image.copy(middle)));
    }
    return most;
}

// The regions as the camera holds them: per slot whether it is in use and
// its points (a circle's centre and radius), read through its selectors,
// which are put back.
QStringList regionsOfCamera(QCameraTask* task)
{
    QStringList out;
    _VESKCC_ENUMVALUE_T keep {};
    if (!task || !task->GetEnumerationNodePropertyValue(QStringLiteral("TempRegionSelector"), &keep))
        return out;
    auto integer = [&](const char* name) {
        _VESKCC_INTVALUE_EX_T v {};
        return task->GetIntegerNodePropertyValue(QLatin1String(name), &v) ? v.nCurValue : -1;
    };
    for (int slot = 0; slot < 22; ++slot) {
        if (!task->SetEnumerationNodePropertyValue(QStringLiteral("TempRegionSelector"), unsigned(slot)))
            continue;
        bool on = false;
        task->GetBooleanNodePropertyValue(QStringLiteral("TempRegionEnable"), &on);
        if (!on)
            continue;
        QString line = QStringLiteral("%1:").arg(slot);
        if (slot == 21) {
            line += QStringLiteral(" (%1,%2) r%3")
                        .arg(integer("TempRegionCenterPointPositionX"))
                        .arg(integer("TempRegionCenterPointPositionY"))
                        .arg(integer("TempRegionRadius"));
        } else {
            const long long count = integer("TempRegionPointNum");
            for (long long i = 0; i < count; ++i) {
                task->SetEnumerationNodePropertyValue(QStringLiteral("TempRegionPointSelector"), unsigned(i));
                line += QStringLiteral(" (%1,%2)")
                            .arg(integer("TempRegionPointPositionX"))
                            .arg(integer("TempRegionPointPositionY"));
            }
        }
        out << line;
    }
    task->SetEnumerationNodePropertyValue(QStringLiteral("TempRegionSelector"), unsigned(keep.nCurValue));
    return out;
}

} // namespace

// The regions the camera holds, outlined in its live view, as the tool shows
// them and as "OK" leaves them with one point region added in the middle of
// the image: the X server's pixels of the live view and of the tool's still
// image, and the camera's region settings.
TEST(ClientScreening, ShowsTheCamerasRegionsAndOKKeepsThem)
{
    struct {
        bool grabbing = false, opened = false, added = false, closed = false;
        QStringList before, after;
        LiveGreen greenBefore, greenAfter;
        int addedRow = -1;
        QVector<int> rows;
        int shapes = -1, blue = -1;
        QStringList pictures, cut;
        int taken = -1, takenInUse = -1;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        seen.grabbing = openAndGrab(w, &id);
        QRenderWidget* view = seen.grabbing ? thermalView(id) : nullptr;
        if (!view) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        QWidget* preview = reinterpret_cast<QWidget*>(view->previewWidget());
        seen.before = regionsOfCamera(cameraTask(id));
        seen.greenBefore = liveGreen(preview);
        const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        screenAt(preview).save(folder + QStringLiteral("/screening_live_before.png"));

        whenTheToolShows([&](TestTemperatureWidget* tool) {
            seen.opened = true;
            Viewpane* pane = tool->viewpane();
            QTest::qWaitFor([&] { return !pane->GetQImage().isNull(); }, 10000);
            QTest::qWait(300);
            seen.rows = shownRegionRows(tool);
            seen.shapes = toolShapes(tool);
            seen.blue = bluePoints(screenAt(pane));

            const struct {
                int action;
                const char* name;
            } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                QTest::qWait(500);
                const QString file
                    = folder + QStringLiteral("/screening_regions_%1.png").arg(QLatin1String(skin.name));
                if (screenAt(tool).save(file))
                    seen.pictures << file;
                for (const QString& text : TextFit::overflows(tool)) {
                    if (!text.contains(QLatin1String("ExampleLabel")))
                        seen.cut << QStringLiteral("%1: %2").arg(QLatin1String(skin.name), text);
                }
            }

            // One more region: a point in the middle of the image.
            QTest::mouseClick(tool->pointButton(), Qt::LeftButton);
            seen.addedRow = tool->regionList()->currentRow();
            if (ROIEditItemWidget* row = rowWidget(tool, seen.addedRow)) {
                QTest::mouseClick(row->GetEditBtn(), Qt::LeftButton);
                clickAt(pane, pane->rect().center());
                seen.added = QTest::qWaitFor(
                    [&] { return tool->currentRegion() && tool->currentRegion()->listPoint.size() == 1; },
                    3000);
            }

            ModalWatcher watcher(tool, QStringLiteral("OK"));
            QTest::mouseClick(tool->okButton(), Qt::LeftButton);
            seen.closed = QTest::qWaitFor([&] { return !tool->isVisible(); }, 15000);
        });
        clickViewButton(id, "TemperatureSet");
        if (TestTemperatureWidget::instance() && TestTemperatureWidget::instance()->isVisible())
            TestTemperatureWidget::HideWindows(id);

        VESKSIM_THERMAL_REGION regions[22] = {};
        seen.taken = VeskSim_ThermalRegions(kThermal.toUtf8().constData(), regions, 22);
        seen.takenInUse = 0;
        for (int i = 0; i < seen.taken && i < 22; ++i)
            seen.takenInUse += regions[i].bEnable ? 1 : 0;
        QTest::qWaitFor([&] { return framesOf(id) > 10; }, 2000);
        seen.after = regionsOfCamera(cameraTask(id));
        seen.greenAfter = liveGreen(preview);
        screenAt(preview).save(folder + QStringLiteral("/screening_live_after.png"));
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.grabbing);
    ASSERT_FALSE(seen.before.isEmpty()) << "the camera holds no region";
    EXPECT_GT(seen.greenBefore.all, 20) << "the live view outlines no region";
    EXPECT_EQ(seen.greenBefore.middle, 0);
    ASSERT_TRUE(seen.opened);
    // Each region the camera holds is a row of the list and a shape on the
    // still image.
    QVector<int> held;
    for (const QString& line : seen.before)
        held << line.section(QLatin1Char(':'), 0, 0).toInt();
    EXPECT_EQ(seen.rows, held);
    EXPECT_EQ(seen.shapes, held.size());
    EXPECT_GT(seen.blue, 10 * held.size()) << "no shape on the still image";
    EXPECT_EQ(seen.pictures.size(), 3);
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join("\n").toStdString();
    ASSERT_TRUE(seen.added);
    ASSERT_TRUE(seen.closed);
    // "OK" changed nothing the user left alone: the camera holds, measures
    // and outlines the same regions, and the added one in the middle.
    ASSERT_EQ(seen.after.size(), seen.before.size() + 1) << seen.after.join(", ").toStdString();
    EXPECT_EQ(seen.after.mid(0, seen.before.size()), seen.before);
    EXPECT_TRUE(seen.after.last().startsWith(QStringLiteral("%1: (").arg(seen.addedRow)))
        << seen.after.last().toStdString();
    EXPECT_EQ(seen.takenInUse, held.size() + 1);
    EXPECT_GT(seen.greenAfter.all, 20) << "the live view lost its outlines";
    EXPECT_GT(seen.greenAfter.middle, 0) << "the added region is not outlined";
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
