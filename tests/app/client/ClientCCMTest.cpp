// The colour-correction matrix editor as a user meets it, in this process
// under X over the virtual cameras: the program's own start-up; the
// compressed-format camera opened by a double-click in the device list,
// "Pixel Format" set to BayerRG8 in the Features dock and grabbing started
// from its view's toolbar; on "Advanced Features" the matrix row shows the
// editor the row's delegate made; a software matrix typed into its cells
// that swaps red and blue, with the matrix switched on, swaps the mean red
// and blue of the frames the camera's processing adapter converts, and
// switching it off swaps them back. Pictures of the row in each skin, in
// software mode and in camera mode (the USB colour camera).
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "IVeskFeaturePanel.h"
#include "QCameraTask.h"
#include "QVeskMainWindow.h"
#include "TempDataRoot.h"
#include "TextFit.h"
#include "VeskStartup.h"

#include <QPropertyLineEdit.h>
#include <VeskCCMWidget.h>
#include <VeskFeatureTreeView.h>
#include <VeskImgProcessingFeature.h>
#include <VeskMainFeatureWidget.h>
#include <VeskPropertyTreeItem.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomCheckBox.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kBayer = QStringLiteral("VKGJ0006");
const QString kUsbColour = QStringLiteral("VKUC0003");

QString pixelFormatOf(long id)
{
    QCameraTask* task = cameraTask(id);
    _VESKCC_ENUMVALUE_T v {};
    if (!task || !task->GetEnumerationNodePropertyValue(QStringLiteral("PixelFormat"), &v))
        return QString();
    return QString::number(v.nCurValue, 16);
}

// Mean red, green and blue of the left half of the camera's latest frame as
// its processing adapter converts it into a saved picture; all -1 when none
// was saved. In the still gradient red rises and blue falls from left to
// right, so the half holds little red and much blue.
std::array<double, 3> frameMeans(long id, const QString& folder, int n)
{
    std::array<double, 3> means { -1, -1, -1 };
    QCameraTask* task = cameraTask(id);
    QString path = folder + QStringLiteral("/frame_%1.bmp").arg(n);
    if (!task || task->SaveCurrentFrame(path, 0, false) != 0)
        return means;
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        return means;
    double sum[3] = {};
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width() / 2; ++x) {
            for (int c = 0; c < 3; ++c)
                sum[c] += line[3 * x + c];
        }
    }
    const double count = double(image.width() / 2) * image.height();
    for (int c = 0; c < 3; ++c)
        means[c] = sum[c] / count;
    return means;
}

} // namespace

TEST(ClientCCM, SoftwareMatrixSwapsRedAndBlueOfTheConvertedFrames)
{
    struct {
        bool formatGroup = false;
        bool listed = false, opened = false, bayerChosen = false, bayerSet = false, started = false;
        bool pageShown = false, editorShown = false, softwareMode = false;
        QStringList firstTexts;
        bool enabled = false, typed = false;
        std::array<double, 3> before {}, swapped {}, back {};
        bool cameraModeShown = false;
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
        QTreeWidget* tree = listedCamera(w, kBayer, &id);
        seen.listed = tree != nullptr;
        seen.opened = seen.listed && doubleClickRow(tree, kBayer)
            && QTest::qWaitFor([&] { return connected(id) && COMMONINTERFACE::findRenderWidget(id); }, 10000);
        IVeskFeaturePanel* panelService = COMMONINTERFACE::featurePanel();
        QWidget* panel = panelService ? panelService->instance(nullptr) : nullptr;
        if (!seen.opened || !panel) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        ModalWatcher boxes(w, QStringLiteral("OK"));
        // The camera delivers Mono8 as shipped; its format is a row of the
        // camera's feature tree.
        seen.formatGroup = QTest::qWaitFor(
            [&] { return clickNavigatorRow(w, QStringLiteral("Image Format Control")); }, 8000);
        auto* format = shownEditor<QComboBox>(panel, QStringLiteral("PixelFormat"));
        seen.bayerChosen = format && chooseEntry(format, QStringLiteral("BayerRG8"));
        seen.bayerSet
            = seen.bayerChosen && QTest::qWaitFor([&] { return cameraTask(id)->IsBayerFrame(); }, 5000);
        // The still gradient, whose red and blue differ across the frame.
        cameraTask(id)->SetEnumerationNodePropertyValue(QStringLiteral("TestPattern"), 2);
        seen.started
            = clickViewButton(id, "VeskGrabbing") && QTest::qWaitFor([&] { return grabbing(id); }, 10000);
        QTest::qWaitFor([&] { return framesOf(id) > 3; }, 10000);

        auto* page = panel->findChild<VeskImgProcessingFeature*>();
        seen.pageShown = page
            && QTest::qWaitFor(
                [&] { return clickNavigatorRow(w, QStringLiteral("Advanced Features")); }, 5000)
            && QTest::qWaitFor([&] { return page->isVisible(); }, 3000);
        if (seen.pageShown)
            clickNavigatorRow(w, QStringLiteral("CCM"));
        VeskCCMWidget* editor = seen.pageShown ? shownMatrixEditor(page) : nullptr;
        seen.editorShown = editor != nullptr;
        if (editor) {
            seen.softwareMode = !editor->cameraMode();
            for (int i = 0; i < 9; ++i)
                seen.firstTexts << editor->lineEdit(i)->text();
            seen.before = frameMeans(id, root.path(), 0);
            seen.enabled = clickMatrixEnable(page)
                && QTest::qWaitFor([&] { return editor->lineEdit(0)->isEnabled(); }, 3000);
            // Red from blue, blue from red.
            const char* swap[9] = { "0", "0", "1", "0", "1", "0", "1", "0", "0" };
            seen.typed = seen.enabled;
            for (int i = 0; seen.typed && i < 9; ++i)
                seen.typed = typeIntoMatrixCell(editor, i, QLatin1String(swap[i]));
            QTest::qWait(300);
            seen.swapped = frameMeans(id, root.path(), 1);
            // Pictures of the row in software mode, switched on.
            const struct {
                int action;
                const char* name;
            } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                QTest::qWait(400);
                seen.pictures += panel->grab().save(
                    folder + QStringLiteral("/ccm_software_%1.png").arg(QLatin1String(skin.name)));
                for (const QString& o : TextFit::overflows(panel))
                    seen.overflows << QStringLiteral("software %1: %2").arg(QLatin1String(skin.name), o);
            }
            clickMatrixEnable(page);
            QTest::qWaitFor([&] { return !editor->lineEdit(0)->isEnabled(); }, 3000);
            QTest::qWait(300);
            seen.back = frameMeans(id, root.path(), 2);
        }
        seen.stopped
            = clickViewButton(id, "VeskGrabbing") && QTest::qWaitFor([&] { return !grabbing(id); }, 5000);

        // Camera mode: the USB colour camera's own matrix.
        long usb = -1;
        QTreeWidget* usbTree = listedCamera(w, kUsbColour, &usb);
        if (usbTree && doubleClickRow(usbTree, kUsbColour)
            && QTest::qWaitFor(
                [&] { return connected(usb) && COMMONINTERFACE::findRenderWidget(usb); }, 10000)) {
            // Its own navigator, once the panel has followed it.
            QTest::qWaitFor(
                [&] {
                    VeskMainFeatureWidget* shown = VeskMainFeatureWidget::existingInstance();
                    return shown && shown->CurrentCameraID() == usb;
                },
                5000);
            clickNavigatorRow(w, QStringLiteral("Advanced Features"));
            clickNavigatorRow(w, QStringLiteral("CCM"));
            VeskCCMWidget* usbEditor = nullptr;
            QTest::qWaitFor(
                [&] {
                    usbEditor = shownMatrixEditor(page);
                    return usbEditor && usbEditor->cameraMode();
                },
                8000);
            seen.cameraModeShown = usbEditor && usbEditor->cameraMode();
            if (seen.cameraModeShown) {
                const struct {
                    int action;
                    const char* name;
                } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
                for (const auto& skin : skins) {
                    w->OnMenuActionTriggered(w->GetAction(skin.action));
                    QTest::qWait(400);
                    seen.pictures += panel->grab().save(
                        folder + QStringLiteral("/ccm_camera_%1.png").arg(QLatin1String(skin.name)));
                    for (const QString& o : TextFit::overflows(panel))
                        seen.overflows << QStringLiteral("camera %1: %2").arg(QLatin1String(skin.name), o);
                }
            }
        }
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    // Start-up's log names neither the matrix editor nor the thermal page
    // among the steps it runs without: both are in the program.
    QStringList skipped;
    for (const QString& name :
        QDir(VeskInterface::userDataPath() + "/Log").entryList({ "*.log" }, QDir::Files)) {
        QFile file(VeskInterface::userDataPath() + "/Log/" + name);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            skipped += QString::fromUtf8(file.readAll()).split('\n').filter(QStringLiteral("run without"));
    }
    for (const QString& line : skipped) {
        EXPECT_FALSE(line.contains(QLatin1String("colour-correction"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("temperature window"))) << line.toStdString();
    }
    EXPECT_TRUE(seen.formatGroup);
    ASSERT_TRUE(seen.listed);
    ASSERT_TRUE(seen.opened);
    EXPECT_TRUE(seen.bayerChosen);
    EXPECT_TRUE(seen.bayerSet);
    EXPECT_TRUE(seen.started);
    EXPECT_TRUE(seen.pageShown);
    ASSERT_TRUE(seen.editorShown) << "the matrix row has no editor";
    EXPECT_TRUE(seen.softwareMode);
    EXPECT_EQ(seen.firstTexts,
        (QStringList {
            "1.0000", "0.0000", "0.0000", "0.0000", "1.0000", "0.0000", "0.0000", "0.0000", "1.0000" }));
    EXPECT_TRUE(seen.enabled);
    EXPECT_TRUE(seen.typed);
    std::printf(
        "left-half means r/g/b: before %.1f/%.1f/%.1f, swapped %.1f/%.1f/%.1f, off again %.1f/%.1f/%.1f\n",
        seen.before[0], seen.before[1], seen.before[2], seen.swapped[0], seen.swapped[1], seen.swapped[2],
        seen.back[0], seen.back[1], seen.back[2]);
    // The half carries more blue than red, so that a swap shows.
    ASSERT_GE(seen.before[0], 0.0);
    EXPECT_GT(std::abs(seen.before[0] - seen.before[2]), 10.0)
        << seen.before[0] << " " << seen.before[1] << " " << seen.before[2];
    EXPECT_NEAR(seen.swapped[0], seen.before[2], 3.0);
    EXPECT_NEAR(seen.swapped[2], seen.before[0], 3.0);
    EXPECT_NEAR(seen.swapped[1], seen.before[1], 3.0);
    EXPECT_NEAR(seen.back[0], seen.before[0], 3.0);
    EXPECT_NEAR(seen.back[2], seen.before[2], 3.0);
    EXPECT_TRUE(QFile::exists(VeskInterface::userDataPath() + "/CCMList/CCMList_VKGJ0006.ini"));
    EXPECT_TRUE(seen.stopped);
    EXPECT_TRUE(seen.cameraModeShown);
    EXPECT_EQ(seen.pictures, 6);
    EXPECT_TRUE(seen.overflows.isEmpty()) << seen.overflows.join('\n').toStdString();
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
