// Project files as a user makes and opens them, in this process under X
// over the virtual cameras: two cameras opened from the device list, the
// File menu's Save and Save As answered in their file dialogs, a feature
// changed and a third camera opened, then the first project opened again
// from the File menu. The cameras' own trees (made by the feature panel)
// export into the file and import from it; the test reads the file as bytes
// and the features back from the cameras and their trees.
#include "ClientProgram.h"
#include "QCameraTask.h"
#include "QDevListWidget.h"
#include "QVeskMainWindow.h"
#include "VeskFeatureImExThread.h"
#include "VeskFeatureTree.h"
#include "VeskMainFeatureWidget.h"
#include "VeskStartup.h"

#include "TempDataRoot.h"

#include <CTreeFloatItemValue.h>
#include <VeskPropertyTreeItem.h>

#include <COMMONINTERFACE.h>

#include <basekit/VeskFunction.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomSaveDoneHintDlg.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <VeskCameraControl.h>

#include <gtest/gtest.h>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";

// The separators a project file is made of, written out here rather than
// taken from the program.
const QString kDeviceLine = QStringLiteral("\r\n7d93cf56-39fb-424b-94d0-1d10f6057f2f\r\n");
const QString kFeatureLine = QStringLiteral("\r\n34be7aa9-f6a1-4a50-9edf-8205286ad0c9\r\n");

struct Section {
    QString serial, features;
};

// The file split as the format says: nothing before the first device line,
// then serial number, feature line, feature text, per camera. A piece that
// does not split so leaves *wellFormed false.
QList<Section> sectionsOf(const QByteArray& bytes, bool* wellFormed)
{
    QList<Section> out;
    const QString text = QString::fromUtf8(bytes);
    *wellFormed = text.startsWith(kDeviceLine);
    const QStringList pieces = text.split(kDeviceLine);
    for (int i = 1; i < pieces.size(); ++i) {
        const QStringList parts = pieces.at(i).split(kFeatureLine);
        if (parts.size() != 2) {
            *wellFormed = false;
            continue;
        }
        out.append(Section { parts.at(0), parts.at(1) });
    }
    return out;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

float exposure(long id)
{
    _VESKCC_FLOATVALUE_T v {};
    QCameraTask* camera = cameraTask(id);
    return camera && camera->GetFloatNodePropertyValue(QStringLiteral("ExposureTime"), &v) ? v.fCurValue
                                                                                           : -1.0f;
}

// What the camera's SDK writes as its feature file now.
QString featureFileNow(long id, const QString& path)
{
    QCameraTask* camera = cameraTask(id);
    if (!camera || camera->SaveFeatures(path) != 0)
        return QString();
    return QString::fromUtf8(bytesOf(path));
}

// The camera's tree, once the feature panel has made it and it has read
// the camera once; null until then. Never makes a tree itself.
VeskFeatureTree* builtTree(long id)
{
    VeskMainFeatureWidget* panel = VeskMainFeatureWidget::existingInstance();
    if (!panel || !panel->isFeatureTreeExist(id))
        return nullptr;
    VeskFeatureTree* tree = panel->featureTree(id, false);
    return tree && tree->HadUpdatedOnce() ? tree : nullptr;
}

// Open as a user sees it: connected, its view placed, and the busy
// indicator of the connect gone.
bool shownOpen(long id)
{
    return connected(id) && COMMONINTERFACE::findRenderWidget(id) && !QApplication::activeModalWidget();
}

// The exposure the camera's tree holds in its row.
float treeExposure(long id)
{
    VeskFeatureTree* tree = builtTree(id);
    VeskPropertyTreeItem* item = tree ? tree->propertyItemByName(QStringLiteral("ExposureTime")) : nullptr;
    auto* value = item ? dynamic_cast<CTreeFloatItemValue*>(item->value()) : nullptr;
    return value ? value->m_fValue : -1.0f;
}

// Keeps the texts of every message box and save-done hint that comes up
// while it lives. The question whether to save the open project first is
// answered with Cancel, any other box with OK; the hint closes by itself.
class BoxWatcher {
public:
    explicit BoxWatcher(QWidget* owner)
        : m_timer(new QTimer(owner))
    {
        QObject::connect(m_timer, &QTimer::timeout, owner, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            const bool box = qobject_cast<CustomMessageBox*>(modal) != nullptr;
            const bool hint = qobject_cast<CustomSaveDoneHintDlg*>(modal) != nullptr;
            if ((!box && !hint) || modal == m_last)
                return;
            const QString texts = textsOf(modal);
            if (texts.isEmpty())
                return;
            m_last = modal;
            m_seen << texts;
            if (box) {
                const bool question = texts.contains(QLatin1String("Save the project file?"));
                clickBoxButton(modal, question ? QStringLiteral("Cancel") : QStringLiteral("OK"));
            }
        });
        m_timer->start(50);
    }
    ~BoxWatcher() { delete m_timer; }
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

    // The texts seen since the last call.
    QStringList take()
    {
        QStringList seen;
        seen.swap(m_seen);
        return seen;
    }

private:
    QTimer* m_timer;
    QPointer<QWidget> m_last;
    QStringList m_seen;
};

// Types the value into the shown ExposureTime row and presses Return.
bool typeExposure(QWidget* window, const QString& value)
{
    if (!clickRow(window, QStringLiteral("Acquisition Control")))
        return false;
    auto* edit = featureEditor<QLineEdit>(window, QStringLiteral("ExposureTime"));
    if (!edit)
        return false;
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, value);
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

// The shown ExposureTime row's text, as a number; -1 when none is shown.
double shownExposure(QWidget* window)
{
    auto* edit = featureEditor<QLineEdit>(window, QStringLiteral("ExposureTime"), 200);
    return edit ? edit->text().toDouble() : -1.0;
}

struct Walk {
    long colour = -1, mono = -1, usb = -1;
    bool listed = false, colourOpen = false, monoOpen = false, usbOpen = false;
    // The feature files the cameras' SDK wrote just before the save.
    QString colourText, monoText;
    bool saveChosen = false, saveAsChosen = false, openChosen = false;
    QByteArray saved, savedAs;
    QStringList saveBoxes, saveAsBoxes, openBoxes;
    bool saveEnded = false, saveAsEnded = false, openEnded = false, treesRead = false;
    bool tempFilesGone = false;
    bool typed = false;
    float monoChanged = -1, colourChanged = -1;
    float monoBack = -1, colourBack = -1;
    float monoTreeBack = -1, colourTreeBack = -1;
    double monoShownBack = -1;
    bool usbClosed = false, bothStillOpen = false;
    QStringList recentEntries;
    long currentAfterOpen = -1;
    bool exitAsked = false;
};

constexpr float kMonoSaved = 3000.0f;
constexpr float kColourSaved = 4000.0f;

} // namespace

// The program's shut-down releases the task registry for the rest of the
// process, so this walk runs in a process of its own.
TEST(ClientProject, SavedProjectGivesTheCamerasTheirFeaturesBack)
{
    TempDataRoot root;
    placeVirtualProducer(root);
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    const QString folder = root.filePath(QStringLiteral("Projects"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString first = folder + QStringLiteral("/line.mcfg");
    const QString second = folder + QStringLiteral("/line-copy.mcfg");

    Walk walk;
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        QDevListWidget* list = deviceList(w);
        QTreeWidget* rows = nullptr;
        walk.listed = list
            && QTest::qWaitFor(
                [&] {
                    walk.colour = list->findCamera(
                        IVeskDevListWidget::FindBySerialNumber, QStringLiteral("VKGC0002"));
                    walk.mono = list->findCamera(
                        IVeskDevListWidget::FindBySerialNumber, QStringLiteral("VKGM0001"));
                    walk.usb = list->findCamera(
                        IVeskDevListWidget::FindBySerialNumber, QStringLiteral("VKUC0003"));
                    rows = deviceTree(list, QStringLiteral("VKGC0002"));
                    return rows && walk.colour >= 0 && walk.mono >= 0 && walk.usb >= 0
                        && list->IsEnumDeviceOnce(false);
                },
                10000);
        // The colour camera first: the registry then holds it before the
        // mono camera, against the order of the list and of the serials.
        if (walk.listed && doubleClickRow(rows, QStringLiteral("VKGC0002")))
            walk.colourOpen
                = QTest::qWaitFor([&] { return shownOpen(walk.colour) && builtTree(walk.colour); }, 15000);
        if (walk.colourOpen && doubleClickRow(rows, QStringLiteral("VKGM0001")))
            walk.monoOpen
                = QTest::qWaitFor([&] { return shownOpen(walk.mono) && builtTree(walk.mono); }, 15000);
        if (!walk.monoOpen) {
            quitFromTitleBar(w, &walk.exitAsked);
            return;
        }
        cameraTask(walk.mono)->SetFloatNodePropertyValue(QStringLiteral("ExposureTime"), kMonoSaved);
        cameraTask(walk.colour)->SetFloatNodePropertyValue(QStringLiteral("ExposureTime"), kColourSaved);
        walk.monoText = featureFileNow(walk.mono, folder + QStringLiteral("/mono.ubx"));
        walk.colourText = featureFileNow(walk.colour, folder + QStringLiteral("/colour.ubx"));

        BoxWatcher boxes(w);
        const auto isProject = [](const QString& path) {
            return [path] { return COMMONINTERFACE::projectFile() == QDir::toNativeSeparators(path); };
        };
        const auto noModal = [] { return QApplication::activeModalWidget() == nullptr; };
        // File > Save with no project open asks for the file; the hint that
        // follows closes by itself.
        answerNextFileDialog(
            w, [&](const QString&) { return first; }, nullptr);
        walk.saveChosen
            = chooseMenuEntry(w, QStringLiteral("VeskFileMenu"), QStringLiteral("FileSaveAction"));
        walk.saveEnded = QTest::qWaitFor(isProject(first), 15000) && QTest::qWaitFor(noModal, 5000);
        walk.saved = bytesOf(first);
        walk.saveBoxes = boxes.take();
        walk.tempFilesGone = !QFile::exists(VeskFeatureImExThread::featureBagTempFile(walk.mono))
            && !QFile::exists(VeskFeatureImExThread::featureBagTempFile(walk.colour));

        // File > Save As into a second file.
        answerNextFileDialog(
            w, [&](const QString&) { return second; }, nullptr);
        walk.saveAsChosen
            = chooseMenuEntry(w, QStringLiteral("VeskFileMenu"), QStringLiteral("FileSaveAsAction"));
        walk.saveAsEnded = QTest::qWaitFor(isProject(second), 15000) && QTest::qWaitFor(noModal, 5000);
        walk.savedAs = bytesOf(second);
        walk.saveAsBoxes = boxes.take();

        // The shown camera (the mono one, opened last) changed in its row,
        // the other one on the camera itself.
        walk.typed = typeExposure(w, QStringLiteral("2500"))
            && QTest::qWaitFor([&] { return qAbs(exposure(walk.mono) - 2500.0f) < 0.5f; }, 5000);
        cameraTask(walk.colour)->SetFloatNodePropertyValue(QStringLiteral("ExposureTime"), 1500.0f);
        walk.monoChanged = exposure(walk.mono);
        walk.colourChanged = exposure(walk.colour);
        // A third camera, which no project names, opened meanwhile.
        if (doubleClickRow(rows, QStringLiteral("VKUC0003")))
            walk.usbOpen = QTest::qWaitFor([&] { return shownOpen(walk.usb); }, 15000);

        // File > Open of the first project; the question whether to save
        // the open one first is answered with Cancel.
        answerNextFileDialog(
            w, [&](const QString&) { return first; }, nullptr);
        walk.openChosen
            = chooseMenuEntry(w, QStringLiteral("VeskFileMenu"), QStringLiteral("FileOpenAction"));
        walk.openEnded = QTest::qWaitFor(isProject(first), 15000);
        walk.treesRead = QTest::qWaitFor(
            [&] {
                return qAbs(treeExposure(walk.mono) - kMonoSaved) < 0.5f
                    && qAbs(treeExposure(walk.colour) - kColourSaved) < 0.5f;
            },
            5000);
        walk.monoBack = exposure(walk.mono);
        walk.colourBack = exposure(walk.colour);
        walk.monoTreeBack = treeExposure(walk.mono);
        walk.colourTreeBack = treeExposure(walk.colour);
        // The shown row follows the tree on its next repaint.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                walk.monoShownBack = shownExposure(w);
                return qAbs(walk.monoShownBack - double(kMonoSaved)) < 0.5;
            },
            5000));
        walk.usbClosed = QTest::qWaitFor([&] { return !connected(walk.usb); }, 10000);
        walk.bothStillOpen = connected(walk.mono) && connected(walk.colour);
        walk.currentAfterOpen = COMMONINTERFACE::currentCameraID();
        if (auto* recent = w->findChild<QMenu*>(QStringLiteral("FileRecentMenu"))) {
            for (QAction* entry : recent->actions())
                walk.recentEntries << (entry->isChecked() ? QStringLiteral("* ") : QString()) + entry->text();
        }
        walk.openBoxes = boxes.take();

        quitFromTitleBar(w, &walk.exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());
    const QString recentFile = VeskInterface::programDataPath() + QStringLiteral("/RecentFile.txt");

    ASSERT_TRUE(walk.listed);
    ASSERT_TRUE(walk.colourOpen);
    ASSERT_TRUE(walk.monoOpen);
    ASSERT_TRUE(walk.monoText.contains(QStringLiteral("ExposureTime=")));
    ASSERT_NE(walk.monoText, walk.colourText);

    // Save: one section per camera in the order the registry holds them,
    // each the serial number and the feature file the camera's SDK writes.
    EXPECT_TRUE(walk.saveChosen);
    EXPECT_TRUE(walk.saveEnded);
    bool wellFormed = false;
    const QList<Section> sections = sectionsOf(walk.saved, &wellFormed);
    EXPECT_TRUE(wellFormed) << walk.saved.left(400).toStdString();
    ASSERT_EQ(sections.size(), 2) << walk.saved.left(400).toStdString();
    EXPECT_EQ(sections[0].serial.toStdString(), "VKGC0002");
    EXPECT_EQ(sections[0].features.toStdString(), walk.colourText.toStdString());
    EXPECT_EQ(sections[1].serial.toStdString(), "VKGM0001");
    EXPECT_EQ(sections[1].features.toStdString(), walk.monoText.toStdString());
    EXPECT_TRUE(walk.tempFilesGone);
    EXPECT_TRUE(walk.saveBoxes.filter(QStringLiteral("Saved.")).size() == 1)
        << walk.saveBoxes.join(QLatin1Char('|')).toStdString();

    // Save As: the same cameras, unchanged, into the second file.
    EXPECT_TRUE(walk.saveAsChosen);
    EXPECT_TRUE(walk.saveAsEnded);
    EXPECT_EQ(walk.savedAs, walk.saved);
    EXPECT_TRUE(walk.saveAsBoxes.filter(QStringLiteral("Saved.")).size() == 1)
        << walk.saveAsBoxes.join(QLatin1Char('|')).toStdString();

    // Open: the changed features are back on the cameras and in their trees.
    EXPECT_TRUE(walk.typed);
    EXPECT_NEAR(walk.monoChanged, 2500.0f, 0.5f);
    EXPECT_NEAR(walk.colourChanged, 1500.0f, 0.5f);
    EXPECT_TRUE(walk.openChosen);
    EXPECT_TRUE(walk.openEnded);
    EXPECT_TRUE(walk.treesRead);
    EXPECT_NEAR(walk.monoBack, kMonoSaved, 0.5f);
    EXPECT_NEAR(walk.colourBack, kColourSaved, 0.5f);
    EXPECT_NEAR(walk.monoTreeBack, kMonoSaved, 0.5f);
    EXPECT_NEAR(walk.colourTreeBack, kColourSaved, 0.5f);
    EXPECT_NEAR(walk.monoShownBack, double(kMonoSaved), 0.5);
    EXPECT_TRUE(walk.bothStillOpen);
    // The camera the project does not name is closed.
    EXPECT_TRUE(walk.usbOpen);
    EXPECT_TRUE(walk.usbClosed);
    // The last camera of the file is the current one.
    EXPECT_EQ(walk.currentAfterOpen, walk.mono);
    // Only the question about the open project, nothing missing or invalid.
    ASSERT_EQ(walk.openBoxes.size(), 1) << walk.openBoxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(walk.openBoxes[0].contains(QStringLiteral("Save the project file?")))
        << walk.openBoxes[0].toStdString();

    // The opened project heads the recent files, checked, the saved-as
    // one below it; the list is kept for the next start.
    EXPECT_EQ(walk.recentEntries,
        (QStringList {
            QStringLiteral("* ") + QDir::toNativeSeparators(first), QDir::toNativeSeparators(second) }));
    EXPECT_TRUE(walk.exitAsked);
    EXPECT_EQ(bytesOf(recentFile),
        (QDir::toNativeSeparators(first) + QStringLiteral("\r\n") + QDir::toNativeSeparators(second)
            + QStringLiteral("\r\n"))
            .toUtf8());
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
