// The colour-correction matrix editor in the "Advanced Features" page over
// virtual cameras reached through the task registry and the real camera
// wrapper: camera mode on the colour cameras' own matrix nodes, software mode
// on a Bayer camera without them, through its settings file and the frame
// conversion of the camera's processing adapter.

#include "FeaturePanelFixture.h"
#include "TempDataRoot.h"

#include <CTreeBooleanItemValue.h>
#include <CTreeCustomCCMItemValue.h>
#include <QCameraTask.h>
#include <QDataProcessManager.h>
#include <QPropertyLineEdit.h>
#include <VeskCCMUpdateThread.h>
#include <VeskCCMWidget.h>
#include <VeskFeatureTreeView.h>
#include <VeskImgProcessingFeature.h>
#include <VeskPropertyTreeModel.h>
#include <VeskRWCCMValue.h>

#include <VeskCameraSim.h>
#include <basekit/VeskFunction.h>
#include <skinkit/CustomLoadingDialog.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

// The ThreadSanitizer runtime looks this function up by its plain C name at start-up, so it must
// stay outside the namespaces, visible and kept by the linker. It silences race reports whose
// stacks pass through the three named libraries; races in the program's own code are still
// reported.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libaravis-0.8.so\nrace:libglib-2.0.so\nrace:libgobject-2.0.so\n";
}

using namespace FeaturePanelTest;

namespace {

::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new Environment);

constexpr long kUsbColour = 63; // VKUC0003: "CCMEnable" beside the transformation
constexpr long kBayer = 66; // VKGJ0006 delivering BayerRG8: no colour transformation
constexpr long kOddSerial = 67; // the same camera calling itself "A/../B"
constexpr long kMonoGj = 68; // the same camera delivering Mono8

// Used unchanged as a file name this would step out of its folder, which is what its case checks.
const char* const kOddSerialText = "A/../B";

constexpr int kSimVeskError = int(0x80000106); // any SDK failure

using Matrix = std::array<double, 9>;
const Matrix kIdentity { 1, 0, 0, 0, 1, 0, 0, 0, 1 };

// The default set with VKGJ0006 delivering BayerRG8, and two copies of it:
// one whose serial number holds path separators, one delivering Mono8.
bool loadConfig(const QString& folder)
{
    // The changed configuration is written to another folder, so relative model and dictionary
    // paths have to be tied to the simulator's folder.
    const QString simDir = QString::fromLatin1(TARVO_SIM_DIR);
    QFile defaults(simDir + "/default.ini");
    if (!defaults.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QString text;
    QString section;
    for (QString line : QString::fromUtf8(defaults.readAll()).split('\n')) {
        for (const QString& key : { QStringLiteral("XML="), QStringLiteral("Dictionary=") }) {
            // "XML=models/a.xml" becomes "XML=" plus the simulator folder plus "/models/a.xml"; a
            // path that already starts with a slash is left alone.
            if (line.startsWith(key) && !line.mid(key.size()).startsWith('/'))
                line.insert(key.size(), simDir + "/");
        }
        // Remembered so that the pixel format below changes for one device only, although other
        // sections may hold the same line.
        if (line.startsWith('['))
            section = line;
        // Both comparisons are exact. Opening the file in text mode strips carriage returns, so
        // they match with either line ending.
        if (section == QLatin1String("[Device.VKGJ0006]") && line == QLatin1String("PixelFormat=Mono8"))
            line = QStringLiteral("PixelFormat=BayerRG8");
        text += line + "\n";
    }
    const QString copy
        = QStringLiteral("\n[Device.%1]\nTransport=GigE\nCategory=0\nModel=VK-GJ2048\n"
                         "Manufacturer=Vesk\nVersion=1.0.2\nUserName=Copy%2\n"
                         "MAC=00:1c:2d:10:00:%2\nIP=192.168.10.%2\nMask=255.255.255.0\n"
                         "Gateway=192.168.10.1\nHostIP=192.168.10.2\nXML=%3/models/compressed.xml\n"
                         "Width=64\nHeight=48\nPixelFormat=%4\nFrameRate=30\n");
    // The number fills %2 in the user name, the MAC and the IP, so it must differ between the
    // copies; 41 and 42 do. The last call fills %3 and %4 together, so a percent sign in the
    // folder path is not taken for a placeholder.
    text += copy.arg(QString::fromLatin1(kOddSerialText)).arg(41).arg(simDir, QStringLiteral("BayerRG8"));
    text += copy.arg(QStringLiteral("VKGJ0099")).arg(42).arg(simDir, QStringLiteral("Mono8"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath("ccm_cameras.ini");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text.toUtf8()) < 0)
        return false;
    // Closed first because the simulator opens the file by its path and must find the buffered
    // text on disk.
    out.close();
    return VeskSim_LoadConfig(QFile::encodeName(path).constData()) == 0;
}

// Takes the serial in the form used in file names, with separators already replaced, not the raw
// serial number. It only builds the path and creates nothing.
QString fileOf(const QString& serialFileName)
{
    return VeskInterface::userDataPath() + "/CCMList/CCMList_" + serialFileName + ".ini";
}

// Mean red, green and blue of a flat BayerRG8 frame (red sites 200, green
// 100, blue 20) as the camera's own processing adapter converts it.
std::array<double, 3> convertedMeans(QDataProcessManager* adapter)
{
    // A flat frame has no edges, so the interpolation between sites does not disturb the channel
    // means.
    constexpr unsigned w = 16, h = 16;
    std::vector<unsigned char> bayer(w * h), rgb(w * h * 3);
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x)
            bayer[y * w + x] = (y % 2 == 0 && x % 2 == 0) ? 200 : (y % 2 == 1 && x % 2 == 1) ? 20 : 100;
    }
    _VESK_CONVERT_PIXEL_PARAM_EX_ p {};
    p.nWidth = w;
    p.nHeight = h;
    p.enSrcPixelType = VESK_PIXEL_TYPE_BayerRG8;
    p.pSrcData = bayer.data();
    p.nSrcDataLen = w * h;
    p.enDstPixelType = VESK_PIXEL_TYPE_RGB8;
    p.pDstBuffer = rgb.data();
    p.nDstBufferSize = unsigned(rgb.size());
    // No mean can be negative, so three times -1 marks a missing adapter or a refused conversion.
    std::array<double, 3> sum { -1, -1, -1 };
    if (!adapter || adapter->CoverPixelType(p) != 0)
        return sum;
    sum = { 0, 0, 0 };
    // The output is packed RGB, so the byte index modulo 3 is the channel: 0 red, 1 green, 2 blue.
    // Each channel has 256 samples to divide by.
    for (size_t i = 0; i < rgb.size(); ++i)
        sum[i % 3] += rgb[i];
    for (double& s : sum)
        s /= double(w * h);
    return sum;
}

// Fixture for the cases of the table and for the single tests below. Much of it is public because
// the table's checks are plain lambdas, not members, and reach it through a reference.
class CCMEditor : public PanelWiring {
public:
    using PanelWiring::camera;

protected:
    void SetUp() override
    {
        PanelWiring::SetUp();
        // The hooks are static and outlive the test, so they are saved before being replaced and
        // put back in TearDown. Changing a copy keeps the hooks that are not replaced here.
        m_savedHooks = VeskMainFeatureWidget::hooks();
        VeskMainFeatureWidget::Hooks hooks = m_savedHooks;
        // As start-up installs them.
        hooks.makeCCMWidget = &VeskCCMWidget::create;
        hooks.updateCCMWidget = &VeskCCMWidget::update;
        VeskMainFeatureWidget::SetHooks(hooks);
        // The process id in the folder name keeps test processes running side by side from
        // overwriting each other's configuration.
        ASSERT_TRUE(loadConfig(
            QDir::temp().filePath(QStringLiteral("tarvo-ccm-%1").arg(QCoreApplication::applicationPid()))));
    }
    void TearDown() override
    {
        CustomLoadingDialog::hideLoading(0);
        PanelWiring::TearDown();
        // Restored only after the base class has taken the panel down, so the panel never runs
        // with hooks other than those it was built with.
        VeskMainFeatureWidget::SetHooks(m_savedHooks);
    }

public:
    // The cast is unchecked: it relies on this tab index holding the image processing page.
    VeskImgProcessingFeature* page() const
    {
        return static_cast<VeskImgProcessingFeature*>(
            m_panel->page(VeskMainFeatureWidget::FeatureTabIndex_ImageProcessing));
    }
    Item* row(const char* nodeName, long cameraId) const
    {
        return page()->getItemByNodeName(QLatin1String(nodeName), nullptr, cameraId);
    }
    // The camera opened and current, its page on screen, and the matrix
    // editor the row's delegate made once its first read has been shown.
    VeskCCMWidget* open(long id, unsigned type, const char* serial)
    {
        // Null means that the camera did not connect or its features were not read; callers assert
        // on the result.
        if (!connectRead(id, type, serial))
            return nullptr;
        m_panel->show();
        m_panel->onTabIndexChange(VeskMainFeatureWidget::FeatureTabIndex_ImageProcessing);
        spin(50);
        return editorOf(id);
    }
    // Returns null when the row is missing, when no editor appears within five seconds, or when
    // its read does not finish.
    VeskCCMWidget* editorOf(long id)
    {
        Item* matrix = row("Custom_CCMValue", id);
        if (!matrix)
            return nullptr;
        VeskFeatureTreeView* view = page()->treeView();
        // Column 1 holds the value and so the editor; setEnable addresses the same column.
        const QModelIndex index = view->propertyModel()->indexFromItem(matrix, 1);
        // The wait below looks for a widget at this index, so the row is brought into view first.
        view->scrollTo(index);
        VeskCCMWidget* editor = nullptr;
        // The condition assigns as well as tests, so after a timeout editor is still null.
        runUntil([&] { return (editor = qobject_cast<VeskCCMWidget*>(view->indexWidget(index))) != nullptr; },
            5000);
        if (editor && !settled(editor))
            return nullptr;
        return editor;
    }
    // The read job has ended and its result is shown: the end is queued
    // before the thread counts as stopped.
    static bool settled(VeskCCMWidget* editor)
    {
        // Waits up to ten seconds for the job. A stopped thread does not mean that the result is
        // on screen, so the spin afterwards delivers what was queued. The last cell is empty only
        // until the first read is shown; for later reads the spin does the work.
        if (!runUntil([&] { return !editor->updateThread()->isRunning(); }, 10000))
            return false;
        spin(20);
        return !editor->lineEdit(8)->text().isEmpty();
    }
    static Matrix shown(VeskCCMWidget* editor)
    {
        Matrix m {};
        for (int i = 0; i < 9; ++i)
            m[i] = editor->lineEdit(i)->text().toDouble();
        return m;
    }
    // The texts as displayed, so comparing them checks the four decimals as well as the values.
    static QStringList texts(VeskCCMWidget* editor)
    {
        QStringList list;
        for (int i = 0; i < 9; ++i)
            list << editor->lineEdit(i)->text();
        return list;
    }
    static int enabledCells(VeskCCMWidget* editor)
    {
        int n = 0;
        for (int i = 0; i < 9; ++i)
            n += editor->lineEdit(i)->isEnabled() ? 1 : 0;
        return n;
    }
    // Typed into a cell as a user does, then Return. A cell is editable only
    // while the matrix is on; the handler does not depend on that, and the
    // cases show what an edit does while it is off.
    static void type(VeskCCMWidget* editor, int index, const QString& text)
    {
        QPropertyLineEdit* edit = editor->lineEdit(index);
        // A disabled field takes neither focus nor keys, so without this the typing would be lost
        // while the matrix is off.
        edit->setEnabled(true);
        edit->setFocus();
        // The typed text must replace the old one; otherwise it would be inserted into "0.0000".
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Reads the value held by the row's item, so it reflects the model and not what has been
    // painted.
    bool enableShown(long id) const
    {
        auto* value = dynamic_cast<CTreeBooleanItemValue*>(row("Custom_CCMEnable", id)->value());
        return value && value->m_bValue;
    }
    // The enable row ticked or cleared as the page's model does it.
    bool setEnable(long id, bool on)
    {
        VeskPropertyTreeModel* model = page()->treeView()->propertyModel();
        return model->setData(model->indexFromItem(row("Custom_CCMEnable", id), 1), on, Qt::EditRole);
    }
    // The camera's matrix entry as the camera holds it, read through the
    // wrapper.
    double cameraEntry(long id, int index)
    {
        // The camera shows one entry at a time: the selector is written first, then the value
        // read. Calling this therefore moves the camera's selector, and it must not run while a
        // read job is using it. A failure gives NAN, which fails any EXPECT_NEAR.
        QCameraTask* cam = camera(id);
        _VESKCC_FLOATVALUE_T value {};
        if (!cam || !cam->SetEnumerationNodePropertyValue("ColorTransformationValueSelector", unsigned(index))
            || !cam->GetFloatNodePropertyValue("ColorTransformationValue", &value, nullptr, true))
            return NAN;
        return value.fCurValue;
    }
    // Three results: 1 and 0 for the value, -1 when the node cannot be read, so a missing node is
    // not mistaken for one that is off.
    int cameraBool(long id, const char* node)
    {
        QCameraTask* cam = camera(id);
        bool value = false;
        if (!cam || !cam->GetBooleanNodePropertyValue(QString::fromLatin1(node), &value, nullptr, true))
            return -1;
        return value ? 1 : 0;
    }

    // Each case its own user-data folder.
    TempDataRoot m_root;
    VeskMainFeatureWidget::Hooks m_savedHooks;
};

// One row of the table: the camera to open and the check to run on its editor. The name becomes
// part of the test name, so it must be unique and made of letters, digits and underscores.
struct CCMCase {
    const char* name;
    long id;
    unsigned type;
    const char* serial;
    std::function<void(CCMEditor&, VeskCCMWidget*)> check;
};

// Whose software file holds exactly these keys.
void expectKeys(const QString& path, const QMap<QString, QVariant>& keys)
{
    QSettings file(path, QSettings::IniFormat);
    // The count is compared too, so a key written without need fails the test. Values are compared
    // as text because an INI file gives back strings: 1536 matches "1536".
    EXPECT_EQ(file.allKeys().size(), keys.size()) << file.allKeys().join(',').toStdString();
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        EXPECT_EQ(file.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
}

// GoogleTest finds this through the namespace of CCMCase, so both must stay in the same one;
// without it a failing case would be printed as raw bytes.
void PrintTo(const CCMCase& c, std::ostream* os)
{
    *os << c.name;
}

// Adds the parameter to the fixture in a class of its own, so that plain TEST_F cases can go on
// using CCMEditor.
class CCMCases : public CCMEditor, public ::testing::WithParamInterface<CCMCase> { };

TEST_P(CCMCases, Case)
{
    const CCMCase& c = GetParam();
    VeskCCMWidget* editor = open(c.id, c.type, c.serial);
    ASSERT_NE(editor, nullptr);
    // A fatal assertion inside the check leaves the lambda only; nothing follows it here, so that
    // also ends the test.
    c.check(*this, editor);
}

// What the cells show for entries 0 to 8, row by row, with the ones at 0, 4 and 8.
const QStringList kIdentityTexts { "1.0000", "0.0000", "0.0000", "0.0000", "1.0000", "0.0000", "0.0000",
    "0.0000", "1.0000" };

const CCMCase kCases[] = {
    { "SoftwareWithoutFileCreatesItEmptyAndShowsTheIdentityOff", kBayer, LUMO_INTERFACE_GIGE, "VKGJ0006",
        [](CCMEditor& t, VeskCCMWidget* e) {
            EXPECT_FALSE(e->cameraMode());
            const QString path = fileOf("VKGJ0006");
            ASSERT_TRUE(QFile::exists(path));
            // The read creates the file but writes no defaults into it, so later checks can tell
            // exactly which keys an edit added.
            EXPECT_EQ(QFileInfo(path).size(), 0);
            EXPECT_EQ(CCMEditor::texts(e), kIdentityTexts);
            EXPECT_EQ(CCMEditor::enabledCells(e), 0);
            EXPECT_FALSE(t.enableShown(kBayer));
            EXPECT_TRUE(t.row("Custom_CCMEnable", kBayer)->visible());
            EXPECT_TRUE(t.row("Custom_CCMValue", kBayer)->visible());
        } },
    { "SoftwareTypedEntryIsStoredTimes1024AndAppliedAtOnce", kBayer, LUMO_INTERFACE_GIGE, "VKGJ0006",
        [](CCMEditor& t, VeskCCMWidget* e) {
            QDataProcessManager* adapter = CCMEditor::camera(kBayer)->DataProcessManager();
            const auto before = convertedMeans(adapter);
            CCMEditor::type(e, 1, "1.5");
            EXPECT_EQ(e->lineEdit(1)->text(), "1.5000");
            // 1.5 times 1024 is 1536. Only the edited entry is stored, and no enable key appears,
            // although the matrix takes effect at once.
            expectKeys(fileOf("VKGJ0006"), { { "Common/CCMValue1", 1536 } });
            // Red = R + 1.5 G: the matrix went to the adapter switched on.
            const auto after = convertedMeans(adapter);
            // With red near 200 and green near 100 the sum is about 350, so the expected red is
            // the clamped 255.
            EXPECT_NEAR(after[0], std::min(255.0, before[0] + 1.5 * before[1]), 2.0);
            EXPECT_NEAR(after[2], before[2], 1.0);
            // Rounding to the nearest step: -0.0005 times 1024 is -0.512 and is stored as -1,
            // while 0.0004 times 1024 is about 0.41 and is stored as 0.
            CCMEditor::type(e, 2, "-0.0005");
            CCMEditor::type(e, 3, "0.0004");
            // Text that is no number leaves the entry alone: the cell goes back to 0.0000 and no
            // CCMValue5 key shows up below.
            CCMEditor::type(e, 5, "abc");
            EXPECT_EQ(e->lineEdit(5)->text(), "0.0000");
            expectKeys(fileOf("VKGJ0006"),
                { { "Common/CCMValue1", 1536 }, { "Common/CCMValue2", -1 }, { "Common/CCMValue3", 0 } });
            (void)t;
        } },
    { "SoftwareEnableWritesAppliesAndSwitchesTheCells", kBayer, LUMO_INTERFACE_GIGE, "VKGJ0006",
        [](CCMEditor& t, VeskCCMWidget* e) {
            QDataProcessManager* adapter = CCMEditor::camera(kBayer)->DataProcessManager();
            const auto plain = convertedMeans(adapter);
            ASSERT_TRUE(t.setEnable(kBayer, true));
            EXPECT_EQ(CCMEditor::enabledCells(e), 9);
            // Switching on stores the switch alone; the nine values stay out of the file until
            // they are edited.
            expectKeys(fileOf("VKGJ0006"), { { "Common/CCMEnable", "true" } });
            // The identity on: the frames as they were.
            const auto identity = convertedMeans(adapter);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(identity[c], plain[c], 1.0) << c;
            // A matrix that keeps only red.
            for (int i : { 4, 8 })
                CCMEditor::type(e, i, "0");
            // Entry 0 is still 1, entries 4 and 8 are now 0 and so are the others, which leaves
            // nothing for green and blue.
            const auto on = convertedMeans(adapter);
            EXPECT_LT(on[1], 1.0);
            EXPECT_LT(on[2], 1.0);
            EXPECT_NEAR(on[0], plain[0], 1.0);
            ASSERT_TRUE(t.setEnable(kBayer, false));
            EXPECT_EQ(CCMEditor::enabledCells(e), 0);
            const auto off = convertedMeans(adapter);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(off[c], plain[c], 1.0) << c;
            // Switching off keeps the typed entries in the file, so switching on again brings the
            // same matrix back.
            expectKeys(fileOf("VKGJ0006"),
                { { "Common/CCMValue4", 0 }, { "Common/CCMValue8", 0 }, { "Common/CCMEnable", "false" } });
            // Filled in the stored unit, where 1024 stands for 1.0.
            int matrix[9] = {};
            EXPECT_FALSE(VeskCCMWidget::getSDKCCMEnable("VKGJ0006", matrix));
            ASSERT_TRUE(t.setEnable(kBayer, true));
            // What a later editor would read.
            EXPECT_TRUE(VeskCCMWidget::getSDKCCMEnable("VKGJ0006", matrix));
            // Entry 0 was never stored and comes back as its default, 1024. Entry 4 was stored as
            // 0 and must stay 0: a stored zero is not a missing value.
            EXPECT_EQ(matrix[0], 1024);
            EXPECT_EQ(matrix[4], 0);
        } },
    { "SerialWithSeparatorsKeepsTheFileInsideTheFolder", kOddSerial, LUMO_INTERFACE_GIGE, kOddSerialText,
        [](CCMEditor& t, VeskCCMWidget* e) {
            CCMEditor::type(e, 0, "2");
            const QString folder = VeskInterface::userDataPath() + "/CCMList";
            const QStringList files = QDir(folder).entryList(QDir::Files);
            ASSERT_EQ(files.size(), 1) << files.join(',').toStdString();
            // The four characters "/../" come out as three underscores, so neither a separator nor
            // a parent step is left in the name.
            EXPECT_EQ(files.first(), QStringLiteral("CCMList_A___B.ini"));
            expectKeys(folder + "/" + files.first(), { { "Common/CCMValue0", 2048 } });
            // Nothing beside or above the folder.
            QDirIterator it(VeskInterface::userDataPath(), QStringList { "*.ini" }, QDir::Files,
                QDirIterator::Subdirectories);
            while (it.hasNext())
                EXPECT_TRUE(it.next().startsWith(folder + "/CCMList_")) << it.filePath().toStdString();
            EXPECT_FALSE(QFile::exists(VeskInterface::userDataPath() + "/B.ini"));
            (void)t;
        } },
    { "CameraModeShowsTheCameraMatrixAndInverseOfTransformationWithoutCCMEnable", kColour,
        LUMO_INTERFACE_GIGE, "VKGC0002",
        [](CCMEditor& t, VeskCCMWidget* e) {
            EXPECT_TRUE(e->cameraMode());
            EXPECT_EQ(CCMEditor::texts(e), kIdentityTexts);
            // No "CCMEnable" here; "ColorTransformationEnable" is off.
            EXPECT_EQ(t.cameraBool(kColour, "CCMEnable"), -1);
            EXPECT_EQ(t.cameraBool(kColour, "ColorTransformationEnable"), 0);
            // Without "CCMEnable" the row shows the opposite of "ColorTransformationEnable": the
            // transformation is off, so the row is ticked and the cells can be edited.
            EXPECT_TRUE(t.enableShown(kColour));
            EXPECT_EQ(CCMEditor::enabledCells(e), 9);
            // In camera mode the matrix lives in the camera, so no settings folder may appear.
            EXPECT_FALSE(QDir(VeskInterface::userDataPath() + "/CCMList").exists());
        } },
    { "CameraModeEditWritesTheCameraEntry", kColour, LUMO_INTERFACE_GIGE, "VKGC0002",
        [](CCMEditor& t, VeskCCMWidget* e) {
            CCMEditor::type(e, 5, "0.25");
            EXPECT_EQ(e->lineEdit(5)->text(), "0.2500");
            // Read back from the camera, not from the cell. Entry 4 is checked as well, to show
            // that the write went to the selected entry alone.
            EXPECT_NEAR(t.cameraEntry(kColour, 5), 0.25, 1e-6);
            EXPECT_NEAR(t.cameraEntry(kColour, 4), 1.0, 1e-6);
            // A refused selector, then a refused value: the camera keeps its
            // entry and the cell shows it again.
            for (const char* fault : { "VESK_CC_SetEnumValue", "VESK_CC_SetFloatValue" }) {
                // Each fault hits one call. The first stops the edit at choosing the entry, the
                // second at writing the value after the entry was chosen.
                VeskSim_InjectFault(fault, kSimVeskError, VESKSIM_FAULT_ONCE, 1);
                CCMEditor::type(e, 5, "-1.5");
                EXPECT_EQ(e->lineEdit(5)->text(), "0.2500") << fault;
                VeskSim_ClearFaults();
                EXPECT_NEAR(t.cameraEntry(kColour, 5), 0.25, 1e-6) << fault;
            }
            // A fresh read shows what the camera holds.
            e->updateData();
            // updateData only starts the job, so the cells may be compared only after it has
            // settled.
            ASSERT_TRUE(CCMEditor::settled(e));
            EXPECT_EQ(e->lineEdit(5)->text(), "0.2500");
        } },
    { "CameraModeEnableSetsTransformationOffAndCCMEnableOn", kUsbColour, LUMO_INTERFACE_USB3, "VKUC0003",
        [](CCMEditor& t, VeskCCMWidget* e) {
            EXPECT_TRUE(e->cameraMode());
            // "CCMEnable" read false: off, whatever the transformation says.
            EXPECT_EQ(t.cameraBool(kUsbColour, "CCMEnable"), 0);
            EXPECT_FALSE(t.enableShown(kUsbColour));
            EXPECT_EQ(CCMEditor::enabledCells(e), 0);
            // The two nodes always move in opposite directions: on means the transformation off
            // and "CCMEnable" on, and switching off reverses both.
            ASSERT_TRUE(t.setEnable(kUsbColour, true));
            EXPECT_EQ(t.cameraBool(kUsbColour, "ColorTransformationEnable"), 0);
            EXPECT_EQ(t.cameraBool(kUsbColour, "CCMEnable"), 1);
            EXPECT_EQ(CCMEditor::enabledCells(e), 9);
            ASSERT_TRUE(t.setEnable(kUsbColour, false));
            EXPECT_EQ(t.cameraBool(kUsbColour, "ColorTransformationEnable"), 1);
            EXPECT_EQ(t.cameraBool(kUsbColour, "CCMEnable"), 0);
            EXPECT_EQ(CCMEditor::enabledCells(e), 0);
        } },
    { "CameraModeRefusedSelectorEndsTheReadKeepingEntriesRead", kColour, LUMO_INTERFACE_GIGE, "VKGC0002",
        [](CCMEditor& t, VeskCCMWidget* e) {
            QCameraTask* cam = CCMEditor::camera(kColour);
            // Writes 0.5, 0.75, 1.0 and so on up to 2.5. Each differs from the identity at its
            // place, so the texts tell which entries were read and which kept the default.
            for (int i = 0; i < 9; ++i) {
                ASSERT_TRUE(
                    cam->SetEnumerationNodePropertyValue("ColorTransformationValueSelector", unsigned(i)));
                ASSERT_TRUE(cam->SetFloatNodePropertyValue("ColorTransformationValue", 0.5f + 0.25f * i));
            }
            // The third selector write of the next read is refused.
            VeskSim_ResetCallCounts();
            VeskSim_InjectFault("VESK_CC_SetEnumValue", kSimVeskError, VESKSIM_FAULT_EVERY_NTH, 3);
            e->updateData();
            ASSERT_TRUE(CCMEditor::settled(e));
            VeskSim_ClearFaults();
            const QStringList shown = CCMEditor::texts(e);
            // Selector writes for entries 0 and 1 pass and the one for entry 2 is refused, so two
            // values are read and the other seven stay at the identity.
            EXPECT_EQ(shown.mid(0, 2), (QStringList { "0.5000", "0.7500" }));
            EXPECT_EQ(shown.mid(2), kIdentityTexts.mid(2));
            EXPECT_TRUE(t.enableShown(kColour));
        } },
    { "CameraModeUnreadableTransformationEnableEndsTheReadBeforeAnyValue", kColour, LUMO_INTERFACE_GIGE,
        "VKGC0002",
        [](CCMEditor& t, VeskCCMWidget* e) {
            QCameraTask* cam = CCMEditor::camera(kColour);
            ASSERT_TRUE(cam->SetEnumerationNodePropertyValue("ColorTransformationValueSelector", 0u));
            // Entry 0 no longer equals the identity, so a value read despite the failure would
            // show as 2.0000.
            ASSERT_TRUE(cam->SetFloatNodePropertyValue("ColorTransformationValue", 2.0f));
            // Switched on in the camera: a complete read would show it off.
            ASSERT_TRUE(cam->SetBooleanNodePropertyValue("ColorTransformationEnable", true));
            VeskSim_InjectFault("VESK_CC_GetBoolValue", kSimVeskError, VESKSIM_FAULT_ALWAYS, 0);
            e->updateData();
            ASSERT_TRUE(CCMEditor::settled(e));
            // Cleared before the second read below, which has to succeed.
            VeskSim_ClearFaults();
            EXPECT_EQ(CCMEditor::texts(e), kIdentityTexts);
            EXPECT_TRUE(t.enableShown(kColour));
            // Readable again: the whole matrix and the state it means.
            e->updateData();
            ASSERT_TRUE(CCMEditor::settled(e));
            EXPECT_EQ(e->lineEdit(0)->text(), "2.0000");
            // The transformation was switched on above, and the row shows its opposite, so a
            // complete read clears the tick.
            EXPECT_FALSE(t.enableShown(kColour));
        } },
};

// The generator puts the case name into the test name in place of an index, so a single case can
// be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, CCMCases, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<CCMCase>& info) { return std::string(info.param.name); });

// A Mono8 camera without its own matrix: the rows hide, so there is no
// editor to wait for.
TEST_F(CCMEditor, NeitherCameraModeNorBayerHidesBothRowsAndReadsNothing)
{
    // Connects directly, because open() waits for an editor that is not made for this camera.
    ASSERT_NE(connectRead(kMonoGj, LUMO_INTERFACE_GIGE, "VKGJ0099"), nullptr);
    m_panel->show();
    m_panel->onTabIndexChange(VeskMainFeatureWidget::FeatureTabIndex_ImageProcessing);
    Item* matrix = row("Custom_CCMValue", kMonoGj);
    ASSERT_NE(matrix, nullptr);
    EXPECT_TRUE(
        runUntil([&] { return !matrix->visible() && !row("Custom_CCMEnable", kMonoGj)->visible(); }, 5000));
    // Both rows are already hidden; the extra time lets a read started by mistake leave its folder
    // before the check for its absence.
    spin(200);
    EXPECT_FALSE(QDir(VeskInterface::userDataPath() + "/CCMList").exists());
}

// Stored entries that are no numbers take their defaults.
TEST_F(CCMEditor, StoredTextThatIsNoNumberTakesTheDefault)
{
    // The editor has not run yet, so the folder for the prepared file is made here.
    QDir().mkpath(VeskInterface::userDataPath() + "/CCMList");
    {
        QFile file(fileOf("VKGJ0006"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The block closes the file before the editor reads it. Stored entries are whole numbers
        // in steps of 1/1024, so 2048 means 2.0, while "abc" and "0.5" do not count as numbers and
        // entries 0 and 8 fall back to 1.0.
        file.write("[Common]\nCCMValue0=abc\nCCMValue4=2048\nCCMValue8=0.5\nCCMEnable=true\n");
    }
    VeskCCMWidget* editor = open(kBayer, LUMO_INTERFACE_GIGE, "VKGJ0006");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(texts(editor).mid(0, 1), QStringList { "1.0000" });
    EXPECT_EQ(editor->lineEdit(4)->text(), "2.0000");
    EXPECT_EQ(editor->lineEdit(8)->text(), "1.0000");
    EXPECT_TRUE(enableShown(kBayer));
    EXPECT_EQ(enabledCells(editor), 9);
}

// Where the file cannot be made (a plain file stands where the folder
// belongs) the editor shows the identity, off, and an edit still applies.
TEST_F(CCMEditor, FileThatCannotBeCreatedLeavesTheIdentityDefaults)
{
    {
        // Opening for writing creates an empty file with the folder's name, and leaving the block
        // closes it. No folder of that name can then be made.
        QFile blocker(VeskInterface::userDataPath() + "/CCMList");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    VeskCCMWidget* editor = open(kBayer, LUMO_INTERFACE_GIGE, "VKGJ0006");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(texts(editor), kIdentityTexts);
    EXPECT_EQ(enabledCells(editor), 0);
    EXPECT_FALSE(enableShown(kBayer));
    QDataProcessManager* adapter = camera(kBayer)->DataProcessManager();
    const auto before = convertedMeans(adapter);
    // Entry 8 is the share of blue kept in blue. Setting it to 0 removes the channel, and the
    // check that blue was above 10 before shows there was something to remove.
    type(editor, 8, "0");
    EXPECT_EQ(editor->lineEdit(8)->text(), "0.0000");
    EXPECT_LT(convertedMeans(adapter)[2], 1.0);
    EXPECT_GT(before[2], 10.0);
    // The obstacle is still a plain file: the edit neither replaced nor removed it.
    EXPECT_TRUE(QFileInfo(VeskInterface::userDataPath() + "/CCMList").isFile());
}

// Reads started again and again while the user types, in both modes: the
// settings and the matrices are shared by the job and the GUI thread.
TEST_F(CCMEditor, ReadJobRacingEditsStaysConsistent)
{
    VeskCCMWidget* software = open(kBayer, LUMO_INTERFACE_GIGE, "VKGJ0006");
    ASSERT_NE(software, nullptr);
    for (int i = 0; i < 40; ++i) {
        // Not waited for on purpose, so that the typing right after it overlaps the running job.
        software->updateData();
        type(software, i % 9, QString::number(0.125 * (i % 7)));
        // Switched on in rounds 0 and 20, off in rounds 10 and 30.
        if (i % 10 == 0)
            setEnable(kBayer, i % 20 == 0);
    }
    ASSERT_TRUE(settled(software));
    // A second read with no edits beside it, so the cells compared below come from what was stored
    // and not from a read that was overtaken.
    software->updateData();
    ASSERT_TRUE(settled(software));
    QSettings file(fileOf("VKGJ0006"), QSettings::IniFormat);
    // Nine rounds touch each entry once, so 31 to 39 hold the last value typed into every cell.
    // Round 31 typed 0.125 times 3, or 0.375, into entry 4: stored as 384 and shown as 0.3750.
    for (int i = 31; i < 40; ++i) {
        const int index = i % 9;
        EXPECT_EQ(file.value(QStringLiteral("Common/CCMValue%1").arg(index)).toInt(),
            VeskRWCCMValue::storedOf(0.125 * (i % 7)));
        EXPECT_EQ(software->lineEdit(index)->text(), QString::number(0.125 * (i % 7), 'f', 4));
    }

    VeskCCMWidget* cameraMode = open(kColour, LUMO_INTERFACE_GIGE, "VKGC0002");
    ASSERT_NE(cameraMode, nullptr);
    for (int i = 0; i < 20; ++i) {
        cameraMode->updateData();
        type(cameraMode, i % 9, QString::number(-0.25 * (i % 5)));
    }
    // Must have ended before the loop below, since cameraEntry moves the same selector that the
    // job uses.
    ASSERT_TRUE(settled(cameraMode));
    // Again the last nine rounds, one per entry: round 19 typed -1.0 into entry 1.
    for (int i = 11; i < 20; ++i)
        EXPECT_NEAR(cameraEntry(kColour, i % 9), -0.25 * (i % 5), 1e-6);
}

} // namespace
