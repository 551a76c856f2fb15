// Feature files that are not what they claim, loaded as a user does, in this
// process under X over the virtual cameras: the program's own start-up, the
// mono camera opened by a double-click on its row, the Features dock's
// Import button and the open dialog answered with the file. A file of
// random bytes and another model's file are each refused: the box says the
// load failed with its code, shows both whole in every skin, and the camera
// keeps its values, read back through its task.
#include "ClientProgram.h"
#include "QCameraTask.h"
#include "QVeskMainWindow.h"
#include "TempDataRoot.h"
#include "TextFit.h"
#include "VeskFeatureTree.h"
#include "VeskMainFeatureWidget.h"
#include "VeskStartup.h"

#include <basekit/VeskFunction.h>
#include <skinkit/CustomMessageBox.h>
#include <skinkit/CustomPushButton.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kMono = QStringLiteral("VKGM0001");

// What the camera holds of what a feature file could change.
struct Held {
    // A value of -1 stands for one that was not read.
    float gain = -1, exposure = -1;
    qint64 width = -1, height = -1;
    // Exact comparison of the floats is meant: both sides are read from the same camera, and even
    // a small change counts as one.
    bool operator==(const Held& o) const
    {
        return gain == o.gain && exposure == o.exposure && width == o.width && height == o.height;
    }
};

// Each float is copied only when its own read succeeds, so a failed read leaves -1 and not the
// value left in v by the read before.
Held heldBy(long id)
{
    Held held;
    QCameraTask* task = cameraTask(id);
    _VESKCC_FLOATVALUE_T v {};
    if (task && task->GetFloatNodePropertyValue(QStringLiteral("Gain"), &v))
        held.gain = v.fCurValue;
    if (task && task->GetFloatNodePropertyValue(QStringLiteral("ExposureTime"), &v))
        held.exposure = v.fCurValue;
    held.width = integerOfCamera(id, "Width");
    held.height = integerOfCamera(id, "Height");
    return held;
}

// Lets a failed comparison print the values. It has to stay in Held's namespace, where
// argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const Held& h)
{
    return os << "gain " << h.gain << ", exposure " << h.exposure << ", " << h.width << " x " << h.height;
}

// One message box as it came up: its texts, what did not fit in it, and
// whether any of its text scrolled out of sight.
struct Box {
    QString texts;
    QStringList overflows;
    bool scrolls = false;
};

Box lookAt(QWidget* box)
{
    Box seen;
    seen.texts = textsOf(box);
    seen.overflows = TextFit::overflows(box);
    // Text is out of sight when the content is taller than its area: content 180 high in an area
    // of 120 sets the flag. Once set by one area, it stays set for the box.
    for (QScrollArea* area : box->findChildren<QScrollArea*>())
        seen.scrolls = seen.scrolls || (area->widget() && area->widget()->height() > area->height());
    return seen;
}

// A feature file imported through the dock's button: the boxes that came
// up, each pictured.
struct Import {
    bool clicked = false;
    QList<Box> boxes;
    int pictures = 0;
};

Import importThroughDock(QVeskMainWindow* w, const QString& file, const QString& shot)
{
    Import import;
    auto* button = w->findChild<CustomPushButton*>(QStringLiteral("VeskFeatureImport"));
    // Leaves clicked false and the list of boxes empty, and the test stops on clicked first.
    if (!button || !button->isVisible() || !button->isEnabled())
        return import;
    const QString shots = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(shots);
    // A QPointer goes null when its box is destroyed, so a later box made at the same address is
    // not taken for the one already handled.
    QPointer<QWidget> last;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<CustomMessageBox*>(QApplication::activeModalWidget());
        // Passes over ticks with no message box, with the box already handled, or with a box whose
        // texts are not there yet.
        if (!box || box == last || textsOf(box).isEmpty())
            return;
        last = box;
        // The box is pictured and examined before OK is clicked, as it may be gone afterwards.
        // Only a picture that was really saved is counted.
        if (box->grab().save(shots + QLatin1Char('/') + shot + QStringLiteral(".png")))
            ++import.pictures;
        import.boxes << lookAt(box);
        clickBoxButton(box, QStringLiteral("OK"));
    });
    // The timer goes on after the first box, so an unexpected second one is recorded and closed
    // too, and the count of boxes shows it.
    poll.start(50);
    answerNextFileDialog(
        w, [file](const QString&) { return file; }, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    import.clicked = true;
    // Waits for at least one box and then for no modal window at all. After 20 seconds it returns
    // whatever was gathered, possibly no box.
    QTest::qWaitFor([&] { return !import.boxes.isEmpty() && !QApplication::activeModalWidget(); }, 20000);
    return import;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only if the whole content was taken; Truncate drops what an earlier file at the same
    // path held.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(ClientFeatureFiles, FilesThatAreNotTheCamerasFeatureFilesAreRefusedAndChangeNothing)
{
    TempDataRoot root;
    placeVirtualProducer(root);
    QByteArray noise(600, '\0');
    // A fixed seed gives the same noise on every run. The unsigned product wraps at 32 bits: 100
    // becomes 2977354445, whose bits from 16 up are 45430, and the low byte of that, 118, is the
    // first byte.
    quint32 seed = 100;
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    // Each file comes with the code its refusal must show. The second is readable text naming
    // another model, and its gain of 2 differs from the 6 set below, so applying it would show.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* code;
    } files[] = {
        { "random_bytes", noise, "Error Code: 0x90006104" },
        { "other_model", "# Vesk camera features\nModel=VK-UC1280\nGain=2\n", "Error Code: 0x90006108" },
    };
    struct Seen {
        const char* file = "";
        const char* skin = "";
        Import import;
        Held after;
        bool logged = false;
    };
    QList<Seen> seen;
    bool opened = false;
    Held before;
    bool exitAsked = false;

    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        long id = -1;
        QTreeWidget* tree = listedCamera(w, kMono, &id);
        // Also waits until no modal window is up, so that a box left from opening the camera is
        // not counted with the first import.
        opened = tree && doubleClickRow(tree, kMono) && QTest::qWaitFor([&] { return connected(id); }, 10000)
            && QTest::qWaitFor(
                [&] {
                    VeskMainFeatureWidget* panel = VeskMainFeatureWidget::existingInstance();
                    VeskFeatureTree* features
                        = panel && panel->isFeatureTreeExist(id) ? panel->featureTree(id, false) : nullptr;
                    return features && features->HadUpdatedOnce() && !QApplication::activeModalWidget();
                },
                15000);
        if (opened) {
            QCameraTask* task = cameraTask(id);
            // Known values set through the task, then read back as the state every refused import
            // must leave untouched.
            task->SetFloatNodePropertyValue(QStringLiteral("Gain"), 6.0f);
            task->SetFloatNodePropertyValue(QStringLiteral("ExposureTime"), 7000.0f);
            task->SetIntegerNodePropertyValue(QStringLiteral("Height"), 1000);
            before = heldBy(id);
            // Each file in each skin: a box takes its colours as it is made.
            const struct {
                // The number picks the menu action; the name only labels the pictures and the
                // failure messages.
                int action;
                const char* name;
            } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                // Gives the change of skin time to be handled before the next box is made.
                QTest::qWait(150);
                for (const auto& f : files) {
                    const QString path = root.filePath(QLatin1String(f.name) + QStringLiteral(".ubx"));
                    writeFile(path, f.bytes);
                    Seen s;
                    s.file = f.name;
                    s.skin = skin.name;
                    // The picture's name carries both file and skin, as in
                    // feature_load_random_bytes_Blue.png, so none of the six overwrites another.
                    s.import = importThroughDock(w, path,
                        QStringLiteral("feature_load_%1_%2")
                            .arg(QLatin1String(f.name), QLatin1String(skin.name)));
                    // Read once the import has returned and its box is closed, so a change made at
                    // any point of the import is seen.
                    s.after = heldBy(id);
                    s.logged = QTest::qWaitFor(
                        [&] { return messageLogHas(w, QStringLiteral("Failed to load features.")); }, 3000);
                    seen << s;
                }
            }
        }
        // Reached whether or not the camera opened, since run returns only after the program
        // quits.
        quitFromTitleBar(w, &exitAsked);
    });
    int argc = 1;
    char* argv[] = { g_programName, nullptr };
    EXPECT_EQ(VeskStartup::run(argc, argv), 0);
    // The hook refers to this test's locals, so it must not outlive them.
    VeskStartup::setStartedHook({});
    VeskInterface::setLanguage(QString());

    ASSERT_TRUE(opened);
    // Shows that the settings reached the camera. Without this, reads that failed both before and
    // after would compare equal at -1.
    EXPECT_FLOAT_EQ(before.gain, 6.0f);
    EXPECT_EQ(before.height, 1000);
    // Three skins times two files. An empty list would otherwise pass the loop below unnoticed.
    ASSERT_EQ(seen.size(), 6);
    for (int i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(std::string(seen[i].file) + " in " + seen[i].skin);
        // The files are the inner loop above, so even entries are random_bytes and odd ones
        // other_model: entry 3 is other_model in Blue.
        const char* code = files[i % 2].code;
        const Import& import = seen[i].import;
        ASSERT_TRUE(import.clicked);
        // Exactly one box per import; this also guards the call to first below.
        ASSERT_EQ(import.boxes.size(), 1);
        const Box& box = import.boxes.first();
        EXPECT_TRUE(box.texts.contains(QStringLiteral("Failed to load features.")))
            << box.texts.toStdString();
        EXPECT_TRUE(box.texts.contains(QLatin1String(code))) << box.texts.toStdString();
        EXPECT_FALSE(box.texts.contains(QStringLiteral("completed"))) << box.texts.toStdString();
        EXPECT_TRUE(box.overflows.isEmpty()) << box.overflows.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(box.scrolls) << box.texts.toStdString();
        EXPECT_EQ(import.pictures, 1);
        // The refusal must leave gain, exposure, width and height exactly as they were before the
        // first import.
        EXPECT_EQ(seen[i].after, before);
        EXPECT_TRUE(seen[i].logged);
    }
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
