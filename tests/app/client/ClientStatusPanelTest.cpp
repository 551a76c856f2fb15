// The "Status" panel as a user opens it, in this process under X over the
// virtual cameras: the program's own start-up, a camera opened by a
// double-click on its row and started from its view's toolbar, then the main
// window's "Status" toolbar button. The panel, made only then, comes up with
// the camera's row, whose statistics count on while the camera grabs.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "QCameraBasicTask.h"
#include "QDevListWidget.h"
#include "QEmbededdedImgInfoWidget.h"
#include "QTaskManager.h"
#include "QVeskMainWindow.h"
#include "VeskBandwidthAdjustWidget.h"
#include "VeskCollectInfoTools.h"
#include "VeskCollectionWidget.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"
#include "TextFit.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomTableWidget.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");

using Column = VeskCollectInfoTools;

// The one status panel the central window holds, once it is shown.
VeskCollectionWidget* shownStatusPanel(QVeskMainWindow* w)
{
    for (VeskCollectionWidget* panel : w->findChildren<VeskCollectionWidget*>()) {
        if (panel->isVisible())
            return panel;
    }
    return nullptr;
}

QString cellText(VeskCollectionWidget* panel, int row, int column)
{
    QTableWidgetItem* item = panel->tableWidget()->item(row, column);
    return item ? item->text() : QString();
}

// The number a cell of the panel starts with ("25.00fps" gives 25); -1 for
// an empty or unreadable cell.
double cellNumber(VeskCollectionWidget* panel, long id, int column)
{
    const int row = panel->matchRow(id);
    static const QRegularExpression number(QStringLiteral("^\\s*([0-9]+(\\.[0-9]+)?)"));
    const QRegularExpressionMatch m = number.match(row >= 0 ? cellText(panel, row, column) : QString());
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
}

} // namespace

TEST(ClientStatusPanel, StatusButtonShowsTheGrabbingCameraWithItsCountsAdvancing)
{
    struct {
        bool listed = false;
        bool opened = false;
        bool grabbing = false;
        bool hiddenBefore = false;
        bool panelsMadeBefore = true;
        bool buttonClicked = false;
        bool panelShown = false;
        int rows = -1;
        QString nameInRow;
        QString cameraName;
        QStringList cut;
        double firstImages = -1;
        double laterImages = -1;
        double rate = -1;
        bool counting = false;
        unsigned taskFrames = 0;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        QDevListWidget* list = deviceList(w);
        QTreeWidget* tree = nullptr;
        long id = -1;
        seen.listed = list
            && QTest::qWaitFor(
                [&] {
                    id = list->findCamera(IVeskDevListWidget::FindBySerialNumber, kColour);
                    tree = deviceTree(list, kColour);
                    return tree && id >= 0 && list->IsEnumDeviceOnce(false);
                },
                10000);
        seen.opened = seen.listed && doubleClickRow(tree, kColour)
            && QTest::qWaitFor([&] { return connected(id); }, 10000)
            && QTest::qWaitFor([&] { return COMMONINTERFACE::findRenderWidget(id) != nullptr; }, 5000);
        seen.grabbing = seen.opened && clickViewButton(id, "VeskGrabbing")
            && QTest::qWaitFor([&] { return grabbing(id) && framesOf(id) > 10; }, 5000);
        if (!seen.grabbing) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        if (QCameraBasicTask* task = QTaskManager::Instance()->GetTaskByID(id, false, false))
            seen.cameraName = task->_GetCameraName();

        // The panel is not up until asked for.
        seen.hiddenBefore = shownStatusPanel(w) == nullptr;
        // None of the floating panels is made before it is first opened, though
        // the camera has its rows in them by then.
        seen.panelsMadeBefore = !w->findChildren<VeskCollectionWidget*>().isEmpty()
            || !w->findChildren<QEmbededdedImgInfoWidget*>().isEmpty()
            || !w->findChildren<VeskBandwidthAdjustWidget*>().isEmpty();
        auto* button = w->findChild<CustomPushButton*>(QStringLiteral("StatusWidgetBtn"));
        if (button && button->isVisible() && button->isEnabled()) {
            QTest::mouseClick(button, Qt::LeftButton);
            seen.buttonClicked = true;
        }
        VeskCollectionWidget* panel = nullptr;
        seen.panelShown = QTest::qWaitFor(
            [&] {
                panel = shownStatusPanel(w);
                return panel && panel->matchRow(id) >= 0
                    && cellNumber(panel, id, Column::COLUMN_IMAGE_NUMBER) > 0;
            },
            5000);
        if (seen.panelShown) {
            seen.rows = panel->tableWidget()->rowCount();
            seen.nameInRow = cellText(panel, panel->matchRow(id), Column::COLUMN_CAMERA);
            seen.firstImages = cellNumber(panel, id, Column::COLUMN_IMAGE_NUMBER);
            seen.counting = QTest::qWaitFor(
                [&] {
                    seen.laterImages = cellNumber(panel, id, Column::COLUMN_IMAGE_NUMBER);
                    seen.rate = cellNumber(panel, id, Column::COLUMN_ACQUISITION_RATE);
                    return seen.laterImages > seen.firstImages + 10 && seen.rate > 1.0;
                },
                5000);
            seen.taskFrames = framesOf(id);
            seen.cut = TextFit::overflows(panel);
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(seen.listed);
    ASSERT_TRUE(seen.opened);
    ASSERT_TRUE(seen.grabbing);
    EXPECT_TRUE(seen.hiddenBefore);
    EXPECT_FALSE(seen.panelsMadeBefore);
    EXPECT_TRUE(seen.buttonClicked);
    ASSERT_TRUE(seen.panelShown);
    // One open camera, one row, under the name the program gives it.
    EXPECT_EQ(seen.rows, 1);
    EXPECT_FALSE(seen.cameraName.isEmpty());
    EXPECT_EQ(seen.nameInRow, seen.cameraName);
    // The image number counts on with the frames, never ahead of the task.
    EXPECT_TRUE(seen.counting);
    EXPECT_GT(seen.laterImages, seen.firstImages + 10);
    EXPECT_LE(seen.laterImages, double(seen.taskFrames));
    EXPECT_GT(seen.rate, 1.0);
    // Its headers and cells show their whole texts.
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join("\n").toStdString();
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
