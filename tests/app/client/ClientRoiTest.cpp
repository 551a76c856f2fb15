// The ROI rows of the "Advanced Features" page as a user meets them, in this
// process under X over the virtual colour camera: the program's own
// start-up; the camera opened by a double-click in the device list and
// started from its view's toolbar; "ROI" chosen in the Features dock's
// navigator, after pairs of its rows clicked 100 ms apart through the X
// server (each pair leaves the page showing the second row's group alone,
// also when the second click lands where the first did and Qt takes the two
// as a double click); "ReDraw" pressed, a rectangle drawn on the live preview with the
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
#include "XcbDesktop.h"

#include <CFeatureGroupModel.h>
#include <CFeatureGroupTreeView.h>
#include <CTreeItemValue.h>
#include <QLUTDrawWidget.h>
#include <VeskCameraSim.h>
#include <VeskFeatureTreeView.h>
#include <VeskImgProcessingFeature.h>
#include <VeskPropertyTreeItem.h>
#include <VeskPropertyTreeModel.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomPushButton.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");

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

// Whether the camera view shows the frame size as width * height.
bool viewShowsSize(long id, int width, int height)
{
    QWidget* view = COMMONINTERFACE::findRenderWidget(id);
    const QString size = QStringLiteral("%1 * %2").arg(width).arg(height);
    if (!view)
        return false;
    for (QLabel* label : view->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().contains(size))
            return true;
    }
    return false;
}

// Types a value into the shown spin box of a row and takes it with Return.
bool typeInto(QWidget* page, const QString& node, int value)
{
    QAbstractSpinBox* box = nullptr;
    QTest::qWaitFor(
        [&] {
            box = nullptr;
            for (QAbstractSpinBox* b : page->findChildren<QAbstractSpinBox*>(node)) {
                if (b->isVisible() && b->isEnabled() && !b->isReadOnly())
                    box = b;
            }
            return box != nullptr;
        },
        3000);
    if (!box)
        return false;
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(value));
    QTest::keyClick(box, Qt::Key_Return);
    box->clearFocus();
    QTest::qWait(200);
    return true;
}

CustomPushButton* barButton(const QString& name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (CustomPushButton* b : top->findChildren<CustomPushButton*>(name)) {
            if (b->isVisible())
                return b;
        }
    }
    return nullptr;
}

// The starts and stops of acquisition that reached the camera so far.
uint64_t grabCalls()
{
    return VeskSim_CallCount("VESK_CC_StartGrabbing") + VeskSim_CallCount("VESK_CC_StopGrabbing");
}

// The Features dock's navigator on screen.
CFeatureGroupTreeView* navigator(QWidget* window)
{
    for (CFeatureGroupTreeView* v : window->findChildren<CFeatureGroupTreeView*>()) {
        if (v->isVisible())
            return v;
    }
    return nullptr;
}

// Where a click on the navigator's row showing the text lands on screen:
// the middle of the row's width, the same for every row, as a user clicks
// down a column of names. Null when no such row is on screen.
QPoint navigatorPoint(QWidget* window, const QString& text)
{
    CFeatureGroupTreeView* v = navigator(window);
    if (!v)
        return QPoint();
    QAbstractItemModel* model = v->model();
    const QModelIndexList found
        = model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
    const QRect row = found.isEmpty() ? QRect() : v->visualRect(found.first());
    if (!row.isValid() || !v->viewport()->rect().contains(row.center()))
        return QPoint();
    return v->viewport()->mapToGlobal(QPoint(v->viewport()->width() / 2, row.center().y()));
}

// The navigator's group row under a point on screen; empty for a page's
// own row or none.
QString navigatorGroupAt(QWidget* window, const QPoint& global)
{
    CFeatureGroupTreeView* v = navigator(window);
    const QModelIndex at = v ? v->indexAt(v->viewport()->mapFromGlobal(global)) : QModelIndex();
    return at.parent().isValid() ? at.data().toString() : QString();
}

// The groups of the page's rows on screen: a group whose row shows, or one
// with an editor of a row below it showing (an editor left standing when
// its group was hidden shows as much of the group as its row would).
QStringList shownGroups(VeskImgProcessingFeature* page)
{
    QStringList shown;
    VeskFeatureTreeView* view = page->treeView();
    VeskPropertyTreeItem* root = page->getRootItem(-1, false);
    if (!page->isVisible() || !view || !root)
        return shown;
    VeskPropertyTreeModel* model = view->propertyModel();
    for (VeskPropertyTreeItem* group : root->children()) {
        const QModelIndex row = model->indexFromItem(group, 0);
        bool seen = row.isValid() && !view->isRowHidden(row.row(), row.parent());
        std::function<void(VeskPropertyTreeItem*)> walk = [&](VeskPropertyTreeItem* item) {
            for (int column : { 0, 1 }) {
                QWidget* editor = view->indexWidget(model->indexFromItem(item, column));
                seen = seen || (editor && editor->isVisible() && !editor->visibleRegion().isEmpty());
            }
            for (VeskPropertyTreeItem* child : item->children())
                walk(child);
        };
        walk(group);
        if (seen)
            shown << group->value()->displayName();
    }
    return shown;
}

// Two rows of the navigator clicked 100 ms apart. The row clicked first is
// found before the click; the second where the screen shows it 100 ms
// later, or, with no text, at the very point of the first click.
struct QuickClicks {
    const char* settledOn; // chosen a while before, the page it leaves shown
    const char* first;
    const char* second;
    // Each integer read of the camera takes a millisecond more while the two
    // clicks are made, as on a slow link: work the first row starts on the
    // camera then outlasts the 100 ms.
    bool slowCamera;
};
const QuickClicks kQuickClicks[] = {
    // The camera's own features re-read as their page shows, then the
    // Advanced Features page and one of its groups.
    { "Image Format Control", "Advanced Features", "AOI", false },
    // The Trigger page's groups collapse as the Advanced Features page's
    // open: a group of it comes under the pointer, and the second click
    // there is a double click to Qt.
    { "Trigger", "Advanced Features", nullptr, false },
    // Within the page, ending on the ROI group the walk goes on with. The
    // LUT group's curve editor reads the camera's whole table, thousands of
    // reads, behind a modal loading dialog when it follows the camera.
    { "AOI", "LUT", "ROI", true },
};

// Empty when the page shows the group alone within 3 s and goes on doing
// so for a second, else what it showed.
QString pageShowsOnly(VeskImgProcessingFeature* page, const QString& group)
{
    const QStringList only { group };
    QStringList shown;
    if (!QTest::qWaitFor([&] { return (shown = shownGroups(page)) == only; }, 3000))
        return QStringLiteral("shown: %1").arg(shown.join(QStringLiteral(", ")));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000) {
        QTest::qWait(20);
        shown = shownGroups(page);
        if (shown != only)
            return QStringLiteral("shown after %1 ms: %2")
                .arg(clock.elapsed())
                .arg(shown.join(QStringLiteral(", ")));
    }
    return QString();
}

} // namespace

TEST(ClientRoi, DrawnOnThePreviewAndRestored)
{
    struct {
        bool listed = false, opened = false, started = false, pageShown = false, roiChosen = false;
        QStringList quickClicks;
        bool lutEditorHidden = false;
        bool drawing = false, dialogShown = false, barShown = false;
        qint64 drawnWidth = -1, drawnX = -1, fullWidth = -1, restoredWidth = -1, restoredX = -1;
        bool stoppedAndStarted = false, framesAfterApply = false, framesAfterRestore = false;
        bool modeEnded = false;
        bool recording = false, restoreLockedWhileRecording = false, restoreFreeAfter = false;
        bool editing = false, typed = false, typedBar = false, recordingStopped = false;
        qint64 typedX = -1, typedW = -1, typedY = -1, typedH = -1;
        bool typedFrames = false, typedSizeShown = false;
        int videoFrames = -1, videoWidth = -1;
        bool aoiChosen = false, aoiEditing = false, aoiTyped = false, aoiFlowing = false;
        qint64 aoiWidth = -1;
        uint64_t aoiGrabCalls = 1;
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
        XcbDesktop x;
        seen.pageShown = page && x.isConnected() && x.hasXTest();
        // What went wrong with a pair of clicks; empty when nothing did.
        auto quickClicks = [&](const QuickClicks& c) -> QString {
            if (!QTest::qWaitFor([&] { return clickNavigatorRow(w, QLatin1String(c.settledOn)); }, 5000))
                return QStringLiteral("no row %1").arg(QLatin1String(c.settledOn));
            QTest::qWait(1500);
            const QPoint first = navigatorPoint(w, QLatin1String(c.first));
            if (first.isNull())
                return QStringLiteral("no row %1 on screen").arg(QLatin1String(c.first));
            if (c.slowCamera)
                VeskSim_SetLatency("VESK_CC_GetIntValueEx", 1);
            x.click(first);
            QTest::qWait(100);
            const QString second = c.second ? QLatin1String(c.second) : navigatorGroupAt(w, first);
            const QPoint at = c.second ? navigatorPoint(w, second) : first;
            if (second.isEmpty() || at.isNull()) {
                VeskSim_SetLatency("VESK_CC_GetIntValueEx", 0);
                return QStringLiteral("no group row on screen after the first click");
            }
            x.click(at);
            QTest::qWait(50);
            VeskSim_SetLatency("VESK_CC_GetIntValueEx", 0);
            const QString shown = pageShowsOnly(page, second);
            return shown.isEmpty() ? QString() : QStringLiteral("%1 clicked second, %2").arg(second, shown);
        };
        for (const QuickClicks& c : kQuickClicks) {
            const QString fault = seen.pageShown ? quickClicks(c) : QStringLiteral("no page or no XTest");
            if (!fault.isEmpty())
                seen.quickClicks << QStringLiteral("after %1, %2 then %3: %4")
                                        .arg(QLatin1String(c.settledOn), QLatin1String(c.first),
                                            QLatin1String(c.second ? c.second : "the same point"), fault);
        }
        seen.roiChosen = seen.pageShown && shownGroups(page) == QStringList { QStringLiteral("ROI") };
        // The LUT curve editor stands with the LUT rows, not under the ROI's.
        seen.lutEditorHidden = seen.roiChosen && page->curveEditor() && !page->curveEditor()->isVisible();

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
                for (const QString& o : TextFit::overflows(panel) + TextFit::lowContrast(panel))
                    seen.overflows << QStringLiteral("%1: %2").arg(QLatin1String(skin.name), o);
            }
        }

        QWidget* preview = previewOf(id);
        // Recording locks the restore command; the typed ROI applied stops it.
        CustomPushButton* restoreButton
            = seen.roiChosen ? shownButton(page, QStringLiteral("Custom_RecoverROI")) : nullptr;
        if (restoreButton && clickViewButton(id, "VeskRecord")) {
            seen.recording = QTest::qWaitFor([&] { return cameraTask(id)->IsRecording(); }, 3000);
            seen.restoreLockedWhileRecording = QTest::qWaitFor(
                [&] {
                    CustomPushButton* b = nullptr;
                    for (CustomPushButton* c : page->findChildren<CustomPushButton*>("Custom_RecoverROI"))
                        b = c->isVisible() ? c : b;
                    return b && !b->isEnabled();
                },
                3000);
            QTest::qWait(800);
        }
        CustomPushButton* edit = seen.recording ? shownButton(page, QStringLiteral("Edit")) : nullptr;
        if (edit && preview) {
            QTest::mouseClick(edit, Qt::LeftButton);
            seen.editing = QTest::qWaitFor(
                [&] { return COMMONINTERFACE::drawingMode() == COMMONINTERFACE::DrawingMode_ROI; }, 3000);
            // The width makes room first, then the offset takes it.
            seen.typed = seen.editing && typeInto(page, QStringLiteral("Custom_Width"), 960)
                && typeInto(page, QStringLiteral("Custom_OffsetX"), 480)
                && typeInto(page, QStringLiteral("Custom_Height"), 600)
                && typeInto(page, QStringLiteral("Custom_OffsetY"), 300);
            CustomPushButton* finish = nullptr;
            seen.typedBar
                = QTest::qWaitFor([&] { return (finish = barButton(QStringLiteral("roiFinish"))); }, 3000);
            if (finish) {
                QTest::mouseClick(finish, Qt::LeftButton);
                seen.recordingStopped = QTest::qWaitFor([&] { return !cameraTask(id)->IsRecording(); }, 5000);
                QTest::qWaitFor([&] { return integerOfCamera(id, "Width") == 960; }, 5000);
                seen.typedX = integerOfCamera(id, "OffsetX");
                seen.typedW = integerOfCamera(id, "Width");
                seen.typedY = integerOfCamera(id, "OffsetY");
                seen.typedH = integerOfCamera(id, "Height");
                const unsigned before = framesOf(id);
                seen.typedFrames
                    = QTest::qWaitFor([&] { return grabbing(id) && framesOf(id) > before + 3; }, 10000);
                seen.typedSizeShown = QTest::qWaitFor([&] { return viewShowsSize(id, 960, 600); }, 5000);
            }
            seen.restoreFreeAfter = QTest::qWaitFor(
                [&] {
                    CustomPushButton* b = nullptr;
                    for (CustomPushButton* c : page->findChildren<CustomPushButton*>("Custom_RecoverROI"))
                        b = c->isVisible() ? c : b;
                    return b && b->isEnabled();
                },
                3000);
            const QStringList videos
                = filesBelow(root.filePath(QStringLiteral("Tarvo/bin/Temp/Data")), QStringLiteral("Video_*"));
            if (!videos.isEmpty())
                seen.videoFrames = framesInVideo(videos.first(), &seen.videoWidth);
        }
        // Back to the full sensor before the rectangle is drawn.
        if (CustomPushButton* restore
            = seen.typedFrames ? shownButton(page, QStringLiteral("Custom_RecoverROI")) : nullptr) {
            QTest::mouseClick(restore, Qt::LeftButton);
            QTest::qWaitFor([&] { return integerOfCamera(id, "Width") == 1920; }, 5000);
        }
        CustomPushButton* redraw = seen.roiChosen ? shownButton(page, QStringLiteral("ReDraw")) : nullptr;
        if (redraw && preview) {
            QTest::mouseClick(redraw, Qt::LeftButton);
            seen.drawing = QTest::qWaitFor(
                [&] { return COMMONINTERFACE::drawingMode() == COMMONINTERFACE::DrawingMode_ROI; }, 3000);
            seen.dialogShown = QTest::qWaitFor([&] { return drawDialogOf(preview) != nullptr; }, 3000);
        }
        if (seen.dialogShown) {
            const QSize s = preview->size();
            dragOnPreview(preview, QPoint(s.width() / 4, s.height() / 4),
                QPoint(s.width() * 3 / 4, s.height() * 3 / 4));
            // The preview with the rectangle over it, as the screen shows it,
            // in each skin.
            const struct {
                int action;
                const char* name;
            } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                QTest::qWait(400);
                const QRect at(preview->mapToGlobal(QPoint(0, 0)), preview->size());
                seen.pictures
                    += QGuiApplication::primaryScreen()
                           ->grabWindow(0, at.x(), at.y(), at.width(), at.height())
                           .save(folder
                               + QStringLiteral("/roi_drawn_preview_%1.png").arg(QLatin1String(skin.name)));
            }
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
        // The AOI: typed and applied while frames keep flowing.
        seen.aoiChosen = seen.framesAfterRestore && clickNavigatorRow(w, QStringLiteral("AOI"));
        QTest::qWait(300);
        CustomPushButton* aoiEdit = nullptr;
        if (seen.aoiChosen) {
            for (CustomPushButton* b : page->findChildren<CustomPushButton*>()) {
                if (b->isVisible() && b->text() == QLatin1String("Edit"))
                    aoiEdit = b;
            }
        }
        if (aoiEdit) {
            const uint64_t calls = grabCalls();
            QTest::mouseClick(aoiEdit, Qt::LeftButton);
            seen.aoiEditing = QTest::qWaitFor(
                [&] { return COMMONINTERFACE::drawingMode() == COMMONINTERFACE::DrawingMode_AOI; }, 3000);
            seen.aoiTyped = seen.aoiEditing && typeInto(page, QStringLiteral("Custom_AOIWidth"), 512);
            if (CustomPushButton* finish = seen.aoiTyped ? barButton(QStringLiteral("roiFinish")) : nullptr) {
                QTest::mouseClick(finish, Qt::LeftButton);
                QTest::qWaitFor([&] { return integerOfCamera(id, "AutoFunctionAOIWidth") == 512; }, 5000);
                seen.aoiWidth = integerOfCamera(id, "AutoFunctionAOIWidth");
                const unsigned before = framesOf(id);
                seen.aoiFlowing = QTest::qWaitFor([&] { return framesOf(id) > before + 3; }, 5000);
            }
            seen.aoiGrabCalls = grabCalls() - calls;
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
    EXPECT_TRUE(seen.quickClicks.isEmpty()) << seen.quickClicks.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(seen.roiChosen);
    EXPECT_TRUE(seen.lutEditorHidden);
    EXPECT_TRUE(seen.recording);
    EXPECT_TRUE(seen.restoreLockedWhileRecording) << "restore stays writable while recording";
    EXPECT_TRUE(seen.editing);
    EXPECT_TRUE(seen.typed);
    EXPECT_TRUE(seen.typedBar);
    EXPECT_TRUE(seen.recordingStopped) << "the ROI apply left the recording running";
    EXPECT_EQ(seen.typedX, 480);
    EXPECT_EQ(seen.typedW, 960);
    EXPECT_EQ(seen.typedY, 300);
    EXPECT_EQ(seen.typedH, 600);
    EXPECT_TRUE(seen.typedFrames);
    EXPECT_TRUE(seen.typedSizeShown) << "no frames of 960 * 600 shown";
    EXPECT_TRUE(seen.restoreFreeAfter);
    EXPECT_GT(seen.videoFrames, 0) << "the recording's file holds no frames";
    EXPECT_EQ(seen.videoWidth, 1920);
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
    EXPECT_TRUE(seen.aoiChosen);
    EXPECT_TRUE(seen.aoiEditing);
    EXPECT_TRUE(seen.aoiTyped);
    EXPECT_EQ(seen.aoiWidth, 512);
    EXPECT_TRUE(seen.aoiFlowing);
    EXPECT_EQ(seen.aoiGrabCalls, 0u) << "the AOI apply stopped or started acquisition";
    EXPECT_EQ(seen.pictures, 6);
    EXPECT_TRUE(seen.overflows.isEmpty()) << seen.overflows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
