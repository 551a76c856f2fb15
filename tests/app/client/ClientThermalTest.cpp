// A thermal camera as a user works with it, in this process under X over the
// virtual cameras: the program's own start-up, the camera opened by a
// double-click on its row and started from its view's toolbar. The colour
// strip over its image shows the whole-image temperatures, takes its picture
// from the palette chosen in the Features dock, and follows the on-screen
// display switched there, at the next zoom step once later frames carry it.
// Pictures of the grabbing view in each skin are written for looking at.
// In the four- and nine-window divisions, and back in one window, the strip
// stays inside its view (pictures of the grid in each skin).
#include "ClientThermal.h"
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "QCameraTask.h"
#include "QDevListWidget.h"
#include "QPreviewWidget.h"
#include "QRenderWidget.h"
#include "QVeskMainWindow.h"
#include "VeskMultiFrameSelectWidget.h"
#include "VeskMultiRenderWidget.h"
#include "VeskStartup.h"
#include "VeskTemperatureStrip.h"

#include "TempDataRoot.h"
#include "TextFit.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace ClientProgram;
using namespace ClientThermal;

namespace {

char g_programName[] = "Tarvo";
const QString kThermal = QStringLiteral("VKTH0005");

VeskTemperatureStrip* stripOf(long id)
{
    QRenderWidget* view = thermalView(id);
    return view ? view->tempStrip() : nullptr;
}

// The shown, enabled editor of a feature row whose editor has no read-only
// state (combo and check boxes).
template <class Editor> Editor* choiceEditor(QWidget* window, const QString& feature)
{
    Editor* edit = nullptr;
    QTest::qWaitFor(
        [&] {
            edit = nullptr;
            for (Editor* e : window->findChildren<Editor*>(feature)) {
                if (e->isVisible() && e->isEnabled())
                    edit = e;
            }
            return edit != nullptr;
        },
        5000);
    return edit;
}

bool osdEnabled(long id)
{
    QCameraTask* task = cameraTask(id);
    return task && task->OsdSettingCopy().bEnable;
}

} // namespace

TEST(ClientThermal, StripShowsTheTemperaturesThePaletteAndFollowsTheOnScreenDisplay)
{
    const QString celsius = QString(QChar(0x2103));
    struct {
        bool grabbing = false;
        bool shown = false;
        QString upper, lower;
        QStringList pictures;
        QStringList cut;
        QString paletteBefore, paletteAfter;
        bool paletteEditor = false;
        bool osdEditor = false;
        bool recordOff = false;
        bool hiddenAfterZoom = false;
        bool recordOn = false;
        bool shownAfterZoom = false;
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
        VeskTemperatureStrip* strip = stripOf(id);
        seen.shown = strip
            && QTest::qWaitFor(
                [&] { return strip->IsVisible() && strip->upperLabel()->text() != "0.0" + celsius; }, 5000);
        if (strip) {
            seen.upper = strip->upperLabel()->text();
            seen.lower = strip->lowerLabel()->text();
        }

        // The grabbing view with its strip, in each skin.
        if (seen.shown) {
            const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
            QDir().mkpath(folder);
            const struct {
                int action;
                const char* name;
            } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                QTest::qWait(600);
                QRenderWidget* view = thermalView(id);
                const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
                const QString file
                    = folder + QStringLiteral("/thermal_view_%1.png").arg(QLatin1String(skin.name));
                if (QGuiApplication::primaryScreen()->grabWindow(0).copy(area).save(file))
                    seen.pictures << file;
                for (const QString& text : TextFit::overflows(view->previewWidget()))
                    seen.cut << QStringLiteral("%1: %2").arg(QLatin1String(skin.name), text);
            }
        }

        // Another palette chosen in the Features dock.
        if (seen.shown && clickRow(w, QStringLiteral("Thermal Control"))) {
            auto* palettes = choiceEditor<CustomComboBox>(w, QStringLiteral("PalettesMode"));
            seen.paletteEditor = palettes != nullptr;
            seen.paletteBefore = strip->colorBar()->cBorderImage();
            if (palettes) {
                palettes->setFocus();
                QTest::keyClick(palettes, Qt::Key_Down);
                QTest::qWaitFor(
                    [&] { return strip->colorBar()->cBorderImage() != seen.paletteBefore; }, 3000);
                seen.paletteAfter = strip->colorBar()->cBorderImage();
            }
        }

        // The on-screen display switched off and on again there.
        auto* osd
            = seen.shown ? choiceEditor<CustomCheckBox>(w, QStringLiteral("ThermalOSDEnable")) : nullptr;
        seen.osdEditor = osd != nullptr;
        if (osd) {
            QTest::mouseClick(osd, Qt::LeftButton);
            seen.recordOff = QTest::qWaitFor([&] { return !osdEnabled(id); }, 5000);
            seen.hiddenAfterZoom = seen.recordOff && clickViewButton(id, "VeskZoomIn")
                && QTest::qWaitFor([&] { return !strip->IsVisible(); }, 3000);
            osd = choiceEditor<CustomCheckBox>(w, QStringLiteral("ThermalOSDEnable"));
            if (osd)
                QTest::mouseClick(osd, Qt::LeftButton);
            seen.recordOn = osd && QTest::qWaitFor([&] { return osdEnabled(id); }, 5000);
            seen.shownAfterZoom = seen.recordOn && clickViewButton(id, "VeskZoomOut")
                && QTest::qWaitFor([&] { return strip->IsVisible(); }, 3000);
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.grabbing);
    ASSERT_TRUE(seen.shown);
    // The virtual camera's whole-image record: 66.0 first, 15.0 second.
    EXPECT_EQ(seen.upper, "66.0" + celsius);
    EXPECT_EQ(seen.lower, "15.0" + celsius);
    EXPECT_EQ(seen.pictures.size(), 3);
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join("\n").toStdString();
    EXPECT_TRUE(seen.paletteEditor);
    EXPECT_EQ(seen.paletteBefore, QStringLiteral(":/Vesk/Temperature/Color0.bmp"));
    EXPECT_EQ(seen.paletteAfter, QStringLiteral(":/Vesk/Temperature/Color1.bmp"));
    EXPECT_TRUE(seen.osdEditor);
    EXPECT_TRUE(seen.recordOff);
    EXPECT_TRUE(seen.hiddenAfterZoom);
    EXPECT_TRUE(seen.recordOn);
    EXPECT_TRUE(seen.shownAfterZoom);
    EXPECT_TRUE(exitAsked);
}

// The strip's parts of the camera's view that leave its preview, the part
// the user sees of the view: "upper label (x,y WxH) outside (x,y WxH)".
QStringList stripOutsideThePreview(long id)
{
    QRenderWidget* view = thermalView(id);
    VeskTemperatureStrip* strip = view ? view->tempStrip() : nullptr;
    if (!strip || !view->previewWidget())
        return { QStringLiteral("no strip") };
    QWidget* preview = view->previewWidget();
    const QRect inside(preview->mapToGlobal(QPoint(0, 0)), preview->size());
    auto text = [](const QRect& r) {
        return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QStringList outside;
    const struct {
        const char* name;
        QWidget* part;
    } parts[] = { { "bar", strip->colorBar() }, { "upper label", strip->upperLabel() },
        { "lower label", strip->lowerLabel() } };
    for (const auto& p : parts) {
        const QRect at(p.part->mapToGlobal(QPoint(0, 0)), p.part->size());
        if (!p.part->isVisible())
            outside << QStringLiteral("%1 hidden").arg(QLatin1String(p.name));
        else if (!inside.contains(at))
            outside << QStringLiteral("%1 %2 outside %3").arg(QLatin1String(p.name), text(at), text(inside));
    }
    return outside;
}

TEST(ClientThermal, StripStaysInsideItsViewInEveryDivision)
{
    QStringList faults;
    QStringList pictures;
    bool shown = false;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    {
        QSettings earlier(
            root.filePath(QStringLiteral("Tarvo/bin/Cfg/LocalConfig.ini")), QSettings::IniFormat);
        // The four-window division from an earlier day.
        earlier.setValue(QStringLiteral("View/FrameShowFlage"), 1);
    }
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        const QString opened = openIntoCell(w, kThermal, 0, 0, &id);
        // Laid out while the frames ask for it, the strip keeps its place
        // once the camera stops.
        VeskTemperatureStrip* strip = opened.isEmpty() ? stripOf(id) : nullptr;
        shown = strip && QTest::qWaitFor([&] { return strip->IsVisible(); }, 5000);
        if (!shown) {
            faults << QStringLiteral("no strip: %1").arg(opened);
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        auto* grid = qobject_cast<VeskMultiRenderWidget*>(COMMONINTERFACE::multiRenderWidget());
        // The division in force first, then the others from the pop-up.
        const struct {
            const char* name;
            int button;
            int cells;
        } divisions[] = { { "four", -1, 4 }, { "nine", 2, 9 }, { "one", 0, 1 } };
        const struct {
            int action;
            const char* name;
        } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
        for (const auto& division : divisions) {
            const QString what = QStringLiteral("%1 windows").arg(QLatin1String(division.name));
            // The pointer off the views, whose floating toolbars would come
            // up under it and end the pop-up.
            QCursor::setPos(w->mapToGlobal(QPoint(w->width() / 2, 10)));
            QTest::qWait(300);
            if (division.button >= 0 && !withDivisionChooser(w, [&](VeskMultiFrameSelectWidget* chooser) {
                    chooseDivision(chooser, division.button);
                })) {
                faults << QStringLiteral("%1: no pop-up").arg(what);
                continue;
            }
            if (!QTest::qWaitFor(
                    [&] {
                        return grid->ceilIndexs().size() == division.cells && cameraInCell(0, 0) == id
                            && strip->IsVisible();
                    },
                    5000)) {
                faults << QStringLiteral("%1: %2 cells, the first showing %3, the strip %4")
                              .arg(what)
                              .arg(grid->ceilIndexs().size())
                              .arg(cameraInCell(0, 0))
                              .arg(strip->IsVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
                continue;
            }
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                QTest::qWait(600);
                const QString where = QStringLiteral("%1, %2").arg(what, QLatin1String(skin.name));
                for (const QString& o : stripOutsideThePreview(id))
                    faults << QStringLiteral("%1: %2").arg(where, o);
                for (const QString& o : TextFit::overflows(grid))
                    faults << QStringLiteral("%1: %2").arg(where, o);
                const QRect area(grid->mapToGlobal(QPoint(0, 0)), grid->size());
                const QString file = folder
                    + QStringLiteral("/thermal_strip_%1_windows_%2.png")
                          .arg(QLatin1String(division.name), QLatin1String(skin.name));
                if (QGuiApplication::primaryScreen()->grabWindow(0).copy(area).save(file))
                    pictures << file;
            }
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(shown) << faults.join("\n").toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    EXPECT_EQ(pictures.size(), 9);
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
