// The software white balance as a user meets it, in this process under X
// over the virtual colour camera: the program's own start-up; VKGC0002
// opened by a double-click in the device list and started from its view's
// toolbar; "Common Features" chosen in the Features dock; its white-balance
// command opens the assistant with its notice, which is closed for good;
// a capture, a rectangle on "Before", "Optimize" and "Apply" write the
// recommended ratios to the camera's "BalanceRatio"; a second run changed
// and cancelled leaves them as applied; the camera's colour matrix comes
// back after both. Pictures with the notice and after "Optimize" in each
// skin.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "IVeskFeaturePanel.h"
#include "QCameraTask.h"
#include "QLocalCfg.h"
#include "QVeskMainWindow.h"
#include "TempDataRoot.h"
#include "TextFit.h"
#include "VeskAWBWidget.h"
#include "VeskStartup.h"

#include <basekit/VeskFunction.h>
#include <skinkit/Custom.h>
#include <skinkit/CustomCheckBox.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSpinBox.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPreviewWidget.h>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace ClientProgram;

namespace {

// A hook set before VeskStartup::run plays the user from inside the running program, noting what
// it meets in the struct seen; the expectations on those notes stand after run has returned. The
// assistant is modal, so the script for each of its two runs is registered before the click that
// opens it, and a flag set as the script's last act tells the hook to go on. Both runs share one
// camera: the second starts from the ratios the first applied, and the matrix read before the
// first is the reference for both.
char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");
using Matrix = std::array<float, 9>;
// A matrix the user set up on the camera, which no white balance may lose.
const Matrix kUserMatrix { 1.5f, 0.125f, -0.25f, 0.0625f, 1.25f, 0.f, 0.f, -0.125f, 0.75f };

// Polls until a child of that name can really be clicked, and gives null when the time runs out,
// so callers must check. An empty visible region rules out a widget that counts as visible but is
// clipped away by its parents.
template <class T> T* shownChild(QWidget* window, const QString& name, int timeoutMs = 5000)
{
    T* found = nullptr;
    QTest::qWaitFor(
        [&] {
            found = nullptr;
            // Several children may carry one name; the last usable one in the list wins.
            for (T* e : window->findChildren<T*>(name)) {
                if (e->isVisible() && e->isEnabled() && !e->visibleRegion().isEmpty())
                    found = e;
            }
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// The selector decides which of the nine entries the value node addresses, so it is written before
// each value: with entry 4 selected, kUserMatrix stores 1.25. The first refused write ends the
// loop with false, leaving the entries before it changed.
bool setMatrix(QCameraTask* task, const Matrix& m)
{
    for (unsigned entry = 0; entry < 9; ++entry) {
        if (!task->SetEnumerationNodePropertyValue(QStringLiteral("ColorTransformationValueSelector"), entry)
            || !task->SetFloatNodePropertyValue(QStringLiteral("ColorTransformationValue"), m[entry]))
            return false;
    }
    // Puts the selector back on the first entry instead of leaving it on the ninth.
    return task->SetEnumerationNodePropertyValue(QStringLiteral("ColorTransformationValueSelector"), 0);
}

// The enum value becomes the suffix of the object name, so an id without a button gives null.
CustomPushButton* assistantButton(VeskAWBWidget* w, int id)
{
    return w->findChild<CustomPushButton*>(QStringLiteral("VeskAWBWidget_Button%1").arg(id));
}

// The dialog with the windows over it (covers, notice) painted where they
// stand on the screen.
QPixmap pictureOf(VeskAWBWidget* w)
{
    QPixmap shot = w->grab();
    QPainter painter(&shot);
    // Overlay positions are screen positions; subtracting the dialog's origin turns them into
    // places in the picture. A notice at (130, 250) over a dialog at (100, 200) is painted at (30,
    // 50).
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    // Painted in this order, so the notice ends up above the covers where they overlap.
    for (const char* name :
        { "VeskAWBWidget_BeforeCover", "VeskAWBWidget_AfterCover", "VeskAWBWidget_Notice" }) {
        QWidget* over = w->findChild<QWidget*>(QLatin1String(name));
        if (over && over->isVisible())
            painter.drawPixmap(over->mapToGlobal(QPoint(0, 0)) - origin, over->grab());
    }
    return shot;
}

// Runs the script on the assistant once it is up. The command opens it
// from a queued call, modally.
void driveWhenShown(std::function<void(VeskAWBWidget*)> script)
{
    // The script is copied into the waiting function, but what it captured by reference is not:
    // those variables must live until the dialog has come and gone. The cast relies on the window
    // of this name being the assistant.
    whenWindowShown("VeskAWBWidget", [script](QWidget* w) { script(static_cast<VeskAWBWidget*>(w)); });
}

} // namespace

TEST(ClientWhiteBalance, AssistantAppliesAndCancels)
{
    // The starting values are the failing ones: optimizeBeforeClose and secondNotice begin as true
    // because false is expected, and applied begins at -1 while the ratios read back begin at 0,
    // so a step that was skipped cannot pass for one that worked.
    struct {
        bool listed = false, opened = false, started = false, commonChosen = false;
        bool firstOpened = false, noticeShown = false, optimizeBeforeClose = true, optimizeAfterClose = false;
        bool rectangleTaken = false, afterShown = false, firstAnswered = false;
        std::array<int, 3> applied { -1, -1, -1 };
        std::array<qint64, 3> afterApply {}, afterCancel {};
        Matrix matrixBefore {}, matrixAfterApply {}, matrixAfterCancel {};
        bool secondOpened = false, secondNotice = true, secondAnswered = false;
        QStringList overflows;
        int pictures = 0;
    } seen;
    bool exitAsked = false;
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);

    TempDataRoot root;
    placeVirtualProducer(root);
    // The rows of the feature panel are found by their English texts, so the language is fixed
    // before the program starts; it is set back after run.
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        seen.listed = tree != nullptr;
        // The tree is tested first, so a camera missing from the list is not clicked. Opened means
        // both connected and given a render widget, since the toolbar used next belongs to the
        // view.
        seen.opened = seen.listed && doubleClickRow(tree, kColour)
            && QTest::qWaitFor([&] { return connected(id) && COMMONINTERFACE::findRenderWidget(id); }, 10000);
        IVeskFeaturePanel* panelService = COMMONINTERFACE::featurePanel();
        QWidget* panel = panelService ? panelService->instance(nullptr) : nullptr;
        // Giving up still quits through the title bar, which lets run return; the flags left false
        // then fail the assertions after it.
        if (!seen.opened || !panel) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        QCameraTask* task = cameraTask(id);
        // One still picture in which red rises to the right and green down.
        task->SetEnumerationNodePropertyValue(QStringLiteral("TestPattern"), 2);
        ASSERT_TRUE(setMatrix(task, kUserMatrix));
        // The reference is what the camera reports, not kUserMatrix, so the later comparisons can
        // be exact even if the camera stores a value slightly differently.
        seen.matrixBefore = colourMatrixOf(task);
        seen.started
            = clickViewButton(id, "VeskGrabbing") && QTest::qWaitFor([&] { return grabbing(id); }, 10000);
        // The first row is clicked again until a click lands, as the panel may still be filling;
        // the second is clicked once, after it.
        seen.commonChosen
            = QTest::qWaitFor([&] { return clickRow(w, QStringLiteral("Common Features")); }, 5000)
            && clickRow(w, QStringLiteral("ISP"));
        CustomPushButton* command = seen.commonChosen && seen.started
            ? shownChild<CustomPushButton>(w, QStringLiteral("Custom_BalanceCommand"))
            : nullptr;
        if (!command) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        // Goes through three skins for one state of the dialog, counting a picture only if its
        // file was saved. The skin named Default comes last, so the script continues in it.
        auto pictures = [&](VeskAWBWidget* dialog, const char* state) {
            const struct {
                int action;
                const char* name;
            } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                QTest::qWait(400);
                seen.pictures += pictureOf(dialog).save(folder
                    + QStringLiteral("/awb_%1_%2.png").arg(QLatin1String(state), QLatin1String(skin.name)));
                // The notice is examined on its own besides the dialog; hidden, as after it was
                // closed, it is passed over.
                for (QWidget* checked : { static_cast<QWidget*>(dialog),
                         dialog->findChild<QWidget*>(QStringLiteral("VeskAWBWidget_Notice")) }) {
                    if (!checked || !checked->isVisible())
                        continue;
                    for (const QString& o : TextFit::overflows(checked))
                        seen.overflows << QStringLiteral("%1 %2: %3").arg(QLatin1String(state), skin.name, o);
                    // Contrast complaints join the overflow list, so one empty list at the end
                    // covers both and the bottom bar too.
                    for (const QString& o : TextFit::lowContrast(checked))
                        seen.overflows << QStringLiteral("%1 %2: %3").arg(QLatin1String(state), skin.name, o);
                }
                // The bottom bar takes the skin shown, not the one the
                // dialog opened in.
                if (auto* bar = dialog->findChild<QWidget*>(QStringLiteral("VeskAWBWidget_Bottom"))) {
                    const QColor want = Custom::getDataBaseColor(
                        QStringLiteral("DB_COLOR_CommonColor_Widget_Bottom_Background"))
                                            .color();
                    // A skin is applied over several turns of the event
                    // loop, longer on a loaded machine.
                    QColor got;
                    QTest::qWaitFor(
                        [&] {
                            // One pixel, a quarter of the way along and half-way down, stands for
                            // the background, so nothing may be painted over the bar there. The
                            // rgb values compared leave transparency out.
                            got = bar->grab().toImage().pixelColor(bar->width() / 4, bar->height() / 2);
                            return got.rgb() == want.rgb();
                        },
                        3000);
                    if (got.rgb() != want.rgb())
                        seen.overflows << QStringLiteral("%1 %2: bottom bar %3, the skin's is %4")
                                              .arg(QLatin1String(state), skin.name, got.name(), want.name());
                }
            }
        };

        // First run: the notice, closed for good; capture, a rectangle,
        // Optimize, Apply.
        driveWhenShown([&](VeskAWBWidget* dialog) {
            seen.firstOpened = true;
            auto* notice = dialog->findChild<QWidget*>(QStringLiteral("VeskAWBWidget_Notice"));
            seen.noticeShown = notice && QTest::qWaitFor([&] { return notice->isVisible(); }, 3000);
            // Gives a capture that wrongly runs behind the notice the time to enable Optimize
            // before the button is read.
            QTest::qWait(1200);
            seen.optimizeBeforeClose = assistantButton(dialog, VeskAWBWidget::OptimizeBtn)->isEnabled();
            pictures(dialog, "notice");
            if (auto* never = dialog->findChild<CustomCheckBox*>(QStringLiteral("VeskAWBWidget_NoticeCheck")))
                QTest::mouseClick(never, Qt::LeftButton, Qt::NoModifier, QPoint(8, never->height() / 2));
            // The button is read straight after this click, so closing the notice must have
            // captured by the time the click returns.
            QTest::mouseClick(assistantButton(dialog, VeskAWBWidget::CloseNoticeBtn), Qt::LeftButton);
            seen.optimizeAfterClose = assistantButton(dialog, VeskAWBWidget::OptimizeBtn)->isEnabled();
            auto* red = dialog->findChild<CustomSpinBox*>(QStringLiteral("VeskAWBWidget_Red"));
            // Kept as the reference: the rectangle has to lead to another red ratio than the whole
            // frame did.
            const int wholeFrameRed = red->value();
            QTest::mouseClick(assistantButton(dialog, VeskAWBWidget::RectangleBtn), Qt::LeftButton);
            // The left columns of the still picture, where red is weak.
            auto* before = dialog->findChild<QPreviewWidget*>(QStringLiteral("VeskAWBWidget_Before"));
            // The signal is emitted directly in place of a drag with the mouse. Both corners
            // belong to a QRect, so this one is 41 columns wide and 1200 rows high.
            emit before->SigHistogramROIChanged(QRect(QPoint(0, 0), QPoint(40, 1199)));
            seen.rectangleTaken = red->value() != wholeFrameRed;
            QTest::mouseClick(assistantButton(dialog, VeskAWBWidget::OptimizeBtn), Qt::LeftButton);
            auto* afterValue = dialog->findChild<QLabel*>(QStringLiteral("VeskAWBWidget_AfterValue"));
            seen.afterShown = afterValue && afterValue->text().contains(QString::number(red->value()));
            pictures(dialog, "optimized");
            // Read before Apply is clicked, while the dialog and its boxes are certainly there.
            seen.applied = { red->value(),
                dialog->findChild<CustomSpinBox*>(QStringLiteral("VeskAWBWidget_Green"))->value(),
                dialog->findChild<CustomSpinBox*>(QStringLiteral("VeskAWBWidget_Blue"))->value() };
            QTest::mouseClick(assistantButton(dialog, VeskAWBWidget::ApplyBtn), Qt::LeftButton);
            seen.firstAnswered = true;
        });
        // The click returns before the assistant is up, hence the wait. The script's fixed pauses
        // alone take 1.2 s plus six times 0.4 s, 3.6 s in all, and the colour checks can add to
        // that.
        QTest::mouseClick(command, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen.firstAnswered; }, 40000));
        // The script ends inside the dialog's modal loop; the code that opened the dialog must
        // still run on before the camera is read.
        QTest::qWait(200);
        seen.afterApply = balanceRatiosOf(task);
        seen.matrixAfterApply = colourMatrixOf(task);

        // Second run: no notice now; the ratios changed, then cancelled.
        command = shownChild<CustomPushButton>(w, QStringLiteral("Custom_BalanceCommand"));
        driveWhenShown([&](VeskAWBWidget* dialog) {
            seen.secondOpened = true;
            auto* notice = dialog->findChild<QWidget*>(QStringLiteral("VeskAWBWidget_Notice"));
            // A fixed pause, because the absence of the notice is to be shown: it gets the time to
            // appear.
            QTest::qWait(600);
            seen.secondNotice = notice && notice->isVisible();
            auto* red = dialog->findChild<CustomSpinBox*>(QStringLiteral("VeskAWBWidget_Red"));
            // Makes the ratio differ from the applied one, so a cancel that let it through would
            // show in afterCancel.
            red->setValue(red->value() + 300);
            QTest::mouseClick(assistantButton(dialog, VeskAWBWidget::CancelBtn), Qt::LeftButton);
            seen.secondAnswered = true;
        });
        if (command) {
            QTest::mouseClick(command, Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return seen.secondAnswered; }, 20000));
            QTest::qWait(200);
        }
        seen.afterCancel = balanceRatiosOf(task);
        seen.matrixAfterCancel = colourMatrixOf(task);
        clickViewButton(id, "VeskGrabbing");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !grabbing(id); }, 5000));
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    // The hook refers to locals of this test and must not outlive them.
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    // In the order of the user's steps, so the first assertion that fails names the step where the
    // run stopped.
    ASSERT_TRUE(seen.listed);
    ASSERT_TRUE(seen.opened);
    ASSERT_TRUE(seen.started);
    ASSERT_TRUE(seen.commonChosen);
    ASSERT_TRUE(seen.firstOpened) << "the white-balance command opened no assistant";
    EXPECT_TRUE(seen.noticeShown);
    EXPECT_FALSE(seen.optimizeBeforeClose) << "captured while the notice was up";
    EXPECT_TRUE(seen.optimizeAfterClose) << "closing the notice captured nothing";
    EXPECT_TRUE(seen.rectangleTaken) << "the rectangle's ratios are the whole frame's";
    EXPECT_TRUE(seen.afterShown);
    EXPECT_TRUE(seen.firstAnswered);
    // Both arrays hold red, green and blue in that order.
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_EQ(seen.afterApply[channel], seen.applied[channel]) << "channel " << channel;
    EXPECT_EQ(seen.matrixAfterApply, seen.matrixBefore);
    EXPECT_TRUE(seen.secondOpened);
    EXPECT_FALSE(seen.secondNotice) << "the notice came back after \"Never show this again.\"";
    EXPECT_TRUE(seen.secondAnswered);
    EXPECT_EQ(seen.afterCancel, seen.afterApply);
    EXPECT_EQ(seen.matrixAfterCancel, seen.matrixBefore);
    // Two states in three skins each.
    EXPECT_EQ(seen.pictures, 6);
    EXPECT_TRUE(seen.overflows.isEmpty()) << seen.overflows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // No QApplication is made here; the test hands run an argc and argv of its own.
    return RUN_ALL_TESTS();
}
