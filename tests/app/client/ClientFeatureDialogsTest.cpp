// The Features dock's user-set and file-access dialogs as a user reaches
// them, in this process under X over the virtual cameras: the program's own
// start-up, the colour camera opened by a double-click on its row, then the
// dock toolbar's buttons. Set 2 saved, "Gain" changed in the tree with the
// dialog closed, set 2 loaded in the dialog opened again brings it back; a
// device file exported through the file dialog lands with its bytes.
#include "ClientProgram.h"
#include "QCameraTask.h"
#include "QDevListWidget.h"
#include "QVeskMainWindow.h"
#include "VeskFeatureSaveWidget.h"
#include "VeskFileAccessDialog.h"
#include "VeskHookInstaller.h"
#include "VeskMainFeatureWidget.h"
#include "VeskPropertyTreeItem.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"

#include <VeskCameraSim.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomPushButton.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace ClientProgram;

namespace {

// An array and not a literal, since argv takes char* and a string literal does not convert to it.
char g_programName[] = "Tarvo";
const QString kColour = QStringLiteral("VKGC0002");

// Clicks the dock toolbar's button and, once the dialog of that class runs
// modally, does what a user does in it; true when the dialog came up, was
// used and went again.
template <class Dialog>
bool useDialog(QWidget* window, const char* button, const std::function<void(Dialog*)>& use)
{
    // Looked up by object name. A button that is missing, hidden or disabled gives false at once,
    // without the long wait below.
    auto* open = window->findChild<CustomPushButton*>(QLatin1String(button));
    if (!open || !open->isVisible() || !open->isEnabled())
        return false;
    bool used = false;
    QTimer poll;
    // The work hangs on a timer set up before the click, because a dialog that runs its own event
    // loop holds the click until it closes. Ticks that find another modal window, such as a
    // message box, fail the cast and pass.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || used || !dialog->isVisible())
            return;
        // Marked and stopped before the dialog is used: use may itself run events while it waits,
        // and a further tick would then start it a second time on the same dialog.
        used = true;
        poll.stop();
        use(dialog);
        // Closed from its title bar.
        if (auto* close = dialog->template findChild<QAbstractButton*>(QStringLiteral("CloseBtn")))
            QTest::mouseClick(close, Qt::LeftButton);
    });
    poll.start(50);
    QTest::mouseClick(open, Qt::LeftButton);
    // Needs both halves: the dialog was used, and none of its class is modal any more. A dialog
    // that never comes up, or does not close, ends as false after 20 seconds.
    return QTest::qWaitFor(
        [&] { return used && !qobject_cast<Dialog*>(QApplication::activeModalWidget()); }, 20000);
}

// Reads the gain through the camera's task and not from the tree, so it shows what reached the
// camera. No task or a failed read gives -1.
float cameraGain(long id)
{
    _VESKCC_FLOATVALUE_T v {};
    QCameraTask* task = cameraTask(id);
    return task && task->GetFloatNodePropertyValue(QStringLiteral("Gain"), &v) ? v.fCurValue : -1.0f;
}

} // namespace

TEST(ClientFeatureDialogs, UserSetsAndADeviceFileFromTheFeaturesDock)
{
    // Filled inside the started hook and checked only after the program has ended, so a failed
    // check cannot leave the hook before it quits. A step that is not reached keeps its default,
    // as gainChanged does at -1, which fails against 12.
    struct {
        bool opened = false;
        bool wired = false;
        bool saved = false;
        float gainSaved = -1, gainChanged = -1, gainLoaded = -1;
        bool loaded = false;
        QString currentSet;
        bool exported = false;
        QString proposed;
        QByteArray exportedBytes;
        QStringList boxes;
    } seen;
    bool exitAsked = false;

    TempDataRoot root;
    placeVirtualProducer(root);
    // Set before start-up, as the checks below match English texts.
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    CustomSaveDoneHintDlg::cSetCloseInterval(300);
    // 14 bytes of heading and 4000 of filling, 4014 in all.
    const QByteArray deviceBytes = QByteArray("device file 2 ") + QByteArray(4000, 'd');
    const QString exportPath = root.filePath(QStringLiteral("exports/set2.ubq"));
    QDir().mkpath(root.filePath(QStringLiteral("exports")));
    // Runs inside VeskStartup::run and captures this test's locals by reference, so it must be
    // cleared before they go.
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        // Start-up gives the dock's commands both dialogs.
        const VeskMainFeatureWidget::Hooks hooks = VeskHookInstaller::FeaturePanelHooks();
        // Only asks whether each hook holds something to call; neither is called here.
        seen.wired = bool(hooks.runUserSetDialog) && bool(hooks.runFileAccessDialog);
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kColour, &id);
        VeskFeatureTree* features = nullptr;
        // Each step starts only if the one before succeeded, and the waits keep handling events so
        // that the program can go on connecting and filling its tree.
        seen.opened = tree && doubleClickRow(tree, kColour)
            && QTest::qWaitFor([&] { return connected(id); }, 10000)
            && QTest::qWaitFor(
                [&] {
                    // Looked up afresh on every try, since the panel and the camera's tree may
                    // appear only some time after the connection. Once the wait succeeds, features
                    // is set and has its Gain item, which the steps below use unchecked.
                    VeskMainFeatureWidget* panel = VeskMainFeatureWidget::existingInstance();
                    features
                        = panel && panel->isFeatureTreeExist(id) ? panel->featureTree(id, false) : nullptr;
                    return features && features->HadUpdatedOnce() && features->propertyItemByName("Gain");
                },
                20000);
        // Quits here too, as otherwise run would stay in its event loop and the test would not
        // end.
        if (!seen.opened) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        // Stays in scope over all three dialogs, so the boxes they raise end up in one list, read
        // just before quitting.
        ModalWatcher boxes(w, QStringLiteral("OK"));
        // Read before anything changes: this is the value set 2 is to hold.
        seen.gainSaved = cameraGain(id);
        seen.saved = useDialog<VeskFeatureSaveWidget>(w, "VeskFeatureSave",
            [](VeskFeatureSaveWidget* d) { QTest::mouseClick(d->button(1), Qt::LeftButton); });
        // Must differ from the gain just saved, or loading the set would prove nothing; a check at
        // the end covers that.
        features->setFeatureValue(features->propertyItemByName(QStringLiteral("Gain")), 12.0, true);
        seen.gainChanged = cameraGain(id);
        seen.loaded = useDialog<VeskFeatureSaveWidget>(w, "VeskFeatureSave", [&](VeskFeatureSaveWidget* d) {
            QTest::mouseClick(d->button(5), Qt::LeftButton);
            // The result of the wait is dropped on purpose: after a timeout the label's actual
            // text is still recorded, and the check then shows it.
            QTest::qWaitFor(
                [&] { return d->currentSetLabel()->text() == QStringLiteral("User Set 2"); }, 5000);
            seen.currentSet = d->currentSetLabel()->text();
        });
        seen.gainLoaded = cameraGain(id);

        char store[1024] = {};
        // Puts the file straight into the virtual camera's store, where its name is UserSet2 while
        // the dialog lists it as "User Set 2 File". If this fails, the comparison of the exported
        // bytes fails later.
        if (VeskSim_DeviceStorePath(kColour.toLatin1().constData(), store, sizeof store) == 0) {
            QDir().mkpath(QString::fromLocal8Bit(store));
            QFile file(QString::fromLocal8Bit(store) + QStringLiteral("/UserSet2"));
            if (file.open(QIODevice::WriteOnly))
                file.write(deviceBytes);
        }
        seen.exported
            = useDialog<VeskFileAccessDialog>(w, "VeskFeatureFileAccess", [&](VeskFileAccessDialog* d) {
                  d->fileList()->setCurrentIndex(d->fileList()->findText(QStringLiteral("User Set 2 File")));
                  // Set up before the click, since the click is what opens the file dialog and may
                  // not return while it is up.
                  answerNextFileDialog(
                      w, [&](const QString&) { return exportPath; }, &seen.proposed);
                  QTest::mouseClick(d->cButton(1), Qt::LeftButton);
                  // The hint closes itself.
                  QTest::qWaitFor(
                      [] { return !qobject_cast<CustomSaveDoneHintDlg*>(QApplication::activeModalWidget()); },
                      5000);
              });
        QFile exported(exportPath);
        // An export that wrote nothing leaves the bytes empty, which cannot equal the 4014
        // expected.
        if (exported.open(QIODevice::ReadOnly))
            seen.exportedBytes = exported.readAll();
        seen.boxes = boxes.seen();
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    // Returns once the hook has quit the program, so everything in seen is final from here on.
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    EXPECT_TRUE(seen.wired);
    ASSERT_TRUE(seen.opened);
    // Joined into one text, so a message is found whichever box carried it.
    const QString boxes = seen.boxes.join(QLatin1Char('|'));
    EXPECT_TRUE(seen.saved);
    EXPECT_TRUE(boxes.contains(QStringLiteral("user set2 saved."))) << boxes.toStdString();
    EXPECT_FLOAT_EQ(seen.gainChanged, 12.0f);
    EXPECT_TRUE(seen.loaded);
    EXPECT_TRUE(boxes.contains(QStringLiteral("user set2 loaded."))) << boxes.toStdString();
    EXPECT_FLOAT_EQ(seen.gainLoaded, seen.gainSaved);
    // Had the gain been 12 from the start, the comparison above would pass even if the load did
    // nothing.
    EXPECT_NE(seen.gainLoaded, 12.0f);
    EXPECT_EQ(seen.currentSet, QStringLiteral("User Set 2"));
    EXPECT_TRUE(seen.exported);
    // Only the end is compared, since the folder in front may vary; the leading slash pins the
    // whole file name.
    EXPECT_TRUE(seen.proposed.endsWith(QStringLiteral("/VK-GC1920_VKGC0002_User Set 2 File")))
        << seen.proposed.toStdString();
    EXPECT_EQ(seen.exportedBytes, deviceBytes);
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
