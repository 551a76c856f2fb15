// A camera whose GenICam file is written as cameras write theirs, met as a
// user meets it, in this process under X: the program's own start-up over a
// virtual camera running tests/data/feature_tree/camera_node_maps.xml and
// the colour camera, opened by a double-click in the device list. The
// Features dock's title names the camera with its serial although the
// file's serial number node is empty; a row the file declares read-only
// cannot be edited and the camera keeps its value; a float in steps of 2
// takes the step below what is typed; a chunk value outside a chunk shows
// no number; the payload size follows a new width at once. Then the colour
// camera's tree: pictures of it in each skin, every text of the dock fits,
// the editors' texts included, and the pixel-format list opens on the
// screen.
#include "COMMONINTERFACE.h"
#include "ClientProgram.h"
#include "IVeskFeaturePanel.h"
#include "QCameraTask.h"
#include "QVeskMainWindow.h"
#include "TempDataRoot.h"
#include "TextFit.h"
#include "VeskFeatureTree.h"
#include "VeskFeatureTreeView.h"
#include "VeskMainFeatureWidget.h"
#include "VeskPropertyTreeModel.h"
#include "VeskStartup.h"

#include <VeskCameraSim.h>
#include <basekit/VeskFunction.h>
#include <skinkit/CustomComboBox.h>
#include <skinkit/CustomLabel.h>
#include <skinkit/CustomSpinBox64.h>

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace ClientProgram;

namespace {

char g_programName[] = "Tarvo";
const QString kMaps = QStringLiteral("FXNM0001");
const QString kColour = QStringLiteral("VKGC0002");

// The two cameras: the file of this test's own and the colour camera of the
// virtual set.
QString writeConfig(const TempDataRoot& root)
{
    const QString path = root.path() + QStringLiteral("/node_maps.ini");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    out.write("[Sim]\n\n"
              "[Device.FXNM0001]\nTransport=GigE\nCategory=0\nModel=HO-Fake\nManufacturer=Elsewhere\n"
              "MAC=00:1c:2d:40:00:01\nIP=192.168.40.11\nMask=255.255.255.0\nGateway=192.168.40.1\n"
              "HostIP=192.168.40.2\nWidth=640\nHeight=480\n"
              "XML=" TARVO_TEST_DATA_DIR "/feature_tree/camera_node_maps.xml\n\n"
              "[Device.VKGC0002]\nTransport=GigE\nCategory=0\nModel=VK-GC1920\nManufacturer=Vesk\n"
              "UserName=Colour\nMAC=00:1c:2d:40:00:02\nIP=192.168.40.12\nMask=255.255.255.0\n"
              "Gateway=192.168.40.1\nHostIP=192.168.40.2\nWidth=1920\nHeight=1200\nPixelFormat=BayerRG8\n"
              "XML=" TARVO_SIM_DIR "/models/gige_colour.xml\n"
              "Dictionary=" TARVO_SIM_DIR "/dictionaries/colour_dict.xml\n");
    return path;
}

QString featuresDockTitle()
{
    QWidget* bar = VeskMainFeatureWidget::instance(nullptr)->titleBar();
    auto* label = bar ? bar->findChild<CustomLabel*>() : nullptr;
    return label ? label->text() : QString();
}

// The row's editor in the camera's tree, scrolled into view; null when
// there is none.
QWidget* rowEditor(
    long id, const QString& node, QAbstractItemView::ScrollHint hint = QAbstractItemView::EnsureVisible)
{
    VeskFeatureTree* tree = VeskMainFeatureWidget::instance(nullptr)->featureTree(id, false);
    VeskFeatureTreeView* view = tree ? tree->treeView() : nullptr;
    VeskPropertyTreeItem* item = tree ? tree->propertyItemByName(node) : nullptr;
    if (!view || !item)
        return nullptr;
    const QModelIndex index = view->propertyModel()->indexFromItem(item, 1);
    view->scrollTo(index, hint);
    QWidget* editor = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] { return (editor = view->indexWidget(index)) && !editor->visibleRegion().isEmpty(); }, 3000);
    return shown ? editor : nullptr;
}

QString editorText(QWidget* editor)
{
    if (auto* spin = dynamic_cast<CustomSpinBox64*>(editor))
        return spin->interLineEdit()->text();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->currentText();
    return QStringLiteral("<no editor>");
}

// Types into the row's editor as a user does: a click into it, all of its
// text selected, the new text and Return.
void typeInto(QWidget* editor, const QString& text)
{
    QWidget* field = editor;
    if (auto* spin = dynamic_cast<CustomSpinBox64*>(editor))
        field = spin->interLineEdit();
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(field->width() / 2, field->height() / 2));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

qint64 integerOf(long id, const char* node)
{
    QCameraTask* task = cameraTask(id);
    _VESKCC_INTVALUE_EX_T v {};
    return task && task->GetIntegerNodePropertyValue(QLatin1String(node), &v) ? v.nCurValue : -12345;
}

float floatOf(long id, const char* node)
{
    QCameraTask* task = cameraTask(id);
    _VESKCC_FLOATVALUE_T v {};
    return task && task->GetFloatNodePropertyValue(QLatin1String(node), &v) ? v.fCurValue : -12345.0f;
}

int writesTo(const QString& serial, const char* node)
{
    int writes = 0;
    const QByteArray s = serial.toLatin1();
    for (uint32_t i = 0, n = VeskSim_NodeWriteCount(s.constData()); i < n; ++i) {
        VESKSIM_NODE_WRITE w {};
        if (VeskSim_NodeWriteEntry(s.constData(), i, &w) == 0 && qstrcmp(w.strNode, node) == 0)
            ++writes;
    }
    return writes;
}

bool openCamera(QVeskMainWindow* w, const QString& serial, long* id)
{
    QTreeWidget* tree = listedCamera(w, serial, id);
    return tree && doubleClickRow(tree, serial)
        && QTest::qWaitFor([&] { return connected(*id) && COMMONINTERFACE::findRenderWidget(*id); }, 10000)
        && QTest::qWaitFor(
            [&] {
                VeskFeatureTree* t = VeskMainFeatureWidget::instance(nullptr)->featureTree(*id, false);
                return COMMONINTERFACE::currentCameraID() == *id && featuresDockTitle().contains(serial) && t
                    && t->HadUpdatedOnce() && t->treeView()->isVisible();
            },
            10000);
}

} // namespace

TEST(ClientNodeMaps, ACameraOwnFileAndTheTreeItShows)
{
    struct {
        bool opened = false;
        QString title;
        bool readOnlyShown = false;
        int offsetBefore = -1, offsetAfter = -1, offsetWrites = -1;
        float blackLevel = -1;
        bool blackLevelWritten = false, widthWritten = false, payloadFollowed = false;
        QString chunkInt, chunkFloat;
        bool chunkDisabled = false;
        QString payloadShown, payloadExpected;
        bool colourOpened = false;
        bool exposure = false, formatChosen = false;
        int pictures = 0;
        QStringList overflows;
        QRect listShown, screen;
    } seen;
    bool exitAsked = false;
    const QString folder = QStringLiteral(TARVO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);

    TempDataRoot root;
    placeVirtualProducer(root);
    const QString config = writeConfig(root);
    ASSERT_FALSE(config.isEmpty());
    qputenv("VESK_SIM_CONFIG", config.toLocal8Bit());
    VeskInterface::setLanguage(QStringLiteral("ENG"));
    VeskStartup::setStartedHook([&](QVeskMainWindow* w) {
        IVeskFeaturePanel* panelService = COMMONINTERFACE::featurePanel();
        QWidget* panel = panelService ? panelService->instance(nullptr) : nullptr;
        long id = -1;
        seen.opened = panel && openCamera(w, kMaps, &id);
        if (!seen.opened) {
            quitFromTitleBar(w, &exitAsked);
            return;
        }
        seen.title = featuresDockTitle();

        // A row declared read-only: shown so, and a try to edit it leaves
        // the camera as it was.
        seen.offsetBefore = int(integerOf(id, "OffsetX"));
        clickRow(panel, QStringLiteral("ImageFormatControl"));
        QWidget* offset = rowEditor(id, QStringLiteral("OffsetX"));
        seen.readOnlyShown = offset && !offset->isEnabled();
        if (offset)
            typeInto(offset, QStringLiteral("64"));
        QTest::qWait(300);
        seen.offsetAfter = int(integerOf(id, "OffsetX"));
        seen.offsetWrites = writesTo(kMaps, "OffsetX");

        // Steps of 2 from -10: 3 is written as 2.
        clickRow(panel, QStringLiteral("AnalogControl"));
        if (QWidget* level = rowEditor(id, QStringLiteral("BlackLevel"))) {
            typeInto(level, QStringLiteral("3"));
            seen.blackLevelWritten = QTest::qWaitFor([&] { return floatOf(id, "BlackLevel") != 0.0f; }, 3000);
        }
        seen.blackLevel = floatOf(id, "BlackLevel");

        clickRow(panel, QStringLiteral("ChunkDataControl"));
        QWidget* chunkInt = rowEditor(id, QStringLiteral("ChunkInt"));
        QWidget* chunkFloat = rowEditor(id, QStringLiteral("ChunkFloat"));
        seen.chunkInt = editorText(chunkInt);
        seen.chunkFloat = editorText(chunkFloat);
        seen.chunkDisabled = chunkInt && chunkFloat && !chunkInt->isEnabled() && !chunkFloat->isEnabled();

        // A new width: the payload size follows without a refresh.
        clickRow(panel, QStringLiteral("ImageFormatControl"));
        if (QWidget* width = rowEditor(id, QStringLiteral("Width")))
            typeInto(width, QStringLiteral("320"));
        seen.widthWritten = QTest::qWaitFor([&] { return integerOf(id, "Width") == 320; }, 3000);
        seen.payloadExpected = QString::number(320 * integerOf(id, "Height"));
        clickRow(panel, QStringLiteral("TransportLayerControl"));
        seen.payloadFollowed = QTest::qWaitFor(
            [&] {
                seen.payloadShown = editorText(rowEditor(id, QStringLiteral("PayloadSize")));
                return seen.payloadShown == seen.payloadExpected;
            },
            3000);

        // The colour camera: a long exposure time typed in, the longest
        // pixel format chosen from a list that opens on the screen, then its
        // tree in each skin.
        long colour = -1;
        seen.colourOpened = openCamera(w, kColour, &colour);
        if (seen.colourOpened) {
            clickRow(panel, QStringLiteral("Analog Control"));
            if (QWidget* exposure = rowEditor(colour, QStringLiteral("ExposureTime")))
                typeInto(exposure, QStringLiteral("1000000"));
            seen.exposure
                = QTest::qWaitFor([&] { return floatOf(colour, "ExposureTime") == 1000000.0f; }, 3000);
            clickRow(panel, QStringLiteral("Image Format Control"));
            auto* format = qobject_cast<QComboBox*>(rowEditor(colour, QStringLiteral("PixelFormat")));
            if (format) {
                QTest::mouseClick(format, Qt::LeftButton);
                QAbstractItemView* list = format->view();
                QWidget* popup = list ? list->window() : nullptr;
                if (QTest::qWaitFor([&] { return popup && popup->isVisible(); }, 3000)) {
                    QTest::qWait(200);
                    seen.listShown = popup->frameGeometry();
                    seen.screen = popup->screen()->availableGeometry();
                    seen.pictures
                        += w->screen()->grabWindow(0).save(folder + QStringLiteral("/PixelFormatList.png"));
                    const QModelIndexList longest = list->model()->match(list->model()->index(0, 0),
                        Qt::DisplayRole, QStringLiteral("YUV422_YUYV_Packed"), 1, Qt::MatchExactly);
                    if (!longest.isEmpty()) {
                        // The entry highlighted, as the pointer over it does,
                        // and taken with the Return key: under the address
                        // checker a synthetic click on the entry now and then
                        // closed the list without choosing it.
                        list->scrollTo(longest.first());
                        list->setCurrentIndex(longest.first());
                        QTest::keyClick(list, Qt::Key_Return);
                    }
                }
                _VESKCC_ENUMVALUE_T v {};
                seen.formatChosen = QTest::qWaitFor(
                    [&] {
                        return cameraTask(colour)->GetEnumerationNodePropertyValue(
                                   QStringLiteral("PixelFormat"), &v)
                            && v.nCurValue == VESK_PIXEL_YUV422_YUYV_Packed;
                    },
                    10000);
            }
            const struct {
                int action;
                const char* name;
            } skins[] = { { 42, "GrayWhite" }, { 43, "Blue" }, { 41, "Default" } };
            for (const auto& skin : skins) {
                w->OnMenuActionTriggered(w->GetAction(skin.action));
                QTest::qWait(400);
                // The groups chosen in the dock's navigator, as a user
                // chooses them.
                for (const char* group : { "Image Format Control", "Acquisition Control", "Analog Control",
                         "Transport Layer Control" }) {
                    clickRow(panel, QLatin1String(group));
                    QTest::qWait(300);
                    const QString name = QString::fromLatin1(group).section(QLatin1Char(' '), 0, 0);
                    seen.pictures += panel->grab().save(folder
                        + QStringLiteral("/FeatureTree_%1_%2.png").arg(QLatin1String(skin.name), name));
                    for (const QString& o : TextFit::overflows(panel))
                        seen.overflows << QStringLiteral("%1 %2: %3").arg(QLatin1String(skin.name), name, o);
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
    qunsetenv("VESK_SIM_CONFIG");

    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.title, QStringLiteral("HO-Fake (FXNM0001)"));
    EXPECT_TRUE(seen.readOnlyShown);
    EXPECT_EQ(seen.offsetAfter, seen.offsetBefore);
    EXPECT_EQ(seen.offsetWrites, 0);
    EXPECT_TRUE(seen.blackLevelWritten);
    EXPECT_FLOAT_EQ(seen.blackLevel, 2.0f);
    EXPECT_EQ(seen.chunkInt, QString());
    EXPECT_EQ(seen.chunkFloat, QString());
    EXPECT_TRUE(seen.chunkDisabled);
    EXPECT_TRUE(seen.widthWritten);
    EXPECT_TRUE(seen.payloadFollowed);
    EXPECT_EQ(seen.payloadShown, seen.payloadExpected);
    ASSERT_TRUE(seen.colourOpened);
    EXPECT_TRUE(seen.exposure);
    EXPECT_TRUE(seen.formatChosen);
    EXPECT_EQ(seen.pictures, 13);
    EXPECT_TRUE(seen.overflows.isEmpty()) << seen.overflows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(seen.screen.contains(seen.listShown))
        << "list " << seen.listShown.x() << "," << seen.listShown.y() << " " << seen.listShown.width() << "x"
        << seen.listShown.height() << " screen " << seen.screen.width() << "x" << seen.screen.height();
    EXPECT_TRUE(exitAsked);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
