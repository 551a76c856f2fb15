// The ROI rows of the "Advanced Features" page as a user meets them, in this
// process under X over the virtual colour camera: the program's own
// start-up; the camera opened by a double-click in the device list and
// started from its view's toolbar; "ROI" chosen in the Features dock's
// navigator; "ReDraw" pressed, a rectangle drawn on the live preview with the
// pointer and finished from the bar under it: the camera takes it between a
// stop and a start of acquisition and frames flow again; "Restore Max. ROI"
// brings the full sensor back. Pictures of the ROI rows in each skin and of
// the preview while the rectangle is drawn.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "IVeskFeaturePanel.h"
#include "QCameraTask.h"
#include "QVeskMainWindow.h"
#include "TempDataRoot.h"
#include "TextFit.h"
#include "VeskStartup.h"

#include <VeskImgProcessingFeature.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomPushButton.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");

bool clickNavigatorRow(QWidget* window, const QString& text)
{
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || qstrcmp(view->metaObject()->className(), "CFeatureGroupTreeView") != 0)
            continue;
        QAbstractItemModel* model = view->model();
        const QModelIndexList found = model->match(
            model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty())
            continue;
        view->scrollTo(found.first());
        QTest::mouseClick(
            view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(found.first()).center());
        return true;
    }
    return false;
}

qint64 integerOfCamera(long id, const char* node)
{
    QCameraTask* task = cameraTask(id);
    _VESKCC_INTVALUE_EX_T v {};
    return task && task->GetIntegerNodePropertyValue(QLatin1String(node), &v) ? v.nCurValue : -1;
}

// A shown push button with that text or object name in the widget.
CustomPushButton* shownButton(QWidget* in, const QString& textOrName, int timeoutMs = 5000)
{
    CustomPushButton* found = nullptr;
    QTest::qWaitFor(
        [&] {
            found = nullptr;
            for (CustomPushButton* b : in->findChildren<CustomPushButton*>()) {
                if (b->isVisible() && b->isEnabled()
                    && (b->text() == textOrName || b->objectName() == textOrName))
                    found = b;
            }
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

QWidget* previewOf(long id)
{
    QWidget* view = COMMONINTERFACE::findRenderWidget(id);
    if (!view)
        return nullptr;
    for (QWidget* w : view->findChildren<QWidget*>()) {
        if (qstrcmp(w->metaObject()->className(), "QPreviewWidget") == 0)
            return w;
    }
    return nullptr;
}

// The region dialog over the preview while it shows.
QWidget* drawDialogOf(QWidget* preview)
{
    for (QWidget* w : preview->findChildren<QWidget*>()) {
        if (qstrcmp(w->metaObject()->className(), "CustomDrawRectDialog") == 0 && w->isVisible())
            return w;
    }
    return nullptr;
}

// A press at one point of the preview, the pointer moved with the button
// held (the dialog follows the pointer in its own steps) and a release.
void drag(QWidget* preview, const QPoint& from, const QPoint& to)
{
    QCursor::setPos(preview->mapToGlobal(from));
    QTest::qWait(250);
    QWidget* surface = QApplication::widgetAt(QCursor::pos());
    if (!surface)
        return;
    QTest::mousePress(surface, Qt::LeftButton, {}, surface->mapFromGlobal(QCursor::pos()));
    for (int k = 1; k <= 8; ++k) {
        QCursor::setPos(preview->mapToGlobal(from + (to - from) * k / 8));
        QTest::qWait(60);
    }
    QTest::qWait(250);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, surface->mapFromGlobal(QCursor::pos()));
    QTest::qWait(300);
}

} // namespace

TEST(ClientRoi, DrawnOnThePreviewAndRestored)
{
    struct {
        bool listed = false, opened = false, started = false, pageShown = false, roiChosen = false;
        bool drawing = false, dialogShown = false, barShown = false;
        qint64 drawnWidth = -1, drawnX = -1, fullWidth = -1, restoredWidth = -1, restoredX = -1;
        bool stoppedAndStarted = false, framesAfterApply = false, framesAfterRestore = false;
        bool modeEnded = false;
        QStringList overflows;
        int pictures = 0;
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
        ModalWatcher boxes(w, QStringLiteral("OK"));
        seen.started = clickViewButton(id, "VeskGrabbing")
            && QTest::qWaitFor([&] { return grabbing(id) && framesOf(id) > 3; }, 10000);
        seen.fullWidth = integerOfCamera(id, "Width");

        auto* page = panel->findChild<VeskImgProcessingFeature*>();
        seen.pageShown = page
            && QTest::qWaitFor(
                [&] { return clickNavigatorRow(w, QStringLiteral("Advanced Features")); }, 5000)
            && QTest::qWaitFor([&] { return page->isVisible(); }, 3000);
        seen.roiChosen = seen.pageShown && clickNavigatorRow(w, QStringLiteral("ROI"));
        QTest::qWait(300);

        // The ROI rows in each skin.
        if (seen.roiChosen) {
            const struct {
                int action;
                const char* name;
            } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                QTest::qWait(400);
                seen.pictures += panel->grab().save(
                    folder + QStringLiteral("/roi_rows_%1.png").arg(QLatin1String(skin.name)));
                for (const QString& o : TextFit::overflows(panel))
                    seen.overflows << QStringLiteral("%1: %2").arg(QLatin1String(skin.name), o);
            }
        }

        QWidget* preview = previewOf(id);
        CustomPushButton* redraw = seen.roiChosen ? shownButton(page, QStringLiteral("ReDraw")) : nullptr;
        if (redraw && preview) {
            QTest::mouseClick(redraw, Qt::LeftButton);
            seen.drawing = QTest::qWaitFor(
                [&] { return COMMONINTERFACE::drawingMode() == COMMONINTERFACE::DrawingMode_ROI; }, 3000);
            seen.dialogShown = QTest::qWaitFor([&] { return drawDialogOf(preview) != nullptr; }, 3000);
        }
        if (seen.dialogShown) {
            const QSize s = preview->size();
            drag(preview, QPoint(s.width() / 4, s.height() / 4),
                QPoint(s.width() * 3 / 4, s.height() * 3 / 4));
            // The preview with the rectangle over it, as the screen shows it.
            const QRect at(preview->mapToGlobal(QPoint(0, 0)), preview->size());
            seen.pictures += QGuiApplication::primaryScreen()
                                 ->grabWindow(0, at.x(), at.y(), at.width(), at.height())
                                 .save(folder + QStringLiteral("/roi_drawn_preview.png"));
            CustomPushButton* finish = shownButton(preview->window(), QStringLiteral("roiFinish"), 3000);
            if (!finish) {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (!finish)
                        finish
                            = top->isVisible() ? shownButton(top, QStringLiteral("roiFinish"), 0) : nullptr;
            }
            seen.barShown = finish != nullptr;
            if (finish) {
                QTest::mouseClick(finish, Qt::LeftButton);
                seen.modeEnded = QTest::qWaitFor(
                    [&] { return COMMONINTERFACE::drawingMode() == COMMONINTERFACE::DrawingMode_None; },
                    3000);
                QTest::qWaitFor([&] { return integerOfCamera(id, "Width") < seen.fullWidth; }, 10000);
                seen.drawnWidth = integerOfCamera(id, "Width");
                seen.drawnX = integerOfCamera(id, "OffsetX");
                const unsigned before = framesOf(id);
                seen.framesAfterApply
                    = QTest::qWaitFor([&] { return grabbing(id) && framesOf(id) > before + 3; }, 10000);
            }
        }
        if (CustomPushButton* restore
            = seen.framesAfterApply ? shownButton(page, QStringLiteral("Custom_RecoverROI")) : nullptr) {
            QTest::mouseClick(restore, Qt::LeftButton);
            QTest::qWaitFor([&] { return integerOfCamera(id, "Width") == seen.fullWidth; }, 10000);
            seen.restoredWidth = integerOfCamera(id, "Width");
            seen.restoredX = integerOfCamera(id, "OffsetX");
            const unsigned before = framesOf(id);
            seen.framesAfterRestore
                = QTest::qWaitFor([&] { return grabbing(id) && framesOf(id) > before + 3; }, 10000);
        }
        clickViewButton(id, "VeskGrabbing");
        QTest::qWaitFor([&] { return !grabbing(id); }, 5000);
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
    EXPECT_TRUE(seen.pageShown);
    EXPECT_TRUE(seen.roiChosen);
    EXPECT_TRUE(seen.drawing);
    EXPECT_TRUE(seen.dialogShown);
    EXPECT_TRUE(seen.barShown);
    EXPECT_TRUE(seen.modeEnded);
    EXPECT_EQ(seen.fullWidth, 1920);
    EXPECT_GT(seen.drawnWidth, 0);
    EXPECT_LT(seen.drawnWidth, 1920) << "the drawn rectangle did not reach the camera";
    EXPECT_GT(seen.drawnX, 0);
    EXPECT_TRUE(seen.framesAfterApply) << "no frames after the ROI was applied";
    EXPECT_EQ(seen.restoredWidth, 1920);
    EXPECT_EQ(seen.restoredX, 0);
    EXPECT_TRUE(seen.framesAfterRestore);
    EXPECT_EQ(seen.pictures, 4);
    EXPECT_TRUE(seen.overflows.isEmpty()) << seen.overflows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
