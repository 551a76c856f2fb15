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
// each skin.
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
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");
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
        QTest::qWaitFor([&] { return !editor->isBusy(); }, 30000);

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

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
