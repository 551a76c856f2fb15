// The "Advanced Features" page as a user meets it, in this process under X
// over the virtual cameras: the program's own start-up; the colour camera
// opened by a double-click in the device list and started from its view's
// toolbar; "Advanced Features" chosen in the Features dock's navigator shows
// the page; "BinningHorizontal" typed into its row under "Other Features"
// reaches the camera and
// the row shows what the camera then holds; "LUT" chosen in the navigator
// shows the curve editor below the rows; "Load From Camera" shows the
// camera's table in the editor, and a stroke drawn there with "Apply to
// Camera" changes the table in the camera's memory. Pictures of the page in
// each skin. The editor covers the camera's whole table from the start, also
// when its first read fails, in a start of the program of its own.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "IVeskFeaturePanel.h"
#include "QCameraTask.h"
#include "QVeskMainWindow.h"
#include "TempDataRoot.h"
#include "TextFit.h"
#include "VeskStartup.h"

#include <MyVeskCustomScrollArea.h>
#include <QLUTDrawWidget.h>
#include <VeskFeatureTreeView.h>
#include <VeskImgProcessingFeature.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomPushButton.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <VeskCameraControl.h>
#include <VeskCameraSim.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");
const QString kMono = QStringLiteral("VKGM0001");
// The camera's table: 4096 entries of 32-bit big-endian values behind
// "LUTValue_Reg".
constexpr int kLutEntries = 4096;

} // namespace

TEST(ClientImgProcessing, AdvancedFeaturesLUTAndABorrowedNode)
{
    struct {
        bool listed = false, opened = false, started = false;
        bool pageChosen = false, pageShown = false, otherChosen = false;
        qint64 binningOfCamera = -1;
        QString binningShown;
        bool lutChosen = false, editorBelow = false, lutEnabled = false;
        bool loaded = false, tableShown = false;
        bool freeLine = false, applied = false, tableChanged = false, tableIsTheStroke = false;
        int mismatches = -1;
        QStringList overflows;
        int pictures = 0;
        bool stopped = false;
    } seen;
    bool exitAsked = false;
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        seen.listed = tree != nullptr;
        seen.opened = seen.listed && doubleClickRow(tree, kColour)
            && QTest::qWaitFor([&] { return connected(id) && COMMONINTERFACE::findRenderWidget(id); }, 10000);
        IVeskFeaturePanel* panelService = COMMONINTERFACE::featurePanel();
        QWidget* panel = panelService ? panelService->instance(nullptr) : nullptr;
        if (!seen.opened || !panel) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        // The success notes of the table transfers are answered as they come.
        ModalWatcher boxes(w, QStringLiteral("OK"));
        seen.started
            = clickViewButton(id, "VeskGrabbing") && QTest::qWaitFor([&] { return grabbing(id); }, 10000);

        auto* page = panel->findChild<VeskImgProcessingFeature*>();
        seen.pageChosen = page
            && QTest::qWaitFor(
                [&] { return clickNavigatorRow(w, QStringLiteral("Advanced Features")); }, 5000);
        seen.pageShown = seen.pageChosen && QTest::qWaitFor([&] { return page->isVisible(); }, 3000);

        // A borrowed camera node: written through the feature tree, shown as
        // the camera then holds it.
        seen.otherChosen = seen.pageShown && clickNavigatorRow(w, QStringLiteral("Other Features"));
        auto* binning = seen.otherChosen ? shownEditor<QAbstractSpinBox>(page, "BinningHorizontal") : nullptr;
        if (binning) {
            QTest::mouseClick(binning, Qt::LeftButton);
            QTest::keyClick(binning, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(binning, QStringLiteral("2"));
            QTest::keyClick(binning, Qt::Key_Return);
            QTest::qWaitFor([&] { return integerOfCamera(id, "BinningHorizontal") == 2; }, 5000);
            seen.binningOfCamera = integerOfCamera(id, "BinningHorizontal");
            binning->clearFocus();
            QTest::qWaitFor([&] { return binning->text() == QLatin1String("2"); }, 5000);
            seen.binningShown = binning->text();
        }

        // The LUT group alone, with the editor below its rows.
        QLUTDrawWidget* editor = page ? page->curveEditor() : nullptr;
        seen.lutChosen = seen.pageShown && clickNavigatorRow(w, QStringLiteral("LUT"));
        if (seen.lutChosen && QTest::qWaitFor([&] { return editor->isVisible(); }, 3000)) {
            const QPoint treeBottom = page->treeView()->mapToGlobal(QPoint(0, page->treeView()->height()));
            seen.editorBelow = editor->mapToGlobal(QPoint(0, 0)).y() >= treeBottom.y();
        }
        if (auto* enable = seen.editorBelow ? shownEditor<CustomCheckBox>(page, "LUTEnable") : nullptr) {
            QTest::mouseClick(enable, Qt::LeftButton, Qt::NoModifier, QPoint(8, enable->height() / 2));
            bool on = false;
            seen.lutEnabled = QTest::qWaitFor(
                [&] {
                    return cameraTask(id)->GetBooleanNodePropertyValue(QStringLiteral("LUTEnable"), &on)
                        && on;
                },
                3000);
        }
        QTest::qWaitFor([&] { return editor->cameraID() == id && !editor->isBusy(); }, 30000);

        // The camera's own table, a falling ramp, into the editor.
        QVector<int> ramp(kLutEntries);
        for (int i = 0; i < kLutEntries; ++i)
            ramp[i] = kLutEntries - 1 - i;
        auto* load = seen.lutEnabled && writeLutTable(id, ramp)
            ? shownEditor<CustomPushButton>(page, "Custom_LUTLoadFromCamera")
            : nullptr;
        if (load) {
            QTest::mouseClick(load, Qt::LeftButton);
            seen.loaded = QTest::qWaitFor([&] { return editor->isBusy(); }, 3000)
                && QTest::qWaitFor([&] { return !editor->isBusy(); }, 60000);
            const QVector<QPoint>& shown = editor->cameraTable();
            seen.tableShown = shown.size() == kLutEntries;
            for (int i = 0; seen.tableShown && i < kLutEntries; ++i)
                seen.tableShown = shown[i] == QPoint(i, ramp[i]);
        }

        // A free stroke across the plot, then applied.
        auto* lineType = seen.tableShown ? shownEditor<QComboBox>(page, "Custom_LUTLineType") : nullptr;
        seen.freeLine = lineType && chooseEntry(lineType, QStringLiteral("Free Line"))
            && QTest::qWaitFor(
                [&] { return editor->GetCurrentDrawLine() == QLUTDrawWidget::LINE_FREE; }, 3000);
        if (seen.freeLine) {
            stroke(editor, QPoint(60, 240), QPoint(240, 60));
            QVector<QPoint> drawn;
            editor->GetSettinngPoints(drawn);
            if (auto* apply = shownEditor<CustomPushButton>(page, "Custom_LUTSetToCamera")) {
                QTest::mouseClick(apply, Qt::LeftButton);
                seen.applied = QTest::qWaitFor([&] { return editor->isBusy(); }, 3000)
                    && QTest::qWaitFor([&] { return !editor->isBusy(); }, 90000);
            }
            const QVector<int> now = lutTableOf(id);
            seen.tableChanged = now.size() == kLutEntries && now != ramp;
            seen.mismatches = 0;
            for (const QPoint& p : drawn) {
                if (p.x() < 0 || p.x() >= now.size() || now[p.x()] != p.y())
                    ++seen.mismatches;
            }
            seen.tableIsTheStroke = !drawn.isEmpty() && seen.mismatches == 0;
        }

        // Pictures: the dock as shown and the page's whole content.
        if (seen.editorBelow) {
            const struct {
                int action;
                const char* name;
            } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                QTest::qWait(400);
                QScrollBar* bar = page->scrollArea()->verticalScrollBar();
                bar->setValue(bar->maximum());
                QTest::qWait(100);
                seen.pictures += panel->grab().save(
                    folder + QStringLiteral("/advanced_lut_%1.png").arg(QLatin1String(skin.name)));
                seen.pictures += page->container()->grab().save(
                    folder + QStringLiteral("/advanced_lut_content_%1.png").arg(QLatin1String(skin.name)));
                for (const QString& o : TextFit::overflows(panel))
                    seen.overflows << QStringLiteral("%1: %2").arg(QLatin1String(skin.name), o);
            }
        }
        // The group of the borrowed node, in the skin chosen last.
        if (seen.editorBelow && clickNavigatorRow(w, QStringLiteral("Other Features"))) {
            QTest::qWait(300);
            page->scrollArea()->verticalScrollBar()->setValue(0);
            QTest::qWait(100);
            seen.pictures += panel->grab().save(folder + QStringLiteral("/advanced_other_Default.png"));
            for (const QString& o : TextFit::overflows(panel))
                seen.overflows << QStringLiteral("other features: %1").arg(o);
        }
        seen.stopped
            = clickViewButton(id, "VeskGrabbing") && QTest::qWaitFor([&] { return !grabbing(id); }, 5000);
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.listed);
    ASSERT_TRUE(seen.opened);
    EXPECT_TRUE(seen.started);
    EXPECT_TRUE(seen.pageChosen);
    EXPECT_TRUE(seen.pageShown);
    EXPECT_TRUE(seen.otherChosen);
    EXPECT_EQ(seen.binningOfCamera, 2);
    EXPECT_EQ(seen.binningShown, QStringLiteral("2"));
    EXPECT_TRUE(seen.lutChosen);
    EXPECT_TRUE(seen.editorBelow);
    EXPECT_TRUE(seen.lutEnabled);
    EXPECT_TRUE(seen.loaded);
    EXPECT_TRUE(seen.tableShown) << "the editor does not show the camera's table";
    EXPECT_TRUE(seen.freeLine);
    EXPECT_TRUE(seen.applied);
    EXPECT_TRUE(seen.tableChanged) << "the stroke did not reach the camera";
    EXPECT_TRUE(seen.tableIsTheStroke) << seen.mismatches << " entries differ from the drawn table";
    EXPECT_EQ(seen.pictures, 7);
    EXPECT_TRUE(seen.overflows.isEmpty()) << seen.overflows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(seen.stopped);
    EXPECT_TRUE(exitAsked);
}

namespace {

// The widget point of a logical plot point (origin at the plot's lower left).
QPoint plotPoint(int x, int y)
{
    return QPoint(30 + x, 270 - y);
}

// The (index, value) pairs of an exported LUT file.
QVector<QPoint> pairsOf(const QString& path)
{
    QVector<QPoint> pairs;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return pairs;
    const QStringList lines
        = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 0; i + 1 < lines.size(); i += 2)
        pairs.append(QPoint(lines[i].trimmed().toInt(), lines[i + 1].trimmed().toInt()));
    return pairs;
}

// The camera opened by a double-click on its row, and its Advanced Features
// page chosen in the Features dock's navigator: the page once it shows, else
// nullptr (opened says whether the camera opened).
VeskImgProcessingFeature* openOnAdvancedFeatures(QVeskMainWindow* w, const QString& serial, long* id, bool* opened)
{
    QTreeWidget* tree = listedCamera(w, serial, id);
    *opened = tree && doubleClickRow(tree, serial)
        && QTest::qWaitFor([&] { return connected(*id) && COMMONINTERFACE::findRenderWidget(*id); }, 10000);
    IVeskFeaturePanel* panelService = COMMONINTERFACE::featurePanel();
    QWidget* panel = panelService ? panelService->instance(nullptr) : nullptr;
    auto* page = panel ? panel->findChild<VeskImgProcessingFeature*>() : nullptr;
    const bool shown = *opened && page
        && QTest::qWaitFor([&] { return clickNavigatorRow(w, QStringLiteral("Advanced Features")); }, 5000)
        && QTest::qWaitFor([&] { return page->isVisible(); }, 3000);
    return shown ? page : nullptr;
}

} // namespace

// The editor works over the camera's whole table from the moment it shows,
// also when its first read of the table fails: VKGC0002's LUT has 4096
// entries of values up to 4095. A free stroke across the whole plot, applied,
// reaches every entry of the camera's table; a fold-line control point
// dragged to the top, exported and applied, gives the same table in the file
// and in the camera. Pictures of the editor after the stroke in each skin.
TEST(ClientImgProcessing, LUTEditorCoversTheCamerasWholeTable)
{
    struct {
        bool opened = false, pageShown = false, editorShown = false, enabled = false;
        int points = -1;
        QVector<int> window;
        bool freeLine = false, strokeApplied = false;
        QVector<int> afterStroke;
        QStringList pictures, overflows;
        bool foldLine = false, exported = false, foldApplied = false;
        QVector<QPoint> file;
        QVector<int> afterFold;
    } seen;
    bool exitAsked = false;
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);

    TempDataRoot root;
    placeVirtualProducer(root);
    const QString exportPath = root.filePath(QStringLiteral("lut_fold.txt"));
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        VeskImgProcessingFeature* page = openOnAdvancedFeatures(w, kColour, &id, &seen.opened);
        seen.pageShown = page != nullptr;
        IVeskFeaturePanel* panelService = COMMONINTERFACE::featurePanel();
        QWidget* panel = panelService ? panelService->instance(nullptr) : nullptr;
        if (!seen.pageShown) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        ModalWatcher boxes(w, QStringLiteral("OK"));
        QLUTDrawWidget* editor = page->curveEditor();
        // The editor's first read of the table fails at its first entry.
        VeskSim_InjectFault("VESK_CC_SetIntValueEx", VESK_ST_NO_DATA, VESKSIM_FAULT_TIMES, 1);
        seen.editorShown = clickNavigatorRow(w, QStringLiteral("LUT"))
            && QTest::qWaitFor([&] { return editor->isVisible(); }, 3000)
            && QTest::qWaitFor([&] { return editor->cameraID() == id && !editor->isBusy(); }, 30000);
        VeskSim_ClearFaults();
        seen.points = editor->pointCount();
        seen.window = editor->viewWindow();
        if (auto* enable = seen.editorShown ? shownEditor<CustomCheckBox>(page, "LUTEnable") : nullptr) {
            QTest::mouseClick(enable, Qt::LeftButton, Qt::NoModifier, QPoint(8, enable->height() / 2));
            bool on = false;
            seen.enabled = QTest::qWaitFor(
                [&] {
                    return cameraTask(id)->GetBooleanNodePropertyValue(QStringLiteral("LUTEnable"), &on)
                        && on;
                },
                3000);
        }
        auto apply = [&] {
            auto* button = shownEditor<CustomPushButton>(page, "Custom_LUTSetToCamera");
            if (!button)
                return false;
            QTest::mouseClick(button, Qt::LeftButton);
            return QTest::qWaitFor([&] { return editor->isBusy(); }, 3000)
                && QTest::qWaitFor([&] { return !editor->isBusy(); }, 90000);
        };

        // A free stroke from the plot's left edge to its right edge, rising.
        auto* lineType = seen.enabled ? shownEditor<QComboBox>(page, "Custom_LUTLineType") : nullptr;
        seen.freeLine = lineType && chooseEntry(lineType, QStringLiteral("Free Line"))
            && QTest::qWaitFor(
                [&] { return editor->GetCurrentDrawLine() == QLUTDrawWidget::LINE_FREE; }, 3000);
        if (seen.freeLine) {
            stroke(editor, plotPoint(0, 20), plotPoint(240, 220));
            const struct {
                int action;
                const char* name;
            } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                QTest::qWait(300);
                page->scrollArea()->ensureWidgetVisible(editor);
                QTest::qWait(100);
                const QString file
                    = folder + QStringLiteral("/lut_full_stroke_%1.png").arg(QLatin1String(skin.name));
                if (panel->grab().save(file))
                    seen.pictures << file;
                for (const QString& o : TextFit::overflows(panel))
                    seen.overflows << QStringLiteral("%1: %2").arg(QLatin1String(skin.name), o);
            }
            seen.strokeApplied = apply();
            seen.afterStroke = lutTableOf(id);
        }

        // The fold line's middle control point (index 2047, in the plot's
        // middle on the stroke's line) dragged to the top, exported, applied.
        seen.foldLine = seen.strokeApplied && chooseEntry(lineType, QStringLiteral("Fold Line"))
            && QTest::qWaitFor(
                [&] { return editor->GetCurrentDrawLine() == QLUTDrawWidget::LINE_FOLD; }, 3000);
        if (seen.foldLine) {
            stroke(editor, plotPoint(120, 120), plotPoint(120, 240));
            answerNextFileDialog(
                page, [&](const QString&) { return exportPath; }, nullptr);
            if (auto* save = shownEditor<CustomPushButton>(page, "Custom_LUTSetToFile")) {
                QTest::mouseClick(save, Qt::LeftButton);
                seen.exported = QTest::qWaitFor(
                    [&] { return boxes.sawText(QStringLiteral("Exporting to file completed.")); }, 10000);
            }
            seen.file = pairsOf(exportPath);
            seen.foldApplied = apply();
            seen.afterFold = lutTableOf(id);
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.opened);
    ASSERT_TRUE(seen.pageShown);
    ASSERT_TRUE(seen.editorShown);
    // The camera's range, though no entry was read.
    EXPECT_EQ(seen.points, kLutEntries);
    EXPECT_EQ(seen.window, QVector<int>({ 0, 4095, 0, 4095 }));
    ASSERT_TRUE(seen.enabled);
    ASSERT_TRUE(seen.freeLine);
    EXPECT_TRUE(seen.strokeApplied);
    EXPECT_EQ(seen.pictures.size(), 3);
    EXPECT_TRUE(seen.overflows.isEmpty()) << seen.overflows.join(QLatin1Char('\n')).toStdString();

    // Every entry of the camera lies on the stroke: 20 pixels up at index 0,
    // 220 at index 4095 (4095 / 240 values a pixel).
    ASSERT_EQ(seen.afterStroke.size(), kLutEntries);
    int offLine = 0;
    for (int i = 0; i < kLutEntries; ++i) {
        const double expected = (20.0 + 200.0 * i / 4095.0) * 4095.0 / 240.0;
        if (std::abs(seen.afterStroke[i] - expected) > 40.0)
            ++offLine;
    }
    EXPECT_EQ(offLine, 0) << "entry 1023 " << seen.afterStroke[1023] << ", entry 4095 "
                          << seen.afterStroke[4095];

    ASSERT_TRUE(seen.foldLine);
    EXPECT_TRUE(seen.exported);
    EXPECT_TRUE(seen.foldApplied);
    ASSERT_EQ(seen.afterFold.size(), kLutEntries);
    EXPECT_EQ(seen.afterFold[2047], 4095) << "the control point was not dragged";
    ASSERT_EQ(seen.file.size(), kLutEntries);
    int differ = 0;
    for (int i = 0; i < kLutEntries; ++i) {
        if (seen.file[i] != QPoint(i, seen.afterFold[i]))
            ++differ;
    }
    EXPECT_EQ(differ, 0) << "entries of the file and the camera differ";
    EXPECT_TRUE(exitAsked);
}

// The mono camera's LUT page, as its model offers the LUT: "Load From Camera"
// shows the camera's table and "Apply to Camera" writes it back, each with
// its success note.
TEST(ClientImgProcessing, LUTOfTheMonoCameraLoadsAndApplies)
{
    struct {
        bool opened = false, pageShown = false, editorShown = false, enabled = false;
        bool loaded = false, applied = false;
        int tableSize = -1;
        QStringList boxes;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        VeskImgProcessingFeature* page = openOnAdvancedFeatures(w, kMono, &id, &seen.opened);
        seen.pageShown = page != nullptr;
        QLUTDrawWidget* editor = page ? page->curveEditor() : nullptr;
        seen.editorShown = seen.pageShown && clickNavigatorRow(w, QStringLiteral("LUT"))
            && QTest::qWaitFor([&] { return editor->isVisible(); }, 3000)
            && QTest::qWaitFor([&] { return editor->cameraID() == id && !editor->isBusy(); }, 30000);
        // The LUT's rows take input while it is on.
        if (auto* enable = seen.editorShown ? shownEditor<CustomCheckBox>(page, "LUTEnable") : nullptr) {
            QTest::mouseClick(enable, Qt::LeftButton, Qt::NoModifier, QPoint(8, enable->height() / 2));
            bool on = false;
            seen.enabled = QTest::qWaitFor(
                [&] {
                    return cameraTask(id)->GetBooleanNodePropertyValue(QStringLiteral("LUTEnable"), &on)
                        && on;
                },
                3000);
        }
        if (seen.enabled) {
            ModalWatcher boxes(w, QStringLiteral("OK"));
            auto run = [&](const char* node, const QString& note) {
                auto* button = shownEditor<CustomPushButton>(page, node);
                if (!button)
                    return false;
                QTest::mouseClick(button, Qt::LeftButton);
                return QTest::qWaitFor([&] { return boxes.sawText(note); }, 60000)
                    && QTest::qWaitFor([&] { return !editor->isBusy(); }, 60000);
            };
            seen.loaded = run("Custom_LUTLoadFromCamera", QStringLiteral("Loading from camera completed."));
            seen.tableSize = editor->cameraTable().size();
            seen.applied = run("Custom_LUTSetToCamera", QStringLiteral("Applied to camera successfully."));
            seen.boxes = boxes.seen();
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.opened);
    ASSERT_TRUE(seen.pageShown);
    ASSERT_TRUE(seen.editorShown);
    ASSERT_TRUE(seen.enabled);
    EXPECT_TRUE(seen.loaded) << seen.boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(seen.tableSize, kLutEntries);
    EXPECT_TRUE(seen.applied) << seen.boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
